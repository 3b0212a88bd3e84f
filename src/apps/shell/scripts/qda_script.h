// The script "SCRIVEL" 1 of the application: the import of QDA data files into the active
// worksheet. The application gives it to the core as the built-in script "qdaread".
#pragma once

#include <string_view>

namespace kavolt::shell {

inline constexpr int kQdaScriptId = 1;
inline constexpr char kQdaScriptName[] = "qdaread";

std::string_view QdaImportScript();

}  // namespace kavolt::shell
