// The symbols that a project's resource script receives from the headers it includes, so that a
// project never defines one of them again: the later definition in the platform's header would
// win, and a dialog named like a window style would take that style's number.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "apps/wizardhost/expansion/project.h"

namespace kavolt::wizardhost {

// Every name that a #define in the header gives, and in the headers it includes, which are looked
// for beside the including file and then in the folders in order. Definitions under any condition
// count, so that no configuration can meet a clash. A header that is not found adds nothing.
std::set<std::string> DefinedSymbols(const std::filesystem::path& header,
                                     std::span<const std::filesystem::path> folders);

// The symbols of the class library's resource header "afxres.h" in the folder given, which a
// project's script includes, with the platform's headers behind it.
std::set<std::string> ClassHeaderSymbols(const std::filesystem::path& classHeaderFolder);

// The message for the first symbol that a header of the project defines and the given symbols
// hold already; none when the project's names are its own.
std::optional<std::string> SymbolClash(const Project& project,
                                       const std::set<std::string>& headerSymbols);

}  // namespace kavolt::wizardhost
