// The table of the file object's methods.
#pragma once

#include <memory>
#include <span>

#include "objects/file/nu_file_io.h"

namespace kavolt::file {

// Every method but RESET, in the order in which they are listed.
std::span<const MethodDefinition> MethodTable();

std::unique_ptr<NuFileIO> CreateMethod(FIO& fio, const MethodDefinition& definition);

}  // namespace kavolt::file
