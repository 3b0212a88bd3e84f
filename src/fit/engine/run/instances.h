// The fit objects of the library: making them, finding them and releasing them.
#pragma once

#include "fit/engine/state/fit_object.h"
#include "fit/engine/state/fitter_module.h"

namespace kavolt::fit {

// Replaces the object that the host has for this context, if any.
FitObject& FitObjectCreate(const HostLink& host);

// The object that the host has for this context, or null.
FitObject* FindFitObject(const HostLink& host);

enum class Release : std::uint8_t {
  ByScript,  // leaves the parameters as variables if the function asks for it
  ByCore,    // saves the settings
};
void FitObjectRelease(FitObject& fit, Release how);

// That of the first thread that has one, or null.
FitObject* GetCurrentFitObject();

bool AllInstanceSlotsTaken();

}  // namespace kavolt::fit
