// Our canvas against SDL's own software renderer (a renderer over a 640x480
// surface) drawing the same list, kind of operation by kind. The lists are
// game-like: the game's pictures and texts, its blend modes and strengths,
// the room tint as brightness half of the time. SDL is given every help it
// can take: textures made once, text rendered once per string, the points of
// each circle worked out before the timing.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/platform.h"
#include "shell/assets.h"

namespace {

using platform::BlendMode;

// The enumerators' order is the index that DenseRange passes and that KindNames is read by. Count
// must stay last, and the names must stay in the same order.
enum class Kind { Fill, Outline, StraightLine, SlantedLine, Circle, Pixel, Image, TurnedImage, Text, Count };
constexpr const char* KindNames[] = {"fill",  "outline", "straight_line", "slanted_line", "circle",
                                     "pixel", "image",   "turned_image",  "text"};
constexpr int KindCount = static_cast<int>(Kind::Count);

constexpr int OpsPerList = 300;
// With 3000 pixel ops against 300 for every other kind, the pixel list is 10 times longer.
constexpr int PixelOps = 3000;  // pixels are tiny: more of them for a measurable list
constexpr std::uint32_t ListSeed = 20240607;
// Only the SDL side uses this font. If it cannot be opened, no text textures are made, ready()
// fails and the benchmark is skipped.
constexpr const char* FontPath = "/usr/share/fonts/opentype/unifont/unifont_jp.otf";
constexpr int FontSize = 16;  // px

constexpr const char* Texts[] = {
    "方向キーとＺキーを押せばジャンプできそうだ。", "セーブできたようだ。", "続ける", "セーブした所からやりなおす",
    "タイトルに戻る", "12", "ダッシュ回数が増えた。", "PRESS Z KEY",
};
constexpr int TextCount = sizeof(Texts) / sizeof(Texts[0]);

// A quarter turn in radians.
constexpr double QuarterTurn = 1.570796;

// An Op is one drawing, fed through the same fields to both canvases. Brightness 255 in br, bg and
// bb means the colour is left untinted.
struct Op {
  Kind kind;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // box and line corners; circle centre and radius in x1, y1, x2
  platform::Colour colour = platform::White;
  BlendMode mode = BlendMode::None;
  int strength = 255;
  int br = 255, bg = 255, bb = 255;
  int picture = 0;  // Image, TurnedImage: index into the pictures; Text: into Texts
  double angle = 0, scaleX = 1, scaleY = 1;
  int pivotX = 0, pivotY = 0;
  bool mirrored = false;
  // The circle's points are worked out when the list is made, so SDL's side does no circle maths
  // while it is timed.
  std::vector<SDL_Point> points;  // Circle: its pixels, for SDL
};

// The pictures the lists draw: the tile images and the impact sprite.
struct Picture {
  platform::ImageHandle ours;
  const char* file;
};

// Each entry pairs our loaded image with the BMP file SDL loads. The vector's order gives the
// picture indices that the lists use, including the three named below.
std::vector<Picture> pictures() {
  return {{imgBlockSave, "data/block_save.bmp"},       {imgItemMap, "data/item_map.bmp"},
          {imgItemGps, "data/item_gps.bmp"},           {imgItemDashUp, "data/item_dashup.bmp"},
          {imgItemAfterJump, "data/item_afterjump.bmp"}, {imgBlockOneway, "data/block_oneway.bmp"},
          {imgBlockDash, "data/block_dash.bmp"},       {imgShock, "data/shock.bmp"}};
}
// These are indices into pictures().
constexpr int GatePicture = 5;
constexpr int BoosterPicture = 6;
constexpr int ShockPicture = 7;

// The midpoint circle's pixels, eight ways.
std::vector<SDL_Point> circlePoints(int cx, int cy, int r) {
  std::vector<SDL_Point> points;
  // For y = 0, 1, …, x = round(sqrt(r² − y²)), stopping once x < y; this covers one octant, which
  // is then mirrored eight ways. For r = 2, y = 0 and y = 1 both give x = 2, then y = 2 gives x =
  // 0 and the loop stops, leaving 16 points. Some of them repeat, such as (±2, 0) from y = 0.
  for (int y = 0;; ++y) {
    const int x = static_cast<int>(std::lround(std::sqrt(static_cast<double>(r * r - y * y))));
    if (x < y) break;
    const int offsets[8][2] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}, {y, x}, {-y, x}, {y, -x}, {-y, -x}};
    for (const auto& o : offsets) points.push_back({cx + o[0], cy + o[1]});
  }
  return points;
}

