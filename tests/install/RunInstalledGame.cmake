# Installs the game into an empty folder and plays it from there, far from the source and build
# trees: the installed game must find every scene, picture and font of its own copy of content/.
# cmake -DBUILD_DIR=... -DWORK_DIR=... [-DEMULATOR=...] -P RunInstalledGame.cmake
# (EMULATOR: what runs the game of a cross build, e.g. qemu-aarch64-static)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status})")
endif()

# The screenshot draws the start scene: its pictures and its labels' font are loaded then.
file(WRITE "${WORK_DIR}/run.script" "until-scene 1\nframes 5\nscreenshot shot.png\ndump state.json\n")
execute_process(COMMAND ${EMULATOR} "${prefix}/bin/zelto" --headless --script run.script --data-dir data --trace trace.jsonl
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game ended with status ${status}")
endif()

file(STRINGS "${WORK_DIR}/trace.jsonl" faults REGEX "\"ev\":\"log\".*(cannot|scene )")
if(faults)
  message(FATAL_ERROR "the installed game misses content:\n${faults}")
endif()
file(READ "${WORK_DIR}/state.json" dump)
string(JSON shownTexts LENGTH "${dump}" texts)
if(shownTexts EQUAL 0)
  message(FATAL_ERROR "the installed game shows no label: ${dump}")
endif()
