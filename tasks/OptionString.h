#pragma once
// The engine option string and the output name of a task, composed from its profile and the
// source properties found at import.

#include "tasks/TaskItem.h"

#include <set>
#include <string>

namespace tarvo {

// What the composition needs from the machine; injectable so that tests fix both.
struct TOptionContext {
  std::string AacEncoder = "aac"; // "libfaac" when the libraries have it
  unsigned ProcessorCount = 1;
};

// The machine's values: AacEncoderName() of the bound libraries and the logical processor count.
TOptionContext MachineOptionContext();

// "libfaac" when the bound libraries register an encoder of that name, else "aac".
std::string AacEncoderName();

// The option string the engine parses; it always begins with a space.
std::string BuildOptionString(const TTaskItem &task, const TOptionContext &context);

// outputPath + base + "_(new)" + extension; when that exists and overwrite is off, the first
// "_(new_N)" that does not exist. Names in taken (outputs of other tasks of the same batch) are
// skipped whatever overwrite says, so that two tasks never write one file.
std::string OutputFileName(const std::string &sourcePath, const std::string &outputPath,
                           const std::string &extension, bool overwrite,
                           const std::set<std::string> &taken = {});

} // namespace tarvo
