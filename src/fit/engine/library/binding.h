// Binds a built-in or external function to its code in a library.
#pragma once

#include <memory>
#include <string>

#include "fit/engine/library/definition.h"
#include "fit/engine/library/host_services.h"

namespace kavolt::fit {

// Throws platform::LibraryError. The core decides which file the name stands for.
std::shared_ptr<platform::Library> LoadLibraryFromHost(const HostLink& host,
                                                       const std::string& fileName);

// Fills the definition's binding, takes the counts from a group library, and asks the function
// whether it has derivatives. False, with the reason reported, if the library or the function is
// not there. A user-defined function or a malformed source stays unbound, and is no failure.
bool LoadFitFuncLibrary(const HostLink& host, FitFuncDef& definition);

}  // namespace kavolt::fit
