/*
 * Turns image bytes into RGB+alpha pictures. The format is detected from the leading signature
 * bytes. A PNG is decoded directly, and any other kind goes through the platform decoder, whose
 * ARGB words are repacked as RGBA bytes. The storage hands out its items' pictures by index.
 */
#include "DDUIImageStorage.h"

#include "platform/Application.h"

#include <fstream>
#include <iterator>

namespace tarvo::ddui {

TDDUIImageType DetectImageType(const std::string &b) {
  // Data shorter than a signature compares unequal, so short input ends as DuiUnknown.
  auto starts = [&b](std::string_view magic) { return b.compare(0, magic.size(), magic) == 0; };
  if (starts("\x89PNG\r\n\x1a\n"))
    return TDDUIImageType::DuiPNG;
  if (starts("\xFF\xD8\xFF"))
    return TDDUIImageType::DuiJPG;
  if (starts("BM"))
    return TDDUIImageType::DuiBMP;
  // The explicit length is needed because this signature holds NUL bytes, which would cut a plain
  // literal short.
  if (starts(std::string_view("\0\0\1\0", 4)))
    return TDDUIImageType::DuiICON;
  if (starts("GIF8"))
    return TDDUIImageType::DuiGIF;
  return TDDUIImageType::DuiUnknown;
}

bool TDDImageItem::SetPicture(const std::string &bytes) {
  const TDDUIImageType type = DetectImageType(bytes);
  TPngImage decoded;
  if (type == TDDUIImageType::DuiPNG) {
    if (!decoded.LoadFromMemory(bytes))
      return false;
  } else {
    int w = 0, h = 0;
    std::vector<std::uint32_t> argb;
    if (!platform::decodeImage(bytes, w, h, argb))
      return false;
    // Each ARGB word 0x80FF0000 becomes r 255, g 0, b 0, a 128.
    std::vector<std::uint8_t> rgba(argb.size() * 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
      rgba[i * 4] = (argb[i] >> 16) & 0xFF;
      rgba[i * 4 + 1] = (argb[i] >> 8) & 0xFF;
      rgba[i * 4 + 2] = argb[i] & 0xFF;
      rgba[i * 4 + 3] = argb[i] >> 24;
    }
    decoded.Assign(w, h, TPngColorType::ctRGBAlpha, std::move(rgba));
  }
  // The picture is replaced only after decoding succeeded, so a failure leaves the old picture and
  // format.
  picture_ = std::move(decoded);
  // GIF and unrecognised data that still decoded change the picture but keep the previous format.
  if (type != TDDUIImageType::DuiGIF && type != TDDUIImageType::DuiUnknown)
    format_ = type;
  return true;
}

bool TDDImageItem::LoadFromFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  return SetPicture(
      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

const TPngImage &TDDUIImageStorage::Picture(int index) const {
  static const TPngImage empty;
  return index >= 0 && index < int(Images.size()) ? Images[index].Picture() : empty;
}

} // namespace tarvo::ddui
