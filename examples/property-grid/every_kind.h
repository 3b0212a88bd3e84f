// One row of each kind of item that the property controls offer, as the manual's picture shows
// them.
#pragma once

#include "core/ui/property_grid.h"

namespace kavolt::examples {

void AddEveryKindOfItem(core::ui::PropertyGrid& grid);

}  // namespace kavolt::examples
