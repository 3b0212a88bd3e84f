#include "fit/pages/parameter_rows.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "abi/missing.h"
#include "coreutil/number_text.h"

namespace kavolt::fit {
namespace {

using platform::forms::Form;
using enum RowLayout;

constexpr std::string_view kVaries = "(V)";
constexpr std::string_view kFixed = "(F)";
constexpr std::string_view kExclusiveBound = "(X, ";
constexpr std::string_view kInclusiveBound = "(I, ";
constexpr std::string_view kBoundOn = "On)";
constexpr std::string_view kBoundOff = "Off)";

// The columns of each page's rows.
constexpr int kSessionColumns[] = {kNameStatic, kValueEdit,      kVaryBox,
                                   kErrorEdit,  kDependencyEdit, kSeparatorStatic};
constexpr int kSimulateColumns[] = {kNameStatic, kValueEdit};
constexpr int kControlColumns[] = {kNameStatic, kDigitsList};
constexpr int kInitializationColumns[] = {kNameStatic, kValueEdit, kVaryBox};
constexpr int kConstraintsColumns[] = {kNameStatic,  kLowerEdit,  kUpperEdit, kLowerToggle,
                                       kUpperToggle, kLowerOnBox, kUpperOnBox};

std::span<const int> ColumnsOf(RowLayout layout) {
  switch (layout) {
    case Session:
    case BasicSession:
      return kSessionColumns;
    case Simulate:
      return kSimulateColumns;
    case Control:
      return kControlColumns;
    case Initialization:
      return kInitializationColumns;
    case Constraints:
      return kConstraintsColumns;
  }
  return {};
}

// What a screen reader calls a box of a row after the row's parameter: its column.
std::string_view ColumnWord(int column) {
  switch (column) {
    case kValueEdit:
      return "Value";
    case kVaryBox:
      return "Vary?";
    case kErrorEdit:
      return "Error";
    case kDependencyEdit:
      return "Dependency";
    case kLowerEdit:
      return "Lower Bound";
    case kUpperEdit:
      return "Upper Bound";
    case kLowerOnBox:
      return "Lower Bound On";
    case kUpperOnBox:
      return "Upper Bound On";
    case kDigitsList:
      return "Display";
    default:
      return {};
  }
}

// A bound's toggle is named by what a press does to the bound.
std::string ToggleName(std::string_view parameter, std::string_view bound, bool exclusive) {
  return std::string("Make ") + std::string(parameter) + "'s " + std::string(bound) +
         (exclusive ? " inclusive" : " exclusive");
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> items;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    items.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return items;
    start = comma + 1;
  }
}

template <class Item>
std::string JoinItems(std::span<const ParameterRow> rows, int count, Item item) {
  std::string entry;
  const int n = std::min<int>(count, static_cast<int>(rows.size()));
  for (int i = 0; i < n; ++i) {
    if (i > 0) entry += ',';
    entry += item(rows[i]);
  }
  return entry;
}

std::string BoundItem(std::string_view text, bool exclusive, bool on) {
  std::string item(text);
  item += exclusive ? kExclusiveBound : kInclusiveBound;
  item += on ? kBoundOn : kBoundOff;
  return item;
}

}  // namespace

ParameterGrid::ParameterGrid(RowLayout layout, std::vector<ParameterRow> rows, bool locked)
    : layout_(layout), rows_(std::move(rows)), locked_(locked) {}

bool ParameterGrid::Uses(int column) const {
  return std::ranges::count(ColumnsOf(layout_), column) > 0;
}

int ParameterGrid::VisibleCount() const {
  return std::min<int>(kVisibleRows, static_cast<int>(rows_.size()));
}

void ParameterGrid::Fill(Form& form) {
  std::vector<std::string> digits{std::string(kFreeDigits)};
  for (int d = 1; d <= kMaxDigits; ++d) digits.push_back(std::to_string(d));
  for (int r = 0; r < kVisibleRows; ++r) {
    for (int column : {kValueEdit, kLowerEdit, kUpperEdit})
      if (Uses(column)) form.SetLimit(column + r, kRowTextLimit);
    if (Uses(kDigitsList)) form.SetItems(kDigitsList + r, digits);
    if (Uses(kSeparatorStatic)) form.SetText(kSeparatorStatic + r, kPlusMinus);
    const bool holdsParameter = r < static_cast<int>(rows_.size());
    for (int column : ColumnsOf(layout_)) form.Show(column + r, holdsParameter);
  }
  first_ = 0;
  const int total = static_cast<int>(rows_.size());
  scrollBar_ = {total > kVisibleRows, std::max(total - kVisibleRows, 0), 0};
  form.Show(kRowScrollBar, scrollBar_.visible);
  Show(form);
}

