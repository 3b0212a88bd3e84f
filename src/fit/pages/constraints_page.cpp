#include "fit/pages/constraints_page.h"

#include <array>

#include "abi/missing.h"
#include "coreutil/number_text.h"
#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {
namespace {

using platform::forms::ControlKind;
using platform::forms::DialogTemplate;
using platform::forms::Notification;
namespace style = platform::forms::style;
using Item = platform::forms::ControlTemplate;

constexpr int kLabel = 2001;
constexpr std::int32_t kConstraintTextLocked = 2;  // of the category's SaveOption
constexpr int kColumns = 7;

constexpr std::array<Item, kColumns * kVisibleRows> Rows() {
  std::array<Item, kColumns * kVisibleRows> rows{};
  for (int r = 0; r < kVisibleRows; ++r) {
    const int y = 18 + r * 15;
    const int i = kColumns * r;
    rows[i] = {kNameStatic + r, ControlKind::Label, "", 0, {6, y + 2, 36, 9}};
    rows[i + 1] = {kLowerOnBox + r, ControlKind::CheckBox, "", 0, {44, y + 1, 10, 10}};
    rows[i + 2] = {kLowerEdit + r, ControlKind::Edit, "", style::kAutoHScroll, {56, y, 64, 12}};
    rows[i + 3] = {kLowerToggle + r, ControlKind::Button, "<=", 0, {122, y, 16, 12}};
    rows[i + 4] = {kUpperToggle + r, ControlKind::Button, "<=", 0, {140, y, 16, 12}};
    rows[i + 5] = {kUpperEdit + r, ControlKind::Edit, "", style::kAutoHScroll, {158, y, 64, 12}};
    rows[i + 6] = {kUpperOnBox + r, ControlKind::CheckBox, "", 0, {226, y + 1, 10, 10}};
  }
  return rows;
}

constexpr auto kRows = Rows();
constexpr Item kOwn[] = {
    {kLabel, ControlKind::Label, "Lower Bounds", 0, {44, 6, 80, 9}},
    {kLabel + 1, ControlKind::Label, "Upper Bounds", 0, {158, 6, 80, 9}},
    {kRowScrollBar, ControlKind::ScrollBar, "", 0, {238, 18, 8, 57}},
    {1002, ControlKind::Label, kGeneralConstraintsName, 0, {6, 84, 120, 9}},
    {kConstraintsEnabled, ControlKind::CheckBox, "Enabled", 0, {190, 83, 54, 10}},
    {kConstraintsText,
     ControlKind::Edit,
     "",
     style::kMultiline | style::kVScroll | style::kWantReturn,
     {6, 96, 238, 128}},
};

constexpr auto Joined() {
  std::array<Item, kRows.size() + std::size(kOwn)> all{};
  for (std::size_t i = 0; i < kRows.size(); ++i) all[i] = kRows[i];
  for (std::size_t i = 0; i < std::size(kOwn); ++i) all[kRows.size() + i] = kOwn[i];
  return all;
}

constexpr auto kControls = Joined();
constexpr DialogTemplate kTemplate{"", {250, 231}, {}, kControls};

std::string BoundText(const Bound& bound) {
  return IsMissing(bound.value) ? std::string() : coreutil::FormatNumber(bound.value);
}

ParameterRow RowOf(const Parameter& parameter) {
  ParameterRow row;
  row.name = parameter.name;
  row.lower = BoundText(parameter.lower);
  row.upper = BoundText(parameter.upper);
  row.lowerExclusive = parameter.lower.exclusive;
  row.upperExclusive = parameter.upper.exclusive;
  row.lowerOn = parameter.lower.on;
  row.upperOn = parameter.upper.on;
  return row;
}

// An empty text or one that is no number leaves the bound's value as it was.
void TakeBound(Bound& bound, const std::string& text, bool exclusive, bool on) {
  if (const std::optional<double> value = coreutil::ParseNumber(text)) bound.value = *value;
  if (text.empty()) bound.value = kMissingValue;
  bound.exclusive = exclusive;
  bound.on = on;
}

}  // namespace

