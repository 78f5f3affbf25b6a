// Parsing of option strings: lookup, typed values, errors, strict and lenient modes.
#include "engine/options/FFmpegOpt.h"

#include "engine/binding/FFException.h"
#include "engine/binding/FFLog.h"
#include "engine/binding/FFUtils.h"
#include "engine/options/FFOptionTokenizer.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <type_traits>

namespace tarvo {

namespace {

using TOptValue = std::variant<std::string, int, int64_t, float, double>;

// Yields the owning struct and the field type of a pointer-to-member. StoreValue uses them to
// check the parsed value's type and to pick settings_ or context_ as the object to write.
template <class> struct MemberTraits;
template <class Owner, class Field> struct MemberTraits<Field Owner::*> {
  using OwnerType = Owner;
  using FieldType = Field;
};

// The row named by the part of name before its stream specifier.
const TOptionDef *FindRow(const std::string &name) {
  // "b:v" is looked up as "b"; a name without a colon is compared whole, because npos makes substr
  // take everything.
  const std::string base = name.substr(0, name.find(':'));
  for (const TOptionDef &def : TCustomFFmpegOpt::OptionTable())
    if (base == def.Name)
      return &def;
  return nullptr;
}

std::string SpecifierOf(const std::string &name) {
  const size_t colon = name.find(':');
  // "c:a:0" gives "a:0"; no colon gives an empty specifier, which the specifier lists store as it
  // is.
  return colon == std::string::npos ? std::string() : name.substr(colon + 1);
}

const char *TypeWord(unsigned type) {
  // Only the numeric types ParseNumber is called with reach here, so every other flag reads as
  // "double".
  switch (type) {
  case OPT_INT:
    return "integer";
  case OPT_INT64:
    return "int64";
  case OPT_FLOAT:
    return "float";
  default:
    return "double";
  }
}

} // namespace

TCustomFFmpegOpt::TCustomFFmpegOpt() = default;

TCustomFFmpegOpt::~TCustomFFmpegOpt() {
  // The close function is checked because the libraries may not be loaded. avio_closep also nulls
  // the pointer.
  if (progressOutput_ != nullptr && ff::avio_closep != nullptr)
    ff::avio_closep(&progressOutput_);
}

AVFormatContext *TCustomFFmpegOpt::InputFile(int) const {
  return nullptr;
}

int TCustomFFmpegOpt::AddVideoHookModule(const std::string &) {
  // The base parser cannot run hook modules; the transcoder overrides this.
  return AVERROR(ENOSYS);
}

void TCustomFFmpegOpt::RaiseError(const std::string &message) {
  // The message is stored before the throw, so a caller can still read it after catching.
  LastErrorMessage = message;
  Log(llFatal, message);
  throw FFmpegException(message);
}

void TCustomFFmpegOpt::RaiseErrorF(const char *format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  RaiseError(text);
}

int TCustomFFmpegOpt::SetOptionError(const std::string &text, int code) {
  // Replaces any earlier text, while AppendOptionError adds a line to it. Both return nothing to
  // the caller's flow besides the code.
  lastOptionError_ = text;
  Log(llError, text);
  return code;
}

void TCustomFFmpegOpt::AppendOptionError(const std::string &text) {
  lastOptionError_ += lastOptionError_.empty() ? text : "\n" + text;
  Log(llError, text);
}

TCustomFFmpegOpt::Lookup TCustomFFmpegOpt::FindOption(const std::string &name) const {
  Lookup found;
  found.Def = FindRow(name);
  // The "no" form is tried only when the name as written has no row. A Boolean row "x" written
  // "-nox" stores false.
  if (found.Def == nullptr && name.rfind("no", 0) == 0) {
    // Only Boolean options have a "no" form; anything else falls through to "default".
    const TOptionDef *negated = FindRow(name.substr(2));
    if (negated != nullptr && (negated->Flags & OPT_BOOL)) {
      found.Def = negated;
      found.BoolValue = false;
    }
  }
  // Unknown names go to the "default" row, whose handler decides. Without such a row Def stays
  // null and ParseOption reports the option as unrecognized.
  if (found.Def == nullptr)
    found.Def = FindRow("default");
  return found;
}

void TCustomFFmpegOpt::ParseOptions(const std::string &options) {
  if (options.empty())
    return;
  Log(llInfo, "ParseOptions: " + options);
  const std::vector<std::string> args = TokenizeOptions(options);
  // Every argument is seen once before the main loop, so early options take effect whatever their
  // position.
  ApplyEarlyOptions(args);
  for (size_t i = 0; i < args.size(); ++i) {
    // Cleared per argument, so a strict raise carries the text of this argument only.
    lastOptionError_.clear();
    const std::string &arg = args[i];
    int ret;
    // A lone "-" or a word without a dash is not an option: lenient mode skips it, strict mode
    // fails on it.
    if (arg.size() >= 2 && arg[0] == '-') {
      const std::string name = arg.substr(1);
      const bool hasValue = i + 1 < args.size();
      // The next argument is offered even when it is another option. ParseOption's answer of 1 or
      // 0 says whether it was consumed.
      ret = ParseOption(name, hasValue ? &args[i + 1] : nullptr);
      if (ret >= 0) {
        i += ret;
        continue;
      }
      // a failing option still owns its value: lenient parsing goes on after it
      if (!strict_ && hasValue && (FindOption(name).Def->Flags & OPT_HAS_ARG))
        ++i;
    } else if (!strict_) {
      Log(llWarning, "Invalid option found while parsing options, ignore");
      continue;
    } else {
      ret = SetOptionError(
          arg.empty() ? "Failed to parse options" : "Failed to parse options on " + arg, -1);
    }
    // Reached only after a failure, since successes and lenient strays continue. Lenient failures
    // fall through and parsing goes on.
    if (strict_)
      RaiseError(lastOptionError_.empty() ? "Failed to parse options: " + ErrorText(ret)
                                          : lastOptionError_);
  }
}

int TCustomFFmpegOpt::ParseOption(const std::string &name, const std::string *value) {
  const Lookup found = FindOption(name);
  if (found.Def == nullptr)
    return SetOptionError(Format("Unrecognized option \"%s\"", name.c_str()), AVERROR(EINVAL));
  const bool hasArg = found.Def->Flags & OPT_HAS_ARG;
  if (hasArg && value == nullptr)
    return SetOptionError(Format("Missing argument for option \"%s\"", name.c_str()),
                          AVERROR(EINVAL));
  // Options without an argument get an empty string, never the next argument.
  const int ret = StoreValue(*found.Def, name, hasArg ? *value : std::string(), found.BoolValue);
  if (ret < 0)
    return ret;
  return hasArg ? 1 : 0;
}

int TCustomFFmpegOpt::StoreValue(const TOptionDef &def, const std::string &name,
                                 const std::string &arg, bool boolValue) {
  if (const TOptionHandler *handler = std::get_if<TOptionHandler>(&def.Target)) {
    // The handler writes the context itself. Its failure text, if any, gets this line appended
    // below it.
    const int ret = (this->**handler)(context_, name, arg);
    if (ret < 0)
      AppendOptionError(
          Format("Failed to set value \"%s\" for option \"%s\"", arg.c_str(), name.c_str()));
    return ret;
  }

  TOptValue value;
  int ret = 0;
  // The first matching type flag decides how the text is read. A Boolean stores 1, or 0 for its
  // "no" form.
  if (def.Flags & OPT_STRING) {
    value = arg;
  } else if (def.Flags & OPT_BOOL) {
    value = boolValue ? 1 : 0;
  } else if (def.Flags & OPT_INT) {
    double number = 0;
    ret = ParseNumber(name, arg, OPT_INT, INT_MIN, INT_MAX, number);
    value = static_cast<int>(number);
  } else if (def.Flags & OPT_INT64) {
    double number = 0;
    // INT64_MAX converts to 2^63 as a double, so this bound alone would let 2^63 through;
    // ParseNumber checks it again.
    ret = ParseNumber(name, arg, OPT_INT64, static_cast<double>(INT64_MIN),
                      static_cast<double>(INT64_MAX), number);
    value = static_cast<int64_t>(number);
  } else if (def.Flags & OPT_TIME) {
    int64_t us = 0;
    // Parsed as a duration in microseconds: "90" or "00:01:30" both give 90000000.
    ret = ParseTime(name, arg, true, us);
    value = us;
  } else if (def.Flags & OPT_FLOAT) {
    double number = 0;
    ret = ParseNumber(name, arg, OPT_FLOAT, -INFINITY, INFINITY, number);
    value = static_cast<float>(number);
  } else if (def.Flags & OPT_DOUBLE) {
    double number = 0;
    ret = ParseNumber(name, arg, OPT_DOUBLE, -INFINITY, INFINITY, number);
    value = number;
  }
  // A parse failure returns before any target is touched, so the old value stays.
  if (ret < 0)
    return ret;

  const std::string specifier = SpecifierOf(name);
  return std::visit(
      [&](auto target) -> int {
        using Target = decltype(target);
        if constexpr (std::is_same_v<Target, std::monostate> ||
                      std::is_same_v<Target, TOptionHandler>) {
          // A row whose target is empty or a handler cannot store a plain value here.
          return AVERROR_BUG;
        } else if constexpr (std::is_same_v<Target, TSpecifierList TOptionsContext::*>) {
          (context_.*target).push_back({specifier, value});
          return 0;
        } else {
          using Traits = MemberTraits<Target>;
          using Field = typename Traits::FieldType;
          // The variant holds the type chosen by the flags; a field of another type answers
          // AVERROR_BUG rather than converting.
          const Field *typed = std::get_if<Field>(&value);
          if (typed == nullptr)
            return AVERROR_BUG;
          // Rows pointing into TGlobalSettings write the task-wide settings; all others write the
          // per-file context.
          if constexpr (std::is_same_v<typename Traits::OwnerType, TGlobalSettings>)
            settings_.*target = *typed;
          else
            context_.*target = *typed;
          return 0;
        }
      },
      def.Target);
}

// A number with FFmpeg's suffixes (k, M, G, Ki, ...), whole for the integer types and within
// [min, max]; an empty or partly numeric text, or NaN, is refused.
int TCustomFFmpegOpt::ParseNumber(const std::string &name, const std::string &arg, unsigned type,
                                  double min, double max, double &result) {
  char *tail = nullptr;
  // av_strtod reads FFmpeg's suffixes, so "2k" gives 2000. The tail must reach the end of the
  // text, so "2x" and "" are refused.
  const double number = ff::av_strtod(arg.c_str(), &tail);
  bool valid =
      tail != arg.c_str() && *tail == '\0' && !std::isnan(number) && number >= min && number <= max;
  if (valid && type == OPT_INT)
    valid = static_cast<double>(static_cast<int>(number)) == number;
  if (valid && type == OPT_FLOAT)
    valid = std::isinf(number) || std::fabs(number) <= FLT_MAX;
  if (valid && type == OPT_INT64)
    valid = number < 9223372036854775808.0 &&
            static_cast<double>(static_cast<int64_t>(number)) == number;
  if (!valid)
    return SetOptionError(
        Format("Expected %s for %s but found %s", TypeWord(type), name.c_str(), arg.c_str()),
        AVERROR(EINVAL));
  result = number;
  return 0;
}

int TCustomFFmpegOpt::ParseTime(const std::string &name, const std::string &arg, bool isDuration,
                                int64_t &result) {
  // isDuration false reads the text as a date instead.
  if (ff::av_parse_time(&result, arg.c_str(), isDuration ? 1 : 0) < 0)
    return SetOptionError(Format("Invalid %s specification for %s: %s",
                                 isDuration ? "duration" : "date", name.c_str(), arg.c_str()),
                          AVERROR(EINVAL));
  return 0;
}

void TCustomFFmpegOpt::ResetOptions(bool afterInput) {
  // Only -t survives, and only after an input; kOptUnlimited means it was never set, so nothing is
  // kept or warned.
  const int64_t recordingTime = context_.RecordingTime;
  context_ = TOptionsContext();
  if (afterInput && recordingTime != kOptUnlimited) {
    context_.RecordingTime = recordingTime;
    Log(llWarning, "-t is not an input option, keeping it for the next output; consider fixing "
                   "your command line.");
  }
}

int TCustomFFmpegOpt::CheckStreamSpecifier(AVFormatContext *file, AVStream *stream,
                                           const std::string &specifier) const {
  // The call answers more than 0 for a match, 0 for none and less than 0 for a specifier it cannot
  // read. Only the last case is logged.
  const int ret = ff::avformat_match_stream_specifier(file, stream, specifier.c_str());
  if (ret < 0)
    LogF(llError, "Invalid stream specifier: %s.", specifier.c_str());
  return ret;
}

const TSpecifierOpt *TCustomFFmpegOpt::MatchPerStream(const TSpecifierList &list,
                                                      AVFormatContext *file,
                                                      AVStream *stream) const {
  const TSpecifierOpt *match = nullptr;
  // Later matches override earlier ones. One unreadable specifier anywhere makes the answer null,
  // even after a match.
  for (const TSpecifierOpt &entry : list) {
    const int ret = CheckStreamSpecifier(file, stream, entry.Specifier);
    if (ret < 0)
      return nullptr;
    if (ret > 0)
      match = &entry;
  }
  return match;
}

TOptionDict TCustomFFmpegOpt::FilterCodecOptions(const TOptionDict &options, AVCodecID codecId,
                                                 AVFormatContext *file, AVStream *stream,
                                                 const AVCodec *codec) const {
  // Only output contexts have oformat, so this picks encoder options and the default encoder.
  const bool encoding = file->oformat != nullptr;
  int flags = encoding ? AV_OPT_FLAG_ENCODING_PARAM : AV_OPT_FLAG_DECODING_PARAM;
  if (codec == nullptr)
    codec = encoding ? ff::avcodec_find_encoder(codecId) : ff::avcodec_find_decoder(codecId);
  char prefix = 0;
  switch (stream->codecpar->codec_type) {
  case AVMEDIA_TYPE_VIDEO:
    prefix = 'v';
    flags |= AV_OPT_FLAG_VIDEO_PARAM;
    break;
  case AVMEDIA_TYPE_AUDIO:
    prefix = 'a';
    flags |= AV_OPT_FLAG_AUDIO_PARAM;
    break;
  case AVMEDIA_TYPE_SUBTITLE:
    prefix = 's';
    flags |= AV_OPT_FLAG_SUBTITLE_PARAM;
    break;
  default:
    break;
  }

  const AVClass *codecClass = ff::avcodec_get_class();
  const AVClass *privateClass = codec != nullptr ? codec->priv_class : nullptr;
  // A key is known when the generic codec options or the codec's private options list it for these
  // flags. AV_OPT_SEARCH_FAKE_OBJ lets the classes be searched without a codec context.
  auto known = [&](const std::string &key) {
    return ff::av_opt_find(&codecClass, key.c_str(), nullptr, flags, AV_OPT_SEARCH_FAKE_OBJ) ||
           (privateClass != nullptr &&
            ff::av_opt_find(&privateClass, key.c_str(), nullptr, flags, AV_OPT_SEARCH_FAKE_OBJ));
  };
  TOptionDict filtered;
  for (const auto &[fullKey, value] : options.Entries()) {
    const size_t colon = fullKey.find(':');
    if (colon != std::string::npos) {
      const int match = CheckStreamSpecifier(file, stream, fullKey.substr(colon + 1));
      if (match < 0)
        return TOptionDict();
      if (match == 0)
        continue;
    }
    const std::string key = fullKey.substr(0, colon);
    if (known(key))
      filtered.Set(key, value);
    else if (!key.empty() && key[0] == prefix &&
             ff::av_opt_find(&codecClass, key.c_str() + 1, nullptr, flags, AV_OPT_SEARCH_FAKE_OBJ))
      filtered.Set(key.substr(1), value);
  }
  return filtered;
}

} // namespace tarvo
