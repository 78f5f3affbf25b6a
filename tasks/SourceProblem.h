#pragma once
// Why a file cannot become a task, in the user's words.

#include <string>

namespace tarvo {

// Empty for a regular file whose first byte can be read; else what is wrong with the path:
// missing, a folder, a FIFO, a device, or unreadable with the system's reason.
std::string SourceProblem(const std::string &path);

// Why the decoder could not open a path, given the decoder's message: the path's own problem
// first, then a reference the file tried to reach, else that it is no media file it can read.
std::string OpenFailureReason(const std::string &path, const std::string &decoderMessage);

// The reason for a file that opened but has no picture to convert.
std::string NoVideoReason();

} // namespace tarvo
