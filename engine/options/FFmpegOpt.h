#pragma once
// The option parser of a transcoder: option strings and preset blocks in the syntax of FFmpeg's
// command-line tool, applied to the per-file option context and the task-wide settings
// (FFmpegOptContext.h). The transcoder (TCustomFFmpeg) inherits it, parses an input's options,
// opens the input, calls ResetOptions(true); then parses the output's options, sets up the output
// and calls ResetOptions(false).
//
// Results follow FFmpeg: 0 or more is success, a negative FFmpeg error code is a failure whose
// text is in LastOptionError(). In strict mode (the default) ParseOptions and ParsePresets raise
// FFmpegException on the first failure, with that text also in LastErrorMessage; in lenient mode
// failures are logged and parsing goes on. Needs the FFmpeg libraries loaded (FFLoad).

#include "engine/binding/FFApi.h"
#include "engine/binding/FFLogLevel.h"
#include "engine/options/FFmpegOptContext.h"

#include <string>
#include <variant>
#include <vector>

namespace tarvo {

// Option flags (the values of FFmpeg's command-line tool).
enum : unsigned {
  OPT_HAS_ARG = 0x1,
  OPT_BOOL = 0x2,
  OPT_EXPERT = 0x4,
  OPT_STRING = 0x8,
  OPT_VIDEO = 0x10,
  OPT_AUDIO = 0x20,
  OPT_INT = 0x80,
  OPT_FLOAT = 0x100,
  OPT_SUBTITLE = 0x200,
  OPT_INT64 = 0x400,
  OPT_EXIT = 0x800,
  OPT_DATA = 0x1000,
  OPT_PERFILE = 0x2000,
  OPT_OFFSET = 0x4000,
  OPT_SPECIFIER = 0x8000,
  OPT_TIME = 0x10000,
  OPT_DOUBLE = 0x20000,
};

class TCustomFFmpegOpt;

// A handler gets the per-file context, the option name as written (with its stream specifier)
// and the argument ("" for options without one); it answers 0 or a negative error code.
using TOptionHandler = int (TCustomFFmpegOpt::*)(TOptionsContext &context, const std::string &name,
                                                 const std::string &arg);

// Where an option's value goes: a task-wide setting, a field of the per-file context, or a
// handler. The field's type matches the option's type flags.
using TOptionTarget =
    std::variant<std::monostate, int TGlobalSettings::*, float TGlobalSettings::*,
                 int TOptionsContext::*, int64_t TOptionsContext::*, float TOptionsContext::*,
                 std::string TOptionsContext::*, TSpecifierList TOptionsContext::*, TOptionHandler>;

struct TOptionDef {
  const char *Name;
  unsigned Flags;
  TOptionTarget Target;
  const char *Help;
  const char *ArgName;
};

class TCustomFFmpegOpt : public TLogSource {
public:
  TCustomFFmpegOpt();
  ~TCustomFFmpegOpt() override;
  TCustomFFmpegOpt(const TCustomFFmpegOpt &) = delete;
  TCustomFFmpegOpt &operator=(const TCustomFFmpegOpt &) = delete;

  std::string LogName() const override { return "options"; }

  // The option table, in its fixed order; lookups take the first row of a name.
  static const std::vector<TOptionDef> &OptionTable();

  // Applies an option string / a block of preset lines ("key=value" per line; "<CRLF>" also
  // breaks lines). Nothing happens for an empty text. Strict mode raises FFmpegException.
  void ParseOptions(const std::string &options);
  void ParsePresets(const std::string &presets);
  // Applies one option; value is null when the option is last in its string. Answers 1 when
  // the option took the value, 0 when it did not, or a negative error code.
  int ParseOption(const std::string &name, const std::string *value);

  bool Strict() const { return strict_; }
  void SetStrict(bool strict) { strict_ = strict; }

  // The per-file context and the task-wide settings collected so far.
  TOptionsContext &Options() { return context_; }
  const TOptionsContext &Options() const { return context_; }
  TGlobalSettings &Settings() { return settings_; }
  const TGlobalSettings &Settings() const { return settings_; }

  // Clears the per-file context once a file is opened. After an input a recording time (-t) is
  // kept for the output, with a warning.
  void ResetOptions(bool afterInput);

  // The output a -progress option opened (key=value lines), or null; its owner closes it with
  // avio_closep when the run ends, else it is closed with the parser.
  AVIOContext *&ProgressOutput() { return progressOutput_; }

  // Writes the attachments -dump_attachment asks for from an input just opened (file index
  // fileIndex), before ResetOptions. An existing file is replaced only with -y and without -n.
  // Answers a negative code with LastErrorMessage set when an attachment cannot be written.
  int DumpAttachments(int fileIndex, AVFormatContext *input);

  // The codec options of the context that apply to one stream of a file, keyed as the codec
  // expects them (stream specifier and media prefix removed). Null codec: the default encoder
  // (output) or decoder (input) of the codec id.
  TOptionDict FilterCodecOptions(const TOptionDict &options, AVCodecID codecId,
                                 AVFormatContext *file, AVStream *stream,
                                 const AVCodec *codec) const;
  // The last entry of a per-stream list whose specifier matches the stream, or null.
  const TSpecifierOpt *MatchPerStream(const TSpecifierList &list, AVFormatContext *file,
                                      AVStream *stream) const;

  // Sets LastErrorMessage, logs the text at llFatal and raises FFmpegException with it.
  [[noreturn]] void RaiseError(const std::string &message);
  [[noreturn]] void RaiseErrorF(const char *format, ...) __attribute__((format(printf, 2, 3)));

  // The text of the last failing option (several texts joined by a line break).
  const std::string &LastOptionError() const { return lastOptionError_; }

