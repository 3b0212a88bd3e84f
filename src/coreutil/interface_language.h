// The language that windows and messages are shown in: a language id (1033 English, 1031 German,
// 1041 Japanese), or 0 when none is chosen, which means the neutral texts (English).
#pragma once

#include <cstdint>

namespace kavolt::coreutil {

std::uint16_t InterfaceLanguage();

// Set by the core from its settings as it starts.
void SetInterfaceLanguage(std::uint16_t language);

}  // namespace kavolt::coreutil
