#include "apps/shell/app/splash_picture.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "apps/shell/dib/dib.h"

namespace kavolt::shell {
namespace {

// The ground takes the first 200 entries, a ramp from deep to lighter blue; then the drawing's
// own colours.
constexpr int kGroundColors = 200;
enum Ink : std::uint8_t { kGrid = 200, kAxis = 201, kCurve = 202, kPoint = 203, kBar = 204 };

constexpr int kLeft = 40;
constexpr int kRight = 420;
constexpr int kTop = 30;
constexpr int kBottom = 240;

void SetInks(CKKDIB& picture) {
  for (int i = 0; i < kGroundColors; ++i) {
    picture.SetColor(
        i, {std::uint8_t(10 + i / 5), std::uint8_t(20 + i / 3), std::uint8_t(60 + i / 2)});
  }
  picture.SetColor(kGrid, {70, 100, 150});
  picture.SetColor(kAxis, {235, 240, 250});
  picture.SetColor(kCurve, {255, 170, 40});
  picture.SetColor(kPoint, {250, 240, 120});
  picture.SetColor(kBar, {90, 160, 220});
}

void Plot(CKKDIB& picture, int x, int y, std::uint8_t ink) {
  if (std::uint8_t* pixel = picture.PixelAddress(x, y)) *pixel = ink;
}

// Row by row, as the picture is drawn while the application starts: the pixels of a row lie side by
// side, and its shade is worked out once.
void FillGround(CKKDIB& picture) {
  for (int y = 0; y < kSplashPictureHeight; ++y) {
    std::uint8_t* row = picture.PixelAddress(0, y);
    if (row == nullptr) return;
    const int shade = (kSplashPictureHeight - y) * (kGroundColors - 1) / kSplashPictureHeight;
    for (int x = 0; x < kSplashPictureWidth; ++x) {
      row[x] =
          static_cast<std::uint8_t>(shade * 3 / 4 + x * kGroundColors / 4 / kSplashPictureWidth);
    }
  }
}

void DrawGridAndAxes(CKKDIB& picture) {
  for (int x = kLeft; x <= kRight; x += 38)
    for (int y = kTop; y <= kBottom; y += 2) Plot(picture, x, y, kGrid);
  for (int y = kTop; y <= kBottom; y += 42)
    for (int x = kLeft; x <= kRight; x += 2) Plot(picture, x, y, kGrid);
  for (int x = kLeft - 4; x <= kRight; ++x) Plot(picture, x, kBottom, kAxis);
  for (int y = kTop; y <= kBottom + 4; ++y) Plot(picture, kLeft, y, kAxis);
}

// A Gaussian peak on a sloping base, in picture rows.
double Peak(double x) {
  const double u = (x - 230.0) / 48.0;
  return kBottom - 20.0 - 0.08 * (x - kLeft) - 160.0 * std::exp(-0.5 * u * u);
}

void DrawBars(CKKDIB& picture) {
  for (int bar = 0; bar < 19; ++bar) {
    const int x0 = kLeft + 6 + bar * 20;
    const int top = static_cast<int>(Peak(x0 + 8) + 30);
    for (int x = x0; x < x0 + 14; ++x)
      for (int y = std::max(top, kTop); y < kBottom; ++y) Plot(picture, x, y, kBar);
  }
}

void DrawCurve(CKKDIB& picture) {
  for (int x = kLeft + 1; x < kRight; ++x) {
    const int y0 = static_cast<int>(std::lround(Peak(x)));
    const int y1 = static_cast<int>(std::lround(Peak(x + 1)));
    for (int y = std::min(y0, y1) - 1; y <= std::max(y0, y1) + 1; ++y) Plot(picture, x, y, kCurve);
  }
}

// Points scattered about the curve by a fixed pattern, so that the picture is the same each time.
void DrawPoints(CKKDIB& picture) {
  for (int i = 0; i < 30; ++i) {
    const int x = kLeft + 10 + i * 12;
    const int y = static_cast<int>(Peak(x) + 9.0 * std::sin(i * 2.3));
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) Plot(picture, x + dx, y + dy, kPoint);
  }
}

}  // namespace

std::vector<std::uint8_t> DrawSplashPicture() {
  CKKDIB picture;
  picture.Create(kSplashPictureWidth, kSplashPictureHeight);
  SetInks(picture);
  FillGround(picture);
  DrawGridAndAxes(picture);
  DrawBars(picture);
  DrawCurve(picture);
  DrawPoints(picture);
  std::ostringstream file;
  picture.Write(file);
  const std::string bytes = file.str();
  return {bytes.begin(), bytes.end()};
}

void RegisterSplashPicture() {
  if (!FindDibResource(kSplashPictureId))
    RegisterDibResource(kSplashPictureId, DrawSplashPicture());
}

}  // namespace kavolt::shell
