/*
 * Pins the exact ffmpeg option text that BuildOptionString makes from a task's menu indexes and a
 * context holding the AAC encoder name and the processor count. mobileDefaults and pcDefaults set
 * each device's default indexes. Each test then changes a few fields and compares either the whole
 * string or a fragment with spaces around it, so the neighbouring options must match too.
 */
#include "tasks/OptionString.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Format indexes in menu order; MP3, index 8, is the audio-only format.
enum { MP4, AVI, FLV, WMV, RMVB, MKV, WebM, MPG, MP3 };

TTaskItem mobileDefaults() {
  TTaskItem task;
  task.Device = 0;
  task.VideoCodec = 3;
  task.FrameRate = 2;
  task.VideoBitRate = 3;
  task.AudioCodec = 3;
  task.SampleRate = 4;
  task.AudioBitRate = 4;
  task.Channels = 2;
  return task;
}

TTaskItem pcDefaults(std::uint8_t format) {
  TTaskItem task;
  task.Device = 2;
  task.Format = format;
  task.VideoCodec = 3;
  task.FrameSize = 9;
  task.FrameSizeText = "1280x720 HD 720p";
  task.FrameRate = 3;
  task.VideoBitRate = 6;
  task.AudioCodec = 3;
  task.SampleRate = 4;
  task.AudioBitRate = 4;
  return task;
}

// The AAC encoder is named aac, with four processors; only libx264 shows the count, as -threads 4.
const TOptionContext kFourCores{"aac", 4};

