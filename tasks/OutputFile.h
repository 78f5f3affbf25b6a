#pragma once
// The source is never touched and an output name only ever holds a complete file: the engine
// writes to a hidden name of its own beside the output, which is moved into place in one step
// once the task has finished. A task that stops or fails leaves nothing behind.

#include <cstddef>
#include <set>
#include <string>
#include <sys/types.h>
#include <utility>

namespace tarvo {

// The longest file name, in bytes, that the folder accepts.
std::size_t MaxNameBytes(const std::string &folder);

// name, cut at a character boundary so that it and suffixBytes more fit in maxBytes.
std::string FitName(const std::string &name, std::size_t suffixBytes, std::size_t maxBytes);

// "folder/.stem.part-ID.ext", ID unique to this process and call: two conversions never share
// one, even when their outputs have the same name. Same folder, so the final move is atomic;
// same extension, so the muxer is chosen as for the output itself.
std::string PartialOutputName(const std::string &outputFile);

// The files of the tasks in a list; an output must never be written over one of them. Files
// are told apart by device and inode, so links and other spellings of a path count too.
class TSourceGuard {
public:
  void Add(const std::string &sourceFile);
  void Clear() { files_.clear(); }
  bool Reaches(const std::string &outputFile) const;

private:
  std::set<std::pair<dev_t, ino_t>> files_;
};

// Whether writing outputFile would reach sourceFile: the same file, or a link to it.
bool ReachesSource(const std::string &outputFile, const std::string &sourceFile);

enum class TClaim { Claimed, Taken, Failed };

// Moves the finished partial file to outputFile in one step. Without replace an outputFile that
// exists (another program may have made it meanwhile) is left alone and the answer is Taken.
// Failed leaves the reason in error; the partial file is kept for another attempt.
TClaim ClaimOutput(const std::string &partialFile, const std::string &outputFile, bool replace,
                   std::string &error);

void DiscardOutput(const std::string &partialFile);

} // namespace tarvo