std::vector<Op> makeList(Kind kind) {
  std::mt19937 random(ListSeed + static_cast<std::uint32_t>(kind));
  // A fresh distribution is made on each call, while the single generator carries the sequence
  // forward.
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const int count = kind == Kind::Pixel ? PixelOps : OpsPerList;
  std::vector<Op> list;
  for (int i = 0; i < count; ++i) {
    Op op;
    op.kind = kind;
    op.colour = platform::colourFromRgb(between(0, 255), between(0, 255), between(0, 255));
    // The mode is one of the first three BlendMode values. A None op keeps full strength, because
    // strength only matters when blending.
    op.mode = static_cast<BlendMode>(between(0, 2));
    op.strength = op.mode == BlendMode::None ? 255 : between(0, 255);
    // Half of the ops get a per-channel brightness between 128 and 255, like the room tint.
    if (between(0, 1) == 1) {
      op.br = between(128, 255);
      op.bg = between(128, 255);
      op.bb = between(128, 255);
    }
    // Start points can be up to 16 px off the left and top edges, so some ops are clipped.
    const int x = between(-16, 639);
    const int y = between(-16, 479);
    op.x1 = x;
    op.y1 = y;
    switch (kind) {
      case Kind::Fill:
        op.x2 = x + between(8, 200);
        op.y2 = y + between(8, 120);
        break;
      case Kind::Outline:
        op.x2 = x + between(8, 64);
        op.y2 = y + between(8, 64);
        break;
      case Kind::StraightLine:
        if (between(0, 1) == 0) {
          op.x2 = x + between(-300, 300);
          op.y2 = y;
        } else {
          op.x2 = x;
          op.y2 = y + between(-300, 300);
        }
        break;
      case Kind::SlantedLine:
        // The end point is drawn again until both coordinates differ from the start, so a slanted
        // line is never horizontal or vertical.
        do {
          op.x2 = x + between(-200, 200);
          op.y2 = y + between(-200, 200);
        } while (op.x2 == x || op.y2 == y);
        break;
      case Kind::Circle:
        // For a circle, the radius is kept in x2.
        op.x2 = between(2, 40);
        op.points = circlePoints(x, y, op.x2);
        break;
      case Kind::Pixel:
        // Pixels always land on the screen, from 0 to 639 and 0 to 479.
        op.x1 = between(0, 639);
        op.y1 = between(0, 479);
        break;
      case Kind::Image:
        // The picture is any of the first seven pictures, never the impact sprite.
        op.picture = between(0, ShockPicture - 1);
        break;
      case Kind::TurnedImage: {
        const int facing = between(0, 3);
        const double angles[] = {0, QuarterTurn, 2 * 1.570796, 3 * QuarterTurn};
        // One op in three is the impact sprite, pivoted at 36, 48 and squashed to 0.1 to 0.9 of
        // its height.
        if (between(0, 2) == 0) {  // the impact sprite, shrinking along its own axis
          op.picture = ShockPicture;
          op.angle = angles[facing];
          op.pivotX = 36;
          op.pivotY = 48;
          op.scaleY = between(1, 9) / 10.0;
        } else {  // a gate or booster turned to its direction
          op.picture = between(0, 1) == 0 ? GatePicture : BoosterPicture;
          // Facing 1 turns the picture a quarter turn and facing 3 three quarters. Facing 2 is
          // drawn mirrored rather than turned, and facing 0 is drawn as it is.
          op.angle = facing == 1 ? QuarterTurn : facing == 3 ? 3 * QuarterTurn : 0;
          op.mirrored = facing == 2;
        }
        break;
      }
      case Kind::Text:
        op.picture = between(0, TextCount - 1);
        // Text starts at most at x = 560, so each string begins within 80 px of the right edge.
        op.x1 = between(-16, 560);
        break;
      case Kind::Count:
        break;
    }
    list.push_back(std::move(op));
  }
  return list;
}

void drawOurs(const std::vector<Op>& list) {
  // The picture table is rebuilt on every call, inside the timed work.
  const std::vector<Picture> images = pictures();
  for (const Op& op : list) {
    // Brightness and blend are set for every op, just as SDL's draw sets its state for every op.
    platform::setDrawBrightness(op.br, op.bg, op.bb);
    platform::setBlendMode(op.mode, op.strength);
    switch (op.kind) {
      case Kind::Fill:
      case Kind::Outline:
        platform::drawBox(op.x1, op.y1, op.x2, op.y2, op.colour, op.kind == Kind::Fill);
        break;
      case Kind::StraightLine:
      case Kind::SlantedLine:
        platform::drawLine(op.x1, op.y1, op.x2, op.y2, op.colour);
        break;
      case Kind::Circle:
        platform::drawCircle(op.x1, op.y1, op.x2, op.colour, false);
        break;
      case Kind::Pixel:
        platform::drawPixel(op.x1, op.y1, op.colour);
        break;
      case Kind::Image:
        platform::drawImage(op.x1, op.y1, images[static_cast<std::size_t>(op.picture)].ours, true);
        break;
      case Kind::TurnedImage:
        platform::drawImageRotatedXY(op.x1, op.y1, op.pivotX, op.pivotY, op.scaleX, op.scaleY, op.angle,
                                     images[static_cast<std::size_t>(op.picture)].ours, true, op.mirrored);
        break;
      case Kind::Text:
        platform::drawText(op.x1, op.y1, Texts[op.picture], op.colour);
        break;
      case Kind::Count:
        break;
    }
  }
  // The defaults are restored so the next list starts untinted and unblended.
  platform::setDrawBrightness(255, 255, 255);
  platform::setBlendMode(BlendMode::None, 255);
}

