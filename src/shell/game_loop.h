// Scenes and the frame loop that drives them.
#pragma once

#include <cstdint>
#include <memory>

// DirectInput scan codes of the arrow keys, which always steer.
constexpr int KeyCodeUp = 200;
constexpr int KeyCodeDown = 208;
constexpr int KeyCodeLeft = 203;
constexpr int KeyCodeRight = 205;

// Consecutive frames each input has been held, including the current one;
// 0 when not held. 1 means just pressed.
struct InputCounters {
  std::int32_t up = 0;
  std::int32_t down = 0;
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t buttonA = 0;  // confirm, jump
  std::int32_t buttonB = 0;  // dash
  std::int32_t buttonC = 0;  // pause
};

// A screen of the game. The frame loop calls update() then draw() once per
// frame until the scene sets done; successor (may be null: the program ends)
// then runs next and is owned by the scene chain.
class GameLoop {
 public:
  virtual ~GameLoop() = default;
  // One frame of the scene's logic.
  virtual void update() = 0;
  // Draws one frame; each scene starts by clearing the screen.
  virtual void draw() = 0;

  bool done = false;
  std::unique_ptr<GameLoop> successor;
  InputCounters input;
};

// Updates the seven counters for this frame from the key state (arrows and the
// configured button keys) or, for inputs whose key is not held, pad 1.
// Called by the frame loop once per frame, before the scene's update.
void sampleInput(InputCounters& counters);

// Lets a tool watch and steer the loop frame by frame (the replay runner).
// The game itself runs without one.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // Before the frame's input is sampled.
  virtual void beforeFrame(GameLoop& scene) = 0;
  // After the frame's update, draw and present (the last two skipped when the
  // scene finished in this frame).
  virtual void afterFrame(GameLoop& scene) = 0;
};

// Runs one scene frame by frame and returns its successor (possibly null)
// when it is done or when the platform reports that the program must end.
std::unique_ptr<GameLoop> runScene(GameLoop& scene, FrameObserver* observer = nullptr);

// Runs the first scene and each successor in turn until a scene ends without
// one or the platform reports the end. Every scene is destroyed once.
void runSceneChain(std::unique_ptr<GameLoop> first, FrameObserver* observer = nullptr);
