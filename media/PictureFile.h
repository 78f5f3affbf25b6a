#pragma once

#include "media/Picture.h"

#include <string>

namespace tarvo::media {

// Reads a picture file whole: only a regular file of a picture's size (a device or a pipe could be
// endless). False with a one-line reason otherwise.
bool ReadPictureFile(const std::string &path, std::string &bytes, std::string &error);

// Reads a PNG or JPEG file (told apart by its first bytes, not its name). On failure the result
// is empty and error holds a one-line reason.
RgbaPicture LoadPicture(const std::string &path, std::string &error);

// The picture as a PNG file image with an alpha channel (colour type RGBA, 8 bits).
std::string EncodePng(const RgbaPicture &picture);

// Writes EncodePng's bytes to a temporary name beside path and renames it into place.
bool SavePng(const RgbaPicture &picture, const std::string &path, std::string &error);

} // namespace tarvo::media
