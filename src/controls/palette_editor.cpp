#include "controls/palette_editor.h"

#include <algorithm>
#include <cmath>

#include "controls/color_value.h"
#include "controls/dialogs.h"
#include "platform/text.h"

namespace kavolt::controls {

PROPCTRLS_DEFINE_CLASS(CKRainbowControl, CObject);
PROPCTRLS_DEFINE_CLASS(CKPaletteEditor, CObject);

namespace {

constexpr double kPi = 3.14159265359;
constexpr int kChannels = 3;

// Rounds to the nearest integer, a half downwards.
int RoundHalfDown(double value) {
  const double whole = std::floor(value);
  return static_cast<int>(whole) + (value - whole > 0.5 ? 1 : 0);
}

// The value at step i of `span` steps from a to b.
double Interpolate(int i, int span, int a, int b, int interpolation) {
  if (span <= 0) return a;
  if (interpolation == CKPaletteEditor::kLinear) return a + double(b - a) * i / span;
  if (i >= span) return b;
  return (std::sin((i - span / 2.0) * kPi / span) + 1) * (b - a) / 2.0 + a;
}

std::uint8_t Channel(std::int32_t color, int channel) {
  return static_cast<std::uint8_t>(color >> (8 * channel) & 0xFF);
}

}  // namespace

void CKRainbowControl::OnPaint(CellCanvas& canvas, const Rect& client) const {
  const int n = static_cast<int>(values_.size());
  const ColorRamp ramp{n, values_.data(), n == 0 ? 1.0 : double(client.Width()) / n};
  DrawColorSample(canvas, kIncrementBit, 0, client, &ramp);
}

std::vector<int> CKPaletteEditor::Ramp(int count, int first, int middle, int last,
                                       int interpolation) {
  std::vector<int> values(static_cast<std::size_t>(std::max(count, 0)));
  const int half = count / 2;
  for (int i = 0; i < count; ++i) {
    const double value = i <= half
                             ? Interpolate(i, half, first, middle, interpolation)
                             : Interpolate(i - half, count - half - 1, middle, last, interpolation);
    values[static_cast<std::size_t>(i)] = RoundHalfDown(value);
  }
  return values;
}

int CKPaletteEditor::DoDialog(std::vector<std::int32_t>& colors, int allowCountChange) {
  allowCountChange_ = allowCountChange;
  SetRGBArray(colors);
  maxCount_ = std::max(kMaxCount, count_);
  Dialogs* dialogs = GetDialogs();
  if (dialogs == nullptr || !dialogs->RunPaletteEditor(*this)) return 0;
  GetRGBArray(colors);
  return 1;
}

int CKPaletteEditor::DoDialog(std::vector<PaletteEntry>* palette, int allowCountChange) {
  if (palette == nullptr) return 0;
  std::vector<std::int32_t> colors;
  colors.reserve(palette->size());
  for (const PaletteEntry& entry : *palette) {
    colors.push_back(static_cast<std::int32_t>(MakeRgb(entry.red, entry.green, entry.blue)));
  }
  if (DoDialog(colors, allowCountChange) != 1) return 0;
  palette->resize(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) {
    (*palette)[i] = {Channel(colors[i], 0), Channel(colors[i], 1), Channel(colors[i], 2), 0};
  }
  return 1;
}

void CKPaletteEditor::SetRGBArray(std::vector<std::int32_t>& colors) {
  for (std::int32_t& color : colors) color |= kRgbBit;
  oldRainbow_.SetKCOLORArray(colors);
  count_ = static_cast<int>(colors.size());
  keys_.fill(0);
  if (!colors.empty()) {
    const std::size_t picks[] = {0, colors.size() / 2, colors.size() - 1};
    for (int channel = 0; channel < kChannels; ++channel) {
      for (int slot = 0; slot < 3; ++slot) {
        keys_[static_cast<std::size_t>(channel * 3 + slot)] = Channel(colors[picks[slot]], channel);
      }
    }
  }
  OnColorChange();
}

void CKPaletteEditor::GetRGBArray(std::vector<std::int32_t>& colors) const {
  newRainbow_.GetKCOLORArray(colors);
}

bool CKPaletteEditor::OnInitDialog() {
  interpolation_ = kLinear;
  UpdateSliders(true);
  return true;
}

void CKPaletteEditor::SetKey(int slot, int position) {
  sliders_[slot] = position;
  const int value = SliderPostionValueConvert(position);
  keys_[static_cast<std::size_t>(activeChannel_ * 3 + slot)] = static_cast<std::uint8_t>(value);
  labels_[slot] = std::to_string(value);
}

void CKPaletteEditor::UpdateSliders(bool recompute) {
  for (int slot = 0; slot < 3; ++slot) {
    sliders_[slot] = kSliderMax - keys_[static_cast<std::size_t>(activeChannel_ * 3 + slot)];
  }
  for (int slot = kFirst; slot <= kLast; ++slot) OnSliderChange(slot, false);
  if (recompute) UpdateActiveColor();
}

void CKPaletteEditor::OnSliderChange(int slot, bool recompute) {
  SetKey(slot, sliders_[slot]);
  // A sinusoidal ramp begins and ends alike, so the two outer sliders move together.
  if (IsSameBeginEnd() && slot == kFirst) SetKey(kLast, sliders_[kFirst]);
  if (IsSameBeginEnd() && slot == kLast) SetKey(kFirst, sliders_[kLast]);
  if (recompute) UpdateActiveColor();
}

void CKPaletteEditor::OnSliderMoved(int sliderId, int position) {
  const int slot = sliderId == kFirstSlider ? kFirst : sliderId == kMiddleSlider ? kMiddle : kLast;
  sliders_[slot] = std::clamp(position, 0, kSliderMax);
  OnSliderChange(slot, true);
}

void CKPaletteEditor::UpdateActiveColor() { OnColorChange(); }

void CKPaletteEditor::OnChangeInterpolation(int selection) {
  interpolation_ = selection == kSinusoidal ? kSinusoidal : kLinear;
  UpdateActiveColor();
}

void CKPaletteEditor::OnChangeNumberOfColors(const std::string& text) {
  // A text that is no count in range keeps the last valid one.
  const auto count = platform::ParseInteger<int>(platform::Trim(text));
  if (count && *count >= 0 && *count <= maxCount_) count_ = *count;
  OnColorChange();
}

void CKPaletteEditor::OnChangeActiveColor(int channel) {
  activeChannel_ = std::clamp(channel, 0, kChannels - 1);
  UpdateSliders(false);
}

void CKPaletteEditor::OnColorChange() {
  std::vector<std::int32_t> colors(static_cast<std::size_t>(count_), kRgbBit);
  for (int channel = 0; channel < kChannels; ++channel) {
    const auto key = [&](int slot) { return keys_[static_cast<std::size_t>(channel * 3 + slot)]; };
    const std::vector<int> ramp =
        Ramp(count_, key(kFirst), key(kMiddle), key(kLast), interpolation_);
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] += ramp[i] << (8 * channel);
  }
  newRainbow_.SetKCOLORArray(colors);
}

}  // namespace kavolt::controls
