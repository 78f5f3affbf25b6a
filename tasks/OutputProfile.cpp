/*
 * Holds the output profile's choice lists and maps list indices to labels and engine values. In
 * every list except formats, index 0 is Auto and index i picks entry i-1. Auto and out-of-range
 * indices give 0 or an empty string, which callers read as "use a fallback". Format indices start
 * at 0 and have no Auto. ApplyDeviceDefaults writes a whole profile from one of three presets.
 */
#include "tasks/OutputProfile.h"

#include <array>

#include "i18n/Language.h"

namespace tarvo::tasks {
namespace {

// Array order is list order: label position i+1 selects entry i. The codec label and value arrays
// are parallel, and so are the format labels and extensions.
constexpr std::array<int, 9> kVideoBitRates = {200, 400, 500, 700, 900, 1200, 1500, 2000, 3000};
constexpr std::array<int, 4> kFrameRates = {10, 15, 25, 30};
constexpr std::array<const char *, 4> kAspects = {"4:3", "16:9", "37:20", "47:20"};
constexpr std::array<const char *, 3> kVideoCodecLabels = {"Divx", "Xvid", "X264"};
constexpr std::array<const char *, 3> kVideoCodecValues = {"divx", "xvid", "x264"};
constexpr std::array<const char *, 3> kAudioCodecLabels = {"AC3", "MP3", "AAC"};
constexpr std::array<const char *, 3> kAudioCodecValues = {"ac3", "mp3", "aac"};
constexpr std::array<int, 4> kSampleRates = {8000, 11025, 22050, 44100};
constexpr std::array<int, 7> kAudioBitRates = {64, 80, 96, 128, 160, 192, 256};
constexpr std::array<const char *, 2> kChannelLabels = {"Mono", "Stereo"};
constexpr int kVolumeSteps = 10;

constexpr std::array<const char *, 9> kFormatListLabels = {"MP4", "AVI",  "FLV", "WMV", "RMVB",
                                                           "MKV", "WebM", "MPG", "MP3"};
constexpr std::array<const char *, 9> kExtensions = {".mp4", ".avi",  ".flv", ".wmv", ".rm",
                                                     ".mkv", ".webm", ".mpg", ".mp3"};

std::string autoLabel() {
  return i18n::Translate("ConfigSet", "Auto", "Auto");
}

// Entry i + 1 of a choice list; nothing for index 0 and indices outside the list.
template <class T, std::size_t N> const T *entry(const std::array<T, N> &list, int32_t index) {
  // Example: entry(kFrameRates, 3) points at 25, while 0 and 5 give nullptr.
  return index >= 1 && static_cast<std::size_t>(index) <= N ? &list[index - 1] : nullptr;
}

// Auto is put in front, so the label list is one longer than the array and a label's position is
// exactly the index that entry accepts.
template <class T, std::size_t N> std::vector<std::string> withAuto(const std::array<T, N> &list) {
  std::vector<std::string> labels = {autoLabel()};
  for (const T &item : list) {
    if constexpr (std::is_same_v<T, int>)
      labels.push_back(std::to_string(item));
    else
      labels.emplace_back(item);
  }
  return labels;
}

template <std::size_t N> int numberAt(const std::array<int, N> &list, int32_t index) {
  const int *value = entry(list, index);
  return value ? *value : 0;
}

template <std::size_t N>
std::string textAt(const std::array<const char *, N> &list, int32_t index) {
  const char *const *value = entry(list, index);
  return value ? *value : "";
}

// Indices into the frame-size, frame-rate and video-bit-rate lists, plus whether the preset sets
// Channels.
struct DeviceDefaults {
  int32_t frameSize, frameRate, videoBitRate;
  bool writesChannels;
};

} // namespace

void ApplyDeviceDefaults(OutputProfile &p, uint8_t device) {
  static constexpr std::array<DeviceDefaults, 3> kDefaults = {{
      {0, 2, 3, true}, // Mobile: source size, 15 fps, 500 kbit/s, stereo
      {0, 3, 5, true}, // Pad: source size, 25 fps, 900 kbit/s, stereo
      {9, 3, 6, false} // PC: line 9 of sizeconfig.txt, 25 fps, 1200 kbit/s
  }};
  // An out-of-range device is treated as Mobile, and Device records that fallback.
  const uint8_t known = device <= DevicePC ? device : uint8_t(DeviceMobile);
  const DeviceDefaults &d = kDefaults[known];
  p.Device = known;
  p.Format = FormatMP4;
  // VideoCodec 3 is X264, AudioCodec 3 is AAC, SampleRate 4 is 44100 and AudioBitRate 4 is 128
  // kbit/s; Aspect 0 is Auto.
  p.VideoCodec = 3;
  p.FrameSize = d.frameSize;
  p.FrameRate = d.frameRate;
  p.VideoBitRate = d.videoBitRate;
  p.Aspect = 0;
  p.AudioCodec = 3;
  p.SampleRate = 4;
  p.AudioBitRate = 4;
  // The PC preset leaves Channels as it was.
  if (d.writesChannels)
    p.Channels = 2;
}

std::vector<std::string> DeviceLabels() {
  return {i18n::Translate("ConfigSet", "Mobile", "Mobile"),
          i18n::Translate("ConfigSet", "Pad", "PAD"), i18n::Translate("ConfigSet", "PC", "PC")};
}

std::vector<std::string> FormatLabels() {
  return {"MP4",
          "AVI",
          "FLV",
          "WMV",
          "RMVB",
          "MKV",
          "WebM",
          "MPG(DVD - MPEG2)",
          "MP3(" + i18n::Translate("Message", "AudioOnly", "Audio Only") + ")"};
}

std::vector<std::string> VideoCodecLabels() {
  return withAuto(kVideoCodecLabels);
}
std::vector<std::string> VideoBitRateLabels() {
  return withAuto(kVideoBitRates);
}
std::vector<std::string> FrameRateLabels() {
  return withAuto(kFrameRates);
}
std::vector<std::string> AspectLabels() {
  return withAuto(kAspects);
}
std::vector<std::string> AudioCodecLabels() {
  return withAuto(kAudioCodecLabels);
}
std::vector<std::string> SampleRateLabels() {
  return withAuto(kSampleRates);
}
std::vector<std::string> AudioBitRateLabels() {
  return withAuto(kAudioBitRates);
}
std::vector<std::string> ChannelLabels() {
  return withAuto(kChannelLabels);
}

// Auto, then "10" to "100", one label per volume index.
std::vector<std::string> VolumeLabels() {
  std::vector<std::string> labels = {autoLabel()};
  for (int i = 1; i <= kVolumeSteps; ++i)
    labels.push_back(std::to_string(i * 10));
  return labels;
}

std::string FormatListLabel(uint8_t format) {
  // Short names, indexed from 0; FormatLabels carries the longer text for MPG and MP3.
  return format < kFormatListLabels.size() ? kFormatListLabels[format] : "";
}

std::string FormatExtension(uint8_t format) {
  return format < kExtensions.size() ? kExtensions[format] : "";
}

std::string VideoCodecValue(int32_t index) {
  return textAt(kVideoCodecValues, index);
}
int VideoBitRateKbps(int32_t index) {
  return numberAt(kVideoBitRates, index);
}
int FrameRateValue(int32_t index) {
  return numberAt(kFrameRates, index);
}
std::string AspectValue(int32_t index) {
  return textAt(kAspects, index);
}
std::string AudioCodecValue(int32_t index) {
  return textAt(kAudioCodecValues, index);
}
int SampleRateValue(int32_t index) {
  return numberAt(kSampleRates, index);
}
int AudioBitRateKbps(int32_t index) {
  return numberAt(kAudioBitRates, index);
}
int ChannelCount(int32_t index) {
  // 1 is mono and 2 is stereo; anything else is 0.
  return index >= 1 && index <= 2 ? index : 0;
}
int VolumePercent(int32_t index) {
  return index >= 1 && index <= kVolumeSteps ? index * 10 : 0;
}

// In bits per second: index 5 gives 900 kbit/s, or 900,000. Auto and unknown indices pass the
// source rate through.
int64_t VideoBitRateOf(const OutputProfile &profile, int64_t sourceBitsPerSecond) {
  const int kbps = VideoBitRateKbps(profile.VideoBitRate);
  return kbps ? int64_t(kbps) * 1000 : sourceBitsPerSecond;
}

int64_t AudioBitRateOf(const OutputProfile &profile, int64_t sourceBitsPerSecond) {
  const int kbps = AudioBitRateKbps(profile.AudioBitRate);
  return kbps ? int64_t(kbps) * 1000 : sourceBitsPerSecond;
}

} // namespace tarvo::tasks
