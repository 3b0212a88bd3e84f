// The library's bitmap strips, drawn here: each picture is a small figure in black on white, white
// being transparent when pictures are drawn.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "controls/image_list.h"

namespace kavolt::controls {
namespace {

constexpr ColorRef kInk = 0x000000;
constexpr ColorRef kBlueInk = MakeRgb(0, 0, 160);
constexpr ColorRef kGreyInk = MakeRgb(128, 128, 128);

// Whether picture `index` has ink at (x, y) of its w × h cell, and in which colour.
using Figure = std::function<std::optional<ColorRef>(int index, int x, int y, int w, int h)>;

struct StripSpec {
  unsigned id;
  int width;
  int height;
  int pictureWidth;
  int bitsPerPixel;
  Figure figure;
};

std::optional<ColorRef> Ink(bool on, ColorRef color = kInk) {
  return on ? std::optional<ColorRef>(color) : std::nullopt;
}

// Solid, dashed, dotted and mixed lines across the middle.
std::optional<ColorRef> LineStyle(int index, int x, int y, int, int h) {
  if (y != h / 2) return std::nullopt;
  constexpr int kPeriods[] = {1, 8, 4, 12, 16, 6, 10, 14};
  const int period = kPeriods[index];
  const int phase = x % period;
  switch (index) {
    case 0:
      return Ink(true);
    case 1:
      return Ink(phase < 5);
    case 2:
      return Ink(phase < 2);
    case 3:
      return Ink(phase < 6 || (phase >= 8 && phase < 10));
    case 4:
      return Ink(phase < 6 || (phase >= 8 && phase < 10) || (phase >= 12 && phase < 14));
    case 5:
      return Ink(phase < 3);
    case 6:
      return Ink(phase < 7);
    default:
      return Ink(phase < 9 || (phase >= 11 && phase < 12));
  }
}

// An axis frame with ticks on one side: inside, outside, across, and none.
std::optional<ColorRef> TickMarks(int side, int index, int x, int y, int w, int h) {
  constexpr int kMargin = 6;
  const bool frame = (x >= kMargin && x < w - kMargin && (y == kMargin || y == h - kMargin - 1)) ||
                     (y >= kMargin && y < h - kMargin && (x == kMargin || x == w - kMargin - 1));
  if (frame) return Ink(true, kGreyInk);
  // Distance from the frame's edge on the chosen side, and the position along that edge.
  const int across[] = {h - kMargin - 1 - y, x - kMargin, y - kMargin, w - kMargin - 1 - x};
  const int along[] = {x, y, x, y};
  const int depth = across[side];
  const bool onTick =
      along[side] > kMargin && along[side] < w - kMargin - 1 && (along[side] - kMargin) % 5 == 0;
  const bool inside = depth > 0 && depth <= 4;
  const bool outside = depth < 0 && depth >= -4;
  switch (index) {
    case 0:
      return Ink(onTick && inside);
    case 1:
      return Ink(onTick && outside);
    case 2:
      return Ink(onTick && (inside || outside));
    default:
      return std::nullopt;
  }
}

// Plot symbols centred in a 16 × 16 cell.
std::optional<ColorRef> Symbol(int index, int x, int y, int, int) {
  const double dx = x - 7.5;
  const double dy = y - 7.5;
  const double r = std::hypot(dx, dy);
  const double ax = std::abs(dx);
  const double ay = std::abs(dy);
  switch (index) {
    case 0:
      return Ink(ax <= 5.5 && ay <= 5.5);  // square
    case 1:
      return Ink(r <= 6);  // circle
    case 2:
      return Ink(dy >= -6 && dy <= 5 && ax <= (dy + 6) / 2);  // up triangle
    case 3:
      return Ink(dy <= 6 && dy >= -5 && ax <= (6 - dy) / 2);  // down triangle
    case 4:
      return Ink(ax + ay <= 6.5);  // diamond
    case 5:
      return Ink((ax <= 1 && ay <= 6.5) || (ay <= 1 && ax <= 6.5));  // plus
    case 6:
      return Ink(std::abs(ax - ay) <= 1.2 && ax <= 6);  // cross
    case 7:
      return Ink((ax <= 1 || ay <= 1 || std::abs(ax - ay) <= 1) && r <= 7);  // star
    case 8:
      return Ink(ax <= 1 && ay <= 7);  // vertical bar
    case 9:
      return Ink(ay <= 1 && ax <= 7);  // horizontal bar
    case 10:
      return Ink(dx >= -6 && dx <= 5 && ay <= (dx + 6) / 2);  // right triangle
    case 11:
      return Ink(dx <= 6 && dx >= -5 && ay <= (6 - dx) / 2);  // left triangle
    case 12:
      return Ink(ay <= 5.5 && ax + ay / 2 <= 6.5);  // hexagon
    case 13:
      return Ink(r <= 6 && dy >= -2 - (6 - ax));  // pentagon-like
    case 14:
      return Ink(r <= 2.5);  // dot
    case 15:
      return Ink(r <= 6 && r >= 4.5);  // ring
    default:
      return Ink((ax <= 6 && ay <= 6) && (ax >= 4.5 || ay >= 4.5));  // open square
  }
}

// How a symbol's inside is filled: the outline of a circle and a part of it.
std::optional<ColorRef> Interior(int index, int x, int y, int, int) {
  const double dx = x - 7.5;
  const double dy = y - 7.5;
  const double r = std::hypot(dx, dy);
  if (r > 6.5) return std::nullopt;
  if (r >= 5.5) return Ink(true);
  switch (index) {
    case 0:
      return std::nullopt;
    case 1:
      return Ink(true);
    case 2:
      return Ink(r <= 2);
    case 3:
      return Ink(dy > 0);
    case 4:
      return Ink(dy < 0);
    case 5:
      return Ink(dx < 0);
    case 6:
      return Ink(dx > 0);
    case 7:
      return Ink(std::abs(dx) <= 1 || std::abs(dy) <= 1);
    case 8:
      return Ink(std::abs(std::abs(dx) - std::abs(dy)) <= 1);
    case 9:
      return Ink((x + y) % 3 == 0);
    case 10:
      return Ink(y % 2 == 0);
    default:
      return Ink(x % 2 == 0);
  }
}

// Line ends: a line from the left with a head at the right edge.
std::optional<ColorRef> LineEnd(int index, int x, int y, int w, int h, bool left) {
  if (left) x = w - 1 - x;
  const int tip = w - 3;
  const int mid = h / 2;
  const int back = tip - x;  // distance behind the tip
  const int ay = std::abs(y - mid);
  const bool shaft = ay == 0 && x >= 2 && x <= tip;
  if (shaft) return Ink(true);
  switch (index) {
    case 0:
      return std::nullopt;  // plain end
    case 1:
      return Ink(back >= 0 && back <= 8 && ay <= back / 2);  // filled arrow
    case 2:
      return Ink(back >= 0 && back <= 8 && ay == back / 2);  // open arrow
    case 3:
      return Ink(back >= 0 && back <= 8 && (ay == back / 2 || back == 8) && ay <= 4);
    case 4:
      return Ink(std::hypot(back - 3, ay) <= 3.2);  // dot
    case 5:
      return Ink(back >= 0 && back <= 6 && ay <= 3);  // square
    case 6:
      return Ink(std::abs(back - 4) + ay <= 4);  // diamond
    case 7:
      return Ink(back == 0 && ay <= 5);  // bar
    case 8:
      return Ink(back >= 0 && back <= 12 && ay <= back / 3);  // long arrow
    case 9:
      return Ink((back >= 0 && back <= 6 && ay <= back / 2) ||
                 (back >= 6 && back <= 12 && ay <= (back - 6) / 2));  // double arrow
    case 10:
      return Ink(std::abs(std::hypot(back - 3, ay) - 3) <= 0.6);  // ring
    case 11:
      return Ink(back >= 0 && back <= 4 && ay <= 4 - back);  // reversed head
    case 12:
      return Ink(back >= 0 && back <= 8 && ay == back / 2 && back % 2 == 0);
    default:
      return Ink(std::abs(back - ay) == 0 && back <= 5);  // half head
  }
}

// None, then six hatch kinds in a dense, a medium and a sparse spacing.
std::optional<ColorRef> FillPattern(int index, int x, int y, int, int) {
  if (index == 0) return std::nullopt;
  constexpr int kSpacings[] = {2, 4, 8};
  const int kind = (index - 1) / 3;
  const int s = kSpacings[(index - 1) % 3];
  switch (kind) {
    case 0:
      return Ink(y % s == 0);
    case 1:
      return Ink(x % s == 0);
    case 2:
      return Ink((x + y) % s == 0);
    case 3:
      return Ink((x - y + 64) % s == 0);
    case 4:
      return Ink(x % s == 0 || y % s == 0);
    default:
      return Ink((x + y) % s == 0 || (x - y + 64) % s == 0);
  }
}

// A TrueType mark, a blank, and a printer.
std::optional<ColorRef> FontType(int index, int x, int y, int, int) {
  switch (index) {
    case 0:
      return Ink((y == 2 && x >= 2 && x <= 9) || (x >= 5 && x <= 6 && y >= 2 && y <= 10) ||
                     (y == 6 && x >= 7 && x <= 13) || (x >= 10 && x <= 11 && y >= 6 && y <= 13),
                 kBlueInk);
    case 1:
      return std::nullopt;
    default:
      return Ink(
          (y >= 6 && y <= 10 && x >= 1 && x <= 14 && (y == 6 || y == 10 || x == 1 || x == 14)) ||
          (y >= 2 && y <= 5 && x >= 4 && x <= 11 && (y == 2 || x == 4 || x == 11)) ||
          (y >= 11 && y <= 13 && x >= 4 && x <= 11 && (y == 13 || x == 4 || x == 11)));
  }
}

// Connectors between a box at the left and one at the right.
std::optional<ColorRef> Connector(int index, int x, int y, int w, int h) {
  const bool leftBox = x <= 5 && y >= 4 && y <= 10 && (x == 0 || x == 5 || y == 4 || y == 10);
  const bool rightBox = x >= w - 6 && y >= h - 11 && y <= h - 5 &&
                        (x == w - 6 || x == w - 1 || y == h - 11 || y == h - 5);
  if (leftBox || rightBox) return Ink(true, kGreyInk);
  const int x0 = 6;
  const int y0 = 7;
  const int x1 = w - 7;
  const int y1 = h - 8;
  const int midX = (x0 + x1) / 2;
  const bool straight =
      std::abs((y - y0) * (x1 - x0) - (x - x0) * (y1 - y0)) <= (x1 - x0) / 2 && x >= x0 && x <= x1;
  const bool elbow = (y == y0 && x >= x0 && x <= midX) || (x == midX && y >= y0 && y <= y1) ||
                     (y == y1 && x >= midX && x <= x1);
  const bool corner = (y == y0 && x >= x0 && x <= x1) || (x == x1 && y >= y0 && y <= y1);
  const bool dashed = (x / 2) % 2 == 0;
  switch (index) {
    case 0:
      return Ink(straight);
    case 1:
      return Ink(elbow);
    case 2:
      return Ink(corner);
    case 3:
      return Ink(straight && dashed);
    case 4:
      return Ink(elbow && dashed);
    case 5:
      return Ink(corner && dashed);
    case 6:
      return Ink(straight || (std::abs(x - x1) + std::abs(y - y1) <= 3));
    case 7:
      return Ink(elbow || (std::abs(x - x1) + std::abs(y - y1) <= 3));
    case 8:
      return Ink(corner || (std::abs(x - x1) + std::abs(y - y1) <= 3));
    case 9:
      return Ink(std::abs(std::hypot(x - x0, y - y1) - (y1 - y0)) <= 0.7 && x >= x0 && y <= y1);
    default:
      return Ink(straight && x % 4 < 3, kBlueInk);
  }
}

const StripSpec kStrips[] = {
    {401, 257, 16, 32, 1, LineStyle},
    {403, 128, 32, 32, 4,
     [](int i, int x, int y, int w, int h) { return TickMarks(0, i, x, y, w, h); }},
    {404, 128, 32, 32, 4,
     [](int i, int x, int y, int w, int h) { return TickMarks(1, i, x, y, w, h); }},
    {405, 128, 32, 32, 4,
     [](int i, int x, int y, int w, int h) { return TickMarks(2, i, x, y, w, h); }},
    {406, 128, 32, 32, 4,
     [](int i, int x, int y, int w, int h) { return TickMarks(3, i, x, y, w, h); }},
    {414, 272, 16, 16, 4, Symbol},
    {415, 192, 16, 16, 4, Interior},
    {660, 448, 16, 32, 4,
     [](int i, int x, int y, int w, int h) { return LineEnd(i, x, y, w, h, false); }},
    {661, 448, 16, 32, 4,
     [](int i, int x, int y, int w, int h) { return LineEnd(i, x, y, w, h, true); }},
    {13173, 608, 16, 32, 4, FillPattern},
    {15000, 48, 15, 16, 4, FontType},
    {25004, 352, 32, 32, 4, Connector},
};

BitmapStrip Render(const StripSpec& spec) {
  BitmapStrip strip{
      spec.id, spec.width, spec.height, spec.bitsPerPixel,
      std::vector<ColorRef>(static_cast<std::size_t>(spec.width * spec.height), kWhite)};
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x) {
      const int index = x / spec.pictureWidth;
      if (index >= spec.width / spec.pictureWidth) continue;
      const std::optional<ColorRef> ink =
          spec.figure(index, x % spec.pictureWidth, y, spec.pictureWidth, spec.height);
      if (ink) strip.pixels[static_cast<std::size_t>(y * spec.width + x)] = *ink;
    }
  }
  return strip;
}

}  // namespace

const BitmapStrip* FindBitmapStrip(unsigned id) {
  static std::map<unsigned, BitmapStrip> rendered;
  if (const auto found = rendered.find(id); found != rendered.end()) return &found->second;
  for (const StripSpec& spec : kStrips) {
    if (spec.id == id) return &rendered.emplace(id, Render(spec)).first->second;
  }
  return nullptr;
}

ImageList ImageList::Load(unsigned bitmapId, int imageWidth) {
  const BitmapStrip* strip = FindBitmapStrip(bitmapId);
  if (strip == nullptr || imageWidth <= 0) return {};
  return {strip, imageWidth};
}

}  // namespace kavolt::controls
