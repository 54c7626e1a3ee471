# Cross build for arm64 Linux, the phone's processor, from Debian's cross compiler and its
# multiarch libraries (/usr/lib/aarch64-linux-gnu); the programs run under qemu's user-mode
# emulation, which ctest and the tests' own runs of the game go through (scripts/test-arm64.sh).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch keeps both processors' libraries under one root, each in its own lib/ARCH folder:
# only programs come from the build machine, everything linked comes from the arm64 folders.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH /)

# pkg-config reads only the arm64 descriptions, and ours of SDL_mixer: its arm64 -dev package
# cannot be installed beside the build machine's (its MIDI support pulls a sound server whose
# development files conflict), so the runtime library is linked through cmake/aarch64-linux-gnu/.
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu:/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

find_program(ZELTO_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZELTO_QEMU_AARCH64})