const DialogTemplate& ConstraintsTemplate() { return kTemplate; }

ConstraintsPage::ConstraintsPage(FitObject& fit) : fit_(fit), grid_(RowLayout::Constraints, {}) {}

void ConstraintsPage::OnInit() {
  edited_ = false;
  form().SetName(kConstraintsText, kGeneralConstraintsName);
  std::vector<ParameterRow> rows;
  for (int i = 0; i < fit_.parameters.Count(); ++i) rows.push_back(RowOf(fit_.parameters[i]));
  const bool locked = (fit_.library.fitFlags & kConstraintTextLocked) != 0;
  grid_ = ParameterGrid(RowLayout::Constraints, std::move(rows), locked);
  grid_.Fill(form());
  if (const FitFuncDef* function = fit_.Function()) {
    form().SetChecked(kConstraintsEnabled, function->useConstraints == Keyword::On);
    form().SetText(kConstraintsText, function->constraints);
  }
  form().Enable(kConstraintsEnabled, !locked);
  form().SetReadOnly(kConstraintsText, locked);
  host().Focus(kConstraintsText);
}

// A toggle button flips its bound between inclusive and exclusive; a box turns the bound on or
// off, and its edit and toggle with it.
void ConstraintsPage::Toggle(int id) {
  const int r = (id - kLowerToggle) % 10;
  const int column = id - r;
  if (column == kLowerToggle || column == kUpperToggle) {
    const bool inclusive = form().Text(id) == kInclusiveToggle;
    form().SetText(id, inclusive ? kExclusiveToggle : kInclusiveToggle);
    grid_.Read(form());
    grid_.Show(form());  // the toggle's name says what the next press does
    return;
  }
  const bool on = form().IsChecked(id);
  const int edit = column == kLowerOnBox ? kLowerEdit : kUpperEdit;
  const int toggle = column == kLowerOnBox ? kLowerToggle : kUpperToggle;
  form().Enable(edit + r, on);
  form().Enable(toggle + r, on);
}

void ConstraintsPage::OnCommand(int id, Notification notification) {
  if (ScrollRows(id, notification)) return;
  if (id == kConstraintsText && notification == Notification::Changed) {
    edited_ = true;
    return;
  }
  if (notification != Notification::Clicked) return;
  for (int column : {kLowerToggle, kUpperToggle, kLowerOnBox, kUpperOnBox}) {
    if (id >= column && id < column + kVisibleRows) Toggle(id);
  }
}

bool ConstraintsPage::ReadBack() {
  FitFuncDef* function = fit_.Function();
  if (function == nullptr) return true;
  bool changed = false;
  if (form().Enabled(kConstraintsEnabled)) {
    const Keyword use = form().IsChecked(kConstraintsEnabled) ? Keyword::On : Keyword::Off;
    if (use != function->useConstraints) {
      function->useConstraints = use;
      function->isModified = changed = true;
    }
  }
  if (edited_)
    changed |= function->SetField(&FitFuncDef::constraints, form().Text(kConstraintsText));
  edited_ = false;
  grid_.Read(form());
  const auto& rows = grid_.Rows();
  const int n = std::min<int>(static_cast<int>(rows.size()), fit_.parameters.Count());
  for (int i = 0; i < n; ++i) {
    Parameter& parameter = fit_.parameters[i];
    TakeBound(parameter.lower, rows[i].lower, rows[i].lowerExclusive, rows[i].lowerOn);
    TakeBound(parameter.upper, rows[i].upper, rows[i].upperExclusive, rows[i].upperOn);
  }
  if (grid_.Modified()) {
    const int own = std::min(n, static_cast<int>(function->nParaDef));
    function->SetField(&FitFuncDef::lowerBounds, LowerBoundsEntry(rows, own));
    function->SetField(&FitFuncDef::upperBounds, UpperBoundsEntry(rows, own));
    grid_.ClearModified();
    changed = true;
  }
  // What was parsed of the old switch, text or bounds no longer holds.
  if (changed) {
    fit_.constraints.Reset();
    fit_.statistics.stale = true;
  }
  return true;
}

}  // namespace kavolt::fit
