// Probes and decodes arbitrary bytes as a media file: LoadFile, the descriptions, Decode and
// CopyToBitmap. The bytes live in an anonymous in-memory file opened through its /proc path.
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFLog.h"
#include "engine/probe/FFDecode.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {
int memoryFile = -1;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  using namespace tarvo;
  if (!TFFLoader::Instance().Load(DecoderLibraries)) {
    std::fprintf(stderr, "%s\n", TFFLoader::Instance().LastError().c_str());
    std::abort();
  }
  TFFLogger::Logger().SetTriggerEventInMainThread(false);
  TFFLogger::Logger().SetLogLevel(llQuiet);
  memoryFile = memfd_create("fuzz-input", 0);
  if (memoryFile < 0)
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace tarvo;
  if (ftruncate(memoryFile, 0) != 0 ||
      pwrite(memoryFile, data, size, 0) != static_cast<ssize_t>(size))
    return 0;
  TFFDecoder decoder;
  decoder.SetReadTimeout(2000);
  if (!decoder.LoadFile("/proc/self/fd/" + std::to_string(memoryFile)))
    return 0;
  decoder.FileInfoText();
  decoder.GetFileStreamInfo();
  decoder.GetVideoStreamInfo();
  decoder.GetAudioStreamInfo();
  TBitmap bitmap;
  for (int picture = 0; picture < 4 && decoder.Decode(); ++picture)
    decoder.CopyToBitmap(bitmap);
  return 0;
}
