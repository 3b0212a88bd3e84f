// The fitter: nonlinear least-squares fits of the project's data to user and built-in functions,
// for scripts (the object zave) and for the fitter window. Four rooms, each using only those
// before it:
//   functions/  fitfuncs.so, the built-in fitting functions and the table their definition files
//               come from; it may include abi, platform and coreutil, and holds no state.
//   engine/     curvefit.so, the engine: the function library, the fit object and its state, the
//               minimisers, the fit as their problem, its output, the runs and the script object,
//               in rooms that include only those below them (docs/architecture.md draws them,
//               tools/check-includes holds them). A run starts at the script object's methods or
//               at the window's commands and goes down through run/, problem/ and numerics/.
//   pages/      the fitter window's pages and its logic, without Qt, over the engine.
//   ui/         the window and its dialogs in Qt, over the pages; curvefit.so hands them to the
//               engine's module through `FitterWindows`.
// The core enters the fitter only through the C entries of engine/entries.cpp (the script object,
// the fit records, the previews) and of functions/entries.cpp; the fitter reaches the core only
// through the host's callback and coreutil, and includes no other component.
#pragma once
