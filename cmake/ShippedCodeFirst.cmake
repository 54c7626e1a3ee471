# Test code builds unoptimised, but it instantiates many of the same inline functions and templates
# as the engine and the game (the JSON reader, the containers, the headers' small functions). The
# linker keeps the first copy of each that it meets, and a test executable's own objects come before
# its libraries: the game under test would then run the tests' unoptimised copies, its JSON reading
# many times slower than shipped. Handing the linker the game's and the engine's archives
# whole, ahead of the objects, makes their optimised copies the ones kept. Nothing changes in what
# is linked: the tests pull in every object of both archives anyway.

# zelto_link_shipped_code_first(TARGET LIBRARY...): LIBRARY's archives ahead of TARGET's own objects.
function(zelto_link_shipped_code_first target)
  set(archives "")
  foreach(library IN LISTS ARGN)
    string(APPEND archives " $<TARGET_FILE:${library}>")
  endforeach()
  target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive${archives} -Wl,--no-whole-archive")
endfunction()
