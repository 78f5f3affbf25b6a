/*
 * Reads PNG and JPEG pictures from disk and writes PNG. readWholeFile admits only regular files up
 * to kMaxFileBytes and loads them whole; LoadPicture then picks a decoder by the leading bytes.
 * JPEG decoding runs through libjpeg with its error exit turned into a longjmp, so decodeJpegInto
 * keeps its C++ objects in the caller's frame. SavePng writes a ".part" file and renames it over
 * the target.
 */
#include "media/PictureFile.h"

#include "core/PngImage.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace tarvo::media {
namespace {

// JPEG pictures larger than this are refused before any pixel memory is taken.
constexpr long kMaxPixels = 64L * 1024 * 1024;

// Far more than any picture this program uses; a larger "picture" is refused unread.
constexpr off_t kMaxFileBytes = 32L * 1024 * 1024;

// Names the non-regular file types for the error text; any other type is reported as a device.
std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode))
    return "a folder";
  if (S_ISFIFO(mode))
    return "a pipe";
  if (S_ISSOCK(mode))
    return "a socket";
  return "a device";
}

// Only regular files of a sane size are read: a device or a pipe could be endless.
bool readWholeFile(const std::string &path, std::string &bytes, std::string &error) {
  // non-blocking, so that opening a pipe without a writer does not wait
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "Cannot open picture file: " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // fstat checks the descriptor already opened, so the type and size tested belong to the very
  // file then read.
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && !S_ISREG(info.st_mode)) {
    error = "Not a picture file: " + path + " is " + kindOf(info.st_mode);
    ok = false;
  } else if (ok && info.st_size > kMaxFileBytes) {
    error = "Too large for a picture file: " + path + " (" +
            std::to_string(info.st_size / (1024 * 1024)) + " MB)";
    ok = false;
  }
  if (ok) {
    bytes.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    // read may return fewer bytes than asked, so the loop continues; EINTR retries, and an end of
    // file before st_size (the file shrank) stops it, keeping only the bytes read.
    while (done < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        break;
      done += std::size_t(n);
    }
    bytes.resize(done);
  }
  ::close(fd);
  return ok;
}

// A JPEG begins with the start-of-image marker FF D8, followed by the FF of the next marker.
bool isJpeg(const std::string &bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 &&
         static_cast<unsigned char>(bytes[2]) == 0xFF;
}

RgbaPicture decodePng(const std::string &bytes, std::string &error) {
  ddui::TPngImage png;
  if (!png.LoadFromMemory(bytes, error))
    return {};
  RgbaPicture picture;
  picture.width = png.Width();
  picture.height = png.Height();
  picture.pixels = png.Pixels();
  return picture;
}

// base must stay the first member: libjpeg only sees &base, and jpegErrorExit casts that pointer
// back to the whole struct.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error exit, which ends the process; the message is formatted first,
// then control jumps back to the setjmp in decodeJpegInto.
void jpegErrorExit(j_common_ptr info) {
  auto *manager = reinterpret_cast<JpegErrorManager *>(info->err);
  info->err->format_message(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// Kept free of C++ objects with destructors between setjmp and longjmp.
bool decodeJpegInto(const std::string &bytes, RgbaPicture &picture, std::vector<JSAMPLE> &row,
                    char *message) {
  jpeg_decompress_struct info;
  JpegErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jpegErrorExit;
  // Reached again through longjmp on any libjpeg error: the message is copied out and the
  // decompressor released before returning false.
  if (setjmp(errors.jump)) {
    std::strcpy(message, errors.message);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  // Checked once the header gives the size but before jpeg_start_decompress and the picture
  // allocation, so an oversized picture takes no pixel memory.
  if (long(info.image_width) * long(info.image_height) > kMaxPixels) {
    std::strcpy(message, "JPEG picture too large");
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  picture = RgbaPicture(int(info.output_width), int(info.output_height));
  // With JCS_RGB output_components is 3, matching the x * 3 indexing below.
  row.resize(std::size_t(info.output_width) * info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row.data()};
    int y = int(info.output_scanline);
    jpeg_read_scanlines(&info, rows, 1);
    for (int x = 0; x < picture.width; ++x) {
      std::uint8_t *px = picture.pixel(x, y);
      std::memcpy(px, &row[std::size_t(x) * 3], 3);
      px[3] = 255;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

RgbaPicture decodeJpeg(const std::string &bytes, std::string &error) {
  RgbaPicture picture;
  std::vector<JSAMPLE> row;
  char message[JMSG_LENGTH_MAX] = {};
  // picture, row and message live here, outside the setjmp frame, so a longjmp skips no
  // destructor; message starts zeroed.
  if (!decodeJpegInto(bytes, picture, row, message)) {
    error = std::string("Invalid JPEG picture: ") + message;
    return {};
  }
  return picture;
}

} // namespace

bool ReadPictureFile(const std::string &path, std::string &bytes, std::string &error) {
  return readWholeFile(path, bytes, error);
}

RgbaPicture LoadPicture(const std::string &path, std::string &error) {
  std::string bytes;
  if (!readWholeFile(path, bytes, error))
    return {};
  // The PNG signature is tried first, then the JPEG marker; the file name plays no part.
  if (ddui::IsPngData(bytes))
    return decodePng(bytes, error);
  if (isJpeg(bytes))
    return decodeJpeg(bytes, error);
  error = "Not a PNG or JPEG picture: " + path;
  return {};
}

std::string EncodePng(const RgbaPicture &picture) {
  return ddui::EncodeRgbaPng(picture.width, picture.height, picture.pixels.data());
}

bool SavePng(const RgbaPicture &picture, const std::string &path, std::string &error) {
  std::string bytes = EncodePng(picture);
  if (bytes.empty()) {
    error = "Cannot encode PNG picture";
    return false;
  }
  // The temporary lies beside path, on the same file system, so the rename replaces the target in
  // one step and readers see the old or the new file.
  std::string temporary = path + ".part";
  {
    // The block closes the stream before the rename; an existing ".part" file is truncated.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.flush()) {
      error = "Cannot write picture file: " + path;
      std::filesystem::remove(temporary);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    error = "Cannot write picture file: " + path;
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

} // namespace tarvo::media
