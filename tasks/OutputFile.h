#pragma once
// The source is never touched and an existing output is only ever replaced by a complete file:
// the engine writes to a hidden name beside the output, renamed into place once the task ends.

#include <string>

namespace tarvo {

// "folder/.name.part.ext": same folder (so the rename is atomic) and same extension (so the
// muxer is chosen as for the output itself).
std::string PartialOutputName(const std::string &outputFile);

// Whether writing outputFile would reach sourceFile: the same file, or a link to it.
bool ReachesSource(const std::string &outputFile, const std::string &sourceFile);

// Renames the partial file into place; false with a reason when that fails.
bool CommitOutput(const std::string &partialFile, const std::string &outputFile,
                  std::string &error);

void DiscardOutput(const std::string &partialFile);

} // namespace tarvo
