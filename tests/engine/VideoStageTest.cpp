/*
 * Checks the engine's own video stages and the splitting of a filter chain around them. Frames are
 * built with known plane values, run through a stage made by name (or through a small libavfilter
 * graph), and read back without row padding, so each output value can be worked out by hand. A
 * logger callback gathers the text a stage logs while it parses its arguments, so clamping and
 * refusal messages can be compared line by line. The last tests cut chains into graph segments and
 * stages, and run such a split chain part by part as the pipeline would.
 */
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFLog.h"
#include "engine/pipeline/FFFilterChain.h"
#include "engine/pipeline/FFVideoStage.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Log source handed to every stage as its owner; the tests only need it to exist.
class Owner : public TLogSource {
public:
  std::string LogName() const override { return "test"; }
};

class VideoStageTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(TFFLoader::Instance().Load(EncoderLibraries)) << TFFLoader::Instance().LastError();
  }
  void SetUp() override {
    TFFLogger &logger = TFFLogger::Logger();
    // Log lines are delivered at once on the calling thread rather than queued for a main thread,
    // so lines_ is complete as soon as a stage has been created.
    logger.SetTriggerEventInMainThread(false);
    logger.SetLogLevel(llDebug);
    logger.SetOnLog([this](const TLogSource *, uint64_t, TLogLevel, const std::string &text) {
      lines_.push_back(text);
    });
  }
  // Drops the callback so the logger never calls into a fixture that is gone.
  void TearDown() override { TFFLogger::Logger().SetOnLog(nullptr); }

  // A frame whose planes are filled row by row from the given values.
  static TFramePtr MakeFrame(AVPixelFormat format, int width, int height,
                             const std::vector<std::vector<uint8_t>> &planes) {
    TFramePtr frame(ff::av_frame_alloc());
    frame->format = format;
    frame->width = width;
    frame->height = height;
    EXPECT_EQ(ff::av_frame_get_buffer(frame.get(), 0), 0);
    for (size_t plane = 0; plane < planes.size(); ++plane) {
      // Every plane after the first uses the chroma width; for YUV420P at width 4 that is 2, so
      // the values {200, 128} fill exactly one chroma row.
      const int planeWidth = plane == 0 ? width : PlaneWidth(frame.get(), 1);
      // Value i goes to row i / planeWidth and column i % planeWidth, stepping rows by linesize
      // because a buffer row may be padded beyond the picture width.
      for (size_t i = 0; i < planes[plane].size(); ++i)
        frame->data[plane][i / planeWidth * frame->linesize[plane] + i % planeWidth] =
            planes[plane][i];
    }
    return frame;
  }
  static int PlaneWidth(const AVFrame *frame, int plane) {
    const AVPixFmtDescriptor *format = ff::av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    // Rounds up, so an odd width still covers its last pixel: width 11 in YUV420P gives 6.
    return plane == 0 ? frame->width : AV_CEIL_RSHIFT(frame->width, format->log2_chroma_w);
  }
  // Reads width × height values row by row, skipping the padding at the end of each row.
  static std::vector<uint8_t> Plane(const AVFrame *frame, int plane, int width, int height) {
    std::vector<uint8_t> values;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        values.push_back(frame->data[plane][y * frame->linesize[plane] + x]);
    return values;
  }
  TFramePtr RunStage(const std::string &name, const std::string &args, const AVFrame *input) {
    std::string error;
    std::unique_ptr<TVideoStage> stage = CreateVideoStage(name, args, &owner_, error);
    EXPECT_TRUE(stage) << error;
    std::vector<TFramePtr> output;
    EXPECT_EQ(stage->Filter(input, output), 0);
    EXPECT_EQ(output.size(), 1u);
    // Answers nullptr when the stage gave no frame, so the caller's ASSERT_TRUE stops the test.
    return output.empty() ? nullptr : std::move(output[0]);
  }

  Owner owner_;
  std::vector<std::string> lines_;
};

TEST_F(VideoStageTest, NativeEqMapsLumaByItsIntegerRule) {
  const std::vector<uint8_t> luma = {0, 100, 200, 255};
  // YUV444P keeps the chroma planes as wide as the luma, so the check on plane 1 compares four
  // values one to one.
  const TFramePtr input = MakeFrame(AV_PIX_FMT_YUV444P, 4, 1, {luma, {1, 2, 3, 4}, {5, 6, 7, 8}});
  const struct {
    const char *args;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"10:20", {0, 119, 239, 255}},
      {"0:0", {0, 100, 200, 255}}, // both zero: untouched
      {"-100:0", {0, 0, 0, 0}},
      {"0:-100", {127, 127, 127, 127}},
  };
  for (const auto &row : cases) {
    const TFramePtr output = RunStage("nativeeq", row.args, input.get());
    ASSERT_TRUE(output);
    EXPECT_EQ(Plane(output.get(), 0, 4, 1), row.expected) << row.args;
    EXPECT_EQ(Plane(output.get(), 1, 4, 1), (std::vector<uint8_t>{1, 2, 3, 4})) << row.args;
  }
  // The stage writes into a new frame; the source luma must still read 0, 100, 200, 255 after all
  // four runs.
  EXPECT_EQ(Plane(input.get(), 0, 4, 1), luma) << "the input frame must stay as it was";
}

