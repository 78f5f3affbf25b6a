// Sources whose timing is broken (clocks that jump back, frames without timestamps, a slow last
// frame, audio switching to a channel count without a layout) or whose packets are damaged
// convert as the ffmpeg command-line tool converts them: the same option string on the same file
// gives streams of the same length.

#include "tests/engine/BrokenTiming.h"
#include "tests/engine/PipelineSupport.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace tarvo::test {
namespace {

double streamEntry(const std::string &file, const char *entry, const char *stream) {
  const std::string text = probeEntry(file, entry, stream);
  return text.empty() || text == "N/A" ? -1.0 : std::stod(text);
}

struct Lengths {
  double video = -1, audio = -1;
  int frames = -1;
};

Lengths lengthsOf(const std::string &file) {
  return {streamEntry(file, "stream=duration", "v:0"), streamEntry(file, "stream=duration", "a:0"),
          countFrames(file)};
}

struct Starts {
  double video = -1, audio = -1;
};

Starts startsOf(const std::string &file) {
  return {streamEntry(file, "stream=start_time", "v:0"),
          streamEntry(file, "stream=start_time", "a:0")};
}

class SourceTimingTest : public ::testing::Test {
protected:
  void SetUp() override { loadEngine(); }

  // Our conversion; answers the termination of the task.
  TTerminateInfo convert(const std::string &input, const std::string &output,
                         const std::string &options, const std::string &inputOptions = "") {
    TFFEncoder encoder;
    EventLog log;
    log.attach(encoder);
    TInputOptions in;
    in.Options = inputOptions;
    EXPECT_EQ(encoder.AddTask(input, &in), 0) << encoder.LastErrorMessage;
    TOutputOptions out;
    out.Options = options;
    EXPECT_EQ(encoder.SetOutput(0, output, &out), 0) << encoder.LastErrorMessage;
    encoder.StartTask(0);
    EXPECT_TRUE(log.allDone());
    return log.terminations.empty() ? TTerminateInfo{} : log.terminations.front();
  }

  // The command-line tool's conversion of the same file with the same options; answers the
  // output's name.
  std::string peer(const std::string &input, const std::string &options,
                   const std::string &inputOptions = "") {
    std::vector<std::string> args;
    auto addWords = [&args](const std::string &text) {
      std::istringstream words(text);
      for (std::string word; words >> word;)
        args.push_back(word);
    };
    addWords(inputOptions);
    args.insert(args.end(), {"-i", input});
    addWords(options);
    const std::string output = dir.file("peer.mp4");
    args.push_back(output);
    const ProcessResult result = runFfmpeg(args);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return output;
  }

  std::string clip(const std::string &name, const std::string &video, const std::string &audio,
                   const std::vector<std::string> &args) {
    return makeClip(dir, name, video, audio, args);
  }

  // An MPEG-TS whose sound and picture begin 0.6 s after a data stream that is not converted.
  std::string lateBehindData() {
    const std::string blob = dir.write("blob.bin", std::string(2000, 'x'));
    const std::string late = dir.file("late.ts");
    const ProcessResult made = runFfmpeg({"-f",         "data",
                                          "-i",         blob,
                                          "-itsoffset", "0.6",
                                          "-f",         "lavfi",
                                          "-i",         "testsrc2=size=160x120:rate=25:duration=1",
                                          "-itsoffset", "0.6",
                                          "-f",         "lavfi",
                                          "-i",         "sine=duration=1",
                                          "-map",       "1:v",
                                          "-map",       "2:a",
                                          "-map",       "0:d",
                                          "-c:v",       "mpeg2video",
                                          "-c:a",       "mp2",
                                          "-c:d",       "copy",
                                          late});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return late;
  }

