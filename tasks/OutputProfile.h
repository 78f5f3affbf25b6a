#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::tasks {

enum Device : uint8_t { DeviceMobile = 0, DevicePad = 1, DevicePC = 2 };

enum Format : uint8_t {
  FormatMP4 = 0,
  FormatAVI = 1,
  FormatFLV = 2,
  FormatWMV = 3,
  FormatRMVB = 4,
  FormatMKV = 5,
  FormatWebM = 6,
  FormatMPG = 7,
  FormatMP3 = 8
};

// A task's output profile: device class, format and ten choice-list indices (0 = "Auto").
struct OutputProfile {
  uint8_t Device = DeviceMobile;
  uint8_t Format = FormatMP4;
  int32_t VideoCodec = 0;
  int32_t FrameSize = 0;
  int32_t VideoBitRate = 0;
  int32_t FrameRate = 0;
  int32_t Aspect = 0;
  int32_t AudioCodec = 0;
  int32_t SampleRate = 0;
  int32_t AudioBitRate = 0;
  int32_t Channels = 0;
  int32_t Volume = 0;
};

// Writes the device class and its default indices; the format becomes MP4. Indices a device has
// no default for keep their value.
void ApplyDeviceDefaults(OutputProfile &profile, uint8_t device);

// Label lists of the output settings dialog, in index order; "Auto" and the device and audio-only
// labels come from the current language.
std::vector<std::string> DeviceLabels();
std::vector<std::string> FormatLabels();
std::vector<std::string> VideoCodecLabels();
std::vector<std::string> VideoBitRateLabels();
std::vector<std::string> FrameRateLabels();
std::vector<std::string> AspectLabels();
std::vector<std::string> AudioCodecLabels();
std::vector<std::string> SampleRateLabels();
std::vector<std::string> AudioBitRateLabels();
std::vector<std::string> ChannelLabels();
std::vector<std::string> VolumeLabels();

// The short label of the task list ("MP4" ... "MP3"); "" for an unknown format.
std::string FormatListLabel(uint8_t format);
// The output file's extension with its dot; WebM writes ".webm".
std::string FormatExtension(uint8_t format);

// Values of indices that are not Auto; an index outside its list gives 0 or "", like Auto.
std::string VideoCodecValue(int32_t index); // "divx", "xvid", "x264"
int VideoBitRateKbps(int32_t index);
int FrameRateValue(int32_t index);
std::string AspectValue(int32_t index);     // "4:3", ...
std::string AudioCodecValue(int32_t index); // "ac3", "mp3", "aac"
int SampleRateValue(int32_t index);
int AudioBitRateKbps(int32_t index);
int ChannelCount(int32_t index);  // the index is the count
int VolumePercent(int32_t index); // index × 10

// Bit rates in bit/s for the size estimate: index 0 (or one outside the list) is the source's.
int64_t VideoBitRateOf(const OutputProfile &profile, int64_t sourceBitsPerSecond);
int64_t AudioBitRateOf(const OutputProfile &profile, int64_t sourceBitsPerSecond);

} // namespace tarvo::tasks
