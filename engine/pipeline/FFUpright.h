#pragma once
// A phone held upright stores its pictures on their side and tells, in the stream's display
// matrix, how to turn them. As the command-line tool does, the filters that turn them upright go
// before the user's, so the output shows the picture as the source is shown and needs no rotation
// of its own. The probe turns its size and its pictures the same way, so that what the user sees
// of a file before converting it is what the conversion gives.

#include "engine/binding/FFApi.h"
#include "engine/pipeline/FFBitmap.h"

#include <string>

namespace tarvo {

// The eight ways a display matrix can lay a picture on the screen that are turned upright.
enum class TUprightTurn {
  None,
  Clockwise, // a quarter turn to the right
  HalfTurn,
  Anticlockwise,   // a quarter turn to the left
  MirrorLeftRight, // left and right swapped
  MirrorUpDown,    // top and bottom swapped
  Transpose,       // rows become columns: mirrored across the top-left to bottom-right diagonal
  AntiTranspose    // mirrored across the other diagonal
};

// The turn for the stream's display matrix; None when the picture is shown as stored (or turned
// by an angle that is no multiple of a quarter turn).
TUprightTurn UprightTurnOf(const AVStream *stream);

// The filters that make the turn; empty for None.
std::string UprightFilters(TUprightTurn turn);

// Quarter turns and diagonal mirrors swap the picture's width and height.
bool SwapsSides(TUprightTurn turn);

// The bitmap turned as UprightFilters turns the decoded pictures.
TBitmap TurnedUpright(const TBitmap &bitmap, TUprightTurn turn);

} // namespace tarvo
