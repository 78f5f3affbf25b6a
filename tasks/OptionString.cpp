/*
 * Builds the engine's option string from a task's profile choices and the source bit rates found
 * at import, and picks an output name that collides with nothing. BuildOptionString resolves each
 * value through fallbacks, lets the container override the codecs, then appends the options in a
 * fixed order. The AAC encoder name and the processor count come in through TOptionContext, so the
 * same task and context always give the same string.
 */
#include "tasks/OptionString.h"

#include "engine/Engine.h"
#include "tasks/OutputFile.h"
#include "tasks/OutputProfile.h"

#include <filesystem>
#include <thread>

namespace tarvo {
namespace {

using namespace tasks;

// A value of the profile lists, or the given fallback for "Auto" and unknown indices.
std::string valueOr(const std::string &value, const std::string &fallback) {
  return value.empty() ? fallback : value;
}
std::string valueOr(int value, const std::string &fallback) {
  // Zero (Auto and unknown indices) and negative values take the fallback.
  return value <= 0 ? fallback : std::to_string(value);
}

std::string channelsText(const TTaskItem &task) {
  // Any value of 1 or more is written as it stands; 0 or less gives stereo.
  return task.Channels >= 1 ? std::to_string(task.Channels) : "2";
}

std::string sampleRateText(const TTaskItem &task) {
  // For FLV any rate other than 11025, 22050 or 44100 becomes 44100; for example, 8000 turns into
  // 44100.
  std::string sr = valueOr(SampleRateValue(task.SampleRate), "44100");
  if (task.Format == FormatFLV && sr != "11025" && sr != "22050" && sr != "44100")
    return "44100";
  return sr;
}

// MP3 output always gets mp3. Otherwise an ac3 or mp3 choice stands, and AAC, Auto or an unknown
// index gives the context's AAC encoder.
std::string audioCodec(const TTaskItem &task, const TOptionContext &context) {
  if (task.Format == FormatMP3)
    return "mp3";
  std::string codec = AudioCodecValue(task.AudioCodec);
  return codec == "ac3" || codec == "mp3" ? codec : context.AacEncoder;
}

// Source bit rates in kbit/s; an absent or negative rate gives 0, which falls back later.
std::int64_t kbits(std::int32_t bitsPerSecond) {
  return bitsPerSecond > 0 ? bitsPerSecond / 1000 : 0;
}

std::string audioBitRate(const TTaskItem &task) {
  // Profile first, then source, then 128. For example, a 320,000 bit/s source gives 320, which is
  // over 256, so 128 is used. Mono is capped at 128 as well, so 192 in mono becomes 128.
  std::int64_t ab = AudioBitRateKbps(task.AudioBitRate);
  if (ab <= 0)
    ab = kbits(task.SrcAudioBitRate);
  if (ab <= 0 || ab > 256 || (task.Channels == 1 && ab > 128))
    ab = 128;
  return std::to_string(ab);
}

std::string videoBitRate(const TTaskItem &task) {
  // Profile first, then the source rate, then 500 kbit/s; there is no upper bound.
  std::int64_t vb = VideoBitRateKbps(task.VideoBitRate);
  if (vb <= 0)
    vb = kbits(task.SrcVideoBitRate);
  return std::to_string(vb <= 0 ? 500 : vb);
}

std::string videoFilterChain(const std::string &frameSize) {
  // Only the first 'x' becomes ':', so "640x480" gives "scale=640:480,yadif". With no size the
  // chain is just "yadif"; deinterlacing is always present.
  std::string chain;
  if (!frameSize.empty()) {
    std::string size = frameSize;
    if (std::string::size_type x = size.find('x'); x != std::string::npos)
      size[x] = ':';
    chain = "scale=" + size + ",";
  }
  return chain + "yadif";
}

struct Codecs {
  std::string audio, video;
};

// The fixed codecs of each container. MPG cannot carry AAC, so it takes MPEG-2 video and MP2
// audio where the profile would give the AAC encoder.
Codecs applyFormatRules(const TTaskItem &task, Codecs codecs, const TOptionContext &context,
                        std::string &options) {
  // The container overrides the profile's codecs. An RMVB task with mp3 audio loses its audio
  // codec, and that empty codec later forces stereo at 44100 and omits -c:a. WebM also writes its
  // -f option here, before the bit rates.
  switch (task.Format) {
  case FormatRMVB:
    codecs.video = "rv20";
    if (codecs.audio == "mp3")
      codecs.audio.clear();
    break;
  case FormatWMV:
    codecs = {"wmav2", "wmv2"};
    break;
  case FormatMKV:
    codecs.video = "libx264";
    break;
  case FormatWebM:
    options += " -f webm";
    codecs = {"libvorbis", "libvpx"};
    break;
  case FormatMPG:
    codecs.video = "mpeg2video";
    if (codecs.audio == context.AacEncoder)
      codecs.audio = "mp2";
    break;
  case FormatMP3:
    codecs.video.clear();
    break;
  default:
    break;
  }
  return codecs;
}

// Appends the video codec options and answers the encoder named by "-c:v", if any.
std::string appendVideoCodec(std::string video, std::string &options) {
  // divx becomes mpeg4 tagged DIVX and returns empty, so the -threads check never sees it. Any
  // other name passes through unchanged.
  if (video == "xvid")
    video = "libxvid";
  else if (video == "x264")
    video = "libx264";
  else if (video == "divx") {
    video.clear();
    options += " -c:v mpeg4 -tag:v DIVX -vstrict unofficial";
  }
  if (!video.empty())
    options += " -c:v " + video;
  return video;
}

} // namespace

std::string AacEncoderName() {
  return HasEncoder("libfaac") ? "libfaac" : "aac";
}

TOptionContext MachineOptionContext() {
  // hardware_concurrency may report 0 when the count is unknown; max keeps at least one processor.
  return {AacEncoderName(), std::max(1u, std::thread::hardware_concurrency())};
}

std::string BuildOptionString(const TTaskItem &task, const TOptionContext &context) {
  std::string options;
  std::string ch = channelsText(task);
  std::string sr = sampleRateText(task);
  std::string fr = valueOr(FrameRateValue(task.FrameRate), "25");
  // A video codec of Auto gives "x264", which appendVideoCodec turns into libx264.
  Codecs codecs{audioCodec(task, context), valueOr(VideoCodecValue(task.VideoCodec), "x264")};
  codecs = applyFormatRules(task, codecs, context, options);

  options += " -b:a " + audioBitRate(task) + "k";
  options += " -b:v " + videoBitRate(task) + "k";
  // Volume index times 256/10 in integer arithmetic: 10 gives 256, 5 gives 128 and 3 gives 76.
  // Auto (0) writes no -vol.
  if (task.Volume > 0)
    options += " -vol " + std::to_string(task.Volume * 256 / 10);
  if (std::string aspect = AspectValue(task.Aspect); !aspect.empty())
    options += " -aspect " + aspect;
  // An ac3 or empty audio codec overrides the profile's channels and sample rate with stereo at
  // 44100.
  if (codecs.audio == "ac3" || codecs.audio.empty()) {
    ch = "2";
    sr = "44100";
  }
  options += " -ac " + ch + " -ar " + sr + " -r " + fr;
  // The rename to libmp3lame comes after the ac3 check. Only the plain "aac" encoder gets the
  // experimental flag; libfaac does not.
  if (codecs.audio == "mp3")
    codecs.audio = "libmp3lame";
  if (!codecs.audio.empty())
    options += " -c:a " + codecs.audio;
  if (codecs.audio == "aac")
    options += " -astrict experimental";
  std::string videoEncoder = appendVideoCodec(codecs.video, options);
  options += " -vf \"" + videoFilterChain(OutputFrameSizeText(task)) + "\"";
  // Threads are set only for libx264 and only when the context reports more than one processor.
  if (videoEncoder == "libx264" && context.ProcessorCount > 1)
    options += " -threads " + std::to_string(context.ProcessorCount);
  options += " -sn";
  // MP3 output is audio only: no video stream is decoded, filtered or encoded for it.
  if (task.Format == FormatMP3)
    options += " -vn";
  return options;
}

std::string OutputFileName(const std::string &sourcePath, const std::string &outputPath,
                           const std::string &extension, bool overwrite,
                           const std::set<std::string> &taken, const TSourceGuard *sources) {
  // A trailing slash is added unless one is there. An empty outputPath leaves a bare name,
  // relative to the working directory.
  std::string folder = outputPath;
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  // The stem drops the folder and only the last extension: "/in/clip.final.avi" gives
  // "clip.final".
  std::string base = std::filesystem::path(sourcePath).stem().string();
  const std::size_t maxName = MaxNameBytes(folder);
  // Only the base is shortened, so that base, suffix and extension together fit MaxNameBytes; the
  // suffix and extension are never cut.
  auto named = [&](const std::string &suffix) {
    return folder + FitName(base, suffix.size() + extension.size(), maxName) + suffix + extension;
  };
  auto reserved = [&](const std::string &candidate) {
    return taken.count(candidate) > 0 || (sources && sources->Reaches(candidate));
  };
  // symlink_status counts a link as existing even when its target is gone.
  auto free = [&](const std::string &candidate) {
    std::error_code ec;
    return !reserved(candidate) &&
           !std::filesystem::exists(std::filesystem::symlink_status(candidate, ec));
  };
  // With overwrite on, "_(new)" is returned even when it exists, as long as it is not reserved.
  std::string candidate = named("_(new)");
  if ((overwrite && !reserved(candidate)) || free(candidate))
    return candidate;
  // No upper bound: names run "_(new_1)", "_(new_2)", and so on until the first free one.
  for (unsigned long n = 1;; ++n) {
    candidate = named("_(new_" + std::to_string(n) + ")");
    if (free(candidate))
      return candidate;
  }
}

std::string OutputFrameSizeText(const TTaskItem &task) {
  // FrameSize 0 (Auto) or below keeps the source size. "640x480 (VGA)" gives "640x480"; a text
  // with no space, or one starting with a space, is returned whole.
  if (task.FrameSize < 1)
    return {};
  std::string::size_type space = task.FrameSizeText.find(' ');
  if (space != std::string::npos && space != 0)
    return task.FrameSizeText.substr(0, space);
  return task.FrameSizeText;
}

} // namespace tarvo
