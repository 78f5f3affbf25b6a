// -dump_attachment: attachment streams of an input (fonts, covers) written to files.
#include "engine/options/FFmpegOpt.h"

#include "engine/binding/FFUtils.h"

#include <filesystem>
#include <fstream>

namespace tarvo {

// Each -dump_attachment request is checked against every stream of the input. A stream matched by
// two requests is dumped twice. The first negative result stops the loop and is returned.
int TCustomFFmpegOpt::DumpAttachments(int fileIndex, AVFormatContext *input) {
  for (const TSpecifierOpt &request : context_.DumpAttachment)
    for (unsigned i = 0; i < input->nb_streams; ++i) {
      // Only a result of exactly 1 counts as a match. A negative result, from a malformed
      // specifier, is skipped the same way as 0 and is not reported.
      if (CheckStreamSpecifier(input, input->streams[i], request.Specifier) != 1)
        continue;
      const int ret = DumpAttachment(fileIndex, input->streams[i], request.Str());
      if (ret < 0)
        return ret;
    }
  return 0;
}

int TCustomFFmpegOpt::DumpAttachment(int fileIndex, const AVStream *stream,
                                     const std::string &fileName) {
  const AVCodecParameters *par = stream->codecpar;
  // The attachment's payload is the stream's extradata. An empty payload is only a warning and
  // returns 0, so the other dumps still run.
  if (par->extradata_size <= 0) {
    LogF(llWarning, "No extradata to dump in stream #%d:%d.", fileIndex, stream->index);
    return 0;
  }
  std::string target = fileName;
  if (target.empty()) {
    // The name comes from the file itself: keep only its last part, so a crafted tag such as
    // "../../.profile" cannot write outside the current folder.
    const AVDictionaryEntry *tag = ff::av_dict_get(stream->metadata, "filename", nullptr, 0);
    const std::string tagged =
        tag != nullptr ? std::filesystem::path(tag->value).filename().string() : std::string();
    if (tagged.empty() || tagged == "." || tagged == "..") {
      LastErrorMessage = Format("No filename specified and no 'filename' tag in stream #%d:%d.",
                                fileIndex, stream->index);
      Log(llFatal, LastErrorMessage);
      return AVERROR(EINVAL);
    }
    target = tagged;
  }

  std::error_code error;
  // A file is written over only when -y is given and -n is not. If both are set, -n wins.
  const bool overwrite = settings_.FileOverwrite && !settings_.NoFileOverwrite;
  if (!overwrite && std::filesystem::exists(target, error)) {
    LogF(llWarning, "File \"%s\" already exists. Ignore.", target.c_str());
    return 0;
  }
  // Because of the exists check above, trunc only takes effect when overwriting is allowed.
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(par->extradata), par->extradata_size);
  out.close();
  // The stream is checked after close, so a failure to open, write or flush shows up here as one
  // EIO error.
  if (!out) {
    LastErrorMessage = Format("Could not open file %s for writing.", target.c_str());
    Log(llFatal, LastErrorMessage);
    return AVERROR(EIO);
  }
  return 0;
}

} // namespace tarvo
