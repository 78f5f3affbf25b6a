/*
 * Checks the text builders for progress output: the redrawn bar line, fitted to a column count,
 * and the plain line, both built from one TProgressView. It also checks the remaining-time and
 * clock helpers, and the JSON string and line writers used for script output.
 */
#include "cli/ProgressLine.h"
#include "cli/JsonLine.h"

#include <gtest/gtest.h>

namespace tarvo::cli {
namespace {

// Counts UTF-8 characters by skipping continuation bytes (top bits 10), so the three-byte dash
// counts as one column.
std::size_t columnsOf(const std::string &text) {
  std::size_t columns = 0;
  for (char c : text)
    columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

TEST(ProgressLine, BarAndPlainLines) {
  // A fraction of 0.5 fills 15 of the 30 bar cells. With 3 s spent at half done, RemainingSeconds
  // gives 3 s left.
  TProgressView view{"clip.mp4", 0.5, 120, 2.5, 3.0, RemainingSeconds(3.0, 0.5)};
  EXPECT_EQ(ProgressBarLine(view),
            "clip.mp4 [###############...............]  50.00%  120 fps  2.50x  elapsed 00:00:03"
            "  left 00:00:03");
  EXPECT_EQ(ProgressPlainLine(view),
            "clip.mp4: 50.00% 120 fps 2.50x elapsed 00:00:03 left 00:00:03");
  // A fraction above 1 is expected to fill the bar and no more.
  view.Fraction = 2;
  EXPECT_NE(ProgressBarLine(view).find("[" + std::string(30, '#') + "]"), std::string::npos);
}

// A line as wide as the terminal wraps, and the next "\r" then redraws only its last row.
TEST(ProgressLine, BarNeverReachesTheTerminalsLastColumn) {
  const std::string longName = "Urlaub am Meer – Tag " + std::string(80, 'x') + ".mp4";
  struct Case {
    std::string name;
    int columns;
    const char *start; // how the line begins
  } cases[] = {
      {"clip.mp4", 200, "clip.mp4 [###############..............."},
      {"clip.mp4", 80, "clip.mp4 [#####......]"},
      {longName, 120, "Urlaub am Meer – Tag xxxxx... [###############...............]"},
      {longName, 80, "Urlau... [#####......]"},
      {longName, 40, "Urlau... [#####.....]  50.00%  120 fps "},
  };
  for (const Case &c : cases) {
    TProgressView view{c.name, 0.5, 120, 2.5, 3.0, 3.0};
    std::string line = ProgressBarLine(view, c.columns);
    // The width must be strictly less than the column count, so the line never fills the last
    // column.
    EXPECT_LT(columnsOf(line), std::size_t(c.columns)) << line;
    EXPECT_EQ(line.rfind(c.start, 0), 0u) << line;
  }
}

TEST(ProgressLine, RemainingAndClock) {
  // With nothing done, no estimate exists: the result is -1, which ClockText shows as dashes. At
  // 0.25 done after 10 s, 30 s remain.
  EXPECT_EQ(RemainingSeconds(10, 0), -1);
  EXPECT_DOUBLE_EQ(RemainingSeconds(10, 0.25), 30);
  EXPECT_EQ(ClockText(-1), "--:--:--");
  EXPECT_EQ(ClockText(3723.4), "01:02:03");
  // Hours are not capped at two digits.
  EXPECT_EQ(ClockText(360000), "100:00:00");
}

TEST(JsonLine, StringsStayValidJsonWhateverTheFileName) {
  struct Case {
    std::string text, json;
  } cases[] = {
      {"plain.mp4", "\"plain.mp4\""},
      {"say \"hi\"\\now", "\"say \\\"hi\\\"\\\\now\""},
      {"tab\there\nline\x1f", "\"tab\\u0009here\\u000aline\\u001f\""},
      {"Größe – 日本.mkv 🎬", "\"Größe – 日本.mkv 🎬\""},
      {"latin1 \xE9t\xE9", "\"latin1 \\ufffdt\\ufffd\""},
      {"cut \xE6\x97", "\"cut \\ufffd\\ufffd\""},
      {"overlong \xC0\xAF", "\"overlong \\ufffd\\ufffd\""},
      {"surrogate \xED\xA0\x80", "\"surrogate \\ufffd\\ufffd\\ufffd\""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

TEST(JsonLine, NumbersAndUnknownValues) {
  std::string line = TJsonLine()
                         .Add("event", "progress")
                         .Add("percent", 42.125, 2)
                         .Add("size", std::int64_t(5000000000))
                         .Add("remaining", -1.0, 3, true)
                         .Add("offset", -1.5, 1)
                         .Add("final", false)
                         .Text();
  // Precision 2 gives two decimals, and the 64-bit size keeps all its digits. The true flag turns
  // -1 into null, while -1.5 without the flag stays a number.
  EXPECT_EQ(line, "{\"event\":\"progress\",\"percent\":42.12,\"size\":5000000000,"
                  "\"remaining\":null,\"offset\":-1.5,\"final\":false}");
}

} // namespace
} // namespace tarvo::cli
