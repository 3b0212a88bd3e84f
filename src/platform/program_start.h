// What every program of the product does first, before it reads its arguments.
#pragma once

namespace kavolt::platform {

// A write past the file-size limit (ulimit -f) then fails in words, and a save removes its draft,
// rather than the signal ending the program with its unsaved work and leaving the draft behind.
void StartProgram();

}  // namespace kavolt::platform
