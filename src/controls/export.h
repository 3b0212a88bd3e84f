// The classes of the property grid are the one interface of this library that the core sees as C++.
#pragma once

#include "abi/export.h"

#define PROPCTRLS_API KAVOLT_VISIBLE
