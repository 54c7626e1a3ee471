# Builds a test program of its own against LLVM's C++ standard library (libc++), the one the
# Android NDK ships, and runs it: code that takes a path of its own there (such as NumberText's
# reading of doubles) is tested on that path. Says "no clang with libc++ here", which the test
# reads as skipped, when there is none (Debian's libc++-dev gives one).
#   cmake -DCLANGXX=... -DWORK_DIR=... "-DSOURCES=a.cpp;b.cpp" "-DINCLUDES=dir;..." -P RunOnLlvmLibrary.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
set(probe ${WORK_DIR}/probe.cpp)
file(WRITE ${probe} "#include <version>\n#ifndef _LIBCPP_VERSION\n#error not libc++\n#endif\nint main() {}\n")
execute_process(COMMAND ${CLANGXX} -stdlib=libc++ -std=c++20 ${probe} -o ${WORK_DIR}/probe
                RESULT_VARIABLE probed OUTPUT_QUIET ERROR_QUIET)
if(NOT probed EQUAL 0)
  message("no clang with libc++ here: skipped")
  return()
endif()
list(TRANSFORM INCLUDES PREPEND -I)
execute_process(COMMAND ${CLANGXX} -stdlib=libc++ -std=c++20 -Wall -Wextra -Werror ${INCLUDES} ${SOURCES} -o ${WORK_DIR}/cases
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "does not build against libc++")
endif()
execute_process(COMMAND ${WORK_DIR}/cases RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "fails against libc++")
endif()
