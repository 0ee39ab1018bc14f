/*
 * Checks the input-script parser and the cursor that replays its steps. A script is made of COUNT
 * KEYS lines, where "-" means no control is held; blank lines and "#" comments are skipped. The
 * total frame count must stop at its maximum instead of overflowing. Bad lines must be refused
 * with a message that names the line and the field at fault.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "replay/input_script.h"

namespace {

using namespace replay;

// A failed parse is reported with the parser's message, and the script is still returned so the
// test can go on.
InputScript parsed(const std::string& text) {
  std::istringstream in(text);
  InputScript script;
  std::string error;
  EXPECT_TRUE(parseInputScript(in, script, error)) << error;
  return script;
}

TEST(InputScript, StepsSkipBlankLinesCommentsAndLineEnds) {
  const InputScript script = parsed(
      "# a short walk\n"
      "\n"
      "2 RA\r\n"
      "   1 -   \n"
      "\t# indented comment\n"
      "3 UDLRABC # everything, with a note\n"
      "1 BB");  // no line end on the last line; a letter twice is still one control
  ASSERT_EQ(script.steps.size(), 4u);
  EXPECT_EQ(script.totalFrames, 7);

  const HeldControls all = HoldUp | HoldDown | HoldLeft | HoldRight | HoldA | HoldB | HoldC;
  // Frame by frame: 2 with RA, 1 with nothing held, 3 with all controls, 1 with B, for a total of
  // 7. The two extra reads go past the end.
  const std::vector<HeldControls> expected = {HoldRight | HoldA, HoldRight | HoldA, 0, all, all, all, HoldB,
                                              0, 0};  // past the end nothing is held
  ScriptCursor cursor(script);
  std::vector<HeldControls> seen;
  for (std::size_t frame = 0; frame < expected.size(); ++frame) seen.push_back(cursor.next());
  EXPECT_EQ(seen, expected);
}

TEST(InputScript, TheTotalSaturatesInsteadOfOverflowing) {
  // Two counts at the largest 64-bit value would overflow when summed, so the total must stay at
  // that value.
  const InputScript script = parsed("9223372036854775807 A\n9223372036854775807 -\n");
  EXPECT_EQ(script.totalFrames, 9223372036854775807);
}

TEST(InputScript, ABadLineIsNamedAndRefused) {
  struct Case {
    const char* text;
    const char* message;  // a part of the message
  };
  const Case cases[] = {
      {"0 A\n", "line 1: COUNT"},
      {"# fine\n\n5 A\nx A\n", "line 4: COUNT"},
      {"-3 A\n", "line 1: COUNT"},
      {"+3 A\n", "line 1: COUNT"},
      {"99999999999999999999 A\n", "line 1: COUNT"},
      {"5 Q\n", "line 1: KEYS"},
      {"5 a\n", "line 1: KEYS"},
      {"5 A-\n", "line 1: KEYS"},
      {"5 --\n", "line 1: KEYS"},
      {"5\n", "line 1: expected COUNT KEYS"},
      {"5 A B\n", "line 1: expected COUNT KEYS"},
      {"5 A\n3 \x01\n", "line 2: KEYS must be \"-\" or letters of UDLRABC, got \"\\x01\""},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    InputScript script;
    std::string error;
    EXPECT_FALSE(parseInputScript(in, script, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << "script " << c.text << " gave: " << error;
  }
}

}  // namespace
