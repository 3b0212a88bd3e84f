// The rows of the independent variables' ranges for curves on a uniform x scale: a name, the
// range's begin and end, and the number of points, for up to three variables.
#pragma once

#include "fit/engine/state/fit_object.h"
#include "platform/forms/form.h"

namespace kavolt::fit {

enum XRangeControl : int {
  kRangeName = 1101,
  kRangeBeginEdit = 1111,
  kRangeEndEdit = 1121,
  kPointCountEdit = 661,
};

inline constexpr int kVisibleRanges = 3;
inline constexpr int kRangeTextLimit = 32;

// Shows the ranges of the variables of dependent `n`'s fit set, enabled for a uniform x scale.
void ShowXRangeRows(platform::forms::Form& form, FitObject& fit, int n, bool enabled);

// Enables the rows that show a variable.
void EnableXRangeRows(platform::forms::Form& form, bool enabled);

// Reads the rows back into dependent `n`'s variables. Texts that are no numbers, and point counts
// that are no whole counts, keep what there was.
void ReadXRangeRows(const platform::forms::Form& form, FitObject& fit, int n);

}  // namespace kavolt::fit
