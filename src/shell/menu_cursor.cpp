#include "shell/menu_cursor.h"

#include <initializer_list>

namespace {

constexpr int CursorSize = 24;    // px, outer box
constexpr int CursorInset = 2;    // px between the outer and the inner box
constexpr int EntryPitch = 20;    // px between entries
constexpr int RuleGap = 4;        // px between a rule and the box

}  // namespace

void drawMenuCursor(int left, int firstTop, std::int32_t cursor, platform::Colour colour) {
  int top = firstTop + EntryPitch * cursor;
  platform::drawBox(left, top, left + CursorSize, top + CursorSize, colour, false);
  platform::drawBox(left + CursorInset, top + CursorInset, left + CursorSize - CursorInset,
                    top + CursorSize - CursorInset, colour, false);
  for (int x : {left - RuleGap, left + CursorSize + RuleGap}) platform::drawLine(x, 0, x, platform::ScreenHeight, colour);
}
