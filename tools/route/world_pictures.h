// Pictures of the world for its makers: the whole tower at a glance with a
// route traced over it, and the rooms of a band side by side at full size as
// the game draws them. They need the headless platform, the settings and the
// assets up, and the working folder holding data/ with the map.
#pragma once

#include <string>
#include <vector>

#include "route/route_script.h"

namespace route {

// Where the player went: the body's centre in world pixels, frame by frame
// while a play scene ran. A new play scene (a restart) begins a new stroke.
struct Stroke {
  std::vector<int> x, y;
};
struct Path {
  std::vector<Stroke> strokes;
  long frames = 0;         // frames the script ran
  bool cleared = false;    // it reached the clear screen
};

// Plays the script from the title and records the player's path.
Path followScript(const std::vector<Segment>& script);

struct Rgb {
  int r, g, b;
};

// A route to draw, in its colour; routes are drawn in order, later on top.
struct TracedPath {
  const Path* path;
  Rgb colour;
};

// The 32 x 32 rooms, each room with content drawn small (4 px a cell) in its
// place, cells in their map colours with walls in their room row's tint, and
// the routes traced over it. False when the picture cannot be written.
bool writeWorldMap(const std::vector<TracedPath>& routes, const std::string& out);

// The rooms with content in room rows firstRow to lastRow, each at full size
// as the game draws it (tint included, named in its corner) with the routes
// traced over it, laid out as they lie in the world. False when there is no
// such room or the picture cannot be written.
bool writeBandSheet(int firstRow, int lastRow, const std::vector<TracedPath>& routes, const std::string& out);

}  // namespace route