void ParameterGrid::ShowFrom(Form& form, int first) {
  first_ = std::clamp(first, 0, scrollBar_.maximum);
  scrollBar_.position = first_;
  Show(form);
}

void ParameterGrid::ShowRow(Form& form, int r, const ParameterRow& row) const {
  form.SetText(kNameStatic + r, row.name);
  for (int column : ColumnsOf(layout_)) {
    const std::string_view word = ColumnWord(column);
    if (!word.empty()) form.SetName(column + r, row.name + " " + std::string(word));
  }
  if (layout_ == Constraints) {
    form.SetName(kLowerToggle + r, ToggleName(row.name, "Lower Bound", row.lowerExclusive));
    form.SetName(kUpperToggle + r, ToggleName(row.name, "Upper Bound", row.upperExclusive));
  }
  switch (layout_) {
    case Session:
    case BasicSession:
      form.SetText(kErrorEdit + r, row.error);
      form.SetText(kDependencyEdit + r, row.dependency);
      for (int column : {kErrorEdit, kDependencyEdit}) form.Enable(column + r, !locked_);
      [[fallthrough]];
    case Initialization:
      form.SetText(kValueEdit + r, row.value);
      form.SetChecked(kVaryBox + r, row.varies);
      for (int column : {kValueEdit, kVaryBox}) form.Enable(column + r, !locked_);
      break;
    case Simulate:
      form.SetText(kValueEdit + r, row.value);
      break;
    case Control:
      form.Select(kDigitsList + r, std::clamp(row.digits, 0, kMaxDigits));
      break;
    case Constraints:
      form.SetText(kLowerEdit + r, row.lower);
      form.SetText(kUpperEdit + r, row.upper);
      form.SetText(kLowerToggle + r, row.lowerExclusive ? kExclusiveToggle : kInclusiveToggle);
      form.SetText(kUpperToggle + r, row.upperExclusive ? kExclusiveToggle : kInclusiveToggle);
      form.SetChecked(kLowerOnBox + r, row.lowerOn);
      form.SetChecked(kUpperOnBox + r, row.upperOn);
      for (int column : {kLowerEdit, kLowerToggle})
        form.Enable(column + r, !locked_ && row.lowerOn);
      for (int column : {kUpperEdit, kUpperToggle})
        form.Enable(column + r, !locked_ && row.upperOn);
      for (int column : {kLowerOnBox, kUpperOnBox}) form.Enable(column + r, !locked_);
      break;
  }
}

void ParameterGrid::Show(Form& form) const {
  form.SetScroll(kRowScrollBar, scrollBar_.maximum, scrollBar_.position);
  for (int r = 0; r < VisibleCount(); ++r) ShowRow(form, r, rows_[first_ + r]);
}

void ParameterGrid::ReadRow(const Form& form, int r, ParameterRow& row) {
  auto take = [this](std::string& stored, std::string_view typed) {
    if (!EqualNoCase(stored, typed)) modified_ = true;
    stored = typed;
  };
  auto takeFlag = [this](bool& stored, bool shown) {
    if (stored != shown) modified_ = true;
    stored = shown;
  };
  if (Uses(kValueEdit)) take(row.value, form.Text(kValueEdit + r));
  if (Uses(kVaryBox)) takeFlag(row.varies, form.IsChecked(kVaryBox + r));
  if (Uses(kDigitsList)) {
    const int digits = std::max(form.Selection(kDigitsList + r), 0);
    if (digits != row.digits) modified_ = true;
    row.digits = digits;
  }
  if (layout_ == Constraints) {
    takeFlag(row.lowerOn, form.IsChecked(kLowerOnBox + r));
    takeFlag(row.upperOn, form.IsChecked(kUpperOnBox + r));
    takeFlag(row.lowerExclusive, form.Text(kLowerToggle + r) != kInclusiveToggle);
    takeFlag(row.upperExclusive, form.Text(kUpperToggle + r) != kInclusiveToggle);
    take(row.lower, form.Text(kLowerEdit + r));
    take(row.upper, form.Text(kUpperEdit + r));
  }
}

