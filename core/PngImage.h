#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::ddui {

// True when bytes start with the PNG signature.
bool IsPngData(const std::string &bytes);

// An 8-bit RGB+alpha PNG file image of width x height pixels held as R, G, B, A rows; empty for
// an empty picture or when encoding fails.
std::string EncodeRgbaPng(int width, int height, const std::uint8_t *rgba);

// The colour type the picture was stored with; pixels are always held as 8-bit R, G, B, A.
enum class TPngColorType { ctGray, ctRGB, ctPalette, ctGrayAlpha, ctRGBAlpha };

// A skin image. An image with no pixels is "empty": operations on it produce nothing.
class TPngImage {
public:
  TPngImage() = default;
  // A new RGB+alpha image, every pixel transparent black.
  TPngImage(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  // Pixels per logical pixel: 2 for a picture made for a screen of twice the density. Loading a
  // file sets 1.
  double Scale() const { return scale_; }
  void SetScale(double scale) { scale_ = scale > 0 ? scale : 1; }
  TPngColorType ColorType() const { return colorType_; }
  bool HasAlpha() const {
    return colorType_ == TPngColorType::ctGrayAlpha || colorType_ == TPngColorType::ctRGBAlpha;
  }
  // Grey stays grey (with alpha); every other type becomes RGB+alpha. The pixels are unchanged,
  // missing alpha having been held as opaque.
  void AddAlpha();

  std::uint8_t *Pixel(int x, int y) { return data_.data() + (std::size_t(y) * width_ + x) * 4; }
  const std::uint8_t *Pixel(int x, int y) const {
    return data_.data() + (std::size_t(y) * width_ + x) * 4;
  }

  // Decoding keeps the stored colour type; 16-bit channels are reduced to 8 bits.
  // Returns false (leaving the image empty) for anything that is not a readable PNG.
  // Pictures with a side over 16384 or more than 64M pixels are refused as damaged.
  bool LoadFromMemory(const std::string &bytes);
  // The same, with a one-line reason for a failure.
  bool LoadFromMemory(const std::string &bytes, std::string &error);
  bool LoadFromFile(const std::string &path);
  // Writes an 8-bit RGB+alpha PNG; returns false on failure.
  bool SaveToFile(const std::string &path) const;

  const std::vector<std::uint8_t> &Pixels() const { return data_; }

  void Assign(int width, int height, TPngColorType type, std::vector<std::uint8_t> rgba);

private:
  int width_ = 0;
  int height_ = 0;
  double scale_ = 1;
  TPngColorType colorType_ = TPngColorType::ctRGBAlpha;
  std::vector<std::uint8_t> data_;
};

} // namespace tarvo::ddui
