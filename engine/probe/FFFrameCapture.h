#pragma once
// Reaching the picture a thumbnail is taken from.
//
// The counting rule takes the frame at index n + 1 (0-based), where n is 1000 for a video of more
// than 1000 frames and frames / 2 + 1 otherwise: the middle of a short video, about the 1002nd
// frame of a long one. Decoding that many frames is slow, so when the stream's timestamps allow
// it, the decoder seeks to the nearest key frame before the frame's time and decodes forward from
// there to the same frame.

#include "engine/probe/FFDecode.h"

#include <cstdint>

namespace tarvo {

// The 0-based index of the captured frame for an estimated frame count.
std::int64_t ThumbnailFrameIndex(std::int32_t frameCount);

enum class TCaptureWay { Counting, Seeking };

// Leaves the decoder's picture at frame frameIndex (or the last one when the video is shorter).
// The decoder must have just opened the file and decoded nothing yet. Seeking is only tried when
// allowed and the stream has a constant frame rate and known timestamps; way tells which was
// used. False when not even the first frame could be decoded.
bool CaptureFrame(TFFDecoder &decoder, std::int64_t frameIndex, bool allowSeeking,
                  TCaptureWay *way = nullptr);

} // namespace tarvo
