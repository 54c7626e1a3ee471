# What can be checked here of the Android app and of the game's code that only Android compiles,
# since no Android SDK or NDK is here (README, "Android app"). Included by the top CMakeLists.txt
# with the tests; paths are the repository's.

# The host class the Android app ships, against the game's own host calls through the game's Java
# bridge on a desktop JVM (zelto_jvm_test: the top CMakeLists.txt, where a JDK is found).
if(COMMAND zelto_jvm_test)
  zelto_jvm_test(zelto_android_host_tests CLASSES android-host-classes SOURCES tests/android/AppHostClassTests.cpp
    LIBRARIES zelto_game
    JAVA_SOURCES ${CMAKE_SOURCE_DIR}/java/games/zelto/bridge/NativeBridge.java
                 ${CMAKE_SOURCE_DIR}/android/app/src/main/java/games/orvo/android/OrvoManager.java
                 ${CMAKE_SOURCE_DIR}/tests/android/stand-ins/android/util/Log.java)
endif()

# The engine's Android branches (every source that tests __ANDROID__, and the entry point that SDL's
# activity calls as SDL_main) compiled with that branch on against the desktop's SDL headers, which
# declare SDL's Android calls too: a misspelt call or a changed signature fails the desktop build.
# The objects are never linked. Like every check below that reads only the sources, built in the
# normal build (ZELTO_SOURCE_CHECKS, the top CMakeLists.txt).
if(JNI_FOUND AND NOT ANDROID AND ZELTO_SOURCE_CHECKS)
  file(GLOB engine_sources platform/internal/*.cpp)
  set(ANDROID_BRANCH_SOURCES)
  foreach(source IN LISTS engine_sources)
    file(STRINGS ${source} android_lines REGEX "__ANDROID__")
    if(android_lines)
      list(APPEND ANDROID_BRANCH_SOURCES ${source})
    endif()
  endforeach()
  add_library(zelto_android_branches OBJECT ${ANDROID_BRANCH_SOURCES})
  add_library(zelto_android_entry OBJECT platform/internal/main/Main.cpp)
  foreach(branches zelto_android_branches zelto_android_entry)
    set_target_properties(${branches} PROPERTIES UNITY_BUILD OFF)
    target_compile_definitions(${branches} PRIVATE __ANDROID__)
    target_include_directories(${branches} PRIVATE platform/internal tests/android/stand-ins/include)
    target_link_libraries(${branches} PRIVATE zelto_game zelto_platform_internals zelto_warnings JNI::JNI)
  endforeach()
  # SDL's activity finds the game by its exported C symbol SDL_main.
  add_test(NAME AndroidEntryPointIsSdlMain COMMAND ${CMAKE_NM} --defined-only $<TARGET_OBJECTS:zelto_android_entry>)
  set_tests_properties(AndroidEntryPointIsSdlMain PROPERTIES PASS_REGULAR_EXPRESSION "[0-9a-f]+ T SDL_main\n")
endif()

# NumberText's table of texts, on this build's standard library and on LLVM's, which the NDK ships
# and where doubles are read another way.
set(NUMBER_TEXT_CASES tests/android/NumberTextCases.cpp platform/internal/NumberText.cpp)
add_executable(zelto_number_text_cases ${NUMBER_TEXT_CASES})
target_include_directories(zelto_number_text_cases PRIVATE platform/internal)
target_link_libraries(zelto_number_text_cases PRIVATE zelto_warnings)
add_test(NAME NumberTextCases COMMAND zelto_number_text_cases)
if(NOT ZELTO_SOURCE_CHECKS)
  return()
endif()
find_program(CLANGXX_EXECUTABLE NAMES clang++ clang++-19 clang++-16 clang++-14)
if(CLANGXX_EXECUTABLE)
  list(TRANSFORM NUMBER_TEXT_CASES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE number_text_sources)
  add_test(NAME NumberTextCasesOnLlvmLibrary
    COMMAND ${CMAKE_COMMAND} -DCLANGXX=${CLANGXX_EXECUTABLE} -DWORK_DIR=${CMAKE_BINARY_DIR}/number-text-libcxx
            "-DSOURCES=${number_text_sources}" -DINCLUDES=${CMAKE_SOURCE_DIR}/platform/internal
            -P ${CMAKE_SOURCE_DIR}/tests/android/RunOnLlvmLibrary.cmake)
  set_tests_properties(NumberTextCasesOnLlvmLibrary PROPERTIES SKIP_REGULAR_EXPRESSION "no clang with libc\\+\\+ here")
endif()

# Nothing Android is built here: the app's Java is compiled against stand-ins of the Android and SDL
# classes it uses, and the names the app and the game find each other by are compared
# (tests/android/check_android_project.py), along with the check's own planted mismatches.
if(Java_JAVAC_EXECUTABLE)
  file(GLOB_RECURSE ANDROID_APP_JAVA CONFIGURE_DEPENDS android/app/src/main/java/*.java tests/android/stand-ins/*.java)
  add_test(NAME AndroidAppJavaCompiles
    COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${CMAKE_BINARY_DIR}/android-app-classes
            ${ANDROID_APP_JAVA} ${CMAKE_SOURCE_DIR}/java/games/zelto/bridge/NativeBridge.java)
endif()
add_test(NAME AndroidBranchConfigures
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DWORK_DIR=${CMAKE_BINARY_DIR}/android-branch
          -DGENERATOR=${CMAKE_GENERATOR} -P ${CMAKE_SOURCE_DIR}/tests/android/ConfigureAndroidBranch.cmake)
# The Gradle files parsed as Groovy, when Groovy is there (Debian's groovy package; it needs a JDK).
find_program(GROOVY_EXECUTABLE groovy)
if(GROOVY_EXECUTABLE AND Java_JAVAC_EXECUTABLE)
  add_test(NAME AndroidGradleFilesParse
    COMMAND ${GROOVY_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/android/ParseGradle.groovy
            ${CMAKE_SOURCE_DIR}/android/settings.gradle ${CMAKE_SOURCE_DIR}/android/app/build.gradle)
  if(JAVA_HOME)  # Groovy's launcher runs the JDK that JAVA_HOME names, else the system's default one
    set_tests_properties(AndroidGradleFilesParse PROPERTIES ENVIRONMENT "JAVA_HOME=${JAVA_HOME}")
  endif()
endif()
# By the interpreter's path, not its imported target: a cross build would run a target through the
# emulator, and these checks read files, the same on any processor.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME AndroidNamesAgree COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/android/check_android_project.py
                                          --root ${CMAKE_SOURCE_DIR})
  add_test(NAME AndroidNameCheckCatchesMismatches
    COMMAND ${Python3_EXECUTABLE} -m unittest -v test_check_android_project
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/android)
endif()
