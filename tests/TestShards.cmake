# A test binary runs as a few ctest entries, each one of GoogleTest's shards of its tests, rather
# than as a process per test: a sanitizer build spends a good part of a short test starting the
# process. GoogleTest deals the tests out round-robin, so the long ones of a suite land in
# different shards. The shards together run every test once; a failing shard's log (ctest
# --output-on-failure) shows each test between its RUN and OK or FAILED lines and lists the
# failed ones at its end. One test alone: BINARY --gtest_filter=Suite.Name.

# zelto_add_test_shards(TARGET SHARDS [TIMEOUT seconds] [ENVIRONMENT VAR=value...])
function(zelto_add_test_shards target shards)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIMEOUT" "ENVIRONMENT")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 900)
  endif()
  # The shards pass as well when the binary holds no test at all, as when a test source's own main()
  # replaces GoogleTest's: the binary must at least list a test.
  add_test(NAME ${target}.lists COMMAND ${target} --gtest_list_tests)
  set_tests_properties(${target}.lists PROPERTIES PASS_REGULAR_EXPRESSION "\n  [A-Za-z_]")
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name ${target}.${number}of${shards})
    add_test(NAME ${name} COMMAND ${target} --gtest_color=no)
    set(environment GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index} ${arg_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} ENVIRONMENT "${environment}")
  endforeach()
endfunction()
