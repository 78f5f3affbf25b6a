#pragma once
// Binds the FFmpeg libraries at run time.
//
// Each library is looked up in LibraryPath (the application's LibAV/ folder) first, else through
// the normal search, by the soname of the FFmpeg the headers describe. Binding resolves every
// function of the library's list in FFApi.h or none, and refuses a library whose major version
// differs from the headers'. A set loads whole or not at all: a failure unloads the set again.

#include <mutex>
#include <string>

namespace tarvo {

enum TFFLibrary {
  libAVCodec,
  libAVDevice,
  libAVFilter,
  libAVFormat,
  libAVUtil,
  libSWResample,
  libSWScale,
  libC, // the C library; nothing to bind
  FFLibraryCount
};

// A bit set over TFFLibrary numbers.
using TFFLibrarySet = unsigned;
constexpr TFFLibrarySet LibrarySet(TFFLibrary library) {
  return 1u << library;
}
constexpr TFFLibrarySet EncoderLibraries = (1u << FFLibraryCount) - 1;
constexpr TFFLibrarySet DecoderLibraries = LibrarySet(libAVCodec) | LibrarySet(libAVFormat) |
                                           LibrarySet(libAVUtil) | LibrarySet(libSWResample) |
                                           LibrarySet(libSWScale) | LibrarySet(libC);

class TFFLoader {
public:
  static TFFLoader &Instance();

  // Folder searched first; "" leaves only the normal search.
  void SetLibraryPath(const std::string &folder);
  std::string LibraryPath() const;

  // Replaces a library's file name ("" restores the soname). A name with a folder is loaded
  // from that folder only.
  void SetLibraryFileName(TFFLibrary library, const std::string &fileName);
  std::string LibraryFileName(TFFLibrary library) const;
  static const char *BaseName(TFFLibrary library);

  // Loads every member of the set; false leaves the reason in LastError and the set unloaded.
  bool Load(TFFLibrarySet set);
  bool Loaded(TFFLibrary library) const;
  bool Loaded(TFFLibrarySet set) const;
  // Raises FFmpegException "Library %s not loaded." naming the first missing member.
  void Require(TFFLibrarySet set) const;
  void Unload(TFFLibrarySet set);
  std::string LastError() const;

  // Whether loading avutil installs the log bridge (on by default).
  void SetInstallLogBridge(bool install);

private:
  struct Library {
    void *handle = nullptr;
    bool bound = false;
    std::string fileNameOverride;
  };

  TFFLoader() = default;
  bool LoadLibrary(TFFLibrary library);
  bool OpenModule(TFFLibrary library);
  bool Bind(TFFLibrary library);
  void AfterBind(TFFLibrary library);
  void UnloadLibrary(TFFLibrary library);
  // Under mutex_.
  std::string fileNameOf(TFFLibrary library) const;
  void unload(TFFLibrarySet set);

  mutable std::mutex mutex_;
  Library libraries_[FFLibraryCount];
  std::string libraryPath_;
  std::string lastError_;
  bool installLogBridge_ = true;
};

} // namespace tarvo
