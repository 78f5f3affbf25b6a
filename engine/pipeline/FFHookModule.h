#pragma once
// Video hook modules (-vhook "module|arg|arg" or "module arg arg"): shared objects that change
// each decoded picture in place. A module exports
//   void Process(void *context, void *picture, int pixelFormat, int width, int height,
//                int64_t pts);
//   int Configure(void **context, int argc, char *argv[]);   (needed when arguments follow)
//   void Release(void *context);                             (optional)
// The picture is the frame's data[] and linesize[] arrays, which keep the layout of the
// picture record modules were written against. Modules load once per process and stay loaded.

#include "engine/pipeline/FFPipeline.h"

#include <string>
#include <vector>

namespace tarvo {

class HookModuleChain {
public:
  HookModuleChain() = default;
  HookModuleChain(const HookModuleChain &) = delete;
  HookModuleChain &operator=(const HookModuleChain &) = delete;
  ~HookModuleChain();

  // Loads and configures a module; false with the reason logged under owner.
  bool add(const std::string &args, const std::string &owner);
  bool empty() const { return modules_.empty(); }
  // Every module in the order given, on the frame's planes.
  void process(AVFrame *frame, int64_t pts) const;

private:
  using ProcessFunction = void (*)(void *, void *, int, int, int, int64_t);
  using ReleaseFunction = void (*)(void *);
  struct Module {
    void *context = nullptr;
    ProcessFunction process = nullptr;
    ReleaseFunction release = nullptr;
  };
  std::vector<Module> modules_;
};

} // namespace tarvo
