// zanvelt-window-probe: the game's own start-up, scenes and frame loop in a
// real window, with the time of every presented frame written down. It shows
// the title for the first half of the run and a new game for the second,
// then prints one line of key=value figures:
//
//   frames=N seconds=S fps=F worst_interval_ms=W late_frames=L cpu_percent=C
//
// Usage: zanvelt-window-probe SECONDS   (run in a folder holding data/)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/driver.h"
#include "scenes/title_menu.h"
#include "shell/game_loop.h"
#include "shell/scene_factory.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class FrameClock : public FrameObserver {
 public:
  explicit FrameClock(double seconds) : seconds_(seconds) {}

  void beforeFrame(GameLoop&) override {}

  void afterFrame(GameLoop& scene) override {
    if (scene.done) return;  // not presented
    const Clock::time_point now = Clock::now();
    if (presents_.empty()) {
      // The first second settles (caches, the X server); timing starts after it.
      if (!settled_) {
        settled_ = true;
        settleUntil_ = now + std::chrono::seconds(1);
      }
      if (now < settleUntil_) return;
      cpuAtStart_ = processCpuSeconds();
    }
    presents_.push_back(now);
    const double elapsed = std::chrono::duration<double>(now - presents_.front()).count();
    if (!inPlay_ && elapsed >= seconds_ / 2) {
      inPlay_ = true;
      finishScene(scene, makeMainGame(false));
    }
    if (elapsed >= seconds_) {
      cpuAtEnd_ = processCpuSeconds();
      platform::driver::requestQuit();
    }
  }

  void report() const {
    if (presents_.size() < 2) {
      std::printf("frames=0\n");
      return;
    }
    const double seconds = std::chrono::duration<double>(presents_.back() - presents_.front()).count();
    const double frameSeconds = 1.0 / 60.0;
    double worst = 0;
    int late = 0;
    for (std::size_t i = 1; i < presents_.size(); ++i) {
      const double interval = std::chrono::duration<double>(presents_[i] - presents_[i - 1]).count();
      worst = std::max(worst, interval);
      if (interval > 1.5 * frameSeconds) ++late;
    }
    const double frames = static_cast<double>(presents_.size() - 1);
    std::printf("frames=%.0f seconds=%.3f fps=%.3f worst_interval_ms=%.2f late_frames=%d cpu_percent=%.1f\n", frames,
                seconds, frames / seconds, worst * 1000, late, 100 * (cpuAtEnd_ - cpuAtStart_) / seconds);
  }

 private:
  double seconds_;
  bool settled_ = false;
  bool inPlay_ = false;
  Clock::time_point settleUntil_;
  std::vector<Clock::time_point> presents_;
  double cpuAtStart_ = 0;
  double cpuAtEnd_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  if (!(seconds > 0)) {
    std::fprintf(stderr, "usage: zanvelt-window-probe SECONDS\n");
    return 2;
  }
  if (startUp(platform::Backend::Window) != 0) return 1;
  FrameClock clock(seconds);
  runSceneChain(std::make_unique<TitleMenu>(), &clock);
  shutDown();
  clock.report();
  return 0;
}
