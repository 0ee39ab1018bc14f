// The game's one door to the machine: window, drawing, images, text, sound,
// input, frame presentation and random integers, as plain operations.
// Only src/platform/ sees SDL; everything here is plain C++.
//
// All drawing goes to the draw screen, a 640x480 back buffer of 32-bit pixels,
// through the draw state (brightness, blend mode and strength, font size and
// type). Handles are small integers; -1 is the failed handle, and an operation
// given a bad handle does nothing.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Packed colour 0x00RRGGBB. All bits set (-1) draws white.
using Colour = std::uint32_t;
constexpr Colour White = 0xFFFFFFFFu;

using ImageHandle = int;
using SoundHandle = int;
using PixelImageHandle = int;

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// ---------------------------------------------------------------------------
// Set-up and shutdown. The configuration calls come before initialise().

enum class Backend {
  Window,   // a real window with sound; the program as players run it
  Headless  // no window, no sound device: tests and tools drive it (driver.h)
};

// Title bar text (UTF-8).
void setWindowTitle(const char* utf8Title);
// 101 is the game's own icon.
void setWindowIcon(int resourceId);
// Both true: the user may resize the window and the picture is stretched to it.
void setWindowResizable(bool resizable, bool stretchPicture);
// True: a window rather than full screen. Full screen covers the whole
// desktop with the picture kept 4:3, in whole multiples when they fit, with
// black bars and no mouse pointer. F11 and Alt+Return switch while it runs.
void setWindowedMode(bool windowed);
// The mode now, after any switch by the player.
bool windowedMode();
// Where the platform finds its own files: the data folder (resource 101 is
// its icon.bmp; a gamecontrollerdb.txt there adds pad mappings) and the
// player's folder ("" for the working one; a gamecontrollerdb.txt there adds
// mappings that win over the data folder's). Both "data" and "" by default.
void setFileFolders(const char* dataFolder, const char* playerFolder);

// The folder the running program's file is in, ending in '/'; "" when the
// system cannot tell. Usable before initialise().
std::string programFolder();

// Starts the platform. 0 on success; -1 when it cannot start or, for the
// window backend, when another copy of the program is already running.
// Seeds the random integers from the clock.
int initialise(Backend backend);
// Why the last initialise() failed, as a short phrase for a message ("" after
// a success). Kept apart from the result so the start-up order stays as it is.
const char* initialiseFailure();
// Releases everything initialise() and the loads acquired.
void shutdown();

// -2 in the original call: drawing goes to the back buffer, shown only when a
// frame is presented. It is the only mode there is; kept for the start-up order.
void setDrawScreenBack();

// ---------------------------------------------------------------------------
// Frames and messages.

// Handles window events. 0 normally, -1 once the window has been closed (or a
// driver asked to stop). Does not return while the window is inactive.
int processMessages();
// Shows the back buffer and keeps the game at 60 frames per second. The back
// buffer keeps its picture. Headless: returns at once.
void presentFrame();
// Fills the draw screen with black.
void clearScreen();

// ---------------------------------------------------------------------------
// Input.

// Read once a frame: a key or button pressed and released since the last
// read reads as held in this one, so no tap between two frames is lost.

// keys[k] = 1 while the key with DirectInput scan code k is held, else 0.
// F11 and Alt+Return switch the display mode and read as not held until
// released.
void readKeyState(std::uint8_t keys[256]);
// Pad 1: bits 1 down, 2 left, 4 right, 8 up, 16 << k while button k + 1 is
// held; 0 with no pad. The keyboard is not merged in.
std::uint32_t readPadState();

// ---------------------------------------------------------------------------
// Draw state.

// Packed colour of (r, g, b), each 0-255.
Colour colourFromRgb(int r, int g, int b);
// Each clamped to 0-255; every later image, shape and text is multiplied
// channel by channel by value / 255.
void setDrawBrightness(int r, int g, int b);

enum class BlendMode { None = 0, Alpha = 1, Add = 2 };
// Strength clamped to 0-255, a = strength / 255. None: out = src;
// Alpha: out = src * a + dst * (1 - a); Add: out = dst + src * a, saturating.
void setBlendMode(BlendMode mode, int strength);

// Font size in pixels, 16 by default.
void setFontSize(int pixels);
// 0 plain glyphs (default), 1 glyphs with a one-pixel edge in the edge colour.
void setFontType(int type);

