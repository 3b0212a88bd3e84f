#include "controls/editor_forms.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "controls/localize.h"
#include "coreutil/number_text.h"

namespace kavolt::controls {

using platform::forms::ControlKind;
using platform::forms::ControlTemplate;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
using platform::forms::Resource;
using platform::forms::ResourceTable;
namespace style = platform::forms::style;
namespace forms = platform::forms;

namespace {

constexpr forms::FontSpec kDialogFont{"MS Sans Serif", 8};

// A control as both languages write it: the German text where it differs from the English one.
struct Bilingual {
  ControlTemplate control;
  std::string_view german = {};
};

// The controls in one language, less the style bits to drop.
template <std::size_t N>
constexpr std::array<ControlTemplate, N> InLanguage(const std::array<Bilingual, N>& rows,
                                                    forms::LanguageId language,
                                                    std::uint32_t dropStyle = 0) {
  std::array<ControlTemplate, N> controls{};
  for (std::size_t i = 0; i < N; ++i) {
    controls[i] = rows[i].control;
    if (language == forms::kGerman && !rows[i].german.empty()) controls[i].text = rows[i].german;
    controls[i].style &= ~dropStyle;
  }
  return controls;
}

template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<Bilingual, A + B + C> Join(const std::array<Bilingual, A>& first,
                                                const std::array<Bilingual, B>& second,
                                                const std::array<Bilingual, C>& third) {
  std::array<Bilingual, A + B + C> rows{};
  std::size_t at = 0;
  for (const Bilingual& row : first) rows[at++] = row;
  for (const Bilingual& row : second) rows[at++] = row;
  for (const Bilingual& row : third) rows[at++] = row;
  return rows;
}

// The range dialog's fields, which a host's own window takes without the frame and buttons and
// without the number check of From and To.
constexpr std::array<Bilingual, 12> kRangeFields = {{
    {{-1, ControlKind::Label, "Min", 0, {14, 20, 26, 8}}},
    {{kRangeMin, ControlKind::Edit, "", style::kDisabled, {42, 18, 40, 12}}},
    {{-1, ControlKind::Label, "Max", 0, {14, 36, 26, 8}}},
    {{kRangeMax, ControlKind::Edit, "", style::kDisabled, {42, 34, 40, 12}}},
    {{-1, ControlKind::Label, "From", 0, {14, 52, 26, 8}}, "Von"},
    {{kRangeFrom, ControlKind::Edit, "", style::kNumber, {42, 50, 40, 12}}},
    {{kRangeFromSpin, ControlKind::Custom, "", 0, {82, 50, 10, 12}, kSpinClass}},
    {{kRangeFromAuto, ControlKind::CheckBox, "Auto", 0, {98, 51, 34, 10}}},
    {{-1, ControlKind::Label, "To", 0, {14, 68, 26, 8}}, "Bis"},
    {{kRangeTo, ControlKind::Edit, "", style::kNumber, {42, 66, 40, 12}}},
    {{kRangeToSpin, ControlKind::Custom, "", 0, {82, 66, 10, 12}, kSpinClass}},
    {{kRangeToAuto, ControlKind::CheckBox, "Auto", 0, {98, 67, 34, 10}}},
}};
constexpr std::array<Bilingual, 1> kRangeFrame = {{
    {{kRangeGroup, ControlKind::GroupBox, "", 0, {7, 6, 130, 80}}},
}};
constexpr std::array<Bilingual, 2> kRangeButtons = {{
    {{forms::kOk, ControlKind::DefaultButton, "OK", 0, {144, 10, 50, 14}}},
    {{forms::kCancel, ControlKind::Button, "Cancel", 0, {144, 28, 50, 14}}, "Abbrechen"},
}};
constexpr auto kRange = Join(kRangeFrame, kRangeFields, kRangeButtons);

constexpr auto kRangeEnglish = InLanguage(kRange, forms::kNeutral);
constexpr auto kRangeGerman = InLanguage(kRange, forms::kGerman);
constexpr auto kRangeChildEnglish = InLanguage(kRangeFields, forms::kNeutral, style::kNumber);
constexpr auto kRangeChildGerman = InLanguage(kRangeFields, forms::kGerman, style::kNumber);

constexpr Resource<DialogTemplate> kRangeDialogs[] = {
    {KRangeEditor::kTemplate, forms::kNeutral, {"Range", {201, 92}, kDialogFont, kRangeEnglish}},
    {KRangeEditor::kTemplate, forms::kGerman, {"Bereich", {201, 92}, kDialogFont, kRangeGerman}},
    {KRangeControl::kChildTemplate,
     forms::kNeutral,
     {"", {140, 86}, kDialogFont, kRangeChildEnglish}},
    {KRangeControl::kChildTemplate,
     forms::kGerman,
     {"", {140, 86}, kDialogFont, kRangeChildGerman}},
};

constexpr std::array<Bilingual, 19> kPalette = {{
    {{-1, ControlKind::Label, "Total number of colors:", 0, {7, 9, 90, 8}},
     "Gesamtzahl der Farben:"},
    {{CKPaletteEditor::kCountEdit, ControlKind::Edit, "", style::kNumber, {100, 7, 30, 12}}},
    {{-1, ControlKind::Label, "Old palette:", 0, {7, 26, 90, 8}}, "Alte Palette:"},
    {{CKPaletteEditor::kOldRainbow, ControlKind::Custom, "", 0, {7, 36, 246, 14}, kRainbowClass}},
    {{-1, ControlKind::Label, "New palette:", 0, {7, 54, 90, 8}}, "Neue Palette:"},
    {{CKPaletteEditor::kNewRainbow, ControlKind::Custom, "", 0, {7, 64, 246, 14}, kRainbowClass}},
    {{CKPaletteEditor::kRedButton, ControlKind::RadioButton, "Red", style::kGroup, {7, 88, 44, 10}},
     "Rot"},
    {{CKPaletteEditor::kGreenButton, ControlKind::RadioButton, "Green", 0, {7, 102, 44, 10}},
     "Gr\xC3\xBCn"},
    {{CKPaletteEditor::kBlueButton, ControlKind::RadioButton, "Blue", 0, {7, 116, 44, 10}}, "Blau"},
    {{CKPaletteEditor::kFirstSlider, ControlKind::Custom, "", 0, {62, 84, 16, 46}, kSliderClass}},
    {{CKPaletteEditor::kFirstLabel, ControlKind::Label, "", style::kCenter, {56, 132, 28, 8}}},
    {{CKPaletteEditor::kMiddleSlider, ControlKind::Custom, "", 0, {102, 84, 16, 46}, kSliderClass}},
    {{CKPaletteEditor::kMiddleLabel, ControlKind::Label, "", style::kCenter, {96, 132, 28, 8}}},
    {{CKPaletteEditor::kLastSlider, ControlKind::Custom, "", 0, {142, 84, 16, 46}, kSliderClass}},
    {{CKPaletteEditor::kLastLabel, ControlKind::Label, "", style::kCenter, {136, 132, 28, 8}}},
    {{-1, ControlKind::Label, "Interpolation", 0, {180, 86, 73, 8}}},
    {{CKPaletteEditor::kInterpolation, ControlKind::DropList, "", 0, {180, 96, 73, 40}}},
    {{forms::kOk, ControlKind::DefaultButton, "OK", 0, {203, 114, 50, 14}}},
    {{forms::kCancel, ControlKind::Button, "Cancel", 0, {203, 132, 50, 14}}, "Abbrechen"},
}};
constexpr auto kPaletteEnglish = InLanguage(kPalette, forms::kNeutral);
constexpr auto kPaletteGerman = InLanguage(kPalette, forms::kGerman);

constexpr Resource<DialogTemplate> kPaletteDialogs[] = {
    {CKPaletteEditor::kTemplate,
     forms::kNeutral,
     {"Palette Editor", {260, 152}, kDialogFont, kPaletteEnglish}},
    {CKPaletteEditor::kTemplate,
     forms::kGerman,
     {"Paletteneditor", {260, 152}, kDialogFont, kPaletteGerman}},
};

// The items of the interpolation list, which the dialog's initialisation data holds.
const std::vector<std::string>& InterpolationItems() {
  static const std::vector<std::string> english = {"Linear", "Sinusoidal"};
  static const std::vector<std::string> german = {"linear", "sinusf\xC3\xB6rmig"};
  return FormLanguage() == forms::kGerman ? german : english;
}

int FormNumber(const forms::Form& form, int id, int fallback) {
  const std::optional<double> number = coreutil::ParseNumber(form.Text(id));
  return number ? coreutil::LeadingInteger(form.Text(id)) : fallback;
}

}  // namespace

forms::LanguageId FormLanguage() { return static_cast<forms::LanguageId>(InterfaceLanguage()); }

const DialogTemplate& RangeEditorTemplate() {
  return *ResourceTable(kRangeDialogs).Find(KRangeEditor::kTemplate, FormLanguage());
}

const DialogTemplate& RangeControlTemplate() {
  return *ResourceTable(kRangeDialogs).Find(KRangeControl::kChildTemplate, FormLanguage());
}

const DialogTemplate& PaletteEditorTemplate() {
  return *ResourceTable(kPaletteDialogs).Find(CKPaletteEditor::kTemplate, FormLanguage());
}

void RangeEditorPresenter::OnInit() {
  control_.Attach(this);
  WriteForm();
  control_.UpdateControl();
}

void RangeEditorPresenter::ReadForm() {
  control_.min = FormNumber(form(), kRangeMin, control_.min);
  control_.max = FormNumber(form(), kRangeMax, control_.max);
  control_.from = FormNumber(form(), kRangeFrom, control_.from);
  control_.to = FormNumber(form(), kRangeTo, control_.to);
  control_.fromAuto = form().IsChecked(kRangeFromAuto) ? 1 : 0;
  control_.toAuto = form().IsChecked(kRangeToAuto) ? 1 : 0;
}

void RangeEditorPresenter::WriteForm() {
  form().SetText(kRangeMin, std::to_string(control_.min));
  form().SetText(kRangeMax, std::to_string(control_.max));
  form().SetText(kRangeFrom, std::to_string(control_.from));
  form().SetText(kRangeTo, std::to_string(control_.to));
  form().SetChecked(kRangeFromAuto, control_.fromAuto != 0);
  form().SetChecked(kRangeToAuto, control_.toAuto != 0);
}

void RangeEditorPresenter::OnCommand(int id, Notification notification) {
  // Each handler reads the dialog, runs the control's step and shows the values it changed.
  using Step = int (KRangeControl::*)();
  Step step = nullptr;
  if (id == kRangeFromAuto && notification == Notification::Clicked) {
    step = &KRangeControl::OnFromAutoChk;
  }
  if (id == kRangeToAuto && notification == Notification::Clicked) {
    step = &KRangeControl::OnToAutoChk;
  }
  if (id == kRangeFrom && notification == Notification::FocusLost) {
    step = &KRangeControl::OnFromKillFocus;
  }
  if (id == kRangeTo && notification == Notification::FocusLost) {
    step = &KRangeControl::OnToKillFocus;
  }
  if (step != nullptr) {
    ReadForm();
    if ((control_.*step)() == 0) WriteForm();
    return;
  }
  if (id == forms::kOk && notification == Notification::Clicked) ReadForm();
  Presenter::OnCommand(id, notification);
}

void RangeEditorPresenter::OnSpin(End end, int position) {
  form().SetText(end == kFrom ? kRangeFrom : kRangeTo, std::to_string(position));
  ReadForm();
  control_.UpdateControl();
}

void RangeEditorPresenter::SetSpin(End end, int low, int high, int position) {
  spins_[end] = {low, high, position};
  if (onSpinChanged) onSpinChanged();
}

void RangeEditorPresenter::EnableEdit(End end, bool enabled) {
  form().Enable(end == kFrom ? kRangeFrom : kRangeTo, enabled);
}

void PaletteEditorPresenter::OnInit() {
  editor_.OnInitDialog();
  form().SetItems(CKPaletteEditor::kInterpolation, InterpolationItems());
  form().Select(CKPaletteEditor::kInterpolation, editor_.GetInterpolation());
  form().Enable(CKPaletteEditor::kCountEdit, editor_.IsCountEnabled());
  form().SetText(CKPaletteEditor::kCountEdit, std::to_string(editor_.Count()));
  form().SetChecked(CKPaletteEditor::kRedButton + editor_.GetActiveColor(), true);
  ShowEditor();
}

void PaletteEditorPresenter::ShowEditor() {
  constexpr int kLabels[] = {CKPaletteEditor::kFirstLabel, CKPaletteEditor::kMiddleLabel,
                             CKPaletteEditor::kLastLabel};
  for (int slot = 0; slot < 3; ++slot) form().SetText(kLabels[slot], editor_.Label(slot));
  if (onChanged) onChanged();
}

void PaletteEditorPresenter::OnCommand(int id, Notification notification) {
  if (id == CKPaletteEditor::kCountEdit && notification == Notification::Changed) {
    editor_.OnChangeNumberOfColors(form().Text(id));
    ShowEditor();
    return;
  }
  if (id == CKPaletteEditor::kInterpolation && notification == Notification::SelectionChanged) {
    editor_.OnChangeInterpolation(form().Selection(id));
    ShowEditor();
    return;
  }
  if (id >= CKPaletteEditor::kRedButton && id <= CKPaletteEditor::kBlueButton &&
      notification == Notification::Clicked) {
    editor_.OnChangeActiveColor(id - CKPaletteEditor::kRedButton);
    ShowEditor();
    return;
  }
  Presenter::OnCommand(id, notification);
}

void PaletteEditorPresenter::OnSlider(int sliderId, int position) {
  editor_.OnSliderMoved(sliderId, position);
  ShowEditor();
}

}  // namespace kavolt::controls
