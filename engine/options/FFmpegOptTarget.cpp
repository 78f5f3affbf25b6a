// -target: the options of a standard disc or tape format (vcd, svcd, dvd, dv, dv50), with the
// television norm given as a prefix or guessed from the frame rate of the inputs.
#include "engine/options/FFmpegOpt.h"

#include "engine/binding/FFUtils.h"

namespace tarvo {

namespace {

// The first three values index kFrameRates, so their order must match that table; nmUnknown must
// never reach it.
enum TNorm { nmPal, nmNtsc, nmFilm, nmUnknown };

struct TNormPrefix {
  const char *Prefix;
  TNorm Norm;
};
constexpr TNormPrefix kNormPrefixes[] = {{"pal-", nmPal}, {"ntsc-", nmNtsc}, {"film-", nmFilm}};

// Indexed by TNorm: PAL is "25", NTSC is "30000/1001" and film is "24000/1001".
const char *const kFrameRates[] = {"25", "30000/1001", "24000/1001"};

// One step of a target: an option of the table, or a library option ("default" row).
struct TTargetStep {
  // True sends the step to OptDefault; false sends it to ParseOption as if it had been given on
  // the command line.
  bool LibraryOption;
  const char *Name;
  const char *PalValue;
  const char *OtherValue; // NTSC and film; null: the same as PAL
};

// Rows apply top to bottom after the frame rate, in the order they are listed.
const TTargetStep kVcd[] = {
    {false, "codec:v", "mpeg1video", nullptr},
    {false, "codec:a", "mp2", nullptr},
    {false, "f", "vcd", nullptr},
    {false, "s", "352x288", "352x240"},
    {true, "g", "15", "18"},
    {true, "b:v", "1150000", nullptr},
    {true, "maxrate", "1150000", nullptr},
    {true, "minrate", "1150000", nullptr},
    {true, "bufsize", "327680", nullptr},
    {true, "b:a", "224000", nullptr},
    {false, "ar", "44100", nullptr},
    {false, "ac", "2", nullptr},
    {true, "packetsize", "2324", nullptr},
    {true, "muxrate", "1411200", nullptr},
};
const TTargetStep kSvcd[] = {
    {false, "codec:v", "mpeg2video", nullptr},
    {false, "codec:a", "mp2", nullptr},
    {false, "f", "svcd", nullptr},
    {false, "s", "480x576", "480x480"},
    {false, "pix_fmt", "yuv420p", nullptr},
    {true, "g", "15", "18"},
    {true, "b:v", "2040000", nullptr},
    {true, "maxrate", "2516000", nullptr},
    {true, "minrate", "0", nullptr},
    {true, "bufsize", "1835008", nullptr},
    {true, "scan_offset", "1", nullptr},
    {true, "b:a", "224000", nullptr},
    {false, "ar", "44100", nullptr},
    {true, "packetsize", "2324", nullptr},
};
const TTargetStep kDvd[] = {
    {false, "codec:v", "mpeg2video", nullptr},
    {false, "codec:a", "ac3", nullptr},
    {false, "f", "dvd", nullptr},
    {false, "s", "720x576", "720x480"},
    {false, "pix_fmt", "yuv420p", nullptr},
    {true, "g", "15", "18"},
    {true, "b:v", "6000000", nullptr},
    {true, "maxrate", "9000000", nullptr},
    {true, "minrate", "0", nullptr},
    {true, "bufsize", "1835008", nullptr},
    {true, "packetsize", "2048", nullptr},
    {true, "muxrate", "10080000", nullptr},
    {true, "b:a", "448000", nullptr},
    {false, "ar", "48000", nullptr},
};
// Serves every target that starts with "dv", dv50 included. It has no codec rows, and ApplyTarget
// overrides pix_fmt for dv50.
const TTargetStep kDv[] = {
    {false, "f", "dv", nullptr},
    {false, "s", "720x576", "720x480"},
    {false, "pix_fmt", "yuv420p", "yuv411p"},
    {false, "ar", "48000", nullptr},
    {false, "ac", "2", nullptr},
};

} // namespace

// PAL or NTSC from the first video stream of the inputs whose frame rate tells.
int TCustomFFmpegOpt::GuessTargetNorm() const {
  // The rate is scaled to thousandths and truncated: 25/1 gives 25000, 30000/1001 gives 29970, and
  // 24000/1001 gives 23976. Film rates also return nmNtsc, so this never yields nmFilm. Streams
  // with other rates are passed over and the search goes on.
  for (int f = 0; f < InputFileCount(); ++f) {
    const AVFormatContext *input = InputFile(f);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
      const AVStream *stream = input->streams[i];
      // A zero or negative denominator would divide by zero at the next step.
      if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || stream->r_frame_rate.den <= 0)
        continue;
      // The numerator is widened first, so multiplying it by 1000 cannot overflow int.
      const int64_t rate = int64_t(stream->r_frame_rate.num) * 1000 / stream->r_frame_rate.den;
      if (rate == 25000)
        return nmPal;
      if (rate == 29970 || rate == 23976)
        return nmNtsc;
    }
  }
  return nmUnknown;
}

