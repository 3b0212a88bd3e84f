#include "coreutil/interface_language.h"

namespace kavolt::coreutil {
namespace {

std::uint16_t chosen = 0;

}  // namespace

std::uint16_t InterfaceLanguage() { return chosen; }

void SetInterfaceLanguage(std::uint16_t language) { chosen = language; }

}  // namespace kavolt::coreutil
