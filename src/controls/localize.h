// Texts of the user interface, translated by the outside library "locmsg" when it is present.
#pragma once

#include <string>

#include "controls/export.h"

namespace kavolt::controls {

// The languages that the library's own texts exist in; any other falls back to English.
enum class Language : int { English = 1033, German = 1031, Japanese = 1041 };

PROPCTRLS_API Language InterfaceLanguage();
PROPCTRLS_API void SetInterfaceLanguage(Language language);

// 1 with the translation in `out`; 0 with the text unchanged when there is no translator. The
// section may be null.
PROPCTRLS_API int kGetLocalized(const char* text, std::string& out, const char* section);

}  // namespace kavolt::controls
