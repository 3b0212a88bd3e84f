// The colours that the project names by index.
#pragma once

#include "coreutil/palette.h"

namespace kavolt::core {

class StandardPalette final : public coreutil::PaletteSource {
 public:
  std::int32_t Size() const override;
  std::optional<coreutil::Rgb> Color(std::int32_t index) const override;
  std::optional<std::string> Name(std::int32_t index) const override;
};

}  // namespace kavolt::core
