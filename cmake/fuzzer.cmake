# libFuzzer targets: kortools_fuzzer(name sources... LIBS libraries...) makes the executable
# name from its sources. Every target of a fuzzer build is compiled with the fuzzer's coverage
# instrumentation (kortools_apply_options), so the libraries under test guide the search too.
function(kortools_fuzzer name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kor_fuzz_support)
  kortools_apply_options(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
