// The benchmarks of windows draw offscreen, in the one application that a process may have.
#pragma once

namespace kavolt::bench {

// Makes the application unless there is one already.
void EnsureApplication();

}  // namespace kavolt::bench
