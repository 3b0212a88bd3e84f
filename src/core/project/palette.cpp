#include "core/project/palette.h"

#include <array>

namespace kavolt::core {
namespace {

struct NamedColor {
  const char* name;
  coreutil::Rgb rgb;  // red in the low byte
};

constexpr std::array<NamedColor, 24> kColors = {{
    {"Black", 0x000000},     {"Red", 0x0000FF},         {"Green", 0x00FF00},
    {"Blue", 0xFF0000},      {"Cyan", 0xFFFF00},        {"Magenta", 0xFF00FF},
    {"Yellow", 0x00FFFF},    {"Dark Yellow", 0x008080}, {"Navy", 0x800000},
    {"Purple", 0x800080},    {"Wine", 0x000080},        {"Olive", 0x008000},
    {"Dark Cyan", 0x808000}, {"Royal", 0xC00000},       {"Orange", 0x0080FF},
    {"Violet", 0xFF0080},    {"Pink", 0x8000FF},        {"White", 0xFFFFFF},
    {"LT Gray", 0xC0C0C0},   {"Gray", 0x808080},        {"LT Yellow", 0x80FFFF},
    {"LT Cyan", 0xFFFF80},   {"LT Magenta", 0xFF80FF},  {"Dark Gray", 0x404040},
}};

bool Holds(std::int32_t index) { return index >= 0 && index < std::int32_t(kColors.size()); }

}  // namespace

std::int32_t StandardPalette::Size() const { return static_cast<std::int32_t>(kColors.size()); }

std::optional<coreutil::Rgb> StandardPalette::Color(std::int32_t index) const {
  if (!Holds(index)) return std::nullopt;
  return kColors[static_cast<std::size_t>(index)].rgb;
}

std::optional<std::string> StandardPalette::Name(std::int32_t index) const {
  if (!Holds(index)) return std::nullopt;
  return kColors[static_cast<std::size_t>(index)].name;
}

}  // namespace kavolt::core
