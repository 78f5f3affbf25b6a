#pragma once

// Skin pictures at the screen's density. Skins are rasterised from their sources at build time
// for several densities (NAME.png, NAME@1.25x.png, ... NAME@3x.png); a control loads the one for
// its screen and prepares its state pictures from it at the density of the window's surface.
// Layout always uses logical sizes; only pixels are dense.

#include "DDUIImage.h"
#include "DDUIType.h"

#include <string>

namespace tarvo::ddui {

// The densities skins are rasterised at, lowest first.
inline constexpr double kSkinScales[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3};

// The file name of a skin rasterised at a density: "button.png", "button@1.25x.png".
std::string SkinFileName(const std::string &name, double scale);

// The density, among those rasterised, to load for a screen: the lowest that is not below it
// (so pictures are only ever shrunk), or the highest.
double SkinScaleFor(double screenScale);

// Loads the skin for the screen density; the picture's Scale() says which was found. Falls back
// to the plain NAME.png when no denser raster exists. False (with a reason) when none is found.
bool LoadSkin(TPngImage &png, const std::string &dir, const std::string &name, double screenScale,
              std::string *error = nullptr);

// Rounded logical size of a picture of any density.
TSize LogicalSize(const TPngImage &png);

// The picture at another density: averaged over the covered area when shrinking, nearest
// neighbour when growing, the same picture when the density matches.
TPngImage MatchScale(const TPngImage &png, double scale);

// A state picture for a control: frame index of a strip of count frames, at the surface's
// density, composed to the control's logical size by the split: nine ways when valid in both
// directions; three ways across when only horizontally valid, the height then fitted by the
// frame's top and bottom halves so that both edges show; unchanged otherwise. The split is in
// logical pixels of the frame.
TPngImage PrepareFrame(const TPngImage &strip, int count, int index, const TDduiPadding &split,
                       TSize logicalSize, double scale);

// The same composition for a picture that is not a strip.
TPngImage PrepareImage(const TPngImage &png, const TDduiPadding &split, TSize logicalSize,
                       double scale);

} // namespace tarvo::ddui