  TempDir dir;
};

const std::string kMobile = " -b:a 128k -b:v 500k -ac 2 -ar 44100 -r 15 -c:a aac -c:v libx264 "
                            "-vf yadif -sn";

TEST_F(SourceTimingTest, BrokenTimestampsGiveTheStreamsOfTheCommandLineTool) {
  const std::vector<std::string> ts = {"-c:v", "libx264", "-c:a", "aac", "-f", "mpegts"};
  const std::string first =
      clip("first.ts", "testsrc2=size=160x120:rate=30:duration=2", "sine=duration=2", ts);
  const std::string second =
      clip("second.ts", "testsrc2=size=160x120:rate=30:duration=2", "sine=duration=2", ts);
  // two segments joined with cat: the second's clock starts again
  const std::string joined = dir.file("joined.ts");
  writeBytes(joined, readBytes(first) + readBytes(second));

  // 5.1 audio whose clock falls back from 2.26 s to 0.005 s while the video goes on
  const std::string steady =
      clip("steady.mkv", "testsrc2=size=160x120:rate=25:duration=3.6", "sine=duration=5.855",
           {"-ac", "6", "-c:v", "mpeg4", "-c:a", "aac", "-cluster_time_limit", "200"});
  const std::string fallback = dir.file("fallback.mkv");
  ASSERT_TRUE(MatroskaClockFallback(2, 2260, 2255).apply(steady, fallback));

  // 24 frames at 30 fps in a program stream without a single timestamp
  const std::string elementary =
      clip("video.m1v", "testsrc2=size=160x120:rate=30", "",
           {"-frames:v", "24", "-c:v", "mpeg1video", "-f", "mpeg1video"});
  const std::string untimed = dir.file("untimed.mpg");
  wrapWithoutTimestamps(elementary, untimed);
  ASSERT_EQ(probeEntry(untimed, "packet=pts", "v:0").find_first_of("0123456789"),
            std::string::npos);

  // two frames a second apart: the last lasts a second too
  const std::string slow =
      clip("slow.mkv", "testsrc2=size=160x120:rate=1", "", {"-frames:v", "2", "-c:v", "mpeg4"});

  const std::string late = lateBehindData();

  const struct {
    std::string input, options;
    double video, audio; // the command-line tool's lengths, -1 without the stream
  } cases[] = {
      {joined, kMobile, 4.13, 4.03}, {fallback, kMobile, 3.73, 3.63},
      {untimed, kMobile, 0.93, -1},  {slow, " -r 15 -c:v libx264", 2.0, -1},
      {slow, kMobile, 1.07, -1},     {late, kMobile, 1.13, 1.02},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input + c.options);
    const std::string output = dir.file("ours.mp4");
    const TTerminateInfo end = convert(c.input, output, c.options);
    ASSERT_TRUE(end.Finished) << end.ExceptionMsg;
    const Lengths ours = lengthsOf(output), theirs = lengthsOf(peer(c.input, c.options));
    EXPECT_NEAR(theirs.video, c.video, 0.02);
    EXPECT_NEAR(ours.video, theirs.video, 0.02);
    EXPECT_NEAR(ours.frames, theirs.frames, 1);
    EXPECT_NEAR(theirs.audio, c.audio, 0.05);
    EXPECT_NEAR(ours.audio, theirs.audio, 0.05);
  }
}

// The video packets of a file: "time,duration" in seconds, in the order of time.
std::vector<std::string> videoPacketTimes(const std::string &file) {
  std::istringstream lines(
      runProcess({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                  "packet=pts_time,duration_time", "-of", "csv=p=0", file})
          .output);
  std::vector<std::string> times;
  for (std::string line; std::getline(lines, line);)
    times.push_back(line);
  std::sort(times.begin(), times.end(),
            [](const std::string &a, const std::string &b) { return std::stod(a) < std::stod(b); });
  return times;
}

// A packet that cannot be decoded loses its own frame only. The decoder may report the error
// while it is drained at the end (a damaged last packet): the frames it still holds follow.
TEST_F(SourceTimingTest, AnUndecodablePacketLosesOnlyItsOwnFrame) {
  const std::string intact = clip("intact.mp4", "testsrc2=size=160x120:rate=30", "",
                                  {"-frames:v", "30", "-c:v", "libx264"});
  std::vector<size_t> positions;
  std::istringstream lines(probeEntry(intact, "packet=pos", "v:0"));
  for (std::string line; std::getline(lines, line);)
    positions.push_back(std::stoul(line));
  ASSERT_EQ(positions.size(), 30u);
  for (const size_t fromEnd : {1, 2, 15}) {
    SCOPED_TRACE("packet " + std::to_string(fromEnd) + " from the end");
    std::string bytes = readBytes(intact);
    breakNalUnit(bytes, positions[positions.size() - fromEnd]);
    const std::string damaged = dir.file("damaged.mp4");
    writeBytes(damaged, bytes);
    const std::string output = dir.file("ours.mp4");
    const TTerminateInfo end = convert(damaged, output, kMobile);
    ASSERT_TRUE(end.Finished) << end.ExceptionMsg;
    const std::vector<std::string> theirs = videoPacketTimes(peer(damaged, kMobile));
    EXPECT_GE(theirs.size(), 16u);
    EXPECT_EQ(videoPacketTimes(output), theirs);
  }
}

