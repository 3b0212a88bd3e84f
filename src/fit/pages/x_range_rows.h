// The rows of the independent variables' ranges for curves on a uniform x scale: a name, the
// range's begin and end, and the number of points. Three rows are in view; a scroll bar beside
// them brings the further variables of a function with more.
#pragma once

#include "fit/engine/state/fit_object.h"
#include "platform/forms/form.h"
#include "platform/forms/presenter.h"

namespace kavolt::fit {

enum XRangeControl : int {
  kRangeName = 1101,
  kRangeBeginEdit = 1111,
  kRangeEndEdit = 1121,
  kPointCountEdit = 661,
  kRangeScrollBar = 324,
};

inline constexpr int kVisibleRanges = 3;
inline constexpr int kRangeTextLimit = 32;

class XRangeRows {
 public:
  // Shows the ranges of the variables of dependent `n`'s fit set, enabled for a uniform x scale.
  // Another dependent than the one shown begins at its first variable.
  void Show(platform::forms::Form& form, FitObject& fit, int n, bool enabled);
  // Hides every row and the bar.
  void Hide(platform::forms::Form& form);
  // Enables the rows that show a variable.
  void Enable(platform::forms::Form& form, bool enabled);
  // Reads the rows in view back into dependent `n`'s variables. Texts that are no numbers, and
  // point counts that are no whole counts, keep what there was.
  void Read(platform::forms::Form& form, FitObject& fit, int n);
  // The bar moved: the rows in view are read back and the rows follow it. False for any other
  // control.
  bool Scroll(platform::forms::Form& form, FitObject& fit, int id,
              platform::forms::Notification notification);

  int FirstVisible() const { return first_; }  // 0-based

 private:
  int shownOf_ = -1;  // the dependent whose ranges are in view
  int first_ = 0;
  bool enabled_ = true;
};

}  // namespace kavolt::fit