TEST_F(VideoStageTest, NativeHueTurnsAndScalesChroma) {
  // u = 72, v = -28 and the neutral pair.
  const TFramePtr input =
      MakeFrame(AV_PIX_FMT_YUV420P, 4, 2, {{9, 9, 9, 9, 9, 9, 9, 9}, {200, 128}, {100, 128}});
  const struct {
    const char *args;
    std::vector<uint8_t> u, v;
  } cases[] = {
      {"50:0", {156, 128}, {200, 128}},   // a quarter turn: (u, v) -> (-v, u)
      {"0:-100", {128, 128}, {128, 128}}, // no saturation: grey
      {"0:100", {255, 128}, {72, 128}},   // double saturation, clamped
      {"0:0", {200, 128}, {100, 128}},
  };
  for (const auto &row : cases) {
    const TFramePtr output = RunStage("nativehue", row.args, input.get());
    ASSERT_TRUE(output);
    EXPECT_EQ(Plane(output.get(), 1, 2, 1), row.u) << row.args;
    EXPECT_EQ(Plane(output.get(), 2, 2, 1), row.v) << row.args;
    // Luma must come through unchanged whatever the hue arguments are.
    EXPECT_EQ(Plane(output.get(), 0, 4, 2), std::vector<uint8_t>(8, 9)) << row.args;
  }
}

TEST_F(VideoStageTest, ArgumentsAreClampedOrRefused) {
  std::string error;
  EXPECT_TRUE(CreateVideoStage("nativehue", "150:-200", &owner_, error));
  // Each value outside -100..100 is forced to the nearest bound with its own line, then the values
  // in use are logged once.
  EXPECT_EQ(lines_, (std::vector<std::string>{"Invalid hue value 150, force to 100",
                                              "Invalid saturation value -200, force to -100",
                                              "hue:100, saturation:-100"}));
  lines_.clear();
  // A single value sets brightness only; contrast stays 0.
  EXPECT_TRUE(CreateVideoStage("nativeeq", "101", &owner_, error));
  EXPECT_EQ(lines_, (std::vector<std::string>{"Invalid brightness value 101, force to 100",
                                              "brightness:100, contrast:0"}));
  for (const auto &[name, args] : std::vector<std::pair<std::string, std::string>>{
           {"nativehue", "abc"}, {"nativeeq", "1:2:3"}, {"nativeeq", "5:"}, {"rotate", "x"}}) {
    lines_.clear();
    EXPECT_FALSE(CreateVideoStage(name, args, &owner_, error)) << name << "=" << args;
    // The error text is also the only line logged.
    EXPECT_EQ(error, "failed to parsing parameters: " + args);
    EXPECT_EQ(lines_, std::vector<std::string>{error});
  }
}

