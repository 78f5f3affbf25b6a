// Two-pass log files: libx264 keeps its own statistics file, other encoders get theirs from the
// pipeline (pass 1 writes what the encoder reports, pass 2 hands the whole file back).

#include "engine/binding/FFException.h"
#include "engine/binding/FFUtils.h"
#include "engine/encoder/FFmpeg.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace tarvo {

// Sets up two-pass encoding for one output stream. For pass 1 or 2 it sets the matching encoder
// flag and builds the log name from the configured prefix, or a default one, plus the output
// index. For libx264 it only passes that name as the "stats" option, leaving any value already
// set. For other encoders, pass 1 opens the file for writing into out.passLog, and pass 2 reads
// the whole file into an av_malloc'd, terminated stats_in buffer. Any other pass value returns 0
// untouched; failures return an AVERROR code with LastErrorMessage set.
int TCustomFFmpeg::openPassLog(OutputStream &out, AVDictionary **options) {
  const int pass = out.settings.pass;
  if (pass != 1 && pass != 2)
    return 0;
  AVCodecContext *enc = out.encoder.context();
  enc->flags |= pass == 1 ? AV_CODEC_FLAG_PASS1 : AV_CODEC_FLAG_PASS2;
  const std::string prefix =
      out.settings.passLogFile.empty() ? "ffencoder2pass" : out.settings.passLogFile;
  // For example, the default prefix and output index 1 give "ffencoder2pass-1.log".
  const std::string name = Format("%s-%d.log", prefix.c_str(), out.index);
  if (out.encoder.codec()->id == AV_CODEC_ID_H264 &&
      std::strcmp(out.encoder.codec()->name, "libx264") == 0) {
    ff::av_dict_set(options, "stats", name.c_str(), AV_DICT_DONT_OVERWRITE);
    return 0;
  }
  if (pass == 1) {
    out.passLog = std::fopen(name.c_str(), "wb");
    if (!out.passLog) {
      LastErrorMessage = "Cannot write log file " + name + " for pass-1 encoding";
      return AVERROR(errno);
    }
    return 0;
  }
  std::ifstream file(name, std::ios::binary);
  std::stringstream content;
  if (!file || !(content << file.rdbuf())) {
    LastErrorMessage = "Error reading log file \"" + name + "\" for pass-2 encoding";
    return AVERROR(EIO);
  }
  const std::string text = content.str();
  // The extra byte takes the terminator that c_str() supplies, so stats_in ends like a C string.
  enc->stats_in = static_cast<char *>(ff::av_malloc(text.size() + 1));
  if (!enc->stats_in) {
    LastErrorMessage = "Could not allocate file buffer: Error reading log file \"" + name +
                       "\" for pass-2 encoding";
    return AVERROR(ENOMEM);
  }
  std::memcpy(enc->stats_in, text.c_str(), text.size() + 1);
  return 0;
}

} // namespace tarvo
