#pragma once
// Demuxing stage: one input file of a task.

#include "engine/pipeline/FFFileSource.h"
#include "engine/pipeline/FFPipeline.h"
#include "engine/pipeline/FFTimeJumps.h"

#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace tarvo {

class InputFile {
public:
  InputFile() = default;
  InputFile(const InputFile &) = delete;
  InputFile &operator=(const InputFile &) = delete;
  ~InputFile();

  // Called with the opened format context before its stream information is read.
  using BeforeProbe = std::function<void(AVFormatContext *)>;

  // Opens and probes the file, seeking to startUs when set. Answers 0 or a negative code with
  // the message in error.
  int open(const std::string &fileName, const std::string &formatName, AVDictionary **formatOptions,
           int64_t startUs, const BeforeProbe &beforeProbe, std::string &error);
  // Reads the next packet, its timestamps mended where the file's clock jumps. AVERROR_EOF at
  // the end.
  int read(AVPacket *packet);
  // Lets a regular file's descriptor go until the next read (a queued task holds none).
  void park();
  // In a format whose clock may jump (MPEG-TS, program streams) the output's time begins where
  // the earliest stream that is read begins, not where a stream left out (data, subtitles)
  // does. Called once the streams to read are chosen, before the first read; not when -ss or
  // -itsoffset moves the file's time already.
  void startWithReadStreams();

  AVFormatContext *context() const { return context_; }
  const std::string &fileName() const { return fileName_; }
  // Where the file ends in output time: its container duration less the start offset, moved by
  // the timestamp offset; -1 when the container gives none or nothing of it is left.
  int64_t durationUs() const;
  // Input time (stream time base) to output time in microseconds; AV_NOPTS_VALUE stays.
  int64_t toOutputUs(int64_t timestamp, AVRational timeBase) const;

  int64_t startUs = AV_NOPTS_VALUE; // -ss
  int64_t tsOffsetUs = 0;           // -itsoffset: added to every timestamp of the file
  int64_t recordingUs = INT64_MAX;  // -t given among this input's options
  int64_t joinOffsetUs = 0;         // added when this input follows another in a joined output
  bool atEnd = false;
  IoWatch watch;

  // Whether the file on disk is no longer the one opened: rewritten, truncated or replaced.
  // A file that was not a regular file when opened never counts as changed.
  bool changedSinceOpen() const;

  // Read and decoding errors met so far.
  int errors = 0;
  // Whether reading ended, after errors, well before the duration the file's header promised:
  // a damaged or incomplete file. reachedUs and promisedUs tell where it ended.
  bool endedEarly(int64_t &reachedUs, int64_t &promisedUs) const;

private:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
  };
  static bool identify(const std::string &fileName, Identity &identity);
  bool identified_ = false;
  Identity identity_;

  int seekToStart(std::string &error);
  void noteReached(const AVPacket *packet);

  // Regular files only; closed after context_, which reads through it.
  std::unique_ptr<FileSource> source_;
  AVFormatContext *context_ = nullptr;
  std::string fileName_;
  TimeJumps jumps_;
  int64_t startTimeUs_ = AV_NOPTS_VALUE; // the file's time that output time 0 stands for
  bool exhausted_ = false;               // reading met the end or an error
  int64_t reachedUs_ = AV_NOPTS_VALUE;   // end of the furthest packet, in the file's time
};

} // namespace tarvo