// Alpha and Add map to SDL's equivalents. Any other mode replaces the pixels outright.
SDL_BlendMode sdlBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    default: return SDL_BLENDMODE_NONE;
  }
}

class SdlCanvas {
 public:
  // Any step that fails leaves a null pointer behind, and ready() reports it instead of this
  // constructor stopping.
  SdlCanvas() {
    TTF_Init();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, platform::ScreenWidth, platform::ScreenHeight, 32,
                                              SDL_PIXELFORMAT_RGB888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) return;
    for (const Picture& picture : pictures()) {
      SDL_Surface* loaded = SDL_LoadBMP(picture.file);
      // Each picture is converted to the surface's RGB888 format, and colour key 0 makes its black
      // pixels transparent.
      SDL_Surface* converted = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
      SDL_FreeSurface(loaded);
      if (converted) SDL_SetColorKey(converted, SDL_TRUE, 0);
      images_.push_back(converted ? SDL_CreateTextureFromSurface(renderer_, converted) : nullptr);
      SDL_FreeSurface(converted);
    }
    TTF_Font* font = TTF_OpenFont(FontPath, FontSize);
    // Mono hinting together with the Solid renderer gives glyphs without anti-aliasing.
    if (font) TTF_SetFontHinting(font, TTF_HINTING_MONO);
    for (const char* text : Texts) {
      // Each string is rendered once, in white, so that each op's colour can be applied later as a
      // colour mod.
      SDL_Surface* glyphs = font ? TTF_RenderUTF8_Solid(font, text, SDL_Color{255, 255, 255, 255}) : nullptr;
      texts_.push_back(glyphs ? SDL_CreateTextureFromSurface(renderer_, glyphs) : nullptr);
      SDL_FreeSurface(glyphs);
    }
    if (font) TTF_CloseFont(font);
  }
  ~SdlCanvas() {
    for (SDL_Texture* texture : images_) SDL_DestroyTexture(texture);
    for (SDL_Texture* texture : texts_) SDL_DestroyTexture(texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    TTF_Quit();
  }
  // The canvas is ready only if the renderer exists and every picture and text texture was made.
  bool ready() const {
    if (!renderer_) return false;
    for (SDL_Texture* texture : images_) {
      if (!texture) return false;
    }
    for (SDL_Texture* texture : texts_) {
      if (!texture) return false;
    }
    return true;
  }

  void clear() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderFlush(renderer_);
  }

  void draw(const std::vector<Op>& list) {
    for (const Op& op : list) {
      // Each channel is scaled by brightness over 255. For example, a channel of 200 with
      // brightness 128 gives 200 * 128 / 255 = 100.
      const auto channel = [](platform::Colour c, int shift, int bright) {
        return static_cast<Uint8>(((c >> shift) & 255u) * static_cast<unsigned>(bright) / 255u);
      };
      const Uint8 r = channel(op.colour, 16, op.br);
      const Uint8 g = channel(op.colour, 8, op.bg);
      const Uint8 b = channel(op.colour, 0, op.bb);
      // Strength becomes SDL's alpha, which blend None ignores.
      const Uint8 a = static_cast<Uint8>(op.strength);
      SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(op.mode));
      SDL_SetRenderDrawColor(renderer_, r, g, b, a);
      switch (op.kind) {
        case Kind::Fill:
        case Kind::Outline: {
          // The rectangle's width and height come from the corners: x2 − x1 and y2 − y1.
          const SDL_Rect rect{op.x1, op.y1, op.x2 - op.x1, op.y2 - op.y1};
          if (op.kind == Kind::Fill) SDL_RenderFillRect(renderer_, &rect);
          else SDL_RenderDrawRect(renderer_, &rect);
          break;
        }
        case Kind::StraightLine:
        case Kind::SlantedLine:
          SDL_RenderDrawLine(renderer_, op.x1, op.y1, op.x2, op.y2);
          break;
        case Kind::Circle:
          // The circle is drawn from its precomputed points, duplicates included.
          SDL_RenderDrawPoints(renderer_, op.points.data(), static_cast<int>(op.points.size()));
          break;
        case Kind::Pixel:
          SDL_RenderDrawPoint(renderer_, op.x1, op.y1);
          break;
        case Kind::Image:
        case Kind::TurnedImage:
        case Kind::Text: {
          SDL_Texture* texture = op.kind == Kind::Text ? texts_[static_cast<std::size_t>(op.picture)]
                                                       : images_[static_cast<std::size_t>(op.picture)];
          int w = 0, h = 0;
          SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
          const bool text = op.kind == Kind::Text;
          // Pictures keep their own colours and are tinted only by brightness. Texts were rendered
          // white, so they take the op's tinted colour.
          SDL_SetTextureColorMod(texture, text ? r : static_cast<Uint8>(op.br), text ? g : static_cast<Uint8>(op.bg),
                                 text ? b : static_cast<Uint8>(op.bb));
          SDL_SetTextureAlphaMod(texture, a);
          SDL_SetTextureBlendMode(texture, sdlBlend(op.mode));
          if (op.kind == Kind::TurnedImage) {
            // The destination rectangle is the position minus the scaled pivot, sized by the
            // scale. SDL turns it about the scaled pivot, with the angle converted from radians to
            // degrees.
            const SDL_Rect rect{op.x1 - static_cast<int>(op.pivotX * op.scaleX),
                                op.y1 - static_cast<int>(op.pivotY * op.scaleY), static_cast<int>(w * op.scaleX),
                                static_cast<int>(h * op.scaleY)};
            const SDL_Point centre{static_cast<int>(op.pivotX * op.scaleX), static_cast<int>(op.pivotY * op.scaleY)};
            SDL_RenderCopyEx(renderer_, texture, nullptr, &rect, op.angle * 180.0 / M_PI, &centre,
                             op.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
          } else {
            const SDL_Rect rect{op.x1, op.y1, w, h};
            SDL_RenderCopy(renderer_, texture, nullptr, &rect);
          }
          break;
        }
        case Kind::Count:
          break;
      }
    }
    SDL_RenderFlush(renderer_);  // the software renderer draws its queue here
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> images_;
  std::vector<SDL_Texture*> texts_;
};

