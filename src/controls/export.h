// The classes of the property grid are the one interface of this library that the core sees as C++.
#pragma once

#define PROPCTRLS_API __attribute__((visibility("default")))
