# One place for the warnings and build options every target of the project gets.
include(CheckIPOSupported)
include(CheckLinkerFlag)

# Optimised builds carry the hardening Debian builds its packages with. _FORTIFY_SOURCE needs
# optimisation, and the sanitizers check the same calls themselves without its wrappers.
set(kortools_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
set(kortools_fortify "$<AND:${kortools_optimised},$<NOT:$<BOOL:${KORTOOLS_SANITIZE}>>>")

# The program's code is private memory of the one process that runs it: optimised builds
# optimise across files at link time, which leaves out more of it, and pack their relative
# relocations (fewer pages of them read at start). Not with the sanitizers or the fuzzers,
# whose runtimes want the usual objects.
if(KORTOOLS_LTO AND NOT KORTOOLS_SANITIZE AND NOT KORTOOLS_BUILD_FUZZERS)
  check_ipo_supported(RESULT kortools_lto_works OUTPUT kortools_lto_why LANGUAGES CXX)
  if(kortools_lto_works)
    foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
      set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_${config} ON)
    endforeach()
  else()
    message(STATUS "No link-time optimisation with this compiler: ${kortools_lto_why}")
  endif()
endif()
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" kortools_packed_relocations)

function(kortools_apply_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough)
  if(KORTOOLS_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # The -U keeps a compiler that defines its own level from warning of a redefinition.
  target_compile_options(${target} PRIVATE
    $<${kortools_optimised}:-fstack-protector-strong>
    $<${kortools_fortify}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>
    # Unused functions and data drop out at link time (--gc-sections below).
    $<${kortools_optimised}:-ffunction-sections -fdata-sections>)
  target_link_options(${target} PRIVATE
    $<${kortools_optimised}:LINKER:-z,relro,-z,now LINKER:--gc-sections>)
  if(kortools_packed_relocations)
    target_link_options(${target} PRIVATE $<${kortools_optimised}:LINKER:-z,pack-relative-relocs>)
  endif()
  if(KORTOOLS_BUILD_FUZZERS)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(KORTOOLS_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all)
    # GCC's instrumentation makes -Wmaybe-uninitialized report std::regex's own members; the
    # plain builds keep the warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A library of one source folder: its sources, the folder root on the include path.
function(kortools_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  kortools_apply_options(${name})
endfunction()
