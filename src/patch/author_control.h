// The control that names the translator, added below a dialog's other controls in PE and NE
// files alike.
#pragma once

#include <cstdint>
#include <string>

namespace kavolt::patch {

struct AuthorControl {
  enum Border : std::uint8_t { kNoBorder = 0, kSunkenBorder = 1, kSingleBorder = 2 };
  enum Align : std::uint8_t { kLeftAlign = 0, kRightAlign = 1, kCentreAlign = 2 };
  enum Layout : std::uint8_t { kPlainLayout = 0, kCentredLayout = 1 };

  std::string text;  // escaped, as listed
  std::uint8_t border = kNoBorder;
  std::uint8_t align = kLeftAlign;
  std::uint8_t layout = kPlainLayout;
};

// The window style of the static text that shows it.
inline std::uint32_t AuthorStyle(const AuthorControl& author) {
  constexpr std::uint32_t kChildVisible = 0x50000000;
  constexpr std::uint32_t kSunken = 0x1000;
  constexpr std::uint32_t kBorder = 0x800000;
  constexpr std::uint32_t kCentreImage = 0x200;
  constexpr std::uint32_t kRight = 2;
  constexpr std::uint32_t kCentre = 1;
  std::uint32_t style = kChildVisible;
  if (author.border == AuthorControl::kSunkenBorder) style |= kSunken;
  if (author.border == AuthorControl::kSingleBorder) style |= kBorder;
  if (author.layout == AuthorControl::kCentredLayout) style |= kCentreImage;
  if (author.align == AuthorControl::kRightAlign) style |= kRight;
  if (author.align == AuthorControl::kCentreAlign) style |= kCentre;
  return style;
}

}  // namespace kavolt::patch
