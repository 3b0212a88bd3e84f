#include "fit/pages/script_pages.h"

#include "fit/engine/library/compiled_code.h"
#include "fit/engine/state/fit_object.h"
#include "fit/pages/fitter_strings.h"
#include "fit/pages/x_range_rows.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;
using Item = platform::forms::ControlTemplate;

constexpr std::uint32_t kScriptStyle =
    style::kMultiline | style::kVScroll | style::kHScroll | style::kWantReturn;
constexpr int kLabel = 2001;
constexpr std::int32_t kScriptsLocked = 8;  // of the category's SaveOption

// The headings over the script boxes, which name the boxes for a screen reader too.
constexpr char kBeforeHeading[] = "Scripts to Execute Before Fitting ";
constexpr char kDuringHeading[] = "Scripts executed during fitting";
constexpr char kAfterHeading[] = "After Fitting Scripts ";

constexpr Item kBeforeControls[] = {
    {kLabel, ControlKind::Label, kBeforeHeading, 0, {6, 6, 140, 9}},
    {kBeforeFitEnabled, ControlKind::CheckBox, "Enabled", 0, {190, 5, 54, 10}},
    {kBeforeFitScript, ControlKind::Edit, "", kScriptStyle, {6, 18, 238, 206}},
};
constexpr Item kDuringControls[] = {
    {kDuringFitEnabled, ControlKind::CheckBox, kDuringHeading, 0, {6, 5, 130, 10}},
    {kDuringFitCompile, ControlKind::CheckBox, "Compile", 0, {140, 5, 50, 10}},
    {kDuringFitCheck, ControlKind::Button, "Check", 0, {200, 3, 44, 14}},
    {kDuringFitScript, ControlKind::Edit, "", kScriptStyle, {6, 20, 238, 204}},
};
constexpr Item kAfterControls[] = {
    {1210, ControlKind::GroupBox, "Fit Curve", 0, {6, 4, 238, 100}},
    {kGenerateFitCurve, ControlKind::CheckBox, "Generate Fit Curve", 0, {12, 16, 100, 10}},
    {kCurvesForReplicas, ControlKind::CheckBox, "Curves for Each Replica", 0, {120, 16, 110, 10}},
    {kAfterUniformX, ControlKind::RadioButton, "Uniform X", style::kGroup, {12, 30, 100, 10}},
    {kAfterSameX, ControlKind::RadioButton, "Same X as Fitting Data", 0, {120, 30, 110, 10}},
    {kLabel + 1, ControlKind::Label, "Variable", 0, {12, 44, 44, 9}},
    {kLabel + 2, ControlKind::Label, "Begin", 0, {60, 44, 60, 9}},
    {kLabel + 3, ControlKind::Label, "End", 0, {124, 44, 60, 9}},
    {kLabel + 4, ControlKind::Label, "Points", 0, {188, 44, 50, 9}},
    {kRangeName, ControlKind::Label, "", 0, {12, 57, 44, 9}},
    {kRangeBeginEdit, ControlKind::Edit, "", style::kAutoHScroll, {60, 55, 60, 12}},
    {kRangeEndEdit, ControlKind::Edit, "", style::kAutoHScroll, {124, 55, 60, 12}},
    {kPointCountEdit, ControlKind::Edit, "", style::kAutoHScroll, {188, 55, 42, 12}},
    {kRangeName + 1, ControlKind::Label, "", 0, {12, 72, 44, 9}},
    {kRangeBeginEdit + 1, ControlKind::Edit, "", style::kAutoHScroll, {60, 70, 60, 12}},
    {kRangeEndEdit + 1, ControlKind::Edit, "", style::kAutoHScroll, {124, 70, 60, 12}},
    {kPointCountEdit + 1, ControlKind::Edit, "", style::kAutoHScroll, {188, 70, 42, 12}},
    {kRangeName + 2, ControlKind::Label, "", 0, {12, 87, 44, 9}},
    {kRangeBeginEdit + 2, ControlKind::Edit, "", style::kAutoHScroll, {60, 85, 60, 12}},
    {kRangeEndEdit + 2, ControlKind::Edit, "", style::kAutoHScroll, {124, 85, 60, 12}},
    {kPointCountEdit + 2, ControlKind::Edit, "", style::kAutoHScroll, {188, 85, 42, 12}},
    {kRangeScrollBar, ControlKind::ScrollBar, "", 0, {232, 55, 8, 42}},
    {kWriteToLog, ControlKind::CheckBox, "Write Parameters to Results Log", 0, {6, 110, 140, 10}},
    {kPasteToPlotBox, ControlKind::CheckBox, "Paste Parameters to Plot", 0, {6, 124, 140, 10}},
    {kLabel, ControlKind::Label, kAfterHeading, 0, {6, 141, 100, 9}},
    {kAfterFitEnabled, ControlKind::CheckBox, "Enabled", 0, {190, 140, 54, 10}},
    {kAfterFitScript, ControlKind::Edit, "", kScriptStyle, {6, 153, 238, 71}},
};
constexpr DialogTemplate kBeforeTemplate{"", {250, 231}, {}, kBeforeControls};
constexpr DialogTemplate kDuringTemplate{"", {250, 231}, {}, kDuringControls};
constexpr DialogTemplate kAfterTemplate{"", {250, 231}, {}, kAfterControls};

