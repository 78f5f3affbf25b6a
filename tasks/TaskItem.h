#pragma once
// One conversion task and the facts about its source file, as the import found them.

#include "engine/Engine.h"
#include "media/Picture.h"
#include "tasks/OutputProfile.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Source file information, filled at import.
struct TFileItem {
  std::string FileName; // full path
  std::string FormatName;
  std::string FormatLongName;
  std::int64_t FileSize = 0;
  std::int32_t Duration = 0; // whole seconds, 0 when not positive
  std::int32_t VideoStreams = 0;
  std::int32_t AudioStreams = 0;
  std::int32_t SubtitleStreams = 0;
  std::int32_t FirstVideoStream = -1;
  std::int32_t FirstAudioStream = -1;
  std::int32_t FirstSubtitleStream = -1;
};

// A rectangle the task page keeps for hit tests and drawing; -1 everywhere until it is laid out.
struct TTaskRect {
  std::int32_t Left = -1, Top = -1, Right = -1, Bottom = -1;
};

struct TTaskPoint {
  std::int32_t X = 0, Y = 0;
};

enum TTaskStatus : std::uint8_t { tsWaiting = 0, tsConverting = 4 };

// Owned by its entry of the task list; every field is read and written on the main thread, except
// that the watermark reaches the engine's worker only through TWatermarkBoard. The output profile
// (device, format and choice indices) is its base.
struct TTaskItem : tasks::OutputProfile {
  TFileItem Source;
  std::int32_t EngineIndex = -1; // -1: not in the engine's queue
  std::uint8_t Status = tsWaiting;
  media::RgbaPicture Thumbnail; // 120 x 68 with alpha, shown in the list
  std::int32_t FrameCount = 0;
  std::int64_t SrcDurationUs = 0;
  std::int32_t SrcWidth = 0, SrcHeight = 0;
  std::int32_t SrcVideoBitRate = 0;
  std::int32_t SrcFrameRateNum = 1, SrcFrameRateDen = 1;
  std::int32_t SrcAudioBitRate = 0;
  TInputOptions InputOptions;
  TOutputOptions OutputOptions;
  TProgressInfo Progress;
  TTerminateInfo TerminateInfo;
  std::string FrameSizeText;
  std::string OutputFile;
  std::string PartialFile; // the hidden name the engine writes to until the task has finished
  std::int64_t CurDurationUs = 0;
  std::int64_t CurSize = 0;
  std::uint8_t Queued = 0;
  std::int32_t SrcDurationSec = 0;
  TTaskRect ThumbRect, PlayRect;
  std::string ErrorText;
  TTaskRect SettingsRect, CloseRect, WatermarkRect;
  std::uint8_t Watermark = 0;
  std::string WatermarkFile;
  media::RgbaPicture WatermarkPicture;
  TTaskPoint WatermarkPos;
  media::RgbaPicture Frame; // full-size frame captured at import
};

} // namespace tarvo
