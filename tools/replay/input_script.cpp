/*
 * Parses replay input scripts into steps, each a frame count and a set of held controls, then
 * hands them out frame by frame. parseInputScript splits each line into blank-separated words and
 * drops everything from the first word that starts with '#'. It then requires exactly COUNT and
 * KEYS. readInputScript opens the file and puts the file name in front of any message.
 * ScriptCursor keeps a step index and the frames used within that step, so each next() call moves
 * on one frame.
 */
#include "replay/input_script.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace replay {

namespace {

constexpr std::int64_t MostFrames = std::numeric_limits<std::int64_t>::max();
constexpr std::size_t LongestQuote = 40;  // characters of a bad word shown in a message

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs separate words. Runs of them yield no empty words.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A word as it can safely be shown on a terminal: control bytes escaped,
// long words cut.
std::string shown(const std::string& word) {
  static const char Hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < word.size() && i < LongestQuote; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    // Control bytes become \x and two lowercase hex digits, so a tab shows as \x09.
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += Hex[c >> 4];
      out += Hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (word.size() > LongestQuote) out += "...";
  return out + "\"";
}

// Digits only, no sign; false when empty, not a number or too large.
bool parseCount(const std::string& word, std::int64_t& value) {
  if (word.empty()) return false;
  std::int64_t n = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    const int digit = c - '0';
    // This tests n * 10 + digit <= MostFrames without computing a product that could overflow.
    if (n > (MostFrames - digit) / 10) return false;
    n = n * 10 + digit;
  }
  value = n;
  return true;
}

// The controls named by KEYS; false on a letter that names none.
bool parseKeys(const std::string& word, HeldControls& held, char& badLetter) {
  // held is cleared first, so "-" yields no controls. A '-' among letters counts as a bad letter.
  held = 0;
  if (word == "-") return true;
  for (char c : word) {
    HeldControls control = 0;
    for (const ControlLetter& entry : ControlLetters) {
      if (entry.letter == c) control = entry.control;
    }
    if (control == 0) {
      badLetter = c;
      return false;
    }
    // Repeated letters are allowed: "RR" holds the same as "R".
    held |= control;
  }
  return true;
}

std::string letterList() {
  std::string out;
  for (const ControlLetter& entry : ControlLetters) out += entry.letter;
  return out;
}

}  // namespace

bool parseInputScript(std::istream& in, InputScript& script, std::string& error) {
  script = InputScript();
  std::string line;
  for (long number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // written on Windows
    std::vector<std::string> parts = words(line);
    // A comment runs to the end of the line.
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // Words are never empty, so [0] is valid. A '#' inside a word, as in "RA#x", starts no
      // comment; that word is then checked as KEYS.
      if (parts[i][0] == '#') {
        parts.resize(i);
        break;
      }
    }
    if (parts.empty()) continue;

    const std::string where = "line " + std::to_string(number) + ": ";
    if (parts.size() != 2) {
      error = where + "expected COUNT KEYS (for example \"10 RA\" or \"5 -\"), got " +
              std::to_string(parts.size()) + " word" + (parts.size() == 1 ? "" : "s");
      return false;
    }
    ScriptStep step{};
    // parseCount accepts "0", so a zero count is rejected here.
    if (!parseCount(parts[0], step.frames) || step.frames < 1) {
      error = where + "COUNT must be a whole number of frames, at least 1, got " + shown(parts[0]);
      return false;
    }
    char badLetter = 0;
    if (!parseKeys(parts[1], step.held, badLetter)) {
      error = where + "KEYS must be \"-\" or letters of " + letterList() + ", got " + shown(parts[1]) +
              " (no control " + shown(std::string(1, badLetter)) + ")";
      return false;
    }
    script.steps.push_back(step);
    // The total saturates: with totalFrames at MostFrames - 5, a step of 10 frames leaves it at
    // MostFrames.
    script.totalFrames =
        step.frames > MostFrames - script.totalFrames ? MostFrames : script.totalFrames + step.frames;
  }
  // Reaching end of file sets eof and fail, which is normal. Only bad() marks a failed read.
  if (in.bad()) {
    error = "the script could not be read to its end";
    return false;
  }
  return true;
}

bool readInputScript(const std::string& path, InputScript& script, std::string& error) {
  std::error_code ec;
  // A folder opens as a stream on some systems and then reads as empty.
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot read the input script " + path + ": it is a folder";
    return false;
  }
  // errno is cleared so a stale value is not reported when opening fails without setting it.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the input script " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  std::string detail;
  if (!parseInputScript(in, script, detail)) {
    error = "input script " + path + ", " + detail;
    return false;
  }
  return true;
}

HeldControls ScriptCursor::next() {
  // Exhausted steps are skipped before a frame is given out. usedInStep_ counts the frames already
  // used in the current step.
  while (step_ < script_.steps.size() && usedInStep_ >= script_.steps[step_].frames) {
    ++step_;
    usedInStep_ = 0;
  }
  // Past the last step nothing is held, and the cursor stays where it is.
  if (step_ >= script_.steps.size()) return 0;
  ++usedInStep_;
  return script_.steps[step_].held;
}

}  // namespace replay