  // The last error of set-up or run.
  std::string LastErrorMessage;

protected:
  // The input files opened so far; -map and -map_channel refer to them.
  virtual int InputFileCount() const { return 0; }
  virtual AVFormatContext *InputFile(int index) const;
  // Loads a video hook module named by -vhook (module file and its arguments); negative when
  // this transcoder cannot run hook modules.
  virtual int AddVideoHookModule(const std::string &args);

private:
  struct Lookup {
    const TOptionDef *Def = nullptr;
    bool BoolValue = true; // false for a Boolean option written with "no"
  };
  Lookup FindOption(const std::string &name) const;
  int StoreValue(const TOptionDef &def, const std::string &name, const std::string &arg,
                 bool boolValue);
  int ParseNumber(const std::string &name, const std::string &arg, unsigned type, double min,
                  double max, double &result);
  int ParseTime(const std::string &name, const std::string &arg, bool isDuration, int64_t &result);
  void ApplyEarlyOptions(const std::vector<std::string> &args);
  bool ParsePresetLine(const std::string &line);
  int ApplyPresetPair(const std::string &key, const std::string &value);
  int ApplyTarget(TOptionsContext &context, int norm, const std::string &target);
  int GuessTargetNorm() const;
  int SetOptionError(const std::string &text, int code);
  void AppendOptionError(const std::string &text);
  int CheckStreamSpecifier(AVFormatContext *file, AVStream *stream,
                           const std::string &specifier) const;

  // Handlers of the option table (FFmpegOptHandlers.cpp)
  int OptNotSupportedIgnore(TOptionsContext &, const std::string &, const std::string &);
  int OptNotSupported(TOptionsContext &, const std::string &, const std::string &);
  int OptIgnore(TOptionsContext &, const std::string &, const std::string &);
  int OptLogLevel(TOptionsContext &, const std::string &, const std::string &);
  int OptCodecDebug(TOptionsContext &, const std::string &, const std::string &);
  int OptMaxAlloc(TOptionsContext &, const std::string &, const std::string &);
  int OptCpuFlags(TOptionsContext &, const std::string &, const std::string &);
  int OptMap(TOptionsContext &, const std::string &, const std::string &);
  int OptMapChannel(TOptionsContext &, const std::string &, const std::string &);
  int OptRecordingTimestamp(TOptionsContext &, const std::string &, const std::string &);
  int OptDataFrames(TOptionsContext &, const std::string &, const std::string &);
  int OptVideoFrames(TOptionsContext &, const std::string &, const std::string &);
  int OptAudioFrames(TOptionsContext &, const std::string &, const std::string &);
  int OptProgress(TOptionsContext &, const std::string &, const std::string &);
  int OptTarget(TOptionsContext &, const std::string &, const std::string &);
  int OptVsync(TOptionsContext &, const std::string &, const std::string &);
  int OptQscale(TOptionsContext &, const std::string &, const std::string &);
  int OptProfile(TOptionsContext &, const std::string &, const std::string &);
  int OptFilterComplex(TOptionsContext &, const std::string &, const std::string &);
  int OptAttach(TOptionsContext &, const std::string &, const std::string &);
  int OptFrameCrop(TOptionsContext &, const std::string &, const std::string &);
  int OptPad(TOptionsContext &, const std::string &, const std::string &);
  int OptSameq(TOptionsContext &, const std::string &, const std::string &);
  int OptVideoCodec(TOptionsContext &, const std::string &, const std::string &);
  int OptAudioCodec(TOptionsContext &, const std::string &, const std::string &);
  int OptSubtitleCodec(TOptionsContext &, const std::string &, const std::string &);
  int OptDataCodec(TOptionsContext &, const std::string &, const std::string &);
  int OptTimecode(TOptionsContext &, const std::string &, const std::string &);
  int OptDeinterlace(TOptionsContext &, const std::string &, const std::string &);
  int OptVstats(TOptionsContext &, const std::string &, const std::string &);
  int OptVstatsFile(TOptionsContext &, const std::string &, const std::string &);
  int OptVideoFilters(TOptionsContext &, const std::string &, const std::string &);
  int OptAudioFilters(TOptionsContext &, const std::string &, const std::string &);
  int OptOldToNew(TOptionsContext &, const std::string &, const std::string &);
  int OptStreamId(TOptionsContext &, const std::string &, const std::string &);
  int OptBitrate(TOptionsContext &, const std::string &, const std::string &);
  int OptAudioQscale(TOptionsContext &, const std::string &, const std::string &);
  int OptChannelLayout(TOptionsContext &, const std::string &, const std::string &);
  int OptVideoChannel(TOptionsContext &, const std::string &, const std::string &);
  int OptVideoStandard(TOptionsContext &, const std::string &, const std::string &);
  int OptPreset(TOptionsContext &, const std::string &, const std::string &);
  int OptVideoHook(TOptionsContext &, const std::string &, const std::string &);
  int OptVideoHookBitsPixel(TOptionsContext &, const std::string &, const std::string &);
  int OptTimeStart(TOptionsContext &, const std::string &, const std::string &);
  int OptTimeLength(TOptionsContext &, const std::string &, const std::string &);
  int OptDefault(TOptionsContext &, const std::string &, const std::string &);

  int DumpAttachment(int fileIndex, const AVStream *stream, const std::string &fileName);
  int SecondsAsMicroseconds(const char *target, const std::string &arg);
  int ApplyPresetFile(const std::string &fileName);
  int CheckLibraryOption(const AVClass *libraryClass, const std::string &name,
                         const std::string &value);

  bool strict_ = true;
  TOptionsContext context_;
  TGlobalSettings settings_;
  AVIOContext *progressOutput_ = nullptr;
  std::string lastOptionError_;
};

} // namespace tarvo
