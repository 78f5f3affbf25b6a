// The transcoding pipeline on generated media, driven through the encoder component.

#include "tests/engine/PipelineSupport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

namespace tarvo::test {
namespace {

// Fixture for every pipeline test: each test gets its own TempDir, a fresh frame hook and clock,
// and engine loading in SetUp, while convert builds a fresh encoder for every run.
class PipelineTest : public ::testing::Test {
protected:
  // A fatal failure inside loadEngine is recorded during SetUp, so gtest skips the test body when
  // the libraries cannot be bound.
  void SetUp() override { loadEngine(); }

  // Converts the inputs (joined when there are several) with the given output options, not
  // threaded; answers the events.
  EventLog convert(const std::vector<std::string> &inputs, const std::string &output,
                   const std::string &options, TOutputOptions out = {}) {
    // A fresh encoder per call means the first task is always index 0, which the AddTask check and
    // StartTask(0) rely on; it is destroyed when convert returns, after the run has written its
    // output.
    TFFEncoder encoder;
    encoder.SetProgressInterval(progressInterval);
    // The encoder reads the fixture's counter instead of a real clock, so report timing depends
    // only on how far the frame hook has moved clockUs.
    encoder.Clock = [this] { return clockUs.load(); };
    EventLog log;
    log.attach(encoder);
    // When frameHook is empty no hook runs, so clockUs stays where it is for the whole run.
    encoder.OnFrameOutputHook = frameHook;
    const int index = encoder.AddTask(inputs[0]);
    EXPECT_EQ(index, 0) << encoder.LastErrorMessage;
    // out arrives by value, so each call starts from the caller's (usually default) output options
    // and only Options, Join and FrameOutputHook are overwritten here.
    out.Options = options;
    out.Join = inputs.size() > 1;
    // Converting the std::function to bool tests whether a hook is set, so the output asks for
    // frame hooks only when a test installed one.
    out.FrameOutputHook = static_cast<bool>(frameHook);
    // Inputs after the first go into task 0; AddInput is expected to return the input's position,
    // 1 for the second file, 2 for the third.
    for (size_t i = 1; i < inputs.size(); ++i) {
      // further inputs of a joined output are added to the same task
      TInputOptions in;
      EXPECT_EQ(encoder.AddInput(index, inputs[i], &in), static_cast<int>(i))
          << encoder.LastErrorMessage;
    }
    // SetOutput returns 0 on success; on -1 the streamed LastErrorMessage tells why.
    EXPECT_EQ(encoder.SetOutput(index, output, &out), 0) << encoder.LastErrorMessage;
    // The tests read the returned log straight away, so every progress and terminate event of the
    // run must have arrived by the time StartTask returns.
    encoder.StartTask(0);
    return log;
  }
  // Single-input form: wraps the file in a one-element list, so Join stays false and the output
  // options are the defaults.
  EventLog convert(const std::string &input, const std::string &output,
                   const std::string &options) {
    return convert(std::vector<std::string>{input}, output, options);
  }

  // Milliseconds of the test clock between reports: with 300 and 20 ms a frame, a report falls
  // every 15 frames.
  int progressInterval = 500;
  // Empty by default; tests that need progress reports set it, usually through framesTake, before
  // calling convert.
  TFrameHookEvent frameHook;
  // The tasks' clock: it only moves when a test's hook moves it, so the reports a run makes do
  // not depend on how busy the machine is.
  std::atomic<int64_t> clockUs{0};
  // A frame hook that lets each encoded frame take the given time.
  TFrameHookEvent framesTake(std::chrono::milliseconds each) {
    // Each call adds the frame time in microseconds, e.g. 40 ms adds 40000 to clockUs. The counter
    // is not reset between convert calls, so later runs in a loop start where the earlier one left
    // it.
    return [this, each](TFFEncoder *, PFrameHookInfo) {
      clockUs += std::chrono::microseconds(each).count();
    };
  }

