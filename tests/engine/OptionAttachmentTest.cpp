// -dump_attachment on a Matroska file with a text attachment made at test time.
#include "engine/binding/FFLoad.h"
#include "engine/options/FFmpegOpt.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Loads the encoder libraries, builds a clip in a temporary folder with the external ffmpeg tool,
// and opens it into input_, which TearDown closes.
class OptionAttachmentTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(TFFLoader::Instance().Load(EncoderLibraries)) << TFFLoader::Instance().LastError();
  }
  void TearDown() override {
    // input_ stays null in a test that never opens a clip, so only an opened input is closed.
    if (input_ != nullptr)
      ff::avformat_close_input(&input_);
  }

  // A one-second clip carrying note.txt, its stored name given by tagName.
  AVFormatContext *OpenClipWithAttachment(const std::string &tagName) {
    const std::string note = dir_.write("note.txt", "attached text");
    const std::string clip = dir_.file("clip.mkv");
    // Encodes a 64x48, 5 fps test pattern with mpeg4 and attaches the note. The two metadata
    // switches on the attachment stream set its mime type and stored file name, so a test can
    // store a name that carries a path part.
    const test::ProcessResult made =
        test::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=5:duration=1", "-c:v",
                         "mpeg4", "-attach", note, "-metadata:s:t", "mimetype=text/plain",
                         "-metadata:s:t", "filename=" + tagName, clip});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    // Checks use EXPECT because this helper returns a value; callers stop with ASSERT_NE on the
    // returned pointer.
    EXPECT_EQ(ff::avformat_open_input(&input_, clip.c_str(), nullptr, nullptr), 0);
    EXPECT_GE(ff::avformat_find_stream_info(input_, nullptr), 0);
    return input_;
  }

  test::TempDir dir_;
  AVFormatContext *input_ = nullptr;
};

TEST_F(OptionAttachmentTest, WritesTheAttachmentAndKeepsExistingFilesWithoutY) {
  AVFormatContext *input = OpenClipWithAttachment("note.txt");
  ASSERT_NE(input, nullptr);
  const std::string target = dir_.file("dumped.txt");

  TCustomFFmpegOpt parser;
  // Quoted so a path with spaces stays one argument; DumpAttachments is given file index 0 and the
  // opened input.
  parser.ParseOptions("-dump_attachment:t \"" + target + "\"");
  ASSERT_EQ(parser.DumpAttachments(0, input), 0);
  EXPECT_EQ(test::readFile(target), "attached text");

  // an existing file stays unless -y is given without -n
  const std::pair<const char *, const char *> cases[] = {
      {"", "old"}, {"-y", "attached text"}, {"-y -n", "old"}};
  // With no switch the old text stays, -y replaces it, and -y together with -n keeps it.
  for (const auto &[switches, expected] : cases) {
    dir_.write("dumped.txt", "old");
    TCustomFFmpegOpt again;
    again.ParseOptions(std::string(switches) + " -dump_attachment:t \"" + target + "\"");
    EXPECT_EQ(again.DumpAttachments(0, input), 0);
    EXPECT_EQ(test::readFile(target), expected) << switches;
  }
}

TEST_F(OptionAttachmentTest, ATaggedNameNeverLeavesTheCurrentFolder) {
  AVFormatContext *input = OpenClipWithAttachment("../escaped.txt");
  ASSERT_NE(input, nullptr);
  const std::filesystem::path inner = dir_.path() / "inner";
  std::filesystem::create_directory(inner);
  const std::filesystem::path previous = std::filesystem::current_path();
  // An empty target makes the stored tag name the file name, resolved against the current folder;
  // the folder is changed back before checking so later tests run where they started.
  std::filesystem::current_path(inner);
  TCustomFFmpegOpt parser;
  parser.ParseOptions("-dump_attachment:t \"\"");
  const int ret = parser.DumpAttachments(0, input);
  std::filesystem::current_path(previous);
  EXPECT_EQ(ret, 0);
  // The "../" in the tag is dropped, so the file lands in inner and not in its parent.
  EXPECT_EQ(test::readFile((inner / "escaped.txt").string()), "attached text");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "escaped.txt"));
}

TEST_F(OptionAttachmentTest, AFolderThatCannotBeWrittenFails) {
  AVFormatContext *input = OpenClipWithAttachment("note.txt");
  ASSERT_NE(input, nullptr);
  TCustomFFmpegOpt parser;
  parser.ParseOptions("-dump_attachment:t /nonexistent/folder/x.txt");
  EXPECT_LT(parser.DumpAttachments(0, input), 0);
  // The raised text names the full target path.
  EXPECT_EQ(parser.LastErrorMessage, "Could not open file /nonexistent/folder/x.txt for writing.");
}

} // namespace
} // namespace tarvo
