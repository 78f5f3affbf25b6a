// Every option string the task model composes must parse in strict mode, the only mode the
// application uses: an option the host writes but the parser refuses would fail every task.
#include "engine/binding/FFException.h"
#include "engine/binding/FFLoad.h"
#include "engine/options/FFmpegOpt.h"
#include "tasks/OptionString.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(OptionHostStrings, EveryProfileParsesStrictly) {
  ASSERT_TRUE(TFFLoader::Instance().Load(EncoderLibraries)) << TFFLoader::Instance().LastError();
  const TOptionContext machine{"aac", 4};
  for (std::uint8_t device = 0; device < 3; ++device)
    for (std::uint8_t format = 0; format < 9; ++format)
      for (int choice = 0; choice < 5; ++choice) {
        TTaskItem task;
        task.Device = device;
        task.Format = format;
        task.VideoCodec = task.FrameRate = task.VideoBitRate = task.Aspect = choice;
        task.AudioCodec = task.SampleRate = task.AudioBitRate = task.Channels = choice;
        task.Volume = choice * 2;
        task.FrameSize = choice;
        task.FrameSizeText = choice == 0 ? "" : "640x480 (VGA)";
        task.SrcWidth = 1280;
        task.SrcHeight = 720;
        const std::string options = BuildOptionString(task, machine);
        TCustomFFmpegOpt parser;
        try {
          parser.ParseOptions(options);
        } catch (const FFmpegException &e) {
          ADD_FAILURE() << options << "\n" << e.what();
        }
        EXPECT_FALSE(parser.Options().CodecOptions.Empty()) << options;
      }
}

} // namespace
} // namespace tarvo
