# Configures the game with ANDROID on, as the NDK's toolchain has it, against stand-ins of the SDL
# source trees (tests/android/stand-ins/sdl-trees), and reads the build that CMake generates: the
# game must be the shared library libzelto.so that SDL's activity loads, linked for 16 KB pages,
# with the engine's Java bridge in it. Nothing is compiled.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -P ConfigureAndroidBranch.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/prefix)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR} -DANDROID=ON
          -DZELTO_SDL_ROOT=${SOURCE_DIR}/tests/android/stand-ins/sdl-trees -DZELTO_ANDROID_PREFIX=${WORK_DIR}/prefix
          -DBUILD_TESTING=OFF -DZELTO_BUILD_SERVER=OFF -DCMAKE_UNITY_BUILD=OFF
  RESULT_VARIABLE configured OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the Android branch does not configure:\n${output}")
endif()

file(READ ${WORK_DIR}/build/build.ninja ninja)
string(REGEX MATCH "\nbuild libzelto\\.so: CXX_SHARED_LIBRARY_LINKER[^\n]*(\n  [^\n]*)*" game_link "${ninja}")
if(NOT game_link)
  message(FATAL_ERROR "the game is not linked as the shared library libzelto.so")
endif()
if(NOT game_link MATCHES "-Wl,-z,max-page-size=16384")
  message(FATAL_ERROR "libzelto.so is not linked for 16 KB pages:${game_link}")
endif()
if(NOT ninja MATCHES "JniHostTransport\\.cpp\\.o")
  message(FATAL_ERROR "the engine's Java bridge is not built into the Android game")
endif()
message(STATUS "libzelto.so, linked for 16 KB pages, with the Java bridge")