// -itsoffset moves every timestamp of the input: a later start is filled with the first frame
// (also for a source of video alone), an earlier one cuts what falls before zero.
TEST_F(SourceTimingTest, ATimestampOffsetMovesTheInputAsTheCommandLineToolDoes) {
  const std::string ts =
      clip("av.ts", "testsrc2=size=160x120:rate=30:duration=1", "sine=duration=1",
           {"-c:v", "libx264", "-c:a", "aac", "-f", "mpegts"});
  const std::string mp4 = clip("av.mp4", "testsrc2=size=160x120:rate=30:duration=1",
                               "sine=duration=1", {"-c:v", "libx264", "-c:a", "aac"});
  const std::string alone =
      clip("alone.mkv", "testsrc2=size=160x120:rate=25:duration=1", "", {"-c:v", "mpeg4"});
  const struct {
    std::string input, inputOptions;
    double video; // the command-line tool's video length
  } cases[] = {
      {ts, "-itsoffset 0.6", 1.73},
      {mp4, "-itsoffset -0.4", 0.73},
      {alone, "-itsoffset 0.6", 1.73},
      // the offset keeps the time the data stream begins at
      {lateBehindData(), "-itsoffset 0.3", 2.0},
      {mp4, "-ss 0.2 -itsoffset 0.5", 1.40},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input + " " + c.inputOptions);
    const std::string output = dir.file("ours.mp4");
    const TTerminateInfo end = convert(c.input, output, kMobile, c.inputOptions);
    ASSERT_TRUE(end.Finished) << end.ExceptionMsg;
    const std::string theirsFile = peer(c.input, kMobile, c.inputOptions);
    const Lengths ours = lengthsOf(output), theirs = lengthsOf(theirsFile);
    const Starts ourStarts = startsOf(output), theirStarts = startsOf(theirsFile);
    EXPECT_NEAR(theirs.video, c.video, 0.02);
    EXPECT_NEAR(ours.video, theirs.video, 0.02);
    EXPECT_EQ(ours.frames, theirs.frames);
    EXPECT_NEAR(ourStarts.video, theirStarts.video, 0.02);
    EXPECT_NEAR(ours.audio, theirs.audio, 0.03);
    EXPECT_NEAR(ourStarts.audio, theirStarts.audio, 0.03);
  }
}

// A damaged file whose audio switches to 15 channels without a layout keeps converting: the
// channels are taken in the standard order and mixed down. (The command-line tool gives up.)
TEST_F(SourceTimingTest, AudioSwitchingToChannelsWithoutALayoutKeepsConverting) {
  std::string fifteen;
  for (int channel = 1; channel <= 15; ++channel)
    fifteen +=
        (channel > 1 ? "|" : "") + std::string("sin(") + std::to_string(channel) + "*440*2*PI*t)";
  const std::string stereo = clip("stereo.ogg", "", "sine=duration=1:sample_rate=48000",
                                  {"-ac", "2", "-c:a", "libvorbis"});
  const std::string wide =
      clip("wide.ogg", "", "aevalsrc=" + fifteen + ":d=1:s=48000", {"-c:a", "libvorbis"});
  ASSERT_EQ(probeEntry(wide, "stream=channels,channel_layout"), "15\nunknown");
  // a chained Ogg stream: the second link has the 15 channels
  const std::string chained = dir.file("chained.ogg");
  writeBytes(chained, readBytes(stereo) + readBytes(wide));
  const struct {
    std::string input;
    double seconds;
  } cases[] = {{wide, 1.0}, {chained, 2.0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    const std::string output = dir.file("out.mp4");
    const TTerminateInfo end = convert(c.input, output, kMobile);
    ASSERT_TRUE(end.Finished) << end.ExceptionMsg;
    EXPECT_EQ(probeEntry(output, "stream=channels", "a:0"), "2");
    EXPECT_NEAR(lengthsOf(output).audio, c.seconds, 0.05);
  }
}

// A file cut short fails when reading it ends in errors well before the length its header
// promised; a file whose length is only what it holds (MPEG-TS) converts what there is.
TEST_F(SourceTimingTest, ASourceCutShortFailsWhenItsHeaderPromisedMore) {
  const std::string whole =
      clip("whole.mp4", "testsrc2=size=160x120:rate=25:duration=6", "sine=duration=6",
           {"-c:v", "libx264", "-c:a", "aac", "-movflags", "+faststart"});
  const std::string stream = dir.file("whole.ts");
  ASSERT_EQ(runFfmpeg({"-i", whole, "-c", "copy", stream}).exitCode, 0);
  const struct {
    std::string full;
    bool fails;
  } cases[] = {{whole, true}, {stream, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.full);
    const std::string cut = dir.file("cut" + std::filesystem::path(c.full).extension().string());
    const std::string bytes = readBytes(c.full);
    writeBytes(cut, bytes.substr(0, bytes.size() / 3));
    const std::string output = dir.file("out.mp4");
    const TTerminateInfo end = convert(cut, output, kMobile);
    EXPECT_EQ(end.Finished, !c.fails) << end.ExceptionMsg;
    if (c.fails) {
      EXPECT_NE(end.ExceptionMsg.find("ends at"), std::string::npos) << end.ExceptionMsg;
      EXPECT_NE(end.ExceptionMsg.find("of its 6.0 s"), std::string::npos) << end.ExceptionMsg;
      EXPECT_NE(end.ExceptionMsg.find(cut), std::string::npos) << end.ExceptionMsg;
    } else {
      EXPECT_GT(lengthsOf(output).video, 1.5);
    }
  }
}

} // namespace
} // namespace tarvo::test
