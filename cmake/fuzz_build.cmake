# -DREDIZ_FUZZ=ON (clang only): every fuzz target in fuzz/ is also built as a libFuzzer
# binary, so the whole build is instrumented for coverage and runs under AddressSanitizer and
# UndefinedBehaviorSanitizer.
option(REDIZ_FUZZ "With clang: also build the fuzz targets as libFuzzer binaries" OFF)
if(REDIZ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "-DREDIZ_FUZZ=ON needs clang's libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
