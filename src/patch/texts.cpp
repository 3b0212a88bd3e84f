#include "patch/texts.h"

#include "patch/ansi_text.h"
#include "patch/listing.h"

namespace kavolt::patch {

std::u16string ChooseText(const std::u16string& saved, std::optional<std::string_view> line) {
  if (!line || *line == EscapeText(AnsiFromUtf16(saved))) return saved;
  return Utf16FromAnsi(UnescapeText(*line));
}

std::string ChooseAnsiText(const std::string& saved, std::optional<std::string_view> line) {
  if (!line) return saved;
  return UnescapeText(*line);
}

}  // namespace kavolt::patch
