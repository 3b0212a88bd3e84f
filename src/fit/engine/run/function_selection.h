// Changing the fit's current function: the function remembered while the user looks at others,
// the question whether a session may end for the change, and selecting a function by name.
#pragma once

#include <string>
#include <string_view>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// The function that was current before the user began to look at others.
class RememberedFunction {
 public:
  explicit RememberedFunction(FitObject& fit);

  bool IsChanged() const;
  void Revert() const;

  // If a session would end, asks whether it may. False if the user is to go on choosing.
  bool ConfirmFunctionChange() const;

  // Binds the current function, unless it is the remembered one and still bound, and makes it the
  // default of its category. A session with another function ends without its after-fit actions.
  FitError Commit() const;

 private:
  FitObject& fit_;
  FunctionLibrary::Definition function_;
  std::string category_;
};

// Makes the function of that name current and commits it, loading its category if need be. If there
// is no such function, none is current afterwards.
FitError SelectFunction(FitObject& fit, std::string_view name);

// Loads the category and selects its default function.
void SelectFitCategory(FitObject& fit, std::string_view category);

}  // namespace kavolt::fit
