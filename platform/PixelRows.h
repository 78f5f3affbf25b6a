#pragma once

#include "Geometry.h"

#include <cstdint>

namespace tarvo::platform {

// Whether every pixel of a row of ARGB pixels (alpha in the top byte) is opaque.
bool RowOpaque(const std::uint32_t *pixels, int width);

// Copies width x height ARGB pixels (alpha in the top byte) from source to target,
// premultiplying them; strides are in pixels. Opaque runs, most of a skinned window, are copied
// as they are.
void CopyPremultiplied(const std::uint32_t *source, int sourceStride, std::uint32_t *target,
                       int targetStride, int width, int height);

// Moves the rows of a rectangle of 32-bit pixels by dy (down when positive) within it; stride
// in pixels. The rows the move uncovers keep what they held.
void MoveRowsWithin(std::uint32_t *pixels, int stride, const Rect &rect, int dy);

} // namespace tarvo::platform
