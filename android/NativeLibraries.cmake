# The phone's build of the game's libraries, included by the top CMakeLists.txt when the Android
# NDK's toolchain configures it (Gradle does, from android/app/build.gradle). Nothing is fetched:
#   ZELTO_SDL_ROOT        a folder holding the source trees SDL, SDL_image, SDL_ttf and SDL_mixer,
#                         built here as the shared libraries SDL's activity loads;
#   ZELTO_ANDROID_PREFIX  a prefix holding libcurl (with its TLS library) and nlohmann_json built
#                         for the same ABI, found as CMake packages.
set(ZELTO_SDL_ROOT "" CACHE PATH "Folder holding the SDL, SDL_image, SDL_ttf and SDL_mixer source trees")
set(ZELTO_ANDROID_PREFIX "" CACHE PATH "Prefix holding libcurl and nlohmann_json built for the phone")

set(zelto_sdl_trees SDL SDL_image SDL_ttf SDL_mixer)
foreach(tree IN LISTS zelto_sdl_trees)
  if(NOT EXISTS "${ZELTO_SDL_ROOT}/${tree}/CMakeLists.txt")
    message(FATAL_ERROR "ZELTO_SDL_ROOT must hold the ${tree} source tree: no ${ZELTO_SDL_ROOT}/${tree}/CMakeLists.txt")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${ZELTO_ANDROID_PREFIX}")
  message(FATAL_ERROR "ZELTO_ANDROID_PREFIX must name the prefix holding libcurl and nlohmann_json for the phone")
endif()
# The NDK's toolchain finds packages only under its root paths: the prefix becomes one.
list(APPEND CMAKE_FIND_ROOT_PATH "${ZELTO_ANDROID_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${ZELTO_ANDROID_PREFIX}")

# The static engine and game go into the shared game library.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# Phones with 16 KB memory pages load only libraries whose segments are aligned to them: the
# game's library and every SDL library beside it, all linked from here.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,max-page-size=16384")

# What the game uses of each library, and no more: PNG pictures, TrueType fonts with script shaping,
# WAV and Ogg Vorbis sounds. The SDL trees' own options, set before their projects read them.
macro(zelto_sdl_option name value)
  set(${name} ${value} CACHE STRING "Set by the game's Android build" FORCE)
endmacro()
zelto_sdl_option(SDL_SHARED ON)
zelto_sdl_option(SDL_STATIC OFF)
foreach(tests SDL_TEST SDL_TESTS SDL_TEST_LIBRARY)  # the names differ between SDL 2 releases
  zelto_sdl_option(${tests} OFF)
endforeach()
zelto_sdl_option(SDL2IMAGE_SAMPLES OFF)
zelto_sdl_option(SDL2IMAGE_INSTALL OFF)
foreach(format AVIF JXL TIF WEBP)
  zelto_sdl_option(SDL2IMAGE_${format} OFF)
endforeach()
zelto_sdl_option(SDL2TTF_SAMPLES OFF)
zelto_sdl_option(SDL2TTF_INSTALL OFF)
zelto_sdl_option(SDL2TTF_HARFBUZZ ON)  # the fonts' script names select shaping
zelto_sdl_option(SDL2TTF_VENDORED ON)  # FreeType and HarfBuzz from the SDL_ttf tree's external/
zelto_sdl_option(SDL2MIXER_SAMPLES OFF)
zelto_sdl_option(SDL2MIXER_INSTALL OFF)
foreach(format FLAC MOD MIDI OPUS MP3 WAVPACK GME)
  zelto_sdl_option(SDL2MIXER_${format} OFF)
endforeach()
zelto_sdl_option(SDL2MIXER_VORBIS STB)  # SDL_mixer's own Vorbis decoder: no libvorbis to build
zelto_sdl_option(SDL2MIXER_VORBIS_STB ON)
zelto_sdl_option(SDL2MIXER_WAVE ON)

foreach(tree IN LISTS zelto_sdl_trees)
  add_subdirectory("${ZELTO_SDL_ROOT}/${tree}" "${CMAKE_BINARY_DIR}/${tree}" EXCLUDE_FROM_ALL)
endforeach()

# Under the name the desktop's pkg-config gives its SDL, so that the engine links alike on both.
add_library(PkgConfig::SDL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL INTERFACE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