Keyword SwitchOf(bool on) { return on ? Keyword::Yes : Keyword::No; }

// What the three pages share: a script edit whose text is stored only when the user typed in it,
// and a switch.
class ScriptPage : public FitterPage {
 public:
  ScriptPage(FitObject& fit, int edit, int box, std::string FitFuncDef::*section,
             std::string_view heading)
      : fit_(fit), edit_(edit), box_(box), section_(section), heading_(heading) {}

  void OnInit() override {
    form().SetName(edit_, platform::forms::SpokenLabel(heading_));
    FitFuncDef* function = fit_.Function();
    if (function == nullptr) return;
    edited_ = false;
    form().SetText(edit_, function->*section_);
    form().SetChecked(box_, SwitchOn(*function));
    const bool locked = (fit_.library.fitFlags & kScriptsLocked) != 0;
    form().Enable(box_, !locked);
    form().SetReadOnly(edit_, locked);
    InitOwn(*function);
    host().Focus(edit_);
  }

  void OnCommand(int id, Notification notification) override {
    if (id == edit_ && notification == Notification::Changed) {
      edited_ = true;
      return;
    }
    if (Scrolls(id, notification)) return;
    if (notification == Notification::Clicked) OwnCommand(id);
  }

  bool Close() override { return ReadBack(); }

  bool ReadBack() override {
    FitFuncDef* function = fit_.Function();
    if (function == nullptr) return true;
    if (edited_) function->SetField(section_, form().Text(edit_));
    edited_ = false;
    if (form().Enabled(box_)) {
      const bool on = form().IsChecked(box_);
      if (on != SwitchOn(*function)) {
        SetSwitch(*function, on);
        function->isModified = true;
      }
    }
    StoreOwn(*function);
    return true;
  }

 protected:
  virtual bool SwitchOn(const FitFuncDef& function) const = 0;
  virtual void SetSwitch(FitFuncDef& function, bool on) = 0;
  virtual void InitOwn(FitFuncDef&) {}
  virtual void OwnCommand(int) {}
  // A scroll bar of the page moved: true when the page followed it.
  virtual bool Scrolls(int, Notification) { return false; }
  virtual void StoreOwn(FitFuncDef&) {}

  FitObject& fit_;

 private:
  int edit_;
  int box_;
  std::string FitFuncDef::*section_;
  std::string_view heading_;
  bool edited_ = false;
};

class BeforeFitPage : public ScriptPage {
 public:
  explicit BeforeFitPage(FitObject& fit)
      : ScriptPage(fit, kBeforeFitScript, kBeforeFitEnabled, &FitFuncDef::initializations,
                   kBeforeHeading) {}

 protected:
  bool SwitchOn(const FitFuncDef& f) const override { return f.useInitializations == Keyword::On; }
  void SetSwitch(FitFuncDef& f, bool on) override {
    f.useInitializations = on ? Keyword::On : Keyword::Off;
  }
};

class DuringFitPage : public ScriptPage {
 public:
  explicit DuringFitPage(FitObject& fit)
      : ScriptPage(fit, kDuringFitScript, kDuringFitEnabled, &FitFuncDef::onParamChange,
                   kDuringHeading) {}

 protected:
  bool SwitchOn(const FitFuncDef& f) const override { return f.onParamChangeTiming != 0; }
  // Enabling runs the script once for each iteration unless a timing was chosen before.
  void SetSwitch(FitFuncDef& f, bool on) override {
    f.onParamChangeTiming = on ? std::max<std::int16_t>(f.onParamChangeTiming, 1) : 0;
  }
  void InitOwn(FitFuncDef& f) override {
    form().SetChecked(kDuringFitCompile, (f.compileOnParamChange & 1) != 0);
    EnableCompile();
  }
  void OwnCommand(int id) override {
    if (id == kDuringFitCompile || id == kDuringFitEnabled) EnableCompile();
    if (id == kDuringFitCheck) Check();
  }
  void StoreOwn(FitFuncDef& f) override {
    const std::int16_t compile = form().IsChecked(kDuringFitCompile) ? 1 : 0;
    if ((f.compileOnParamChange & 1) == compile) return;
    f.compileOnParamChange = static_cast<std::int16_t>((f.compileOnParamChange & ~1) | compile);
    f.isModified = true;
  }

