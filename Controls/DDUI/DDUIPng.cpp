/*
 * Loads PNG data from memory or disk through libpng into one buffer of 8-bit RGBA pixels, and
 * records the file's colour type, with alpha added when it has transparency. Saving writes the
 * buffer back as 8-bit RGBA. A libpng error jumps back to the setjmp of the running load or save,
 * which frees the libpng structures and returns false; a failed load leaves an empty image.
 */
#include "DDUIPng.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace tarvo::ddui {

namespace {

struct MemoryReader {
  const std::string *bytes;
  std::size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto *reader = static_cast<MemoryReader *>(png_get_io_ptr(png));
  // Reading past the end raises a libpng error, and PngError turns it into a jump back to the
  // loader.
  if (reader->offset + count > reader->bytes->size())
    png_error(png, "truncated");
  std::memcpy(out, reader->bytes->data() + reader->offset, count);
  reader->offset += count;
}

// Damaged files are expected input: fail quietly instead of printing.
[[noreturn]] void PngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

TPngColorType FromPngType(int type) {
  switch (type) {
  case PNG_COLOR_TYPE_GRAY:
    return TPngColorType::ctGray;
  case PNG_COLOR_TYPE_RGB:
    return TPngColorType::ctRGB;
  case PNG_COLOR_TYPE_PALETTE:
    return TPngColorType::ctPalette;
  case PNG_COLOR_TYPE_GRAY_ALPHA:
    return TPngColorType::ctGrayAlpha;
  default:
    // RGB with alpha, and any unknown type, fall to the default.
    return TPngColorType::ctRGBAlpha;
  }
}

} // namespace

TPngImage::TPngImage(int width, int height) {
  // Negative sizes give an empty image, and the pixels start at zero, so fully transparent.
  Assign(width, height, TPngColorType::ctRGBAlpha,
         std::vector<std::uint8_t>(std::size_t(std::max(0, width)) * std::max(0, height) * 4));
}

// Only the recorded type changes; the buffer already holds four bytes a pixel.
void TPngImage::AddAlpha() {
  if (colorType_ == TPngColorType::ctGray)
    colorType_ = TPngColorType::ctGrayAlpha;
  else if (!HasAlpha())
    colorType_ = TPngColorType::ctRGBAlpha;
}

void TPngImage::Assign(int width, int height, TPngColorType type, std::vector<std::uint8_t> rgba) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  colorType_ = type;
  data_ = std::move(rgba);
  // The buffer is forced to width × height × 4 bytes, padded with zeros or cut, whatever was
  // passed in.
  data_.resize(std::size_t(width_) * height_ * 4);
}

bool TPngImage::LoadFromMemory(const std::string &bytes) {
  *this = TPngImage();
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8))
    return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png)
    return false;
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{&bytes, 0};
  std::vector<std::uint8_t> rgba;
  TPngColorType type = TPngColorType::ctRGBAlpha;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0, height = 0;
  // A later libpng error lands here, with setjmp returning nonzero.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  width = png_get_image_width(png, info);
  height = png_get_image_height(png, info);
  // Skin pictures are small; refuse sizes that could only come from a damaged file.
  if (width == 0 || height == 0 || width > 16384 || height > 16384)
    png_error(png, "size");
  type = FromPngType(png_get_color_type(png, info));
  // A tRNS chunk adds alpha to the recorded type: gray becomes gray-alpha, and RGB and palette
  // become RGBA.
  if (png_get_valid(png, info, PNG_INFO_tRNS) && !(type == TPngColorType::ctGrayAlpha))
    type = type == TPngColorType::ctGray ? TPngColorType::ctGrayAlpha : TPngColorType::ctRGBAlpha;
  // Palettes, low bit depths and tRNS are expanded, 16-bit is cut to 8, gray becomes RGB and an
  // opaque alpha is added when missing, so every row comes out width × 4 bytes long.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Interlace handling lets png_read_image assemble interlaced files in one call.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  rgba.resize(std::size_t(width) * height * 4);
  rows.resize(height);
  // Each row points into the single buffer, 4 bytes a pixel.
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = rgba.data() + std::size_t(y) * width * 4;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  Assign(int(width), int(height), type, std::move(rgba));
  return true;
}

bool TPngImage::LoadFromFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *this = TPngImage();
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadFromMemory(bytes);
}

bool TPngImage::SaveToFile(const std::string &path) const {
  if (Empty())
    return false;
  FILE *file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  // The image is always written as 8-bit RGBA, whatever type was recorded at load.
  png_set_IHDR(png, info, png_uint_32(width_), png_uint_32(height_), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y)
    png_write_row(png, const_cast<png_bytep>(Pixel(0, y)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // fclose can report late write errors, so its result decides success.
  return std::fclose(file) == 0;
}

} // namespace tarvo::ddui
