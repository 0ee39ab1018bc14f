#include "play/message_line.h"

#include <cstring>
#include <string>

#include "platform/driver.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

TEST(MessageLineTest, ANewTextReplacesTheOneOnShowAndRestartsItsTime) {
  MessageLine line;
  EXPECT_EQ(line.framesLeft, 0);
  EXPECT_STREQ(line.text, "");

  line.set("セーブできたようだ。");
  EXPECT_EQ(line.framesLeft, 180);
  line.framesLeft = 12;
  line.set("B");
  EXPECT_EQ(line.framesLeft, 180);
  EXPECT_STREQ(line.text, "B");
}

TEST(MessageLineTest, ATooLongTextIsCutBeforeTheCharacterThatWouldNotFitWhole) {
  const std::string a3 = "あ";          // 3 bytes in UTF-8
  const std::string e4 = "\xF0\x9F\x98\x80";  // 4 bytes
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {std::string(127, 'x'), std::string(127, 'x')},
      {std::string(128, 'x'), std::string(127, 'x')},
      {std::string(124, 'x') + a3, std::string(124, 'x') + a3},  // ends exactly at 127
      {std::string(125, 'x') + a3, std::string(125, 'x')},
      {std::string(126, 'x') + a3 + "y", std::string(126, 'x')},
      {std::string(125, 'x') + e4, std::string(125, 'x')},
      {std::string(123, 'x') + e4 + e4, std::string(123, 'x') + e4},
      {a3 + a3 + std::string(200, 'z'), a3 + a3 + std::string(121, 'z')},
  };
  for (const Case& c : cases) {
    MessageLine line;
    line.set(c.text.c_str());
    EXPECT_EQ(std::string(line.text), c.shown) << "from " << c.text.size() << " bytes";
  }
}

}  // namespace
