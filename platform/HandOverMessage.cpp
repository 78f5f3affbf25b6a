/*
 * Writes and reads the message a later start sends to the running instance: the header "tarvo-add
 * ", the file count, then each file as its byte length and its exact bytes. Decoding looks at the
 * bytes received so far and reports Incomplete, Bad or Complete; readCount parses each decimal
 * field.
 */
#include "platform/HandOverMessage.h"

#include <algorithm>
#include <charconv>

namespace tarvo::platform {
namespace {

constexpr std::string_view kHeader = "tarvo-add ";

// A decimal number ended by a newline, starting at pos; pos moves past the newline.
HandOverParse readCount(std::string_view data, std::size_t &pos, std::size_t &value) {
  // Twenty digits hold any 64-bit count, so more than twenty bytes with no newline can never
  // become valid and are Bad rather than Incomplete.
  const std::size_t end = data.find('\n', pos);
  if (end == std::string_view::npos)
    return data.size() - pos > 20 ? HandOverParse::Bad : HandOverParse::Incomplete;
  const char *first = data.data() + pos;
  const char *last = data.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // Rejects an empty field, anything after the digits (as in "12x") and a value too large for
  // size_t.
  if (ec != std::errc() || ptr != last || first == last)
    return HandOverParse::Bad;
  pos = end + 1;
  return HandOverParse::Complete;
}

} // namespace

std::string encodeHandOver(const std::vector<std::string> &files) {
  std::string message(kHeader);
  // For {"a.txt"} this builds "tarvo-add 1\n5\na.txt"; the file bytes are not followed by a
  // newline.
  message += std::to_string(files.size()) + "\n";
  for (const std::string &file : files)
    message += std::to_string(file.size()) + "\n" + file;
  return message;
}

HandOverParse decodeHandOver(std::string_view received, std::vector<std::string> &files) {
  if (received.size() > kMaxHandOverBytes)
    return HandOverParse::Bad;
  // A prefix of the header is Incomplete ("tarvo" so far); any differing byte ("tarvx") is Bad at
  // once.
  const std::size_t known = std::min(received.size(), kHeader.size());
  if (received.substr(0, known) != kHeader.substr(0, known))
    return HandOverParse::Bad;
  if (known < kHeader.size())
    return HandOverParse::Incomplete;
  std::size_t pos = kHeader.size();
  std::size_t count = 0;
  if (HandOverParse r = readCount(received, pos, count); r != HandOverParse::Complete)
    return r;
  if (count > kMaxHandOverFiles)
    return HandOverParse::Bad;
  std::vector<std::string> read;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t length = 0;
    if (HandOverParse r = readCount(received, pos, length); r != HandOverParse::Complete)
      return r;
    if (length > kMaxHandOverBytes)
      return HandOverParse::Bad;
    if (received.size() - pos < length)
      return HandOverParse::Incomplete;
    read.emplace_back(received.substr(pos, length));
    pos += length;
  }
  // Bytes left over after the last file make the message Bad; files is only replaced on Complete.
  if (pos != received.size())
    return HandOverParse::Bad;
  files = std::move(read);
  return HandOverParse::Complete;
}

} // namespace tarvo::platform
