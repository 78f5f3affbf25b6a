/*
 * Checks the estimated output size text: bytes per second from the chosen or source bit rates
 * times the duration, shown in Byte, KB or MB.
 */
#include "tasks/SizeEstimate.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

struct Case {
  const char *what;
  std::uint8_t format;
  std::int32_t videoIndex, audioIndex;   // profile choices, 0 = the source's rate
  std::int32_t sourceVideo, sourceAudio; // bit/s
  std::int64_t durationUs;
  const char *text;
};

TEST(SizeEstimate, FromTheProfileOrTheSourceOverTheDuration) {
  // 200 + 128 kbit/s is 41 000 bytes/s, which over 90 s gives 3 690 000 bytes, or 3.52 MB of 1 048
  // 576 bytes. 1000 bit/s over 1.5 s is 187.5 bytes, cut to 187 per stream, so 374 in all.
  const Case cases[] = {
      {"chosen rates: 200 + 128 kbit/s for 90 s", tasks::FormatMP4, 1, 4, 0, 0, 90'000'000,
       "3.52 MB"},
      {"source rates kept", tasks::FormatMKV, 0, 0, 800'000, 96'000, 10'000'000, "1.07 MB"},
      {"each part is cut to whole bytes before the sum", tasks::FormatAVI, 0, 0, 1000, 1000,
       1'500'000, "374 Byte"},
      {"no rate known", tasks::FormatMP4, 0, 0, 0, 0, 90'000'000, "??"},
      {"audio only: the video rate does not count", tasks::FormatMP3, 9, 0, 5'000'000, 0,
       10'000'000, "??"},
      {"audio only from the source's audio", tasks::FormatMP3, 0, 0, 5'000'000, 128'000, 10'000'000,
       "156.25 KB"},
      {"no duration", tasks::FormatMP4, 1, 1, 0, 0, 0, "0 Byte"},
  };
  for (const Case &c : cases) {
    TTaskItem task;
    task.Format = c.format;
    task.VideoBitRate = c.videoIndex;
    task.AudioBitRate = c.audioIndex;
    task.SrcVideoBitRate = c.sourceVideo;
    task.SrcAudioBitRate = c.sourceAudio;
    task.SrcDurationUs = c.durationUs;
    EXPECT_EQ(EstimatedOutputSizeText(task), c.text) << c.what;
  }
}

} // namespace
} // namespace tarvo
