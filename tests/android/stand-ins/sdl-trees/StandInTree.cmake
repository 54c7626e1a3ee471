# Stands in for one of SDL's source trees when the game's Android build is configured on a desktop
# (tests/android/ConfigureAndroidBranch.cmake): the library target the real tree makes and its
# namespaced alias, over the desktop's own SDL library of that name.
find_package(PkgConfig REQUIRED)
pkg_check_modules(${stand_in_target}_DESKTOP REQUIRED IMPORTED_TARGET ${stand_in_module})
add_library(${stand_in_target} INTERFACE)
target_link_libraries(${stand_in_target} INTERFACE PkgConfig::${stand_in_target}_DESKTOP)
add_library(${stand_in_target}::${stand_in_target} ALIAS ${stand_in_target})
