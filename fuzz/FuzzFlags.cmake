# VARNOK_FUZZ: builds the libFuzzer targets of fuzz/ (clang only) and instruments every target
# of the tree for them, with the address and undefined-behaviour sanitizers. See fuzz/run.sh.
option(VARNOK_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(VARNOK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VARNOK_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
