#pragma once
// Muxing stage: the output file of a task.

#include "engine/pipeline/FFPipeline.h"

#include <string>

namespace tarvo {

class OutputFile {
public:
  OutputFile() = default;
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;
  ~OutputFile();

  // Chooses the muxer (forced name or from the file name) and creates the file, replacing an
  // existing one. The file is not kept open until openFile. 0 or a negative code with the
  // message in error.
  int open(const std::string &fileName, const std::string &formatName, std::string &error);
  AVStream *addStream();
  // Opens the file again for the run (before writeHeader); 0 or a negative code.
  int openFile();
  int writeHeader(AVDictionary **options);
  // Takes the packet's content; its timestamps are in the stream's time base.
  int write(AVPacket *packet);
  int writeTrailer();
  // Closes the file; removes it when no packet was ever written to it.
  void close();

  AVFormatContext *context() const { return context_; }
  const std::string &fileName() const { return fileName_; }
  bool headerWritten() const { return headerWritten_; }
  // Bytes written so far (0 when unknown).
  int64_t size() const;
  IoWatch watch;

private:
  AVFormatContext *context_ = nullptr;
  std::string fileName_;
  bool headerWritten_ = false;
  bool trailerWritten_ = false;
  bool packetWritten_ = false;
};

} // namespace tarvo
