/*
 * Loads the FFmpeg shared libraries with dlopen and fills the ff:: function pointers from
 * per-library tables built from the FFApi.h lists. Load walks the requested set in dependency
 * order: each library is opened, bound symbol by symbol, and checked against the headers' major
 * version, and any failure unloads the whole set in reverse order. One mutex guards all loader
 * state; the lowercase helpers and private steps expect it to be held. Binding avutil may install
 * the log bridge, and unbinding it removes the callback.
 */
#include "engine/binding/FFLoad.h"

#include "engine/binding/FFApi.h"
#include "engine/binding/FFException.h"
#include "engine/binding/FFLog.h"
#include "engine/binding/FFUtils.h"

#include <dlfcn.h>
#include <filesystem>
#include <span>

namespace tarvo {

namespace {

// A symbol name and a setter that stores an address, cast to the pointer's type, in the matching
// ff:: pointer.
struct Binding {
  const char *name;
  void (*assign)(void *address); // nullptr clears
};

#define TARVO_BINDING(fn)                                                                          \
  {#fn, [](void *address) { ff::fn = reinterpret_cast<decltype(ff::fn)>(address); }},
const Binding avcodecBindings[] = {TARVO_AVCODEC_FUNCTIONS(TARVO_BINDING)};
const Binding avdeviceBindings[] = {TARVO_AVDEVICE_FUNCTIONS(TARVO_BINDING)};
const Binding avfilterBindings[] = {TARVO_AVFILTER_FUNCTIONS(TARVO_BINDING)};
const Binding avformatBindings[] = {TARVO_AVFORMAT_FUNCTIONS(TARVO_BINDING)};
const Binding avutilBindings[] = {TARVO_AVUTIL_FUNCTIONS(TARVO_BINDING)};
const Binding swresampleBindings[] = {TARVO_SWRESAMPLE_FUNCTIONS(TARVO_BINDING)};
const Binding swscaleBindings[] = {TARVO_SWSCALE_FUNCTIONS(TARVO_BINDING)};
#undef TARVO_BINDING

// headerMajor gives both the default soname and the expected major version; version reads the
// loaded library's packed version through its own bound function.
struct LibraryRow {
  const char *baseName;
  int headerMajor; // -1: not an FFmpeg library
  std::span<const Binding> bindings;
  unsigned (*version)();
};

// Indexed by TFFLibrary, so the rows must follow the enum's order; libc has no bindings and no
// version check.
const LibraryRow libraryTable[FFLibraryCount] = {
    {"avcodec", LIBAVCODEC_VERSION_MAJOR, avcodecBindings, [] { return ff::avcodec_version(); }},
    {"avdevice", LIBAVDEVICE_VERSION_MAJOR, avdeviceBindings,
     [] { return ff::avdevice_version(); }},
    {"avfilter", LIBAVFILTER_VERSION_MAJOR, avfilterBindings,
     [] { return ff::avfilter_version(); }},
    {"avformat", LIBAVFORMAT_VERSION_MAJOR, avformatBindings,
     [] { return ff::avformat_version(); }},
    {"avutil", LIBAVUTIL_VERSION_MAJOR, avutilBindings, [] { return ff::avutil_version(); }},
    {"swresample", LIBSWRESAMPLE_VERSION_MAJOR, swresampleBindings,
     [] { return ff::swresample_version(); }},
    {"swscale", LIBSWSCALE_VERSION_MAJOR, swscaleBindings, [] { return ff::swscale_version(); }},
    {"c", -1, {}, nullptr},
};

// Dependencies first: a library's own needs then resolve to the copies already loaded from the
// same folder (the dynamic linker matches them by soname) instead of other copies on the system.
const TFFLibrary loadOrder[FFLibraryCount] = {libC,       libAVUtil,   libSWResample, libSWScale,
                                              libAVCodec, libAVFormat, libAVFilter,   libAVDevice};

// A headerMajor of 61 for avcodec gives libavcodec.so.61; the libc row always gives libc.so.6.
std::string DefaultFileName(TFFLibrary library) {
  const LibraryRow &row = libraryTable[library];
  if (row.headerMajor < 0)
    return "libc.so.6";
  return Format("lib%s.so.%d", row.baseName, row.headerMajor);
}

std::string DlError() {
  const char *error = dlerror();
  return error != nullptr ? error : "unknown error";
}

// Both lib and lib/ give lib/; an empty folder stays empty.
std::string WithTrailingSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  return folder;
}

} // namespace

TFFLoader &TFFLoader::Instance() {
  static TFFLoader *loader = new TFFLoader; // bound libraries stay until the process ends
  return *loader;
}

void TFFLoader::SetLibraryPath(const std::string &folder) {
  std::lock_guard lock(mutex_);
  libraryPath_ = folder;
}

std::string TFFLoader::LibraryPath() const {
  std::lock_guard lock(mutex_);
  return libraryPath_;
}

void TFFLoader::SetLibraryFileName(TFFLibrary library, const std::string &fileName) {
  std::lock_guard lock(mutex_);
  libraries_[library].fileNameOverride = fileName;
}

std::string TFFLoader::LibraryFileName(TFFLibrary library) const {
  std::lock_guard lock(mutex_);
  return fileNameOf(library);
}

std::string TFFLoader::fileNameOf(TFFLibrary library) const {
  const std::string &name = libraries_[library].fileNameOverride;
  return name.empty() ? DefaultFileName(library) : name;
}

const char *TFFLoader::BaseName(TFFLibrary library) {
  return libraryTable[library].baseName;
}

void TFFLoader::SetInstallLogBridge(bool install) {
  std::lock_guard lock(mutex_);
  installLogBridge_ = install;
}

std::string TFFLoader::LastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

bool TFFLoader::Loaded(TFFLibrary library) const {
  std::lock_guard lock(mutex_);
  return libraries_[library].handle != nullptr && libraries_[library].bound;
}

// Each member takes the lock on its own, so the set is not checked as one snapshot; an empty set
// counts as loaded.
bool TFFLoader::Loaded(TFFLibrarySet set) const {
  for (int library = 0; library < FFLibraryCount; ++library)
    if ((set & LibrarySet(TFFLibrary(library))) && !Loaded(TFFLibrary(library)))
      return false;
  return true;
}

void TFFLoader::Require(TFFLibrarySet set) const {
  for (int library = 0; library < FFLibraryCount; ++library)
    if ((set & LibrarySet(TFFLibrary(library))) && !Loaded(TFFLibrary(library)))
      throw FFmpegException(Format("Library %s not loaded.", BaseName(TFFLibrary(library))));
}

// Members already loaded stay as they are, but a failure unloads the whole requested set,
// including members loaded before this call.
bool TFFLoader::Load(TFFLibrarySet set) {
  std::lock_guard lock(mutex_);
  for (TFFLibrary library : loadOrder) {
    if ((set & LibrarySet(library)) && !LoadLibrary(library)) {
      unload(set);
      return false;
    }
  }
  return true;
}

void TFFLoader::Unload(TFFLibrarySet set) {
  std::lock_guard lock(mutex_);
  unload(set);
}

// Reverse load order closes dependents before the libraries they need.
void TFFLoader::unload(TFFLibrarySet set) {
  for (auto library = std::rbegin(loadOrder); library != std::rend(loadOrder); ++library)
    if (set & LibrarySet(*library))
      UnloadLibrary(*library);
}

// An opened but unbound library is bound again; a failed bind also closes the handle, so the next
// attempt starts from dlopen.
bool TFFLoader::LoadLibrary(TFFLibrary library) {
  if (libraries_[library].handle == nullptr && !OpenModule(library))
    return false;
  if (!libraries_[library].bound && !Bind(library)) {
    UnloadLibrary(library);
    return false;
  }
  return true;
}

bool TFFLoader::OpenModule(TFFLibrary library) {
  namespace fs = std::filesystem;
  const std::string name = fileNameOf(library);
  const bool explicitFolder = name.find('/') != std::string::npos;
  std::string path = name;
  // Only bare FFmpeg file names consult LibraryPath; when the file is not there, dlopen falls back
  // to its normal search.
  if (!explicitFolder && !libraryPath_.empty() && libraryTable[library].headerMajor >= 0) {
    const std::string inFolder = WithTrailingSlash(libraryPath_) + name;
    std::error_code error;
    if (fs::exists(inFolder, error))
      path = inFolder;
  }
  dlerror();
  // RTLD_NOW makes unresolved dependencies fail here rather than at first call; with RTLD_LOCAL
  // the symbols are found only through this handle.
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    lastError_ = Format("Load library %s error: %s", path.c_str(), DlError().c_str());
    return false;
  }
  libraries_[library].handle = handle;
  return true;
}

