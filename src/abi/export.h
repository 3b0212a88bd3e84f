// How a library marks what it exports; everything else in it is hidden.
#pragma once

// A name that the library's users see under its C++ name.
#define KAVOLT_VISIBLE __attribute__((visibility("default")))

// Marks an entry of a library that is loaded by name.
#define KAVOLT_EXPORT extern "C" KAVOLT_VISIBLE
