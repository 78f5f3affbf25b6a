// The "default" row: any other name is tried as an option of the codecs, the container format,
// the scaler or the resampler, in that order.
#include "engine/options/FFmpegOpt.h"

#include "engine/binding/FFUtils.h"

namespace tarvo {

namespace {

// Longest library option name the lookup considers.
constexpr size_t kMaxLibraryOptionName = 127;

const AVOption *FindLibraryOption(const AVClass *libraryClass, const std::string &name,
                                  int searchFlags) {
  return ff::av_opt_find(&libraryClass, name.c_str(), nullptr, 0,
                         searchFlags | AV_OPT_SEARCH_FAKE_OBJ);
}

// A scaler or resampler context to try a value on, freed with it.
struct TTrialContext {
  explicit TTrialContext(const AVClass *libraryClass)
      : scaler(libraryClass == ff::sws_get_class()) {
    if (scaler)
      object = ff::sws_alloc_context();
    else
      object = ff::swr_alloc();
  }
  ~TTrialContext() {
    if (scaler)
      ff::sws_freeContext(static_cast<SwsContext *>(object));
    else if (object != nullptr)
      ff::swr_free(reinterpret_cast<SwrContext **>(&object));
  }
  TTrialContext(const TTrialContext &) = delete;
  TTrialContext &operator=(const TTrialContext &) = delete;
  const bool scaler;
  void *object = nullptr;
};

// Flag options add up over repeats ("-flags +a -flags +b"); others take the last value.
void StoreLibraryOption(TOptionDict &options, const AVOption *option, const std::string &name,
                        const std::string &value) {
  if (option->type == AV_OPT_TYPE_FLAGS)
    options.Append(name, value);
  else
    options.Set(name, value);
}

} // namespace

// Scaler and resampler values are tried on a context of their own, so a bad value fails here
// and not when the file is already half set up.
int TCustomFFmpegOpt::CheckLibraryOption(const AVClass *libraryClass, const std::string &name,
                                         const std::string &value) {
  TTrialContext trial(libraryClass);
  int ret = AVERROR(ENOMEM);
  if (trial.object != nullptr)
    ret = ff::av_opt_set(trial.object, name.c_str(), value.c_str(), 0);
  if (ret < 0)
    return SetOptionError(Format("Error setting option \"%s\"", name.c_str()), ret);
  return 0;
}

int TCustomFFmpegOpt::OptDefault(TOptionsContext &context, const std::string &name,
                                 const std::string &arg) {
  const std::string stripped = name.substr(0, std::min(name.find(':'), kMaxLibraryOptionName));
  const AVClass *codecClass = ff::avcodec_get_class();
  const AVOption *option = FindLibraryOption(codecClass, stripped, AV_OPT_SEARCH_CHILDREN);
  if (option == nullptr && stripped.size() > 1 &&
      (stripped[0] == 'a' || stripped[0] == 'v' || stripped[0] == 's'))
    option = FindLibraryOption(codecClass, stripped.substr(1), 0);
  if (option != nullptr) {
    StoreLibraryOption(context.CodecOptions, option, name, arg);
    return 0;
  }

  option = FindLibraryOption(ff::avformat_get_class(), stripped, AV_OPT_SEARCH_CHILDREN);
  if (option != nullptr) {
    StoreLibraryOption(context.FormatOptions, option, name, arg);
    return 0;
  }

  const std::pair<const AVClass *, TOptionDict *> converters[] = {
      {ff::sws_get_class(), &context.ScalerOptions},
      {ff::swr_get_class(), &context.ResamplerOptions}};
  for (const auto &[converterClass, options] : converters) {
    if (FindLibraryOption(converterClass, stripped, AV_OPT_SEARCH_CHILDREN) == nullptr)
      continue;
    const int ret = CheckLibraryOption(converterClass, stripped, arg);
    if (ret < 0)
      return ret;
    options->Set(stripped, arg);
    return 0;
  }
  return SetOptionError(Format("Unrecognized option \"%s\"", name.c_str()),
                        AVERROR_OPTION_NOT_FOUND);
}

} // namespace tarvo
