#pragma once
// Records the encoder component exchanges with its host (field order is part of the contract).

#include <cstdint>
#include <string>

namespace tarvo {

class TBitmap;

// The scheduling priority of a task's worker thread.
enum class TThreadPriority { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };

struct TInputOptions {
  std::string FileName;
  std::string Options; // option string of this input
  std::string Presets; // preset lines
};
void InitInputOptions(TInputOptions &options);

struct TOutputOptions {
  std::string FileName;
  std::string Options;
  std::string Presets;
  bool AudioHook = false;
  bool VideoInputHook = false;
  bool VideoOutputHook = false;
  int32_t VideoHookBitsPixel = 24;
  bool FrameInputHook = false;
  bool FrameOutputHook = false;
  bool Join = false;
};
void InitOutputOptions(TOutputOptions &options);

struct TProgressInfo {
  int32_t TaskIndex = 0;
  int32_t FileIndex = 0;       // input being converted; -1 in the final report
  int32_t FrameNumber = 0;     // video frames encoded so far
  int32_t FPS = 0;             // encoding speed, rounded
  float Quality = -1;          // quantiser of the last video frame, -1 when unknown
  float BitRate = 0;           // kbit/s of the output so far
  int64_t CurrentSize = 0;     // bytes written
  int64_t CurrentDuration = 0; // microseconds of output written
  int64_t TotalDuration = -1;  // microseconds expected, -1 when unknown
};
using PProgressInfo = TProgressInfo *;

// The step at which a task opened only when it starts could not be set up.
enum class TSetupFailure : int32_t { None, Input, Output };

struct TTerminateInfo {
  int32_t TaskIndex = 0; // -1: every task is done
  bool Finished = false; // ran to its end without a stop request
  bool ExceptionRaised = false;
  std::string ExceptionMsg;
  TSetupFailure SetupFailure = TSetupFailure::None;
};

struct THookInfo {
  int32_t TaskIndex = 0;
  TBitmap *Bitmap = nullptr;
  int32_t FrameNumber = 0;
  int64_t PTS = 0; // microseconds
  bool Update = true;
  bool StopHook = false;
};
using PHookInfo = THookInfo *;

struct TFrameHookInfo {
  int32_t TaskIndex = 0;
  int32_t FrameNumber = 0;
  void *Picture = nullptr; // AVFrame's plane pointers and line sizes (data[], linesize[])
  int32_t PixFmt = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int64_t PTS = 0;
};
using PFrameHookInfo = TFrameHookInfo *;

struct TPreviewInfo {
  int32_t TaskIndex = 0;
  TBitmap *Bitmap = nullptr;
  int32_t FrameNumber = 0;
  int64_t PTS = 0;
};

} // namespace tarvo
