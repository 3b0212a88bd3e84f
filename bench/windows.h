// The benchmarks of windows draw offscreen, in the one application that a process may have.
#pragma once

namespace kavolt::bench {

// Makes the application unless there is one already.
void EnsureApplication();

// Ends the application that EnsureApplication made, if it made one. It must end before the
// process exits: by then Qt's own process-wide objects, which its end still uses, are gone.
void EndApplication();

}  // namespace kavolt::bench