  // Outputs in a loop reuse names such as out.mp4, so each run overwrites the previous file in
  // this directory.
  TempDir dir;
};

// Progress never goes back and reaches 100 % exactly at the end: also when a stream ends early
// and when the container promised more than the converted streams hold (a subtitle cue late
// in the file, left out with -sn).
TEST_F(PipelineTest, ProgressNeverGoesBackAndEndsAtExactlyAHundredPercent) {
  // Audio of 0.5 s under 3 s of video: the audio stream ends long before the file does.
  const std::string shortAudio =
      makeClip(dir, "short_audio.mkv", "testsrc2=size=160x120:rate=25:duration=3",
               "sine=duration=0.5", {"-c:v", "mpeg4", "-c:a", "mp2"});
  // The reverse case: 0.5 s of video with 3 s of audio.
  const std::string shortVideo =
      makeClip(dir, "short_video.mkv", "testsrc2=size=160x120:rate=25:duration=0.5",
               "sine=duration=3", {"-c:v", "mpeg4", "-c:a", "mp2"});
  const std::string clip = makeClip(dir, "clip.mkv", "testsrc2=size=160x120:rate=25:duration=2",
                                    "sine=duration=2", {"-c:v", "mpeg4", "-c:a", "mp2"});
  // A single cue at 20 s; muxed next to the 2 s clip it stretches the container duration past 20 s
  // while the audio and video still hold 2 s.
  const std::string cue = dir.write("late.srt", "1\n00:00:20,000 --> 00:00:21,000\nlate\n\n");
  const std::string lateCue = dir.file("late_cue.mkv");
  ASSERT_EQ(runFfmpeg({"-i", clip, "-i", cue, "-c", "copy", lateCue}).exitCode, 0);
  // Guards the premise: if the muxer did not stretch the duration, this case would not test the
  // promised-but-missing time.
  ASSERT_GT(durationOf(lateCue), 20.0);
  // With 40 ms a frame, the 100 ms interval passes after every third frame, so each clip gives
  // periodic reports besides the final one.
  progressInterval = 100;
  frameHook = framesTake(std::chrono::milliseconds(40));
  // The fixture's hook and interval hold for all three inputs, and each run overwrites out.mp4.
  for (const std::string &input : {shortAudio, shortVideo, lateCue}) {
    SCOPED_TRACE(input);
    const EventLog log = convert(input, dir.file("out.mp4"), kMobileOptions);
    ASSERT_TRUE(log.allDone());
    ASSERT_TRUE(log.terminations[0].Finished) << log.terminations[0].ExceptionMsg;
    ASSERT_GE(log.progress.size(), 2u);
    // Starts at zero so the first report only has to be non-negative; each later one must not be
    // smaller than the one before.
    int64_t last = 0;
    for (const TProgressInfo &info : log.progress) {
      EXPECT_GE(info.CurrentDuration, last);
      last = info.CurrentDuration;
      // All three inputs have a container duration, so the total is known in every report.
      ASSERT_GT(info.TotalDuration, 0);
      // Reports that still name a file are mid-run and must stay below 100 %; only the final
      // report, with FileIndex -1, may reach the total.
      if (info.FileIndex >= 0) {
        EXPECT_LT(info.CurrentDuration, info.TotalDuration);
      }
    }
    EXPECT_EQ(log.progress.back().FileIndex, -1);
    // The final report must be exactly 100 %, even where the total came from a container that
    // promised more than was converted.
    EXPECT_EQ(log.progress.back().CurrentDuration, log.progress.back().TotalDuration);
  }
}

// No frame hook here, so the clock stays still and the test checks only the final report and the
// file itself.
TEST_F(PipelineTest, MobileDefaultsGiveH264AndAacInMp4) {
  const std::string input =
      makeClip(dir, "in.mkv", "testsrc2=size=160x120:rate=25:duration=2",
               "sine=frequency=440:duration=2:sample_rate=48000", {"-c:v", "mpeg4", "-c:a", "mp2"});
  const std::string output = dir.file("out.mp4");
  const EventLog log = convert(input, output, kMobileOptions);
  ASSERT_TRUE(log.allDone());
  // Two terminate events: one for task 0, then the closing one whose TaskIndex is -1, which
  // allDone checks.
  ASSERT_EQ(log.terminations.size(), 2u);
  EXPECT_TRUE(log.terminations[0].Finished);
  EXPECT_FALSE(log.terminations[0].ExceptionRaised) << log.terminations[0].ExceptionMsg;
  EXPECT_EQ(probeEntry(output, "stream=codec_name", "v:0"), "h264");
  EXPECT_EQ(probeEntry(output, "stream=codec_name", "a:0"), "aac");
  EXPECT_EQ(probeEntry(output, "stream=sample_rate", "a:0"), "44100");
  // -r 15 in kMobileOptions; with 2 s of source that gives about 30 frames, the figure checked
  // below.
  EXPECT_EQ(probeEntry(output, "stream=r_frame_rate", "v:0"), "15/1");
  EXPECT_NEAR(durationOf(output), 2.0, 0.15);
  ASSERT_FALSE(log.progress.empty());
  EXPECT_EQ(log.progress.back().FileIndex, -1);
  // The frame count the engine reports at the end must match what ffprobe decodes from the written
  // file.
  EXPECT_EQ(log.progress.back().FrameNumber, countFrames(output));
  EXPECT_NEAR(log.progress.back().FrameNumber, 30, 2);
  EXPECT_GT(log.progress.back().CurrentSize, 0);
}

// The ffprobe list of one entry over the streams, joined by ",".
std::string streamList(const std::string &file, const std::string &entry) {
  // probeEntry gives one value per line; newlines become commas, so "video\naudio" reads
  // "video,audio".
  std::string text = probeEntry(file, "stream=" + entry);
  std::replace(text.begin(), text.end(), '\n', ',');
  return text;
}

// ffprobe's csv output has one pts_time per packet line; lines that are empty or "N/A" are
// skipped.
std::vector<double> packetTimes(const std::string &file, const std::string &streams) {
  const ProcessResult result =
      runProcess({"ffprobe", "-v", "error", "-select_streams", streams, "-show_entries",
                  "packet=pts_time", "-of", "csv=p=0", file});
  std::vector<double> times;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line != "N/A")
      times.push_back(std::stod(line));
  // Packets are stored in decoding order, which for H.264 with reordered frames is not
  // presentation order, so sorting yields the times in presentation order before the gaps are
  // checked.
  std::sort(times.begin(), times.end());
  return times;
}

// A raw Annex B stream has no container and thus no duration, so the total must stay -1 in every
// report.
TEST_F(PipelineTest, TotalDurationStaysUnknownWithoutAContainerDuration) {
  const std::string input =
      makeClip(dir, "raw.264", "testsrc2=size=64x48:rate=25:duration=1", "", {"-c:v", "libx264"});
  // Confirms the source really lacks a duration before the reports are checked.
  ASSERT_EQ(probeEntry(input, "format=duration"), "N/A");
  progressInterval = 100;
  frameHook = framesTake(std::chrono::milliseconds(10));
  const EventLog log = convert(input, dir.file("out.mp4"), " -c:v libx264");
  ASSERT_GE(log.progress.size(), 2u);
  for (const TProgressInfo &info : log.progress)
    EXPECT_EQ(info.TotalDuration, -1);
  EXPECT_TRUE(log.terminations.at(0).Finished);
}

TEST_F(PipelineTest, RecordingTimeBecomesTheTotalDuration) {
  const std::string input = makeClip(dir, "long.mkv", "testsrc2=size=64x48:rate=5:duration=60", "",
                                     {"-c:v", "libx264", "-g", "25"});
  // option is appended to the output options, total is the expected TotalDuration in microseconds,
  // written the expected file duration in seconds.
  const struct {
    const char *option;
    int64_t total;
    double written;
  } cases[] = {{" -t 10", 10000000, 10.0},
               {" -t 120", 120000000, 60.0},
               {" -ss 55", 5000000, 5.0},
               {" -ss 20 -t 5", 5000000, 5.0}};
  for (const auto &c : cases) {
    const std::string output = dir.file("out.mp4");
    // Option strings start with a space, as kMobileOptions does, so they can be concatenated
    // directly.
    const EventLog log = convert(input, output, std::string(c.option) + " -c:v libx264");
    ASSERT_FALSE(log.progress.empty()) << c.option;
    // the final report of a completed run is 100 %: its total is what was written
    for (const TProgressInfo &info : log.progress)
      EXPECT_EQ(info.TotalDuration,
                info.FileIndex < 0 ? log.progress.back().CurrentDuration : c.total)
          << c.option;
    EXPECT_NEAR(durationOf(output), c.written, 0.3) << c.option;
    // The time written never exceeds the requested recording time.
    EXPECT_LE(log.progress.back().CurrentDuration, c.total) << c.option;
  }
}

TEST_F(PipelineTest, FirstReportComesOneIntervalAfterTheStartAndTheFinalOneAlways) {
  const std::string input =
      makeClip(dir, "in.mp4", "testsrc2=size=64x48:rate=25:duration=2", "", {"-c:v", "libx264"});
  progressInterval = 300;
  frameHook = framesTake(std::chrono::milliseconds(20));
  // -r 25 keeps 50 output frames for the 2 s source, one per hook call, so the report frames
  // follow the 20 ms steps exactly.
  const EventLog log = convert(input, dir.file("out.mp4"), " -r 25 -c:v libx264");
  // 50 frames of 20 ms: one report every 15 frames, then the final one
  std::vector<int> frames;
  for (const TProgressInfo &info : log.progress)
    frames.push_back(info.FrameNumber);
  // PrintToString puts the whole list into the failure message.
  EXPECT_EQ(frames, (std::vector<int>{15, 30, 45, 50})) << testing::PrintToString(frames);
  // The first report comes from inside file 0 and only the last report is the final one with
  // FileIndex -1.
  EXPECT_EQ(log.progress.front().FileIndex, 0);
  EXPECT_EQ(log.progress.back().FileIndex, -1);
  EXPECT_EQ(log.progress.back().FrameNumber, 50);
  for (size_t i = 0; i + 1 < log.progress.size(); ++i)
    EXPECT_NE(log.progress[i].FileIndex, -1);
}

TEST_F(PipelineTest, JoinedInputsReportEachFileAndContinueTheTimestamps) {
  std::vector<std::string> inputs;
  // Three 1 s clips with audio at 22050 Hz; joined they should last about 3 s.
  for (const char *name : {"a.mp4", "b.mp4", "c.mp4"})
    inputs.push_back(makeClip(dir, name, "testsrc2=size=64x48:rate=25:duration=1",
                              "sine=duration=1:sample_rate=22050",
                              {"-c:v", "libx264", "-c:a", "aac"}));
  progressInterval = 100;
  frameHook = framesTake(std::chrono::milliseconds(8));
  const std::string output = dir.file("joined.mp4");
  const EventLog log = convert(inputs, output, " -r 25 -c:v libx264 -c:a aac");
  ASSERT_TRUE(log.allDone());
  EXPECT_TRUE(log.terminations[0].Finished) << log.terminations[0].ExceptionMsg;
  std::vector<int> files;
  // Collapses runs of equal FileIndex, so 0,0,1,1,2,2,-1 becomes 0,1,2,-1: each file reports, in
  // order, before the final report.
  for (const TProgressInfo &info : log.progress)
    if (files.empty() || files.back() != info.FileIndex)
      files.push_back(info.FileIndex);
  EXPECT_EQ(files, (std::vector<int>{0, 1, 2, -1}));
  // Total of the joined output is the sum of the three inputs, 3 s or 3000000 µs, from the first
  // report to the last.
  EXPECT_NEAR(log.progress.front().TotalDuration, 3000000, 150000);
  EXPECT_NEAR(log.progress.back().TotalDuration, 3000000, 150000);
  EXPECT_NEAR(durationOf(output), 3.0, 0.15);
  // each file starts where the longest stream of the one before ended: audio in whole AAC
  // frames runs a little past the video, whose last frame is then held one frame longer
  const std::vector<double> video = packetTimes(output, "v:0");
  // 25 frames a second over 3 s is 75 packets; up to 77 allows for the held last frames at the
  // file boundaries.
  ASSERT_GE(video.size(), 75u);
  ASSERT_LE(video.size(), 77u);
  for (size_t i = 1; i < video.size(); ++i)
    EXPECT_NEAR(video[i] - video[i - 1], 0.04, 0.001) << "at " << video[i];
  const std::vector<double> audio = packetTimes(output, "a:0");
  for (size_t i = 1; i < audio.size(); ++i)
    EXPECT_LT(audio[i] - audio[i - 1], 0.06) << "gap at " << audio[i];
}

// The first input has video and audio, the second video only, so the streams of the two cannot be
// matched.
TEST_F(PipelineTest, JoiningInputsOfDifferentStreamKindsIsRefused) {
  const std::string both = makeClip(dir, "both.mp4", "testsrc2=size=64x48:duration=1",
                                    "sine=duration=1", {"-c:v", "libx264", "-c:a", "aac"});
  const std::string videoOnly =
      makeClip(dir, "video.mp4", "testsrc2=size=64x48:duration=1", "", {"-c:v", "libx264"});
  TFFEncoder encoder;
  ASSERT_EQ(encoder.AddTask(both), 0);
  // AddInput with its default input options still returns index 1 for the second file.
  ASSERT_EQ(encoder.AddInput(0, videoOnly), 1);
  TOutputOptions out;
  out.Join = true;
  const std::string output = dir.file("joined.mp4");
  // The refusal happens in SetOutput, before any task runs, and leaves no output file behind.
  EXPECT_EQ(encoder.SetOutput(0, output, &out), -1);
  EXPECT_EQ(encoder.LastErrorMessage, "Cannot join files with diffrent steams state");
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(PipelineTest, StreamSelectionFollowsMapAndTheDisableSwitches) {
  const std::string subtitles = dir.write("subs.srt", "1\n00:00:00,000 --> 00:00:00,800\nHello\n");
  // Input order is lavfi video, lavfi audio, then the subtitle file, so the maps give video 0,
  // audio 1 and subtitle 2 in the clip.
  std::vector<std::string> args = {"-i", subtitles, "-map",    "0",    "-map", "1",    "-map",
                                   "2",  "-c:v",    "libx264", "-c:a", "aac",  "-c:s", "srt"};
  const std::string input =
      makeClip(dir, "in.mkv", "testsrc2=size=64x48:duration=1", "sine=duration=1", args);
  // Each option string is paired with the expected stream types; -map 0:0 twice must give two
  // video streams.
  const std::pair<const char *, const char *> cases[] = {
      {"", "video,audio,subtitle"}, {" -vn", "audio,subtitle"},
      {" -an", "video,subtitle"},   {" -sn", "video,audio"},
      {" -map 0:1", "audio"},       {" -map 0:0 -map 0:0", "video,video"}};
  // Only -c:v libx264 is added, so the audio and subtitle codecs are picked by the engine for the
  // Matroska output.
  for (const auto &[options, streams] : cases) {
    const std::string output = dir.file("out.mkv");
    const EventLog log = convert(input, output, std::string(options) + " -c:v libx264");
    EXPECT_TRUE(log.terminations.at(0).Finished) << options;
    EXPECT_EQ(streamList(output, "codec_type"), streams) << options;
  }
}

// Without -map the command-line tool takes the largest picture and the most channels (among the
// streams that gave packets, default ones first), not the stream with the most bits.
TEST_F(PipelineTest, WithoutMapTheLargestPictureAndTheMostChannelsAreTaken) {
  // the larger picture and the wider sound are the later and the thinner streams; all four are
  // default streams (the muxer would mark only the first of each kind)
  const std::string input = dir.file("in.mp4");
  std::vector<std::string> args;
  for (const char *source :
       {"testsrc2=size=160x120:rate=25:duration=1", "testsrc2=size=320x240:rate=25:duration=2",
        "sine=duration=1.5", "sine=duration=2.5"})
    args.insert(args.end(), {"-f", "lavfi", "-i", source});
  // "-disposition:N default" marks output stream N as default, so all four streams are default and
  // the default flag does not decide the choice.
  for (const char *map : {"0", "1", "2", "3"})
    args.insert(args.end(), {"-map", map, "-disposition:" + std::string(map), "default"});
  // The 320x240 video gets only 20k against 400k for the smaller one, and the six-channel audio
  // 48k against 128k for mono, so a choice by bitrate would pick the wrong streams.
  args.insert(args.end(),
              {"-c:v", "libx264", "-b:v:0", "400k", "-b:v:1", "20k", "-c:a", "aac", "-ac:a:0", "1",
               "-b:a:0", "128k", "-ac:a:1", "6", "-b:a:1", "48k", input});
  ASSERT_EQ(runFfmpeg(args).exitCode, 0);
  const std::string options = " -c:v libx264 -c:a aac";
  // ours is made by the engine, theirs by the ffmpeg tool with the same options; both must pick
  // the same streams.
  const std::string ours = dir.file("ours.mp4"), theirs = dir.file("theirs.mp4");
  const EventLog log = convert(input, ours, options);
  ASSERT_TRUE(log.terminations.at(0).Finished) << log.terminations.at(0).ExceptionMsg;
  ASSERT_EQ(runFfmpeg({"-i", input, "-c:v", "libx264", "-c:a", "aac", theirs}).exitCode, 0);
  for (const std::string &file : {theirs, ours}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(probeEntry(file, "stream=width,height", "v:0"), "320\n240");
    EXPECT_EQ(probeEntry(file, "stream=channels", "a:0"), "6");
    // The chosen audio must be the 2.5 s six-channel stream, not the 1.5 s mono one.
    EXPECT_NEAR(durationOf(file, "stream=duration", "a:0"), 2.5, 0.05);
  }
}

// The first picture of a file shrunk to 4x4 grey levels: enough to tell which way up it is.
std::string thumbnail(const std::string &file) {
  // Writes raw 8-bit grey to stdout ("-"), so the captured output is 4x4 = 16 bytes, one per
  // pixel.
  return runProcess({"ffmpeg", "-v", "error", "-i", file, "-frames:v", "1", "-vf", "scale=4:4",
                     "-f", "rawvideo", "-pix_fmt", "gray", "-"})
      .output;
}

// A source whose display matrix turns its pictures comes out upright, turned as the command-line
// tool turns it, with no rotation left in the output.
TEST_F(PipelineTest, PicturesTurnedByTheirDisplayMatrixComeOutUpright) {
  const std::string plain = makeClip(dir, "plain.mp4", "testsrc2=size=160x120:rate=25:duration=1",
                                     "", {"-c:v", "libx264"});
  // Turns of 90 and 270 degrees swap the 160x120 picture to 120x160; 180 keeps its size.
  const std::pair<const char *, const char *> cases[] = {
      {"90", "120\n160"}, {"180", "160\n120"}, {"270", "120\n160"}};
  for (const auto &[degrees, size] : cases) {
    SCOPED_TRACE(degrees);
    const std::string turned = dir.file("turned.mp4");
    // Stream copy keeps the pictures and only tags the video stream with the turn, so the source
    // differs from plain by its rotation alone.
    ASSERT_EQ(runFfmpeg({"-i", plain, "-c", "copy", "-metadata:s:v:0",
                         std::string("rotate=") + degrees, turned})
                  .exitCode,
              0);
    const std::string ours = dir.file("ours.mp4"), theirs = dir.file("theirs.mp4");
    const EventLog log = convert(turned, ours, " -c:v libx264");
    ASSERT_TRUE(log.terminations.at(0).Finished) << log.terminations.at(0).ExceptionMsg;
    ASSERT_EQ(runFfmpeg({"-i", turned, "-c:v", "libx264", theirs}).exitCode, 0);
    EXPECT_EQ(probeEntry(theirs, "stream=width,height", "v:0"), size);
    EXPECT_EQ(probeEntry(ours, "stream=width,height", "v:0"), size);
    // An empty answer means the output carries no rotation, so the turn was applied to the pixels.
    EXPECT_EQ(probeEntry(ours, "stream_side_data=rotation", "v:0"), "");
    const std::string a = thumbnail(ours), b = thumbnail(theirs);
    ASSERT_EQ(a.size(), 16u);
    ASSERT_EQ(b.size(), 16u);
    for (size_t i = 0; i < a.size(); ++i)
      EXPECT_NEAR(static_cast<uint8_t>(a[i]), static_cast<uint8_t>(b[i]), 12) << "pixel " << i;
  }
}

TEST_F(PipelineTest, Mp3OutputHoldsExactlyOneAudioStream) {
  const std::string input = makeClip(dir, "in.mp4", "testsrc2=size=64x48:duration=1",
                                     "sine=duration=1", {"-c:v", "libx264", "-c:a", "aac"});
  const std::string output = dir.file("out.mp3");
  // Video options (-b:v, -r, -vf) are present as in a host profile, yet the MP3 output must carry
  // audio only.
  const EventLog log = convert(input, output,
                               " -b:a 128k -b:v 1200k -ac 2 -ar 44100 -r 25 -c:a libmp3lame "
                               "-vf \"yadif\" -sn");
  EXPECT_TRUE(log.terminations.at(0).Finished) << log.terminations.at(0).ExceptionMsg;
  EXPECT_EQ(streamList(output, "codec_name"), "mp3");
  // No video stream is written, so the final report counts zero frames.
  EXPECT_EQ(log.progress.back().FrameNumber, 0);
}

TEST_F(PipelineTest, FrameSizeChangingInMidStreamRebuildsTheFilters) {
  const std::string first =
      makeClip(dir, "a.ts", "testsrc2=size=160x120:rate=25:duration=1", "", {"-c:v", "libx264"});
  // The second part is 96x72 and starts at 1 s, so after the 1 s first part the timestamps
  // continue rather than restart.
  const std::string second = makeClip(dir, "b.ts", "testsrc2=size=96x72:rate=25:duration=1", "",
                                      {"-c:v", "libx264", "-output_ts_offset", "1"});
  // Byte-joining two transport streams gives one input whose frame size changes halfway through.
  const std::string input = dir.write("both.ts", readFile(first) + readFile(second));
  const std::string output = dir.file("out.mp4");
  const EventLog log = convert(input, output, " -r 25 -c:v libx264");
  EXPECT_TRUE(log.terminations.at(0).Finished) << log.terminations.at(0).ExceptionMsg;
  // The output keeps the first part's 160x120; the smaller frames are scaled to it.
  EXPECT_EQ(probeEntry(output, "stream=width,height", "v:0"), "160\n120");
  // Both 1 s parts at 25 fps give about 50 frames.
  EXPECT_NEAR(countFrames(output), 50, 2);
}

// The decoded video frames of a file, one line each: timestamp, duration and a hash of the
// picture.
std::string pictures(const std::string &file) {
  const ProcessResult result =
      runProcess({"ffmpeg", "-v", "error", "-i", file, "-map", "0:v", "-f", "framemd5", "-"});
  std::istringstream lines(result.output);
  std::string line, list;
  while (std::getline(lines, line))
    if (!line.empty() && line[0] != '#')
      list += line.substr(line.find(',', line.find(',') + 1)) + "\n";
  return list;
}

// Frame rate conversion keeps, repeats and drops the same source frames as the command-line
// tool: with a filter (the rate the filters give sets how long a frame lasts), in AVI (which
// keeps the source's timing), for a source of video alone and across a gap in the source.
TEST_F(PipelineTest, FrameRateConversionPicksTheFramesOfTheCommandLineTool) {
  const std::string withSound = makeClip(dir, "sound.mp4", "testsrc2=size=64x48:rate=30:duration=2",
                                         "sine=duration=2", {"-c:v", "libx264", "-c:a", "aac"});
  const std::string alone =
      makeClip(dir, "alone.mp4", "testsrc2=size=64x48:rate=25:duration=2", "", {"-c:v", "libx264"});
  // setpts adds 0.5 s from frame 25 on, leaving a half-second hole after the first second while
  // the audio runs 2.5 s.
  const std::string gap =
      makeClip(dir, "gap.mp4", "testsrc2=size=64x48:rate=25:duration=2", "sine=duration=2.5",
               {"-vf", "setpts=PTS+gte(N\\,25)*0.5/TB", "-c:v", "libx264", "-c:a", "aac"});
  const struct {
    std::string input;
    const char *extension;
    const char *rate;
    const char *filters;
  } cases[] = {
      {withSound, ".mp4", "15", "yadif"}, {withSound, ".avi", "15", "yadif"},
      {withSound, ".mp4", "15", ""},      {alone, ".mp4", "10", ""},
      {alone, ".mp4", "50", ""},          {gap, ".mp4", "25", ""},
      {gap, ".avi", "15", "yadif"},
  };
  // The same words build both the engine's options and the ffmpeg tool's command line, so both
  // runs get identical settings.
  for (const auto &c : cases) {
    // Joined with a leading space each, e.g. " -c:v mpeg4 -r 15 -vf yadif"; the filter is left
    // unquoted since it has no spaces.
    std::vector<std::string> words = {"-c:v", "mpeg4", "-r", c.rate};
    if (*c.filters)
      words.insert(words.end(), {"-vf", c.filters});
    std::string options;
    for (const std::string &word : words)
      options += " " + word;
    // Names the input, container and options in failure messages.
    const std::string what = c.input + c.extension + options;
    const std::string output = dir.file(std::string("out") + c.extension);
    const EventLog log = convert(c.input, output, options);
    ASSERT_TRUE(log.terminations.at(0).Finished) << what;
    const std::string peer = dir.file(std::string("peer") + c.extension);
    // Turns the same words into a full tool command: the input goes first and the peer path last.
    words.insert(words.begin(), {"-i", c.input});
    words.push_back(peer);
    ASSERT_EQ(runFfmpeg(words).exitCode, 0) << what;
    // Equal lists mean the same source frames were kept, repeated or dropped, with the same
    // timestamps and durations.
    EXPECT_EQ(pictures(output), pictures(peer)) << what;
    EXPECT_EQ(log.progress.back().FrameNumber, countFrames(output)) << what;
  }
}

// Sizes an encoder cannot take are rounded down to the nearest it accepts.
TEST_F(PipelineTest, OddFrameSizesFitTheEncoder) {
  const struct {
    const char *size;
    const char *codec;
    const char *file;
    const char *expected;
  } cases[] = {
      {"854x480", "libx264", "o.mp4", "854\n480"}, {"854x480", "wmv2", "o.wmv", "854\n480"},
      {"854x480", "rv20", "o.rm", "852\n480"},     {"641x361", "libx264", "o.mp4", "640\n360"},
      {"641x361", "wmv2", "o.wmv", "640\n360"},    {"641x361", "rv20", "o.rm", "640\n360"},
      {"84x33", "libx264", "o.mp4", "84\n32"},     {"84x33", "wmv2", "o.wmv", "84\n32"},
      {"84x33", "rv20", "o.rm", "84\n32"}};
  // One ffv1 source per size, shared by the three codecs that convert it.
  std::map<std::string, std::string> sources;
  for (const auto &c : cases) {
    // operator[] inserts an empty string the first time a size is seen; empty means the clip is
    // not made yet.
    std::string &source = sources[c.size];
    if (source.empty())
      source = makeClip(dir, std::string(c.size) + ".mkv",
                        std::string("testsrc2=rate=10:duration=0.5:size=") + c.size, "",
                        {"-c:v", "ffv1"});
    const std::string output = dir.file(c.file);
    // -an leaves audio out, so only the video codec's size rules apply.
    const EventLog log = convert(source, output, std::string(" -an -c:v ") + c.codec);
    const std::string what = std::string(c.size) + " " + c.codec;
    // From the table: rv20 takes 854 down to 852 while libx264 and wmv2 keep it; 641x361 becomes
    // 640x360 and 84x33 becomes 84x32 for all three.
    ASSERT_TRUE(log.allDone()) << what;
    EXPECT_TRUE(log.terminations[0].Finished) << what << ": " << log.terminations[0].ExceptionMsg;
    EXPECT_EQ(probeEntry(output, "stream=width,height", "v:0"), c.expected) << what;
    // 0.5 s at 10 fps gives 5 frames, all of which must be encoded.
    EXPECT_EQ(countFrames(output), 5) << what;
  }
}

TEST_F(PipelineTest, SharpFullHdRmvbAt1200kIsWrittenCompletely) {
  // Noise on every frame and -crf 5 make a source with very large frames, far beyond what 1200k
  // can carry.
  const std::string input =
      makeClip(dir, "sharp.mkv", "testsrc2=size=1920x1080:rate=25:duration=1,noise=alls=20:allf=t",
               "", {"-c:v", "libx264", "-preset", "ultrafast", "-crf", "5"});
  const std::string output = dir.file("out.rm");
  const EventLog log = convert(input, output, " -b:v 1200k -r 25 -c:v rv20 -vf \"yadif\" -sn");
  ASSERT_TRUE(log.allDone());
  EXPECT_FALSE(log.terminations[0].ExceptionRaised) << log.terminations[0].ExceptionMsg;
  EXPECT_TRUE(log.terminations[0].Finished);
  // All 25 frames of the 1 s source must reach the file despite the low bitrate.
  EXPECT_EQ(countFrames(output), 25);
}

TEST_F(PipelineTest, WideAndDeepSourcesGiveEightBit420H264) {
  // 4:4:4, 10-bit 4:2:2 and RGB sources; each must come out as 8-bit 4:2:0 with the High profile.
  for (const char *format : {"yuv444p", "yuv422p10le", "rgb24"}) {
    const std::string input =
        makeClip(dir, std::string(format) + ".mkv", "testsrc2=size=64x48:duration=0.5", "",
                 {"-pix_fmt", format, "-c:v", "ffv1"});
    const std::string output = dir.file("out.mp4");
    // The event log is dropped; only the written file is checked.
    convert(input, output, " -c:v libx264");
    EXPECT_EQ(probeEntry(output, "stream=pix_fmt", "v:0"), "yuv420p") << format;
    EXPECT_EQ(probeEntry(output, "stream=profile", "v:0"), "High") << format;
  }
}

TEST_F(PipelineTest, StreamCopyIsRefusedWhereFramesAreNeeded) {
  const std::string input = makeClip(dir, "in.mp4", "testsrc2=size=64x48:duration=1",
                                     "sine=duration=1", {"-c:v", "libx264", "-c:a", "aac"});
  const struct {
    const char *options;
    bool frameHook;
    const char *message;
  } cases[] = {
      {" -c:v copy", true, "-vcodec copy and FrameHook are incompatible (frames are not decoded)"},
      {" -c:a copy -vol 128", false,
       "-acodec copy and -vol are incompatible (frames are not decoded)"}};
  for (const auto &c : cases) {
    // The fixture's hook persists across iterations, so it is set to a do-nothing hook for the
    // video copy case and cleared again for the audio case.
    frameHook = c.frameHook ? TFrameHookEvent([](TFFEncoder *, PFrameHookInfo) {}) : nullptr;
    const EventLog log = convert(input, dir.file("out.mp4"), c.options);
    ASSERT_TRUE(log.allDone()) << c.options;
    // The refusal ends the run with an exception whose message names the conflicting options.
    EXPECT_TRUE(log.terminations[0].ExceptionRaised) << c.options;
    EXPECT_EQ(log.terminations[0].ExceptionMsg, c.message);
  }
}

TEST_F(PipelineTest, StreamCopyKeepsEveryPacket) {
  const std::string input = makeClip(dir, "in.mp4", "testsrc2=size=64x48:rate=25:duration=1",
                                     "sine=duration=1", {"-c:v", "libx264", "-c:a", "aac"});
  const std::string output = dir.file("out.mkv");
  // Both streams copied into Matroska; all 25 video packets must arrive, counted through ffprobe.
  const EventLog log = convert(input, output, " -c:v copy -c:a copy");
  EXPECT_TRUE(log.terminations.at(0).Finished) << log.terminations.at(0).ExceptionMsg;
  EXPECT_EQ(streamList(output, "codec_name"), "h264,aac");
  EXPECT_EQ(countFrames(output), 25);
}

TEST_F(PipelineTest, DivxAviProfileWithAc3AndAspect) {
  const std::string input =
      makeClip(dir, "in.mp4", "testsrc2=size=160x120:rate=25:duration=1",
               "sine=duration=1:sample_rate=48000", {"-c:v", "libx264", "-c:a", "aac"});
  const std::string output = dir.file("out.avi");
  const EventLog log =
      convert(input, output,
              " -b:a 128k -b:v 400k -vol 128 -aspect 16:9 -ac 2 -ar 44100 -r 10 -c:a ac3 -c:v "
              "mpeg4 -tag:v DIVX -vstrict unofficial -vf \"yadif\" -sn");
  EXPECT_TRUE(log.terminations.at(0).Finished) << log.terminations.at(0).ExceptionMsg;
  EXPECT_EQ(streamList(output, "codec_name"), "mpeg4,ac3");
  EXPECT_EQ(probeEntry(output, "stream=codec_tag_string", "v:0"), "DIVX");
  EXPECT_EQ(probeEntry(output, "stream=display_aspect_ratio", "v:0"), "16:9");
  // -r 10 over 1 s gives about 10 frames.
  EXPECT_NEAR(countFrames(output), 10, 2);
}

TEST_F(PipelineTest, TwoPassEncodingWritesAndReadsItsLogFile) {
  const std::string input =
      makeClip(dir, "in.mp4", "testsrc2=size=64x48:rate=25:duration=1", "", {"-c:v", "libx264"});
  for (const char *codec : {"libx264", "mpeg4"}) {
    const std::string prefix = dir.file(std::string("stats-") + codec);
    // Both passes share bitrate, codec and log prefix; only -pass differs.
    const std::string common = std::string(" -b:v 100k -c:v ") + codec + " -passlogfile " + prefix;
    const EventLog first = convert(input, dir.file("pass1.mp4"), common + " -pass 1");
    EXPECT_TRUE(first.terminations.at(0).Finished) << codec << first.terminations[0].ExceptionMsg;
    // Pass 1 must leave its statistics in prefix-0.log, the file pass 2 reads.
    EXPECT_FALSE(readFile(prefix + "-0.log").empty()) << codec;
    const std::string output = dir.file("pass2.mp4");
    const EventLog second = convert(input, output, common + " -pass 2");
    EXPECT_TRUE(second.terminations.at(0).Finished) << codec << second.terminations[0].ExceptionMsg;
    EXPECT_EQ(countFrames(output), 25) << codec;
  }
}

TEST_F(PipelineTest, MissingPassTwoLogFails) {
  const std::string input =
      makeClip(dir, "in.mp4", "testsrc2=size=64x48:duration=1", "", {"-c:v", "libx264"});
  const std::string prefix = dir.file("none");
  // No pass-1 run ever wrote this prefix, so pass 2 finds no log to read.
  const EventLog log =
      convert(input, dir.file("out.mp4"), " -c:v mpeg4 -pass 2 -passlogfile " + prefix);
  EXPECT_TRUE(log.terminations.at(0).ExceptionRaised);
  // The message quotes the full log path, prefix plus "-0.log".
  EXPECT_EQ(log.terminations[0].ExceptionMsg,
            "Error reading log file \"" + prefix + "-0.log\" for pass-2 encoding");
}

TEST_F(PipelineTest, ProgressOutputGetsKeyValueLines) {
  const std::string input =
      makeClip(dir, "in.mp4", "testsrc2=size=64x48:duration=1", "", {"-c:v", "libx264"});
  const std::string progress = dir.file("progress.txt");
  // -progress writes key=value lines to a file during the run.
  convert(input, dir.file("out.mp4"), " -c:v libx264 -progress " + progress);
  const std::string text = readFile(progress);
  EXPECT_NE(text.find("frame=25\n"), std::string::npos) << text;
  // 25 frames of the 1 s source end at an output time of exactly one second.
  EXPECT_NE(text.find("out_time=00:00:01.000000\n"), std::string::npos) << text;
  // The file must end with "progress=end\n", the 13 characters taken from its end.
  EXPECT_EQ(text.substr(text.size() - 13), "progress=end\n");
}

// The encoder's frame size and sample aspect ratio are the ones the user's chain gives out, told
// by the configured graph alone or, with the engine's own filters in it, by a frame.
TEST_F(PipelineTest, TheFilterChainSetsTheOutputSizeAndAspect) {
  // The source's sample aspect is 4:3 on a 160x120 picture.
  const std::string input =
      makeClip(dir, "src.mp4", "testsrc2=size=160x120:rate=10:duration=0.3,setsar=4/3", "",
               {"-c:v", "libx264"});
  const struct {
    const char *chain;
    const char *expected; // width, height, sample aspect ratio
  } cases[] = {{"scale=80:60,yadif", "80\n60\n4:3"},
               {"crop=100:50,setsar=2", "100\n50\n2:1"},
               {"transpose=1", "120\n160\n3:4"},
               {"scale=80:60,setsar=3/2,rotate=90", "60\n80\n3:2"}};
  for (const auto &c : cases) {
    const std::string output = dir.file("out.mp4");
    const EventLog log =
        convert(input, output, std::string(" -an -c:v libx264 -vf \"") + c.chain + "\"");
    ASSERT_TRUE(log.allDone()) << c.chain;
    EXPECT_TRUE(log.terminations[0].Finished) << c.chain << log.terminations[0].ExceptionMsg;
    EXPECT_EQ(probeEntry(output, "stream=width,height,sample_aspect_ratio", "v:0"), c.expected)
        << c.chain;
  }
}

// FFV1 has no field for the pixel shape: in Matroska only the container tells it, and it must
// reach the output whether the chain is empty, of libavfilter alone or with an engine stage.
TEST_F(PipelineTest, APixelShapeOnlyTheContainerTellsIsKept) {
  const std::string input =
      makeClip(dir, "src.mkv", "testsrc2=size=160x120:rate=10:duration=0.3,setsar=4/3", "",
               {"-c:v", "ffv1"});
  // Confirms the container really carries the 4:3 before the outputs are checked against it.
  ASSERT_EQ(probeEntry(input, "stream=sample_aspect_ratio", "v:0"), "4:3");
  // Each chain string brings its own leading space; the empty one adds no filter at all.
  for (const char *chain : {"", " -vf yadif", " -vf \"nativeeq=50:0\""}) {
    const std::string output = dir.file("out.mp4");
    const EventLog log = convert(input, output, std::string(" -an -c:v libx264") + chain);
    ASSERT_TRUE(log.allDone()) << chain;
    EXPECT_TRUE(log.terminations[0].Finished) << chain << log.terminations[0].ExceptionMsg;
    EXPECT_EQ(probeEntry(output, "stream=width,height,sample_aspect_ratio", "v:0"), "160\n120\n4:3")
        << chain;
  }
}

TEST_F(PipelineTest, EngineFiltersRunInsideTheVideoChain) {
  const std::string input =
      makeClip(dir, "black.mp4", "color=c=black:size=64x48:duration=0.4", "", {"-c:v", "libx264"});
  const struct {
    const char *chain;
    const char *size;
    bool brighter;
  } cases[] = {{"rotate=90", "48\n64", false},
               {"scale=32:24,nativeeq=50:0,hflip", "32\n24", true},
               {"nativehue=30:50,yadif", "64\n48", false}};
  for (const auto &c : cases) {
    const std::string output = dir.file("out.mp4");
    const EventLog log =
        convert(input, output, std::string(" -c:v libx264 -vf \"") + c.chain + "\"");
    ASSERT_TRUE(log.allDone()) << c.chain;
    EXPECT_TRUE(log.terminations[0].Finished) << c.chain << log.terminations[0].ExceptionMsg;
    EXPECT_EQ(probeEntry(output, "stream=width,height", "v:0"), c.size) << c.chain;
    const std::string luma = runProcess({"ffmpeg", "-v", "error", "-i", output, "-frames:v", "1",
                                         "-f", "rawvideo", "-pix_fmt", "gray", "-"})
                                 .output;
    ASSERT_FALSE(luma.empty()) << c.chain;
    // Byte size/2 of the grey frame: for 32x24, 768 bytes, that is byte 384, the first pixel of
    // row 12; the picture is uniform, so any pixel tells.
    const int centre = static_cast<uint8_t>(luma[luma.size() / 2]);
    if (c.brighter)
      EXPECT_GT(centre, 100) << c.chain;
    else
      EXPECT_LT(centre, 40) << c.chain;
  }
}

TEST_F(PipelineTest, ARunThatEncodesNothingFailsAndLeavesNoFile) {
  const std::string input =
      makeClip(dir, "in.mp4", "testsrc2=size=64x48:duration=1", "", {"-c:v", "libx264"});
  const std::string output = dir.file("out.mp4");
  // -ss 5 on a 1 s clip skips past the end, so no frame is ever encoded.
  const EventLog log = convert(input, output, " -ss 5 -c:v libx264");
  ASSERT_TRUE(log.allDone());
  EXPECT_FALSE(log.terminations[0].Finished);
  EXPECT_EQ(log.terminations[0].ExceptionMsg,
            "Output file is empty, nothing was encoded (check -ss / -t / -frames parameters if "
            "used)");
  // The failed run leaves no empty file behind.
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(PipelineTest, FrameCountAndFileSizeLimitsEndTheOutput) {
  const std::string input =
      makeClip(dir, "in.mkv", "testsrc2=size=160x120:rate=25:duration=3", "", {"-c:v", "ffv1"});
  const std::string counted = dir.file("counted.mp4");
  // -frames:v 10 stops the video after exactly 10 frames.
  convert(input, counted, " -c:v libx264 -frames:v 10");
  EXPECT_EQ(countFrames(counted), 10);
  const std::string sized = dir.file("sized.mkv");
  // -fs 100000 caps the Matroska file near 100000 bytes.
  const EventLog log = convert(input, sized, " -c:v ffv1 -fs 100000");
  EXPECT_TRUE(log.terminations.at(0).Finished);
  const auto size = std::filesystem::file_size(sized);
  // The check runs after the limit was reached, so the file is at least the limit, yet far below
  // the size of all 75 frames (3 s at 25 fps).
  EXPECT_GE(size, 100000u);
  EXPECT_LT(size, 300000u); // stopped near the limit, far below the whole 3 s
  EXPECT_LT(countFrames(sized), 75);
}

} // namespace
} // namespace tarvo::test