TEST_F(VideoStageTest, RotateTurnsClockwiseIntoTheBoundingBox) {
  const TFramePtr input = MakeFrame(
      AV_PIX_FMT_YUV444P, 4, 2,
      {{0, 1, 2, 3, 4, 5, 6, 7}, std::vector<uint8_t>(8, 50), std::vector<uint8_t>(8, 60)});
  const TFramePtr quarter = RunStage("rotate", "90", input.get());
  ASSERT_TRUE(quarter);
  EXPECT_EQ(quarter->width, 2);
  EXPECT_EQ(quarter->height, 4);
  // A clockwise quarter turn puts the bottom-left source pixel (4) at the top left, so each output
  // row reads a source column from the bottom up.
  EXPECT_EQ(Plane(quarter.get(), 0, 2, 4), (std::vector<uint8_t>{4, 0, 5, 1, 6, 2, 7, 3}));
  EXPECT_EQ(Plane(quarter.get(), 1, 2, 4), std::vector<uint8_t>(8, 50));

  const TFramePtr half = RunStage("rotate", "180", input.get());
  EXPECT_EQ(Plane(half.get(), 0, 4, 2), (std::vector<uint8_t>{7, 6, 5, 4, 3, 2, 1, 0}));
  const TFramePtr none = RunStage("rotate", "0", input.get());
  EXPECT_EQ(Plane(none.get(), 0, 4, 2), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(VideoStageTest, RotateByDefaultTurns45DegreesWithBlackCorners) {
  const TFramePtr input = MakeFrame(
      AV_PIX_FMT_YUV420P, 8, 8,
      {std::vector<uint8_t>(64, 200), std::vector<uint8_t>(16, 90), std::vector<uint8_t>(16, 170)});
  const TFramePtr turned = RunStage("rotate", "", input.get());
  ASSERT_TRUE(turned);
  // The bounding box of an 8×8 square turned 45 degrees is 8·√2, about 11.3, kept as 11.
  EXPECT_EQ(turned->width, 11); // 8·√2 rounded
  EXPECT_EQ(turned->height, 11);
  EXPECT_EQ(turned->pts, input->pts);
  const std::vector<uint8_t> luma = Plane(turned.get(), 0, 11, 11);
  // Corners with no source pixel get limited-range black: luma 16 and neutral chroma 128.
  EXPECT_EQ(luma[0], 16);           // corner: no source pixel, black
  EXPECT_EQ(luma[5 * 11 + 5], 200); // centre
  // The chroma planes are ceil(11 / 2) = 6 wide and high.
  const std::vector<uint8_t> u = Plane(turned.get(), 1, 6, 6), v = Plane(turned.get(), 2, 6, 6);
  EXPECT_EQ(u[0], 128);
  EXPECT_EQ(v[0], 128);
  EXPECT_EQ(u[2 * 6 + 3], 90);
  EXPECT_EQ(v[3 * 6 + 2], 170);
}

TEST_F(VideoStageTest, StagesRefuseFormatsTheyCannotTakeAndPassTheEnd) {
  TFramePtr rgb(ff::av_frame_alloc());
  rgb->format = AV_PIX_FMT_RGB24;
  rgb->width = rgb->height = 2;
  ASSERT_EQ(ff::av_frame_get_buffer(rgb.get(), 0), 0);
  for (const char *name : {"rotate", "nativehue", "nativeeq"}) {
    std::string error;
    // The same argument is valid for all three stages, so only the pixel format can make Filter
    // refuse.
    std::unique_ptr<TVideoStage> stage = CreateVideoStage(name, "10", &owner_, error);
    ASSERT_TRUE(stage) << error;
    std::vector<TFramePtr> output;
    EXPECT_EQ(stage->Filter(rgb.get(), output), AVERROR(EINVAL)) << name;
    // A null frame is the end of the stream: it is accepted and gives no frame.
    EXPECT_EQ(stage->Filter(nullptr, output), 0) << name;
    EXPECT_TRUE(output.empty()) << name;
  }
}

// Runs one frame through a libavfilter chain the way the pipeline does.
TFramePtr RunGraph(const std::string &chain, const AVFrame *input) {
  AVFilterGraph *graph = ff::avfilter_graph_alloc();
  AVFilterContext *source = nullptr, *sink = nullptr;
  const std::string args =
      "video_size=" + std::to_string(input->width) + "x" + std::to_string(input->height) +
      ":pix_fmt=" + std::to_string(input->format) + ":time_base=1/25:pixel_aspect=1/1";
  AVFilterInOut *outputs = ff::avfilter_inout_alloc(), *inputs = ff::avfilter_inout_alloc();
  bool built = ff::avfilter_graph_create_filter(&source, ff::avfilter_get_by_name("buffer"), "in",
                                                args.c_str(), nullptr, graph) >= 0 &&
               ff::avfilter_graph_create_filter(&sink, ff::avfilter_get_by_name("buffersink"),
                                                "out", nullptr, nullptr, graph) >= 0;
  // Names the source's output "in" and the sink's input "out", the labels the parser uses for the
  // chain's open ends when the text has no labels of its own.
  outputs->name = ff::av_strdup("in");
  outputs->filter_ctx = source;
  inputs->name = ff::av_strdup("out");
  inputs->filter_ctx = sink;
  built = built &&
          ff::avfilter_graph_parse_ptr(graph, chain.c_str(), &inputs, &outputs, nullptr) >= 0 &&
          ff::avfilter_graph_config(graph, nullptr) >= 0;
  ff::avfilter_inout_free(&inputs);
  ff::avfilter_inout_free(&outputs);
  TFramePtr result(ff::av_frame_alloc()), copy(ff::av_frame_alloc());
  // Sends a new reference rather than the input, since the source takes over the reference it is
  // given and the input must stay usable. The null frame then closes the graph so that filters
  // holding a frame back let it out.
  built = built && ff::av_frame_ref(copy.get(), input) >= 0 &&
          ff::av_buffersrc_add_frame_flags(source, copy.get(), 0) >= 0 &&
          ff::av_buffersrc_add_frame_flags(source, nullptr, 0) >= 0 &&
          ff::av_buffersink_get_frame(sink, result.get()) >= 0;
  ff::avfilter_graph_free(&graph);
  // The result holds its own references to the picture, so it outlives the graph.
  return built ? std::move(result) : nullptr;
}

TEST_F(VideoStageTest, AChainRunsThroughLibavfilterSegmentsAndStages) {
  TFramePtr rgb(ff::av_frame_alloc());
  rgb->format = AV_PIX_FMT_RGB24;
  rgb->width = 8;
  rgb->height = 4;
  ASSERT_EQ(ff::av_frame_get_buffer(rgb.get(), 0), 0);
  for (int y = 0; y < 4; ++y)
    std::fill_n(rgb->data[0] + y * rgb->linesize[0], 24, uint8_t(180));

  std::vector<TFilterChainPart> parts;
  std::string error;
  // scale gives 16×8, the brightness of -100 turns all luma to 0, the quarter turn gives 8×16, and
  // hflip keeps that size.
  ASSERT_TRUE(SplitVideoFilterChain("scale=16:8,nativeeq=-100:0,rotate=90,hflip", parts, error));
  // The first part is a libavfilter segment, which also converts the RGB input into a format the
  // stages take.
  TFramePtr frame = RunGraph(parts[0].Graph, rgb.get());
  ASSERT_TRUE(frame);
  for (size_t i = 1; i < parts.size(); ++i) {
    frame = parts[i].IsStage ? RunStage(parts[i].StageName, parts[i].StageArgs, frame.get())
                             : RunGraph(parts[i].Graph, frame.get());
    ASSERT_TRUE(frame) << "part " << i;
  }
  EXPECT_EQ(frame->width, 8);
  EXPECT_EQ(frame->height, 16);
  EXPECT_EQ(Plane(frame.get(), 0, 8, 16), std::vector<uint8_t>(128, 0)); // brightness -100
}

// A stage after a graph segment gets a format filter appended to that segment so that it receives
// a format it accepts; a chain that starts with a stage gets a segment holding only that format
// filter. Filters after the last stage form a plain segment, spaces after commas are dropped, and
// quotes around stage arguments are removed.
TEST(FilterChainTest, SplitsAtEngineFilters) {
  const std::string format = std::string("format=pix_fmts=") + VideoStagePixelFormats;
  const struct {
    const char *chain;
    std::vector<TFilterChainPart> parts;
  } cases[] = {
      {"scale=320:240,hflip", {{false, "scale=320:240,hflip", "", ""}}},
      {"split[a][b];[a]hflip[c];[b][c]hstack",
       {{false, "split[a][b];[a]hflip[c];[b][c]hstack", "", ""}}},
      {"scale=320:240,nativehue=30:50,hflip",
       {{false, "scale=320:240," + format, "", ""},
        {true, "", "nativehue", "30:50"},
        {false, "hflip", "", ""}}},
      {"rotate=90", {{false, format, "", ""}, {true, "", "rotate", "90"}}},
      {"nativeeq=10:20, nativehue='5:5'",
       {{false, format, "", ""}, {true, "", "nativeeq", "10:20"}, {true, "", "nativehue", "5:5"}}},
      {"drawtext=text='a,rotate=1',rotate",
       {{false, "drawtext=text='a,rotate=1'," + format, "", ""}, {true, "", "rotate", ""}}},
  };
  for (const auto &row : cases) {
    std::vector<TFilterChainPart> parts;
    std::string error;
    ASSERT_TRUE(SplitVideoFilterChain(row.chain, parts, error)) << row.chain << ": " << error;
    ASSERT_EQ(parts.size(), row.parts.size()) << row.chain;
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i].IsStage, row.parts[i].IsStage) << row.chain << " part " << i;
      EXPECT_EQ(parts[i].Graph, row.parts[i].Graph) << row.chain << " part " << i;
      EXPECT_EQ(parts[i].StageName, row.parts[i].StageName) << row.chain << " part " << i;
      EXPECT_EQ(parts[i].StageArgs, row.parts[i].StageArgs) << row.chain << " part " << i;
    }
  }
}

TEST(FilterChainTest, RefusesChainsItCannotSplit) {
  for (const char *chain :
       {"[in]nativeeq=1:2[out]", "split[a][b];[a]nativeeq[c]", "drawtext=text='open,nativeeq"}) {
    std::vector<TFilterChainPart> parts;
    std::string error;
    EXPECT_FALSE(SplitVideoFilterChain(chain, parts, error)) << chain;
    EXPECT_FALSE(error.empty()) << chain;
  }
}

} // namespace
} // namespace tarvo
