// The small scrolling grid of parameter rows that several fitter pages share: which controls a
// row has on each page, how the rows are filled, scrolled and read back, and the definition
// entries that the edited rows become.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "coreutil/host_link.h"
#include "platform/forms/form.h"

namespace kavolt::fit {

// The pages that show parameter rows, by their templates.
enum class RowLayout : int {
  Session = 23382,
  BasicSession = 23397,
  Simulate = 23383,
  Control = 23384,
  Initialization = 23387,
  Constraints = 23389,
};

// The first control of each column; row r adds r.
enum RowControl : int {
  kValueEdit = 1021,
  kVaryBox = 1011,
  kErrorEdit = 1031,
  kDependencyEdit = 1041,
  kNameStatic = 1051,
  kLowerEdit = 1061,
  kUpperEdit = 1071,
  kLowerToggle = 1081,
  kUpperToggle = 1091,
  kLowerOnBox = 1151,
  kUpperOnBox = 1161,
  kDigitsList = 1171,
  kSeparatorStatic = 1181,
};

// The scroll bar beside the rows.
inline constexpr int kRowScrollBar = 325;

inline constexpr int kVisibleRows = 4;
inline constexpr int kRowTextLimit = 32;
inline constexpr int kMaxDigits = 16;
inline constexpr std::string_view kFreeDigits = "Free";
inline constexpr std::string_view kPlusMinus = "\u00b1";
inline constexpr std::string_view kInclusiveToggle = "<=";
inline constexpr std::string_view kExclusiveToggle = "<";

// One parameter as the rows show and edit it.
struct ParameterRow {
  std::string name;
  std::string value;  // as typed: texts are compared as texts, so 0.50 is not 0.5
  bool varies = true;
  std::string error;
  std::string dependency;
  std::string lower;
  std::string upper;
  bool lowerExclusive = false;
  bool upperExclusive = false;
  bool lowerOn = false;
  bool upperOn = false;
  int digits = 0;  // 0 shows all
};

// The scroll bar's state: hidden, or a range 0..maximum at a position.
struct RowScrollBar {
  bool visible = false;
  int maximum = 0;
  int position = 0;
};

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, Thumb, Top, Bottom, Other };

class ParameterGrid {
 public:
  // `locked`: the category locks the parameters (their values) or the bounds.
  ParameterGrid(RowLayout layout, std::vector<ParameterRow> rows, bool locked = false);

  // Limits, lists and hidden rows; the first rows are shown.
  void Fill(platform::forms::Form& form);
  void Show(platform::forms::Form& form) const;
  // Takes what the user typed; a changed text or box marks the grid modified.
  void Read(const platform::forms::Form& form);
  // Reads the rows back, moves them and shows them again; false for a code that moves nothing.
  bool Scroll(platform::forms::Form& form, ScrollCode code, int position = 0);
  // Shows the rows from a first one (0-based) without reading them: for rows just filled anew.
  void ShowFrom(platform::forms::Form& form, int first);
  // Tab in the last visible value edit (Shift+Tab in the first) on the pages whose value edits
  // take it: true when the rows moved a line, and the focus is to stay.
  bool ScrollByTab(platform::forms::Form& form, int control, bool backward);

  const std::vector<ParameterRow>& Rows() const { return rows_; }
  std::vector<ParameterRow>& Rows() { return rows_; }
  bool Modified() const { return modified_; }
  void ClearModified() { modified_ = false; }
  const RowScrollBar& ScrollBar() const { return scrollBar_; }
  int FirstVisible() const { return first_; }  // 0-based
  int VisibleCount() const;

 private:
  bool Uses(int column) const;
  void ShowRow(platform::forms::Form& form, int r, const ParameterRow& row) const;
  void ReadRow(const platform::forms::Form& form, int r, ParameterRow& row);

  RowLayout layout_;
  std::vector<ParameterRow> rows_;
  bool locked_;
  int first_ = 0;
  bool modified_ = false;
  RowScrollBar scrollBar_;
};

// The definition's entries, one item per parameter of the function (the first `count` rows).
std::string InitialValuesEntry(std::span<const ParameterRow> rows, int count);
std::string LowerBoundsEntry(std::span<const ParameterRow> rows, int count);
std::string UpperBoundsEntry(std::span<const ParameterRow> rows, int count);
std::string SignificantDigitsEntry(std::span<const ParameterRow> rows, int count);

// Fills the value texts and vary marks of the initialization page from an Initial Values entry.
// Rows that the entry has no item for keep the texts they came with (the current values).
void TakeInitialValues(std::string_view entry, std::span<ParameterRow> rows);

// The format of the core's number formatter for a parameter's display digits.
std::string DigitsFormat(int digits);

// A number for a read-only box that shows `characters`: with the parameter's display digits, or,
// where they are free, with as many significant digits as the box shows, so that a number too long
// for it loses digits, never its exponent.
std::string NumberForBox(double value, int digits, int characters);

// The most points the core gives a curve or a dataset.
inline constexpr int kLargestPointCount = 100'000'000;

// A typed number of points: a whole number from 1 to the largest; none for anything else
// (missing, negative, fractional, too large), which keeps the count there was.
std::optional<int> PointCountOf(std::optional<double> evaluated);

// The number that a box holds: a number as written, or what the core makes of the text as an
// expression. None for an empty text, one that is neither, the missing value and a number beyond
// the doubles, such as 1e309; the box then goes back to the value in use.
std::optional<double> NumberInBox(const coreutil::HostLink& host, std::string_view text);

}  // namespace kavolt::fit
