// What the canvas-side files of the platform layer share: the draw screen and
// draw state (draw.cpp), image lookup (images.cpp), text masks (the backend's
// text.cpp, kept ready by text_cache.cpp) and picture loading
// (picture_file.cpp). Only src/platform/ includes this.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "platform/platform.h"

namespace platform::canvas {

// The 640x480 draw screen every drawing operation of platform.h goes to.
Surface& screen();
// The global draw state (brightness, blend, font size and type).
DrawState& drawState();

// The picture of an image handle; nullptr for a bad handle.
const Surface* findImage(ImageHandle image);
// Drops the turned pictures kept for drawing that image turned (draw.cpp):
// called when its pixels change or it is deleted. A negative handle: all.
void forgetTurnedPictures(ImageHandle image);

// Renders UTF-8 text in the game's face at pixelSize, without antialiasing.
// false, with out left empty, when there is nothing to draw: empty text, or
// the face cannot be opened. The backend's (text.cpp of sdl/ or web/).
bool renderText(const char* utf8, int pixelSize, TextMask& out);
// The same text prepared for drawing, kept from one draw to the next;
// nullptr when there is nothing to draw. Valid until the next call.
const PreparedText* preparedText(const char* utf8, int pixelSize);
// Drops every prepared text (the face was closed).
void forgetPreparedTexts();

// A picture file decoded by its content into pixels 0xAARRGGBB, row by row;
// pictures without alpha read alpha 255. Only BMP, PNG and JPEG within the
// limits of load_limits.h are read. false when the file is missing or cannot
// be decoded; a file that is there but refused is reported on standard error.
bool loadPictureFile(const char* path, int& width, int& height, std::vector<std::uint32_t>& argb);

}  // namespace platform::canvas
