// Feeds arbitrary option strings and preset blocks to the tokenizer and the option parser.
// The first byte picks strict or lenient mode; the rest is split at the first NUL into an option
// string and a preset block. Options that act outside the parser (opening progress outputs,
// process-wide allocation limits and CPU flags) are left out so a run touches nothing else.
#include "engine/binding/FFException.h"
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFLog.h"
#include "engine/options/FFOptionTokenizer.h"
#include "engine/options/FFmpegOpt.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool ActsOutsideTheParser(const std::string &options) {
  for (const std::string &arg : tarvo::TokenizeOptions(options))
    for (const char *name : {"progress", "max_alloc", "cpuflags"})
      if (arg.find(name) != std::string::npos)
        return true;
  return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  if (!tarvo::TFFLoader::Instance().Load(tarvo::EncoderLibraries))
    std::abort();
  tarvo::TFFLogger::Logger().SetTriggerEventInMainThread(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  const bool strict = data[0] & 1;
  const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
  const size_t split = text.find('\0');
  const std::string options = text.substr(0, split);
  const std::string presets = split == std::string::npos ? std::string() : text.substr(split + 1);
  if (ActsOutsideTheParser(options))
    return 0;

  tarvo::TCustomFFmpegOpt parser;
  parser.SetStrict(strict);
  try {
    parser.ParseOptions(options);
    parser.ParsePresets(presets);
    parser.ResetOptions(true);
  } catch (const tarvo::FFmpegException &) {
  }
  tarvo::TFFLogger::Logger().SetLogLevel(tarvo::llInfo); // -loglevel/-debug stay per input
  return 0;
}
