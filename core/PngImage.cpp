/*
 * Decodes PNG bytes with libpng's read structures, feeding them from memory. Errors jump back into
 * ReadPng through setjmp after recording a reason in the PngRead. The size is checked after the
 * header is read and before any pixels are allocated. libpng then writes 8-bit RGBA rows straight
 * into one buffer that TPngImage takes over. Encoding uses libpng's simplified writer twice: once
 * to learn the size and once to fill the string.
 */
#include "core/PngImage.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tarvo::ddui {

namespace {

// Refused before any pixel memory is taken: such sizes come from damaged or hostile files.
constexpr png_uint_32 kMaxSide = 16384;
// At four bytes a pixel this caps the buffer at 256 MiB; a 16384 x 4096 picture (exactly 64M
// pixels) passes, while 16384 x 4097 does not.
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

// Everything a read writes to lives here, outside the function that calls setjmp, so that none of
// it is left indeterminate when libpng jumps back.
struct PngRead {
  explicit PngRead(const std::string &source) : bytes(source) {}

  const std::string &bytes;
  std::size_t offset = 0;
  std::string failure;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  TPngColorType type = TPngColorType::ctRGBAlpha;
  std::vector<std::uint8_t> rgba;
  std::vector<png_bytep> rows;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto *read = static_cast<PngRead *>(png_get_io_ptr(png));
  // Reading past the end raises a libpng error, which lands in PngError and jumps out of ReadPng.
  if (read->offset + count > read->bytes.size())
    png_error(png, "truncated");
  std::memcpy(out, read->bytes.data() + read->offset, count);
  read->offset += count;
}

// Damaged files are expected input: keep the reason for the caller instead of printing it.
[[noreturn]] void PngError(png_structp png, png_const_charp message) {
  auto *read = static_cast<PngRead *>(png_get_error_ptr(png));
  // Only the first reason is kept, so CheckSize's "too large" is not overwritten by the generic
  // message of the error it then raises.
  if (read->failure.empty())
    read->failure = std::string("Invalid PNG picture: ") + message;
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
    return TPngColorType::ctRGBAlpha;
  }
}

// A transparency chunk gives the picture alpha without changing its stored colour type.
TPngColorType StoredType(png_structp png, png_infop info) {
  const TPngColorType type = FromPngType(png_get_color_type(png, info));
  // Grey with tRNS becomes grey+alpha; RGB and palette with tRNS both become RGB+alpha.
  if (!png_get_valid(png, info, PNG_INFO_tRNS) || type == TPngColorType::ctGrayAlpha)
    return type;
  return type == TPngColorType::ctGray ? TPngColorType::ctGrayAlpha : TPngColorType::ctRGBAlpha;
}

void CheckSize(png_structp png, PngRead &read) {
  if (read.width == 0 || read.height == 0 || read.width > kMaxSide || read.height > kMaxSide ||
      std::uint64_t(read.width) * read.height > kMaxPixels) {
    read.failure = "PNG picture too large";
    png_error(png, "size");
  }
}

// Every colour type and depth becomes 8-bit R, G, B, A.
void RequestRgba8(png_structp png) {
  // Expanding turns palette entries into RGB, low-depth grey into 8 bits and tRNS into alpha; the
  // filler then adds an opaque alpha byte only where no alpha channel exists.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
}

bool ReadPng(PngRead &read) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, PngError, PngWarning);
  if (!png) {
    read.failure = "Out of memory reading a PNG picture";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // Each png_error raised after this point returns here with a non-zero value; the structures are
  // freed and false goes back to LoadFromMemory.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &read, ReadFromMemory);
  png_read_info(png, info);
  read.width = png_get_image_width(png, info);
  read.height = png_get_image_height(png, info);
  CheckSize(png, read);
  read.type = StoredType(png, info);
  RequestRgba8(png);
  // Transforms must be set before this update, which makes the row layout reflect them: width
  // times 4 bytes.
  png_read_update_info(png, info);
  read.rgba.resize(std::size_t(read.width) * read.height * 4);
  read.rows.resize(read.height);
  for (png_uint_32 y = 0; y < read.height; ++y)
    read.rows[y] = read.rgba.data() + std::size_t(y) * read.width * 4;
  png_read_image(png, read.rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

} // namespace

bool IsPngData(const std::string &bytes) {
  return bytes.size() >= 8 &&
         png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

std::string EncodeRgbaPng(int width, int height, const std::uint8_t *rgba) {
  if (width <= 0 || height <= 0)
    return {};
  png_image image;
  // The simplified API needs a zeroed structure with its version set; a row stride of 0 means rows
  // of width x 4 bytes.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // A null buffer asks only for the size needed; the second call writes the data, and the string
  // is trimmed to the size actually used.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr))
    return {};
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba, 0, nullptr))
    return {};
  bytes.resize(size);
  return bytes;
}

TPngImage::TPngImage(int width, int height) {
  Assign(width, height, TPngColorType::ctRGBAlpha,
         std::vector<std::uint8_t>(std::size_t(std::max(0, width)) * std::max(0, height) * 4));
}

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
  // The buffer is cut or zero-padded to width x height x 4, whatever the caller passed.
  data_.resize(std::size_t(width_) * height_ * 4);
}

bool TPngImage::LoadFromMemory(const std::string &bytes) {
  std::string error;
  return LoadFromMemory(bytes, error);
}

bool TPngImage::LoadFromMemory(const std::string &bytes, std::string &error) {
  *this = TPngImage();
  if (!IsPngData(bytes)) {
    error = "Not a PNG picture";
    return false;
  }
  PngRead read{bytes};
  if (!ReadPng(read)) {
    error = read.failure;
    return false;
  }
  Assign(int(read.width), int(read.height), read.type, std::move(read.rgba));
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
  const std::string bytes = EncodeRgbaPng(width_, height_, data_.data());
  if (bytes.empty())
    return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out.flush());
}

} // namespace tarvo::ddui
