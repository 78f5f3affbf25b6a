#pragma once

// Pictures scaled for showing, not for skins: interpolated between neighbouring pixels when
// growing and averaged over the covered pixels when shrinking, so a small video frame shown
// large looks soft rather than blocky.

#include "core/PngImage.h"

namespace tarvo::ddui {

// The picture at width x height pixels (same Scale); empty for an empty picture or size.
// Colours are weighted by alpha, so transparent pixels lend no colour to their neighbours.
TPngImage SmoothScaled(const TPngImage &png, int width, int height);

} // namespace tarvo::ddui