 private:
  void EnableCompile() {
    const bool enabled = form().IsChecked(kDuringFitEnabled);
    form().Enable(kDuringFitCompile, enabled);
    form().Enable(kDuringFitCheck, enabled && form().IsChecked(kDuringFitCompile));
  }
  void Check() {
    if (!form().IsChecked(kDuringFitCompile)) return;
    ReadBack();
    FitFuncDef* function = fit_.Function();
    if (function == nullptr) return;
    CNLCompiledCode& code =
        fit_.library.Compiler().FindOrCreate(*function, CodeKind::OnParamChange);
    const std::string result = code.BuildCurrent(*function) ? std::string(kCompiledMessage)
                                                            : ErrorText(FitError::BuildFailed);
    host().Ask(kFitterCaption, result, {});
  }
};

class AfterFitPage : public ScriptPage {
 public:
  explicit AfterFitPage(FitObject& fit)
      : ScriptPage(fit, kAfterFitScript, kAfterFitEnabled, &FitFuncDef::afterFitting,
                   kAfterHeading) {}

 protected:
  bool SwitchOn(const FitFuncDef& f) const override { return f.useAfterFitting == Keyword::On; }
  void SetSwitch(FitFuncDef& f, bool on) override {
    f.useAfterFitting = on ? Keyword::On : Keyword::Off;
  }
  void InitOwn(FitFuncDef& f) override {
    for (const auto& [box, control] : kBoxes)
      form().SetChecked(box, f.controls[control].value == Keyword::Yes);
    form().Enable(kCurvesForReplicas, f.nDup >= 0);
    const Keyword spacing = fit_.data.dependents.empty() ? f.controls[Keyword::CurveSpacing].value
                                                         : fit_.data.dependents[0].curveSpacing;
    form().SetChecked(kAfterUniformX, spacing == Keyword::UniformOnScale);
    form().SetChecked(kAfterSameX, spacing == Keyword::SameX);
    if (fit_.data.dependents.empty())
      ranges_.Hide(form());
    else
      ranges_.Show(form(), fit_, 0, spacing == Keyword::UniformOnScale);
  }
  void OwnCommand(int id) override {
    if ((id == kAfterUniformX || id == kAfterSameX) && !fit_.data.dependents.empty()) {
      const bool uniform = form().IsChecked(kAfterUniformX);
      fit_.data.dependents[0].curveSpacing = uniform ? Keyword::UniformOnScale : Keyword::SameX;
      ranges_.Enable(form(), uniform);
    }
  }
  bool Scrolls(int id, Notification notification) override {
    return ranges_.Scroll(form(), fit_, id, notification);
  }
  // Neither spacing chosen keeps the function's.
  void StoreOwn(FitFuncDef& f) override {
    for (const auto& [box, control] : kBoxes) Store(f, control, SwitchOf(form().IsChecked(box)));
    if (form().IsChecked(kAfterUniformX)) Store(f, Keyword::CurveSpacing, Keyword::UniformOnScale);
    if (form().IsChecked(kAfterSameX)) Store(f, Keyword::CurveSpacing, Keyword::SameX);
    ranges_.Read(form(), fit_, 0);
  }

 private:
  static constexpr std::pair<int, Keyword> kBoxes[] = {
      {kGenerateFitCurve, Keyword::GenerateCurves},
      {kWriteToLog, Keyword::PasteToLog},
      {kPasteToPlotBox, Keyword::PasteToPlot},
      {kCurvesForReplicas, Keyword::PeaksAfterFitting},
  };
  XRangeRows ranges_;

  static void Store(FitFuncDef& f, Keyword control, Keyword value) {
    Control& stored = f.controls[control];
    if (stored.value == value) return;
    stored = {value, false};
    f.isModified = true;
  }
};

}  // namespace

PageMaking MakeScriptPage(PageCommand command, FitObject& fit) {
  switch (command) {
    case PageCommand::BeforeFit:
      return {std::make_unique<BeforeFitPage>(fit), &kBeforeTemplate};
    case PageCommand::DuringFit:
      return {std::make_unique<DuringFitPage>(fit), &kDuringTemplate};
    default:
      return {std::make_unique<AfterFitPage>(fit), &kAfterTemplate};
  }
}

}  // namespace kavolt::fit
