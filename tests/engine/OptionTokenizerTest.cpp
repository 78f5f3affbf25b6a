#include "engine/options/FFOptionTokenizer.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

struct TokenCase {
  const char *text;
  std::vector<std::string> args;
};

class OptionTokenizerTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(OptionTokenizerTest, SplitsLikeTheCommandLine) {
  EXPECT_EQ(TokenizeOptions(GetParam().text), GetParam().args) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionTokenizerTest,
    ::testing::Values(
        TokenCase{"", {}}, TokenCase{" \t  ", {}}, TokenCase{"-an  -sn\t-y ", {"-an", "-sn", "-y"}},
        TokenCase{"-vf \"scale=640:480,yadif\"", {"-vf", "scale=640:480,yadif"}},
        TokenCase{"-metadata \"title=a b\tc\" -y", {"-metadata", "title=a b\tc", "-y"}},
        TokenCase{"a\"b c\"d", {"ab cd"}},               // quotes may start inside an argument
        TokenCase{"\"\" x", {"", "x"}},                  // an empty quoted argument stays
        TokenCase{"\\\"a", {"\"a"}},                     // \" is a literal quote
        TokenCase{"\\\\\"a b\"", {"\\a b"}},             // \\" is one backslash, then quoted text
        TokenCase{"\\\\\\\"a", {"\\\"a"}},               // \\\" is a backslash and a quote
        TokenCase{"C:\\dir\\f.txt", {"C:\\dir\\f.txt"}}, // lone backslashes stay
        TokenCase{"\"a\"\"b\" c", {"a\"b c"}},    // "" ends quoting, the next " starts it again
        TokenCase{"\"a\"\"b c\"", {"a\"b", "c"}}, // ...so the next blank separates
        TokenCase{"\"open to the end", {"open to the end"}}, TokenCase{"tail\\\\", {"tail\\\\"}},
        TokenCase{"\xc3\xa9t\xc3\xa9 \"\xe6\x97\xa5 x\"",
                  {"\xc3\xa9t\xc3\xa9", "\xe6\x97\xa5 x"}}));

} // namespace
} // namespace tarvo