int TCustomFFmpegOpt::OptTarget(TOptionsContext &context, const std::string &,
                                const std::string &arg) {
  std::string target = arg;
  int norm = nmUnknown;
  // rfind with position 0 tests for a prefix, which is then removed: "ntsc-dvd" yields nmNtsc and
  // target "dvd".
  for (const TNormPrefix &prefix : kNormPrefixes)
    if (target.rfind(prefix.Prefix, 0) == 0) {
      norm = prefix.Norm;
      target.erase(0, std::string(prefix.Prefix).size());
    }
  // Guessing happens only when no prefix named the norm.
  if (norm == nmUnknown) {
    norm = GuessTargetNorm();
    if (norm != nmUnknown)
      LogF(llInfo, "Assuming %s for target.", norm == nmPal ? "PAL" : "NTSC");
  }
  if (norm == nmUnknown)
    return SetOptionError("Could not determine norm (PAL/NTSC/NTSC-Film) for target.\n"
                          "Please prefix target with \"pal-\", \"ntsc-\" or \"film-\",\n"
                          "or set a framerate with \"-r xxx\".",
                          AVERROR(EINVAL));
  return ApplyTarget(context, norm, target);
}

int TCustomFFmpegOpt::ApplyTarget(TOptionsContext &context, int norm, const std::string &target) {
  const TTargetStep *begin = nullptr, *end = nullptr;
  auto use = [&](const auto &steps) {
    begin = std::begin(steps);
    end = std::end(steps);
  };
  // vcd, svcd and dvd must match exactly. Any other name starting with "dv", such as "dv50",
  // selects kDv.
  if (target == "vcd")
    use(kVcd);
  else if (target == "svcd")
    use(kSvcd);
  else if (target == "dvd")
    use(kDvd);
  else if (target.rfind("dv", 0) == 0)
    use(kDv);
  else
    return SetOptionError(Format("Unknown target: %s", target.c_str()), AVERROR(EINVAL));

  // norm is one of the three known values here, because OptTarget returns early on nmUnknown. The
  // frame rate is set before any table row.
  const std::string rate = kFrameRates[norm];
  int ret = ParseOption("r", &rate);
  // Stops at the first failing step and returns its code, leaving later steps unapplied.
  for (const TTargetStep *step = begin; step != end && ret >= 0; ++step) {
    std::string value =
        norm == nmPal || step->OtherValue == nullptr ? step->PalValue : step->OtherValue;
    // For dv50, pix_fmt becomes "yuv422p" whatever the norm.
    if (target.rfind("dv50", 0) == 0 && std::string(step->Name) == "pix_fmt")
      value = "yuv422p";
    ret = step->LibraryOption ? OptDefault(context, step->Name, value)
                              : ParseOption(step->Name, &value);
  }
  if (ret < 0)
    return ret;
  // The first packs of a VCD hold only padding: start the timestamps where the data starts.
  if (target == "vcd")
    context.MuxPreload = (36000 + 3 * 1200) / 90000.0f;
  return 0;
}

} // namespace tarvo
