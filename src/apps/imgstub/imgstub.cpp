// Stands where the core looks for an image-export extension, and only answers that it is there.

// Exported under its C++ name, as the core looks it up.
__attribute__((visibility("default"))) int imgstub() { return 1; }
