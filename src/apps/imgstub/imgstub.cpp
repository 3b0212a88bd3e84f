// Stands where the core looks for an image-export extension, and only answers that it is there.

#include "abi/export.h"

// Exported under its C++ name, as the core looks it up.
KAVOLT_VISIBLE int imgstub() { return 1; }
