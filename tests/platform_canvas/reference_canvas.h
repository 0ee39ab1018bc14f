// The canvas's drawing rules done the plain way (see reference_canvas.cpp),
// for comparing the canvas's fast paths with.
#pragma once

#include "platform/canvas.h"

namespace canvas_reference {

using platform::Colour;
using platform::canvas::DrawState;
using platform::canvas::Surface;
using platform::canvas::TextMask;

// Paints one pixel through brightness and blend; coordinates off the surface are ignored.
void drawPixel(Surface& surface, const DrawState& state, int x, int y, Colour colour);
// Covers columns x1..x2-1 and rows y1..y2-1; an empty or reversed box draws nothing, and a rim
// paints each pixel once.
void drawBox(Surface& surface, const DrawState& state, int x1, int y1, int x2, int y2, Colour colour, bool filled);
// Leaves out the end point; a zero-length line draws nothing.
void drawLine(Surface& surface, const DrawState& state, int x1, int y1, int x2, int y2, Colour colour);
void drawCircle(Surface& surface, const DrawState& state, int cx, int cy, int radius, Colour colour, bool filled);
void drawImage(Surface& surface, const DrawState& state, int x, int y, const Surface& image, bool transparent);
// Draws nothing for an empty picture, a zero scale, or a non-finite scale or angle.
void drawImageTransformed(Surface& surface, const DrawState& state, int x, int y, int pivotX, int pivotY,
                          double scaleX, double scaleY, double angle, const Surface& image, bool transparent,
                          bool mirrored);
void drawTextMask(Surface& surface, const DrawState& state, int x, int y, const TextMask& mask, Colour colour,
                  Colour edgeColour, bool edged);

}  // namespace canvas_reference
