// The game: start up, run the scenes from the title on, shut down.
#include <memory>
#include <new>

#include "scenes/title_menu.h"
#include "shell/game_loop.h"
#include "shell/startup.h"

int main() {
  if (startUp(platform::Backend::Window) != 0) return -1;
  runSceneChain(std::unique_ptr<GameLoop>(new (std::nothrow) TitleMenu()));
  shutDown();
  return 0;
}
