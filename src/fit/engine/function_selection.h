// Changing the current function, and checking its names.
#pragma once

#include <cstdint>
#include <string_view>

#include "fit/engine/strings.h"

namespace kavolt::fit {

struct FitObject;

// Makes the function of that name current and binds it, loading its category if need be. A session
// with another function ends. NoSuchFunction leaves no function current.
FitError SelectFunction(FitObject& fit, std::string_view name);

// Loads the category and selects its default function.
void SelectFitCategory(FitObject& fit, std::string_view category);

}  // namespace kavolt::fit
