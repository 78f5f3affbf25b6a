#pragma once
// What a later start sends to the running instance: the files it was given, each as exact bytes
// (a file name may hold newlines or bytes that are not UTF-8). No files only asks the running
// instance to come forward.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

std::string encodeHandOver(const std::vector<std::string> &files);

enum class HandOverParse { Incomplete, Bad, Complete };

// Reads a message from the bytes received so far; files is filled when Complete. A message with
// more bytes or files than kMaxHandOver* is Bad.
HandOverParse decodeHandOver(std::string_view received, std::vector<std::string> &files);

inline constexpr std::size_t kMaxHandOverFiles = 100000;
inline constexpr std::size_t kMaxHandOverBytes = 64u << 20;

} // namespace tarvo::platform
