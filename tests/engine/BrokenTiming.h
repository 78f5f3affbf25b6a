#pragma once
// Media broken the way real files are (timing, damaged packets), made from clips the ffmpeg
// tool wrote (the tool itself never writes such files).

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace tarvo::test {

inline std::string readBytes(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string &file, const std::string &bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Damages the H.264 packet at `position` of a file whose NAL units carry their sizes (MP4): its
// first unit is cut four bytes short and a unit of size zero takes their place, which the
// decoder refuses ("Error splitting the input into NAL units"). The file's size stays.
inline void breakNalUnit(std::string &bytes, size_t position) {
  uint32_t size = 0;
  for (int i = 0; i < 4; ++i)
    size = size << 8 | static_cast<uint8_t>(bytes.at(position + i));
  size -= 4;
  for (int i = 0; i < 4; ++i) {
    bytes.at(position + i) = static_cast<char>(size >> (24 - 8 * i));
    bytes.at(position + 4 + size + i) = 0;
  }
}

// An MPEG-1 program stream carrying an elementary video stream in packets without any
// timestamp, as some capture devices write it.
inline void wrapWithoutTimestamps(const std::string &elementary, const std::string &output) {
  const std::string video = readBytes(elementary);
  static const char pack[] = {0, 0, 1, '\xBA', 0x21, 0, 1, 0, 1, '\x80', 0x20, 0x01};
  std::string stream;
  for (size_t at = 0; at < video.size(); at += 2000) {
    const std::string chunk = video.substr(at, 2000);
    const size_t length = chunk.size() + 1;
    stream.append(pack, sizeof pack);
    stream += std::string{0, 0, 1, '\xE0', char(length >> 8), char(length & 0xFF), 0x0F};
    stream += chunk;
  }
  stream += std::string{0, 0, 1, '\xB9'};
  writeBytes(output, stream);
}

// Moves the blocks of one Matroska track that start at or after fromMs back by backMs, as in a
// recording whose audio clock restarted. Block times are relative to their cluster, so only the
// two bytes of each block's offset change.
class MatroskaClockFallback {
public:
  MatroskaClockFallback(uint64_t track, int64_t fromMs, int64_t backMs)
      : track_(track), fromMs_(fromMs), backMs_(backMs) {}

  bool apply(const std::string &input, const std::string &output) {
    data_ = readBytes(input);
    moved_ = 0;
    walk(0, data_.size());
    writeBytes(output, data_);
    return moved_ > 0;
  }

private:
  uint8_t byte(size_t at) const { return static_cast<uint8_t>(data_.at(at)); }

  // An EBML variable-length number; ids keep their length marker, sizes drop it.
  uint64_t number(size_t at, bool keepMarker, size_t &length) const {
    const uint8_t first = byte(at);
    length = 1;
    uint8_t marker = 0x80;
    while (marker && !(first & marker)) {
      marker >>= 1;
      ++length;
    }
    uint64_t value = keepMarker ? first : first & (marker - 1);
    for (size_t i = 1; i < length; ++i)
      value = value << 8 | byte(at + i);
    return value;
  }

  void walk(size_t at, size_t end) {
    constexpr uint64_t kSegment = 0x18538067, kCluster = 0x1F43B675, kClusterTime = 0xE7,
                       kSimpleBlock = 0xA3;
    while (at < end) {
      size_t idLength = 0, sizeLength = 0;
      const uint64_t id = number(at, true, idLength);
      const uint64_t size = number(at + idLength, false, sizeLength);
      const size_t body = at + idLength + sizeLength;
      const size_t bodyEnd = std::min<size_t>(end, body + size);
      if (id == kSegment || id == kCluster)
        walk(body, bodyEnd);
      else if (id == kClusterTime)
        clusterMs_ = unsignedValue(body, size);
      else if (id == kSimpleBlock)
        moveBlock(body);
      at = bodyEnd;
    }
  }

  int64_t unsignedValue(size_t at, uint64_t size) const {
    int64_t value = 0;
    for (uint64_t i = 0; i < size; ++i)
      value = value << 8 | byte(at + i);
    return value;
  }

  void moveBlock(size_t at) {
    size_t trackLength = 0;
    if (number(at, false, trackLength) != track_)
      return;
    const size_t offsetAt = at + trackLength;
    const int16_t offset = static_cast<int16_t>(byte(offsetAt) << 8 | byte(offsetAt + 1));
    if (clusterMs_ + offset < fromMs_)
      return;
    const auto moved = static_cast<int16_t>(offset - backMs_);
    data_[offsetAt] = static_cast<char>(static_cast<uint16_t>(moved) >> 8);
    data_[offsetAt + 1] = static_cast<char>(moved & 0xFF);
    ++moved_;
  }

  uint64_t track_;
  int64_t fromMs_, backMs_;
  std::string data_;
  int64_t clusterMs_ = 0;
  int moved_ = 0;
};

} // namespace tarvo::test
