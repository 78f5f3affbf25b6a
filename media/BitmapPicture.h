#pragma once
// Between the engine's drawable bitmap (B, G, R rows) and pictures with alpha.

#include "engine/Engine.h"
#include "media/PictureDraw.h"

namespace tarvo::media {

// An opaque picture of a 24- or 32-bit bitmap; empty for other depths.
RgbaPicture PictureFromBitmap(const TBitmap &bitmap);

// A view for drawing on a 24- or 32-bit bitmap.
BgrView ViewOfBitmap(TBitmap &bitmap);

} // namespace tarvo::media
