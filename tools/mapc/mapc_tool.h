// The zanvelt-mapc command line:
//   zanvelt-mapc compile IN.txt... OUT.bmp world texts, joined, to map picture
//   zanvelt-mapc dump IN_PICTURE OUT.txt   any map picture back to text
// Output files are replaced whole or not at all; nothing is written when the
// input has an error, and an output that names the input file is refused.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/bmp.h"

namespace mapc {

// Exit statuses.
constexpr int ToolDone = 0;
constexpr int ToolFailed = 1;  // bad input or a file that cannot be read or written
constexpr int ToolUsage = 2;   // a command line the tool does not know

// Runs one command. args are the words after the program name; messages
// ("path:line: error: ...", one line each) go to err. platformStarted: the
// headless platform runs, so dump reads pictures through its pixel images
// (BMP, PNG, JPEG by content), exactly as the game does; otherwise dump reads
// BMP files itself.
int runTool(const std::vector<std::string>& args, std::ostream& err, bool platformStarted);

// A map picture as the game would read it: at most its top-left 640 x 480
// pixels, and the size of the whole file.
struct MapPicture {
  toolkit::Picture pixels;
  int fileWidth = 0;
  int fileHeight = 0;
};

// Reads a picture file for dump; false with a one-line reason in error.
bool loadMapPicture(const std::string& path, bool platformStarted, MapPicture& out, std::string& error);

}  // namespace mapc