bool TFFLoader::Bind(TFFLibrary library) {
  const LibraryRow &row = libraryTable[library];
  void *handle = libraries_[library].handle;
  for (const Binding &binding : row.bindings) {
    // Clears the error state so DlError describes this lookup.
    dlerror();
    void *address = dlsym(handle, binding.name);
    if (address == nullptr) {
      lastError_ = Format("Load function %s@%s error: %s", binding.name,
                          fileNameOf(library).c_str(), DlError().c_str());
      // Resets every pointer of the library, including those set earlier in this loop, so it is
      // bound wholly or not at all.
      for (const Binding &bound : row.bindings)
        bound.assign(nullptr);
      return false;
    }
    binding.assign(address);
  }
  if (row.version != nullptr) {
    const unsigned version = row.version();
    // The version packs major<<16 | minor<<8 | micro; 0x3D0300 reads 61.3.0 and passes only if
    // headerMajor is 61.
    if (static_cast<int>(version >> 16) != row.headerMajor) {
      lastError_ = Format("Load library %s error: version %u.%u.%u found, major version %d needed",
                          fileNameOf(library).c_str(), version >> 16, (version >> 8) & 0xff,
                          version & 0xff, row.headerMajor);
      for (const Binding &bound : row.bindings)
        bound.assign(nullptr);
      return false;
    }
  }
  libraries_[library].bound = true;
  // Runs once the pointers are in place, since the log bridge calls av_log_set_callback and
  // av_log_set_level.
  AfterBind(library);
  return true;
}

void TFFLoader::AfterBind(TFFLibrary library) {
  if (library == libAVUtil && installLogBridge_)
    InstallLogBridge();
}

void TFFLoader::UnloadLibrary(TFFLibrary library) {
  Library &entry = libraries_[library];
  if (entry.bound) {
    // Removes the callback while the avutil pointers are still set, before they are cleared below.
    if (library == libAVUtil && installLogBridge_)
      ff::av_log_set_callback(nullptr);
    for (const Binding &binding : libraryTable[library].bindings)
      binding.assign(nullptr);
    entry.bound = false;
  }
  if (entry.handle != nullptr) {
    // Also runs when binding failed, as after a refused version.
    dlclose(entry.handle);
    entry.handle = nullptr;
  }
}

} // namespace tarvo
