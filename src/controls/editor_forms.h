// The range and palette dialogs as forms: their templates by language and their presenters.
#pragma once

#include <functional>

#include "controls/palette_editor.h"
#include "controls/range_control.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"
#include "platform/forms/resources.h"

namespace kavolt::controls {

// The custom controls of the templates, which the windowed host makes.
inline constexpr char kSpinClass[] = "updown";
inline constexpr char kRainbowClass[] = "rainbow";
inline constexpr char kSliderClass[] = "vslider";

platform::forms::LanguageId FormLanguage();
PROPCTRLS_API const platform::forms::DialogTemplate& RangeEditorTemplate();
PROPCTRLS_API const platform::forms::DialogTemplate& RangeControlTemplate();
PROPCTRLS_API const platform::forms::DialogTemplate& PaletteEditorTemplate();

enum RangeControlId : int {
  kRangeMin = 16385,
  kRangeMax = 16386,
  kRangeFrom = 16387,
  kRangeTo = 16388,
  kRangeFromSpin = 16389,
  kRangeToSpin = 16390,
  kRangeFromAuto = 16391,
  kRangeToAuto = 16392,
  kRangeGroup = 1005,
};

class PROPCTRLS_API RangeEditorPresenter final : public platform::forms::Presenter,
                                                 public RangeControlWindows {
 public:
  struct Spin {
    int low = 0;
    int high = 0;
    int position = 0;
  };

  explicit RangeEditorPresenter(KRangeControl& control) : control_(control) {}

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  // The user moved a spin button.
  void OnSpin(End end, int position);

  void SetSpin(End end, int low, int high, int position) override;
  void EnableEdit(End end, bool enabled) override;

  const Spin& SpinOf(End end) const { return spins_[end]; }
  // Told when a spin button must show another range or position.
  std::function<void()> onSpinChanged;

 private:
  // The dialog's data exchange, both ways.
  void ReadForm();
  void WriteForm();

  KRangeControl& control_;
  Spin spins_[2];
};

class PROPCTRLS_API PaletteEditorPresenter final : public platform::forms::Presenter {
 public:
  explicit PaletteEditorPresenter(CKPaletteEditor& editor) : editor_(editor) {}

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;
  void OnSlider(int sliderId, int position);

  CKPaletteEditor& Editor() { return editor_; }
  // Told when the sliders and the rainbows must show the editor again.
  std::function<void()> onChanged;

 private:
  void ShowEditor();

  CKPaletteEditor& editor_;
};

}  // namespace kavolt::controls
