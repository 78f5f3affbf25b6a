# libFuzzer target for the option tokenizer and parser:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTARVO_FUZZ=ON -DTARVO_BUILD_TESTS=OFF
#   cmake --build build-fuzz --target fuzz_options
#   mkdir -p /tmp/options-corpus
#   build-fuzz/fuzz/fuzz_options -max_total_time=60 /tmp/options-corpus fuzz/corpus/options
# (new inputs go to the first folder; the seeds in fuzz/corpus/options stay as they are)
add_executable(fuzz_options ${CMAKE_CURRENT_LIST_DIR}/options_fuzzer.cpp)
target_compile_options(fuzz_options PRIVATE -fsanitize=fuzzer,address,undefined
  -fno-sanitize-recover=undefined)
target_link_options(fuzz_options PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_options PRIVATE tarvo_engine_options)
tarvo_warnings(fuzz_options)
# Coverage feedback from the parser itself, not only the harness.
target_compile_options(tarvo_engine_options PRIVATE -fsanitize=fuzzer-no-link,address,undefined
  -fno-sanitize-recover=undefined)
