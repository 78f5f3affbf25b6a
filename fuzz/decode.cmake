# libFuzzer target for LoadFile + Decode on an in-memory file:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTARVO_FUZZ=ON -DTARVO_BUILD_TESTS=OFF
#   cmake --build build-fuzz --target fuzz_decode
#   build-fuzz/fuzz/fuzz_decode -max_total_time=60 -rss_limit_mb=4096 CORPUS_DIR
# CORPUS_DIR: a folder of short media files (see fuzz/make_decode_corpus.sh).
add_executable(fuzz_decode ${CMAKE_CURRENT_LIST_DIR}/decode_fuzzer.cpp)
target_compile_options(fuzz_decode PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_options(fuzz_decode PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_decode PRIVATE tarvo_engine_core)
tarvo_warnings(fuzz_decode)
# Coverage feedback from the probe itself, not only the harness.
target_compile_options(tarvo_engine_core PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