// Ours and SDL's drawing of the lists alternately; speedup = SDL's median
// time over ours.
void compare(benchmark::State& state, const std::vector<Kind>& kinds) {
  // The platform is started before SdlCanvas because HeadlessGame moves the working folder to the
  // work folder, where the relative "data/..." paths that SDL loads resolve.
  bench::HeadlessGame platformUp;
  SdlCanvas sdl;
  if (!sdl.ready()) {
    state.SkipWithError("SDL's software renderer could not be set up");
    return;
  }
  std::vector<Op> list;
  for (Kind kind : kinds) {
    std::vector<Op> part = makeList(kind);
    // The lists for the chosen kinds are joined end to end. With every kind, that makes 8 × 300 +
    // 3000 ops.
    list.insert(list.end(), part.begin(), part.end());
  }
  // Warm both: any cache either side keeps is filled before the timing.
  for (int i = 0; i < 3; ++i) {
    drawOurs(list);
    sdl.draw(list);
  }
  bench::PairTimer timer;
  for (auto _ : state) {
    // Both screens are cleared outside the timed lambdas, so every timed pass draws onto black.
    platform::clearScreen();
    sdl.clear();
    // Ours and SDL's are timed one after the other in each iteration, so both run on the same
    // machine state.
    timer.first([&] { drawOurs(list); });
    timer.second([&] { sdl.draw(list); });
  }
  timer.report(state, "ours", "sdl");
  // Speedup is SDL's median time over ours, so values above 1 mean ours is faster. For example,
  // 500 µs against 200 µs gives 2.5. It is 0 when our median is 0.
  state.counters["speedup"] = timer.firstMedianUs() > 0 ? timer.secondMedianUs() / timer.firstMedianUs() : 0;
}

void BM_CanvasVsSdl(benchmark::State& state) {
  // The range value is the Kind's index, and it also picks the label from KindNames.
  const Kind kind = static_cast<Kind>(state.range(0));
  state.SetLabel(KindNames[state.range(0)]);
  compare(state, {kind});
}
// DenseRange runs the benchmark once for each kind, 0 to 8.
BENCHMARK(BM_CanvasVsSdl)->DenseRange(0, KindCount - 1)->Unit(benchmark::kMicrosecond);

// Every kind's list in one.
void BM_CanvasVsSdlTotal(benchmark::State& state) {
  std::vector<Kind> kinds;
  // The list is built in Kind order, the same order as the per-kind runs.
  for (int k = 0; k < KindCount; ++k) kinds.push_back(static_cast<Kind>(k));
  compare(state, kinds);
}
BENCHMARK(BM_CanvasVsSdlTotal)->Unit(benchmark::kMicrosecond);

}  // namespace
