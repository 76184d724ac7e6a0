# libFuzzer targets: kortools_fuzzer(name source LIBS libraries...) makes the executable name
# from one source file. Every target of a fuzzer build is compiled with the fuzzer's coverage
# instrumentation (kortools_apply_options), so the libraries under test guide the search too.
function(kortools_fuzzer name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kor_fuzz_support)
  kortools_apply_options(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