// The avi task shows the index mapping. VideoCodec 1 gives mpeg4 tagged DIVX, AudioCodec 1 gives
// ac3, Volume 5 gives -vol 128, Aspect 2 gives 16:9, FrameRate 1 gives -r 10 and VideoBitRate 2
// gives 400k. AudioBitRate 7 is 256k, but a mono task gets 128k, and ac3 then forces -ac 2.
TEST(OptionString, TableOfTheFiveProfiles) {
  TTaskItem avi;
  avi.Format = AVI;
  avi.VideoCodec = 1;
  avi.AudioCodec = 1;
  avi.Channels = 1;
  avi.AudioBitRate = 7;
  avi.Volume = 5;
  avi.Aspect = 2;
  avi.FrameRate = 1;
  avi.VideoBitRate = 2;
  struct Case {
    const char *name;
    TTaskItem task;
    TOptionContext context;
    const char *expected;
  } cases[] = {
      {"mobile aac", mobileDefaults(), kFourCores,
       " -b:a 128k -b:v 500k -ac 2 -ar 44100 -r 15 -c:a aac -astrict experimental -c:v libx264"
       " -vf \"yadif\" -threads 4 -sn"},
      {"mobile libfaac",
       mobileDefaults(),
       {"libfaac", 4},
       " -b:a 128k -b:v 500k -ac 2 -ar 44100 -r 15 -c:a libfaac -c:v libx264 -vf \"yadif\""
       " -threads 4 -sn"},
      {"pc webm", pcDefaults(WebM), kFourCores,
       " -f webm -b:a 128k -b:v 1200k -ac 2 -ar 44100 -r 25 -c:a libvorbis -c:v libvpx"
       " -vf \"scale=1280:720,yadif\" -sn"},
      {"avi divx", avi, kFourCores,
       " -b:a 128k -b:v 400k -vol 128 -aspect 16:9 -ac 2 -ar 44100 -r 10 -c:a ac3 -c:v mpeg4"
       " -tag:v DIVX -vstrict unofficial -vf \"yadif\" -sn"},
      // Audio only: "-vn" keeps every video stream out of the file.
      {"pc mp3", pcDefaults(MP3), kFourCores,
       " -b:a 128k -b:v 1200k -ac 2 -ar 44100 -r 25 -c:a libmp3lame -vf \"scale=1280:720,yadif\""
       " -sn -vn"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(BuildOptionString(c.task, c.context), c.expected) << c.name;
}

TEST(OptionString, PcMp3WithoutFrameSizeMatchesTheTableExceptForAudioOnly) {
  TTaskItem task = pcDefaults(MP3);
  // Frame size 0 drops the scale step, leaving yadif as the only filter.
  task.FrameSize = 0;
  EXPECT_EQ(BuildOptionString(task, kFourCores),
            " -b:a 128k -b:v 1200k -ac 2 -ar 44100 -r 25 -c:a libmp3lame -vf \"yadif\" -sn -vn");
}

TEST(OptionString, MpgTakesMpeg2VideoAndMp2InsteadOfAac) {
  TTaskItem task = pcDefaults(MPG);
  EXPECT_EQ(BuildOptionString(task, kFourCores),
            " -b:a 128k -b:v 1200k -ac 2 -ar 44100 -r 25 -c:a mp2 -c:v mpeg2video"
            " -vf \"scale=1280:720,yadif\" -sn");
  // For MPG only AAC, index 3, becomes mp2; the ac3 and mp3 choices keep their own encoders.
  task.AudioCodec = 1;
  EXPECT_NE(BuildOptionString(task, kFourCores).find(" -c:a ac3 "), std::string::npos);
  task.AudioCodec = 2;
  EXPECT_NE(BuildOptionString(task, kFourCores).find(" -c:a libmp3lame "), std::string::npos);
  task.AudioCodec = 3;
  // The replacement follows index 3, whatever the context names the AAC encoder.
  EXPECT_NE(BuildOptionString(task, {"libfaac", 2}).find(" -c:a mp2 "), std::string::npos)
      << "an AAC encoder of any name is replaced";
}

TEST(OptionString, AudioRules) {
  struct Case {
    const char *name;
    std::uint8_t format;
    // The columns are menu indexes, except srcAudioBitRate, which is in bits per second. Sample
    // rate index 1 is 8000; FLV sends 44100 instead while MP4 keeps it. With an automatic bit
    // rate, 192999 gives 192k, while a 320000 stereo source or a 160000 mono one gives 128k.
    std::int32_t audioCodec, sampleRate, channels, audioBitRate, srcAudioBitRate;
    const char *fragment;
  } cases[] = {
      {"flv 8000 sends 44100", FLV, 3, 1, 2, 4, 0, " -ac 2 -ar 44100 "},
      {"flv 11025 kept", FLV, 3, 2, 2, 4, 0, " -ac 2 -ar 11025 "},
      {"mp4 8000 kept", MP4, 3, 1, 1, 4, 0, " -ac 1 -ar 8000 "},
      {"ac3 forces stereo 44100", MP4, 1, 2, 1, 4, 0, " -ac 2 -ar 44100 -r 15 -c:a ac3 "},
      {"mono 256 gives 128", MP4, 3, 4, 1, 7, 0, " -b:a 128k "},
      {"stereo 256 kept", MP4, 3, 4, 2, 7, 0, " -b:a 256k "},
      {"auto 320 kbit source gives 128", MP4, 3, 4, 2, 0, 320000, " -b:a 128k "},
      {"auto 192 kbit source kept", MP4, 3, 4, 2, 0, 192999, " -b:a 192k "},
      {"mono auto 160 kbit source gives 128", MP4, 3, 4, 1, 0, 160000, " -b:a 128k "},
      {"auto channels give 2", MP4, 3, 4, 0, 4, 0, " -ac 2 "},
      {"wmv fixed audio", WMV, 1, 4, 2, 4, 0, " -c:a wmav2 -c:v wmv2 "},
  };
  for (const Case &c : cases) {
    TTaskItem task = mobileDefaults();
    task.Format = c.format;
    task.AudioCodec = c.audioCodec;
    task.SampleRate = c.sampleRate;
    task.Channels = c.channels;
    task.AudioBitRate = c.audioBitRate;
    task.SrcAudioBitRate = c.srcAudioBitRate;
    std::string options = BuildOptionString(task, kFourCores);
    EXPECT_NE(options.find(c.fragment), std::string::npos) << c.name << ":" << options;
  }
}

TEST(OptionString, RmvbWithMp3SendsNoAudioCodecAndForcesStereo44100) {
  TTaskItem task = pcDefaults(RMVB);
  task.AudioCodec = 2;
  task.Channels = 1;
  // Sample rate index 2 is 11025 and the channel setting is mono, yet the output is stereo at
  // 44100 with no -c:a at all.
  task.SampleRate = 2;
  EXPECT_EQ(
      BuildOptionString(task, kFourCores),
      " -b:a 128k -b:v 1200k -ac 2 -ar 44100 -r 25 -c:v rv20 -vf \"scale=1280:720,yadif\" -sn");
}

TEST(OptionString, AutoVideoBitRate) {
  // Automatic video bit rate divides the source's bits per second by 1000 and truncates, so
  // 2345678 gives 2345k and 1000 gives 1k. Values below 1000, including 0 and -1, give 500k.
  struct Case {
    std::int32_t source;
    const char *fragment;
  } cases[] = {{0, " -b:v 500k "},
               {999, " -b:v 500k "},
               {-1, " -b:v 500k "},
               {1000, " -b:v 1k "},
               {2345678, " -b:v 2345k "}};
  for (const Case &c : cases) {
    TTaskItem task = mobileDefaults();
    task.VideoBitRate = 0;
    task.SrcVideoBitRate = c.source;
    EXPECT_NE(BuildOptionString(task, kFourCores).find(c.fragment), std::string::npos) << c.source;
  }
}

TEST(OptionString, ThreadsOnlyForLibx264OnSeveralProcessors) {
  TTaskItem x264 = mobileDefaults();
  // A single processor gives no -threads option.
  EXPECT_EQ(BuildOptionString(x264, {"aac", 1}).find("-threads"), std::string::npos);
  EXPECT_NE(BuildOptionString(x264, {"aac", 2}).find(" -threads 2 -sn"), std::string::npos);
  EXPECT_NE(BuildOptionString(pcDefaults(MKV), {"aac", 8}).find(" -c:v libx264 "),
            std::string::npos);
  EXPECT_NE(BuildOptionString(pcDefaults(MKV), {"aac", 8}).find(" -threads 8 "), std::string::npos);
  // These formats do not use libx264 by default and get no -threads, even with eight processors.
  for (std::uint8_t format : {WebM, WMV, RMVB, MPG, MP3})
    EXPECT_EQ(BuildOptionString(pcDefaults(format), {"aac", 8}).find("-threads"), std::string::npos)
        << int(format);
  // Video codec indexes 1 and 2 replace libx264 and lose -threads with it.
  for (std::int32_t codec : {1, 2}) {
    TTaskItem task = mobileDefaults();
    task.VideoCodec = codec;
    EXPECT_EQ(BuildOptionString(task, {"aac", 8}).find("-threads"), std::string::npos) << codec;
  }
}

TEST(OptionString, XvidAndVolumeSteps) {
  TTaskItem task = mobileDefaults();
  task.VideoCodec = 2;
  EXPECT_NE(BuildOptionString(task, kFourCores).find(" -c:v libxvid "), std::string::npos);
  // Step v gives 256*v/10, truncated: 3 gives 76 and 10 gives 256.
  const int volumes[] = {25, 51, 76, 102, 128, 153, 179, 204, 230, 256};
  for (int v = 1; v <= 10; ++v) {
    task.Volume = v;
    EXPECT_NE(
        BuildOptionString(task, kFourCores).find(" -vol " + std::to_string(volumes[v - 1]) + " "),
        std::string::npos)
        << v;
  }
}

TEST(OptionString, YadifInEveryFormatAndFrameSizeTexts) {
  // Every format from MP4 to MP3 keeps yadif when no frame size is set.
  for (std::uint8_t format = MP4; format <= MP3; ++format) {
    TTaskItem task = pcDefaults(format);
    task.FrameSize = 0;
    EXPECT_NE(BuildOptionString(task, kFourCores).find(" -vf \"yadif\""), std::string::npos)
        << int(format);
  }
  // The text goes into scale with the x turned into a colon. "640x360 nHD" loses its suffix, while
  // " 320x240 QVGA", which starts with a space, is copied whole.
  struct Case {
    const char *text;
    const char *filter;
  } cases[] = {{"720x480", "\"scale=720:480,yadif\""},
               {"640x360 nHD", "\"scale=640:360,yadif\""},
               {" 320x240 QVGA", "\"scale= 320:240 QVGA,yadif\""}};
  for (const Case &c : cases) {
    TTaskItem task = pcDefaults(MP4);
    task.FrameSizeText = c.text;
    EXPECT_NE(BuildOptionString(task, kFourCores).find(c.filter), std::string::npos) << c.text;
  }
}

} // namespace
} // namespace tarvo
