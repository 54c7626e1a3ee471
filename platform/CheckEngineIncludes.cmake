# Fails when game code includes a header of the engine's internals. Game code builds against
# platform/include only, so a bare name never finds an internal header; a path can still reach one
# (`#include "../platform/internal/SceneHost.h"`), and that is what this looks for: each include is
# resolved as the compiler would, beside the including file and then in each include folder.
#
#   cmake -DSCAN_DIRS="game;Rating;host" -DINCLUDE_DIRS="game;Rating;host;platform/include"
#         -DINTERNAL_DIR=platform/internal [-DSTAMP=file] -P platform/CheckEngineIncludes.cmake
#
# Folders are absolute or relative to the current folder. STAMP is written when nothing is found.

foreach(required SCAN_DIRS INCLUDE_DIRS INTERNAL_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckEngineIncludes: ${required} is not set")
  endif()
endforeach()

file(REAL_PATH "${INTERNAL_DIR}" internal)
set(findings "")
foreach(dir IN LISTS SCAN_DIRS)
  file(GLOB_RECURSE sources "${dir}/*.h" "${dir}/*.hpp" "${dir}/*.cpp" "${dir}/*.cc")
  foreach(source IN LISTS sources)
    # One list item per line: the characters that would join or split items are set aside first.
    file(READ "${source}" text)
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    cmake_path(GET source PARENT_PATH beside)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(quoted "${CMAKE_MATCH_1}")
      set(named "${CMAKE_MATCH_2}")
      # Where the compiler looks: beside the file for quotes, then the include folders.
      set(candidates "")
      if(IS_ABSOLUTE "${named}")
        list(APPEND candidates "${named}")
      else()
        if(quoted STREQUAL "\"")
          list(APPEND candidates "${beside}/${named}")
        endif()
        foreach(include IN LISTS INCLUDE_DIRS)
          list(APPEND candidates "${include}/${named}")
        endforeach()
      endif()
      foreach(candidate IN LISTS candidates)
        if(NOT EXISTS "${candidate}" OR IS_DIRECTORY "${candidate}")
          continue()
        endif()
        file(REAL_PATH "${candidate}" resolved)
        cmake_path(IS_PREFIX internal "${resolved}" NORMALIZE inside)
        if(inside)
          string(APPEND findings "${source}:${number}: includes ${named}, a header of the engine's internals\n")
        endif()
        break()  # the first that exists is the one the compiler takes
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(findings)
  # One unwrapped line per finding, as a compiler's, so that an editor can jump to it.
  message(NOTICE "${findings}")
  message(FATAL_ERROR "game code may include only platform/include")
endif()
if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
