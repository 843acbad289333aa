/*
 * Checks how the text of the handle box is read as a window handle. A table gives short inputs
 * with the number expected, or with none where the text must be refused, and one parameterised
 * test runs them through read_handle. It also checks that a problem is reported exactly when there
 * is no handle. The two tests at the end look at the wording of the problem, which the table
 * leaves open.
 */
#include "delivery/handle_text.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/case_name.h"

namespace keyrelay::delivery {
namespace {

struct Case {
  const char* text;
  std::optional<WindowHandle> handle;  // empty: out of range, or not a number
};

class ReadHandle : public ::testing::TestWithParam<Case> {};

TEST_P(ReadHandle, GivesTheNumberOrRefusesOutOfRange) {
  const Case& c = GetParam();
  const HandleReading reading = read_handle(to_text(c.text));
  // The input is streamed into the message because several rows hold blanks or control characters
  // that are hard to recognise from the result alone.
  EXPECT_EQ(reading.handle, c.handle) << "text \"" << c.text << "\"";
  // A handle and a problem exclude each other. An empty or blank box counts as handle 0 and so
  // must come without a problem.
  EXPECT_EQ(reading.problem.empty(), c.handle.has_value()) << "text \"" << c.text << "\"";
}

// Both constants are the same empty optional; the two names only tell the reader why a row is
// refused. The table cannot tell the reasons apart, so the tests below check the wording.
constexpr std::optional<WindowHandle> kOutOfRange = std::nullopt;
constexpr std::optional<WindowHandle> kNotANumber = std::nullopt;

// Rounding comes before the range check. 2147483646.5 goes to the even 2147483646 and fits,
// 2147483647.5 goes to 2147483648 and is refused, and -2147483648.5 goes back to the lowest handle
// and fits. 15E-1 is 1.5 and becomes 2. The lowest value is written as -2147483647 - 1 because
// 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadHandle,
    ::testing::Values(
        // blanks, tabs and line feeds are ignored anywhere; a carriage return is not
        Case{"1 2 3", 123}, Case{"\t 4\n5 ", 45}, Case{"7\r8", 7},
        // the number ends at the first character that cannot continue it
        Case{"12x", 12}, Case{"12-3", 12}, Case{"1.2.3", 1}, Case{"0", 0}, Case{"0.0", 0},
        // an empty or blank box is no handle; any other text without a number is refused
        Case{"", 0}, Case{" \t\r\n", 0}, Case{"abc", kNotANumber}, Case{"x12", kNotANumber},
        Case{"-", kNotANumber}, Case{".", kNotANumber}, Case{"+", kNotANumber},
        Case{"&", kNotANumber}, Case{"\r5", kNotANumber},
        // sign and range
        Case{"-5", -5}, Case{"+5", 5}, Case{"- 5", -5}, Case{"2147483647", 2147483647},
        Case{"2147483648", kOutOfRange}, Case{"-2147483648", -2147483647 - 1},
        Case{"-2147483649", kOutOfRange}, Case{"99999999999999999999", kOutOfRange},
        Case{"0000000000002147483647", 2147483647}, Case{"-0", 0},
        // rounding to nearest, halves to even
        Case{"2.5", 2}, Case{"3.5", 4}, Case{"-2.5", -2}, Case{"2.51", 3}, Case{"2.49", 2},
        Case{"0.5", 0}, Case{".7", 1}, Case{"0.05", 0}, Case{"2147483646.5", 2147483646},
        Case{"2147483647.5", kOutOfRange}, Case{"-2147483648.5", -2147483647 - 1},
        Case{"-2147483647.5", -2147483647 - 1},
        // exponent
        Case{"1E3", 1000}, Case{"1e3", 1000}, Case{"2.5E1", 25}, Case{"15E-1", 2},
        Case{"1E", 1}, Case{"1E+", 1}, Case{"1Ex", 1}, Case{"1 E 2", 100}, Case{"1E10", kOutOfRange},
        Case{"1E-99999999999999", 0}, Case{"0E99999999999", 0},
        Case{"1E99999999999", kOutOfRange},
        // hexadecimal and octal
        Case{"&H10", 16}, Case{"&hff", 255}, Case{"&H7FFFFFFF", 2147483647},
        Case{"&HFFFFFFFF", kOutOfRange}, Case{"&H1G", 1}, Case{"&H", kNotANumber},
        Case{"&O17", 15}, Case{"&o8", kNotANumber}, Case{"&X1", kNotANumber},
        Case{"& H 1 0", 16}),
    testing::NamedByText());

TEST(ReadHandleProblem, SaysWhatTheBoxHoldsAndWhatToDo) {
  const std::string problem = to_utf8(read_handle(u" 2147483648 ").problem);
  // The number is quoted without the blanks around it in the box.
  EXPECT_NE(problem.find("\"2147483648\""), std::string::npos) << problem;
  EXPECT_NE(problem.find("-2147483648 to 2147483647"), std::string::npos) << problem;
  EXPECT_NE(problem.find("Pick a window in the list"), std::string::npos) << problem;
}

TEST(ReadHandleProblem, ATextWithoutANumberIsQuotedAndSaidNotToBeOne) {
  // The second text has the hexadecimal prefix but no digit after it, which counts as no number at
  // all, not as zero.
  for (const char16_t* text : {u" abc\r\n", u"&Hzz"}) {
    const std::string problem = to_utf8(read_handle(text).problem);
    EXPECT_NE(problem.find("which is not a number"), std::string::npos) << problem;
    // The two reasons must not be mixed: a text that is no number is not also called out of range.
    EXPECT_EQ(problem.find("outside the range"), std::string::npos) << problem;
    EXPECT_NE(problem.find("Pick a window in the list"), std::string::npos) << problem;
  }
  EXPECT_NE(to_utf8(read_handle(u" abc\r\n").problem).find("holds \"abc\","), std::string::npos);
  const std::string long_text = to_utf8(read_handle(Text(60, u'z')).problem);
  // A long text is cut to its first 40 characters and "..." so that the message stays readable; 60
  // letters go in and 40 come back.
  EXPECT_NE(long_text.find("\"" + std::string(40, 'z') + "...\""), std::string::npos) << long_text;
}

}  // namespace
}  // namespace keyrelay::delivery
