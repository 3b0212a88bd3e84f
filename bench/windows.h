// The benchmarks of windows draw offscreen, in the one application that a process may have.
#pragma once

namespace kavolt::bench {

// Makes the application unless there is one already.
void EnsureApplication();

// Does what the application's event loop does between two inputs: it handles what is waiting and
// deletes what was let go with deleteLater, which no loop would otherwise do here. A window that
// closes is gone only then.
void Settle();

// Ends the application that EnsureApplication made, if it made one. It must end before the
// process exits: by then Qt's own process-wide objects, which its end still uses, are gone.
void EndApplication();

}  // namespace kavolt::bench