// ---------------------------------------------------------------------------
// Drawing on the draw screen. Integer pixel coordinates; anything outside
// the screen is clipped.

// Covers columns x1..x2-1 and rows y1..y2-1; unfilled: that rectangle's rim.
void drawBox(int x1, int y1, int x2, int y2, Colour colour, bool filled);
// One-pixel line from (x1, y1) to (x2, y2); the end point is not drawn.
void drawLine(int x1, int y1, int x2, int y2, Colour colour, int thickness = 1);
// Unfilled: the one-pixel midpoint circle of that radius.
void drawCircle(int cx, int cy, int radius, Colour colour, bool filled);
void drawPixel(int x, int y, Colour colour);
// Top-left corner at (x, y). With transparent, pure black pixels are skipped.
void drawImage(int x, int y, ImageHandle image, bool transparent);
// The image's point (pivotX, pivotY) lands on (x, y); the image is scaled and
// turned about it, positive angles (radians) clockwise on screen; mirrored
// flips it left to right. Nearest-pixel sampling: a quarter turn or a mirror
// moves whole pixels exactly.
void drawImageRotated(int x, int y, int pivotX, int pivotY, double scale, double angle,
                      ImageHandle image, bool transparent, bool mirrored);
// The same with a scale per axis, applied about the pivot before turning.
void drawImageRotatedXY(int x, int y, int pivotX, int pivotY, double scaleX, double scaleY,
                        double angle, ImageHandle image, bool transparent, bool mirrored);
// UTF-8 text in the current font, top-left at (x, y). The edge colour shows
// only with font type 1.
void drawText(int x, int y, const char* utf8, Colour colour, Colour edgeColour = 0);
// printf-style formatting, then drawn like drawText with edge colour 0. The
// format must be a literal in the code, never text from outside.
void drawFormattedText(int x, int y, Colour colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// ---------------------------------------------------------------------------
// Images.

void deleteAllImages();
// Loads a picture by its content (BMP, PNG, JPEG), whatever the file name.
// -1 on failure.
ImageHandle loadImage(const char* path);
// A drawable off-screen image without alpha, filled black. -1 on failure.
ImageHandle makeScreenImage(int width, int height);
// Copies the rectangle (x1, y1)-(x2, y2) of the draw screen into the image's
// top-left corner. 0, or -1 for a bad handle.
int captureDrawScreen(int x1, int y1, int x2, int y2, ImageHandle image);
// Releases one image; the handle becomes bad.
void deleteImage(ImageHandle image);
// Size of an image; false (outputs untouched) for a bad handle.
bool imageSize(ImageHandle image, int& width, int& height);

// ---------------------------------------------------------------------------
// Pixel images: pictures kept in memory for reading pixels.

void deleteAllPixelImages();
// -1 when the file is missing or unreadable; the format comes from the content.
PixelImageHandle loadPixelImage(const char* path);
// r, g, b, a 0-255 and result 0; result -1 with the outputs untouched for a
// bad handle or a point outside the picture.
int readPixel(PixelImageHandle image, int x, int y, int& r, int& g, int& b, int& a);
// The whole picture at once, for reading every pixel: width x height pixels
// 0xAARRGGBB, row by row from the top, valid until the pixel image is
// deleted. nullptr (outputs untouched) for a bad handle.
const std::uint32_t* pixelImagePixels(PixelImageHandle image, int& width, int& height);

// ---------------------------------------------------------------------------
// Sound.

enum class SoundLoadMode {
  Memory = 0,  // decoded whole into memory (the default)
  Stream = 3   // the next sounds are streamed from their file while they play
};
void setSoundLoadMode(SoundLoadMode mode);
void deleteAllSounds();
// A sound in memory gets min(simultaneousPlays, 10) playback copies, used in
// turn. -1 on failure.
SoundHandle loadSound(const char* path, int simultaneousPlays);
// 255 or more full volume, 0 or less silence, in between a gain of
// 50 * log10(volume / 255) dB.
void setSoundVolume(int volume, SoundHandle sound);

enum class PlayType { Once = 1, Loop = 3 };
// Returns at once. fromStart restarts a copy that is still playing.
void playSound(SoundHandle sound, PlayType type, bool fromStart);

// ---------------------------------------------------------------------------
// Random integers: uniform over 0..n inclusive, from a 32-bit Mersenne
// Twister output u as floor(u * (n + 1) / 2^32). n below 0 gives 0.
int randomInt(int n);

}  // namespace platform
