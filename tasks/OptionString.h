#pragma once
// The engine option string and the output name of a task, composed from its profile and the
// source properties found at import.

#include "tasks/OutputFile.h"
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

// The "WxH" the output is scaled to; empty when it keeps the source's size.
std::string OutputFrameSizeText(const TTaskItem &task);

// The option string the engine parses; it always begins with a space.
std::string BuildOptionString(const TTaskItem &task, const TOptionContext &context);

// outputPath + base + "_(new)" + extension; when that exists and overwrite is off, the first
// "_(new_N)" that does not exist. Names in taken (outputs of other tasks of the same batch) and
// names that reach one of sources (files of tasks in the list) are skipped whatever overwrite
// says, so that two tasks never write one file and no source is ever written over. The base is
// shortened where the whole name would be too long for the folder.
std::string OutputFileName(const std::string &sourcePath, const std::string &outputPath,
                           const std::string &extension, bool overwrite,
                           const std::set<std::string> &taken = {},
                           const TSourceGuard *sources = nullptr);

} // namespace tarvo
