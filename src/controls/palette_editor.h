// The palette editor: a palette rebuilt as a smooth ramp through three key colours a channel, shown
// beside the old one in two rainbow strips.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/cell_canvas.h"
#include "controls/runtime_class.h"

namespace kavolt::controls {

// A strip of colour values side by side.
class PROPCTRLS_API CKRainbowControl : public CObject {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  void GetKCOLORArray(std::vector<std::int32_t>& values) const { values = values_; }
  void SetKCOLORArray(const std::vector<std::int32_t>& values) { values_ = values; }
  void OnPaint(CellCanvas& canvas, const Rect& client) const;

 private:
  std::vector<std::int32_t> values_;
};

// One entry of a system palette.
struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t flags = 0;
};

class PROPCTRLS_API CKPaletteEditor : public CObject {
  PROPCTRLS_RUNTIME_CLASS()

 public:
  static constexpr int kTemplate = 1004;
  enum ControlId {
    kCountEdit = 1020,
    kOldRainbow = 1021,
    kNewRainbow = 1022,
    kRedButton = 1023,
    kGreenButton = 1024,
    kBlueButton = 1025,
    kFirstSlider = 1026,
    kFirstLabel = 1027,
    kMiddleSlider = 1028,
    kMiddleLabel = 1029,
    kLastSlider = 1030,
    kLastLabel = 1031,
    kInterpolation = 1035,
  };
  enum Interpolation { kLinear = 0, kSinusoidal = 1 };
  static constexpr int kMaxCount = 256;
  static constexpr int kSliderMax = 255;

  // 1 with the new palette in `colors`; else 0, and the old colours stay, marked as RGB values.
  int DoDialog(std::vector<std::int32_t>& colors, int allowCountChange);
  // The palette takes the new colours and their number; null is a palette that cannot be read.
  int DoDialog(std::vector<PaletteEntry>* palette, int allowCountChange);

  // Marks each entry of the caller's array as an RGB colour value and takes it as the old palette.
  void SetRGBArray(std::vector<std::int32_t>& colors);
  void GetRGBArray(std::vector<std::int32_t>& colors) const;

  int GetActiveColor() const { return activeChannel_; }
  int GetInterpolation() const { return interpolation_; }
  bool IsSameBeginEnd() const { return interpolation_ == kSinusoidal; }
  static int SliderPostionValueConvert(int position) { return kSliderMax - position; }

  // The dialog's events; each leaves the controls' state below up to date.
  bool OnInitDialog();
  void OnSliderMoved(int sliderId, int position);
  void OnChangeInterpolation(int selection);
  void OnChangeNumberOfColors(const std::string& text);
  void OnChangeActiveColor(int channel);

  // The state of the controls.
  int Count() const { return count_; }
  bool IsCountEnabled() const { return allowCountChange_ != 0; }
  int SliderPosition(int slot) const { return sliders_[slot]; }
  const std::string& Label(int slot) const { return labels_[slot]; }
  const CKRainbowControl& OldRainbow() const { return oldRainbow_; }
  const CKRainbowControl& NewRainbow() const { return newRainbow_; }
  std::uint8_t KeyValue(int channel, int slot) const { return keys_[channel * 3 + slot]; }

  // The ramp of one channel: `count` values through first, middle and last.
  static std::vector<int> Ramp(int count, int first, int middle, int last, int interpolation);

 private:
  enum Slot { kFirst = 0, kMiddle = 1, kLast = 2 };

  void UpdateSliders(bool recompute);
  void OnSliderChange(int slot, bool recompute);
  void UpdateActiveColor();
  void OnColorChange();
  void SetKey(int slot, int position);

  CKRainbowControl oldRainbow_;
  CKRainbowControl newRainbow_;
  int activeChannel_ = 0;
  int interpolation_ = kLinear;
  int count_ = 0;
  int maxCount_ = kMaxCount;
  std::array<std::uint8_t, 9> keys_{};
  std::array<int, 3> sliders_{};
  std::array<std::string, 3> labels_;
  int allowCountChange_ = 0;
};

}  // namespace kavolt::controls