void ParameterGrid::Read(const Form& form) {
  for (int r = 0; r < VisibleCount(); ++r) ReadRow(form, r, rows_[first_ + r]);
}

bool ParameterGrid::Scroll(Form& form, ScrollCode code, int position) {
  const int total = static_cast<int>(rows_.size());
  const int visible = VisibleCount();
  const int lastFirst = total - visible;
  int first = first_;
  switch (code) {
    case ScrollCode::LineUp:
    case ScrollCode::PageUp:
      if (first > 0) --first;
      break;
    case ScrollCode::LineDown:
    case ScrollCode::PageDown:
      if (first < lastFirst) ++first;
      break;
    case ScrollCode::Thumb:
      first = std::clamp(position, 0, lastFirst);
      break;
    case ScrollCode::Top:
      first = 0;
      break;
    case ScrollCode::Bottom:
      first = lastFirst;
      break;
    case ScrollCode::Other:
      return false;
  }
  Read(form);
  first_ = first;
  scrollBar_.position = first_;
  Show(form);
  return true;
}

bool ParameterGrid::ScrollByTab(Form& form, int control, bool backward) {
  if (layout_ != Session && layout_ != BasicSession && layout_ != Initialization) return false;
  if (backward) return control == kValueEdit && first_ > 0 && Scroll(form, ScrollCode::LineUp);
  const int last = kValueEdit + kVisibleRows - 1;
  return control == last && first_ < scrollBar_.maximum && Scroll(form, ScrollCode::LineDown);
}

std::string InitialValuesEntry(std::span<const ParameterRow> rows, int count) {
  return JoinItems(rows, count, [](const ParameterRow& row) {
    return row.value + std::string(row.varies ? kVaries : kFixed);
  });
}

std::string LowerBoundsEntry(std::span<const ParameterRow> rows, int count) {
  return JoinItems(rows, count, [](const ParameterRow& row) {
    return BoundItem(row.lower, row.lowerExclusive, row.lowerOn);
  });
}

std::string UpperBoundsEntry(std::span<const ParameterRow> rows, int count) {
  return JoinItems(rows, count, [](const ParameterRow& row) {
    return BoundItem(row.upper, row.upperExclusive, row.upperOn);
  });
}

std::string SignificantDigitsEntry(std::span<const ParameterRow> rows, int count) {
  return JoinItems(rows, count, [](const ParameterRow& row) { return std::to_string(row.digits); });
}

void TakeInitialValues(std::string_view entry, std::span<ParameterRow> rows) {
  if (TrimBlanks(entry).empty()) return;
  const std::vector<std::string_view> items = SplitAtCommas(entry);
  const std::size_t n = std::min(items.size(), rows.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view item = items[i];
    const std::size_t mark = item.find('(');
    rows[i].value = TrimBlanks(item.substr(0, mark));
    const std::string_view letter =
        mark == std::string_view::npos ? std::string_view{} : TrimBlanks(item.substr(mark + 1));
    rows[i].varies = !letter.empty() && std::toupper(static_cast<unsigned char>(letter[0])) == 'V';
  }
}

std::string DigitsFormat(int digits) {
  return digits <= 0 ? std::string("*") : "*" + std::to_string(digits);
}

std::string NumberForBox(double value, int digits, int characters) {
  if (digits > 0) return coreutil::FormatNumber(value, DigitsFormat(digits));
  std::string text = coreutil::FormatNumber(value);
  for (int shown = kMaxDigits; std::ssize(text) > characters && shown > 1; --shown)
    text = coreutil::FormatNumber(value, DigitsFormat(shown));
  return text;
}

std::optional<double> NumberInBox(const coreutil::HostLink& host, std::string_view text) {
  if (TrimBlanks(text).empty()) return std::nullopt;
  std::optional<double> value = coreutil::ParseNumber(text);
  if (!value.has_value()) value = host.Evaluate(text);
  if (!value.has_value() || IsMissing(*value) || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<int> PointCountOf(std::optional<double> evaluated) {
  if (!evaluated.has_value()) return std::nullopt;
  const double count = *evaluated;
  if (!std::isfinite(count) || count != std::floor(count) || count < 1 ||
      count > kLargestPointCount)
    return std::nullopt;
  return static_cast<int>(count);
}

}  // namespace kavolt::fit
