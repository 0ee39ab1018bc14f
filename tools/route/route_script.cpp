#include "route/route_script.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace route {

bool parseKeys(const std::string& text, Keys& keys) {
  keys = Keys{};
  if (text == "-") return true;
  if (text.empty()) return false;
  for (char letter : text) {
    switch (letter) {
      case 'U': keys.up = true; break;
      case 'D': keys.down = true; break;
      case 'L': keys.left = true; break;
      case 'R': keys.right = true; break;
      case 'A': keys.a = true; break;
      case 'B': keys.b = true; break;
      case 'C': keys.c = true; break;
      default: return false;
    }
  }
  return true;
}

std::string keysText(const Keys& keys) {
  std::string text;
  if (keys.up) text += 'U';
  if (keys.down) text += 'D';
  if (keys.left) text += 'L';
  if (keys.right) text += 'R';
  if (keys.a) text += 'A';
  if (keys.b) text += 'B';
  if (keys.c) text += 'C';
  return text.empty() ? "-" : text;
}

bool parseScript(const std::string& text, std::vector<Segment>& segments, std::string& error) {
  segments.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string countText, keysField, extra;
    if (!(fields >> countText) || countText[0] == '#') continue;
    if (!(fields >> keysField) || (fields >> extra)) {
      error = "line " + std::to_string(number) + ": expected COUNT KEYS";
      return false;
    }
    errno = 0;
    char* end = nullptr;
    const long count = std::strtol(countText.c_str(), &end, 10);
    Segment segment;
    if (errno != 0 || *end != '\0' || count < 1 || count > 1000000) {
      error = "line " + std::to_string(number) + ": bad frame count '" + countText + "'";
      return false;
    }
    if (!parseKeys(keysField, segment.keys)) {
      error = "line " + std::to_string(number) + ": bad keys '" + keysField + "'";
      return false;
    }
    segment.count = static_cast<int>(count);
    segment.line = number;
    segments.push_back(segment);
  }
  return true;
}

void countFrame(InputCounters& counters, const Keys& keys) {
  auto count = [](std::int32_t& counter, bool held) { counter = held ? counter + 1 : 0; };
  count(counters.up, keys.up);
  count(counters.down, keys.down);
  count(counters.left, keys.left);
  count(counters.right, keys.right);
  count(counters.buttonA, keys.a);
  count(counters.buttonB, keys.b);
  count(counters.buttonC, keys.c);
}

}  // namespace route
