/*
 * Loads video hook modules as shared objects and runs them in a chain over each frame. add splits
 * the argument string into words and loads the library named by the first word through a
 * process-wide cache. It then resolves the entry points and passes every word, the file name as
 * argv[0], to Configure. Only a module that passes all of these checks joins the chain. process
 * calls each module's Process in the order added, and the destructor calls Release for each module
 * that exports it. The cache never closes a handle, so cached handles stay valid for the whole
 * process.
 */
#include "engine/pipeline/FFHookModule.h"

#include <dlfcn.h>
#include <map>
#include <mutex>

namespace tarvo {

namespace {

std::vector<std::string> splitWords(const std::string &args) {
  // A '|' anywhere makes '|' the only separator, so "a.so|x y" gives the two words "a.so" and "x
  // y". Without one, both spaces and tabs split words.
  const char separator = args.find('|') != std::string::npos ? '|' : ' ';
  std::vector<std::string> words;
  std::string word;
  // The appended separator flushes the last word without a check after the loop. Empty words from
  // doubled separators are skipped, and at most 254 words are kept.
  for (char c : args + separator) {
    if (c == separator || (separator == ' ' && c == '\t')) {
      if (!word.empty() && words.size() < 254)
        words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// Loaded once per process, by file name.
void *loadModule(const std::string &file, std::string &error) {
  // The static map and its mutex are shared by every chain in the process, so tasks adding modules
  // at the same time load each file name only once.
  static std::mutex mutex;
  static std::map<std::string, void *> loaded;
  std::lock_guard lock(mutex);
  if (auto found = loaded.find(file); found != loaded.end())
    return found->second;
  // RTLD_NOW resolves every symbol at load time, so a module with an unresolved symbol fails here
  // rather than later inside Process.
  void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char *text = dlerror();
    // dlerror can return null, and then a generic message naming the file is used.
    error = text ? text : file + ": cannot be loaded";
    return nullptr;
  }
  loaded[file] = handle;
  return handle;
}

} // namespace

HookModuleChain::~HookModuleChain() {
  for (const Module &module : modules_)
    if (module.release)
      module.release(module.context);
}

bool HookModuleChain::add(const std::string &args, const std::string &owner) {
  const std::vector<std::string> words = splitWords(args);
  if (words.empty())
    return false;
  const std::string &file = words[0];
  std::string error;
  void *handle = loadModule(file, error);
  if (!handle) {
    pipeLog(llError, owner, error);
    return false;
  }
  Module module;
  // Process is required. Configure is required only when arguments follow the file name, and
  // Release is optional.
  module.process = reinterpret_cast<ProcessFunction>(dlsym(handle, "Process"));
  if (!module.process) {
    pipeLog(llError, owner, "Failed to find Process entrypoint in " + file);
    return false;
  }
  using ConfigureFunction = int (*)(void **, int, char **);
  auto configure = reinterpret_cast<ConfigureFunction>(dlsym(handle, "Configure"));
  if (words.size() > 1 && !configure) {
    pipeLog(llError, owner, "Failed to find Configure entrypoint in " + file);
    return false;
  }
  module.release = reinterpret_cast<ReleaseFunction>(dlsym(handle, "Release"));
  if (configure) {
    // Configure takes char pointers it may write through, so it gets mutable copies of the words,
    // followed by a null entry. argc counts the file name as well.
    std::vector<std::string> copies = words;
    std::vector<char *> argv;
    for (std::string &word : copies)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    if (configure(&module.context, static_cast<int>(words.size()), argv.data()) != 0) {
      pipeLog(llError, owner, "Failed to Configure " + file);
      return false;
    }
  }
  modules_.push_back(module);
  return true;
}

void HookModuleChain::process(AVFrame *frame, int64_t pts) const {
  // Each module receives the frame's data array as its picture pointer, and sees the frame as
  // changed by the modules before it.
  for (const Module &module : modules_)
    module.process(module.context, frame->data, frame->format, frame->width, frame->height, pts);
}

} // namespace tarvo
