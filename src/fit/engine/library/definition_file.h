// A function definition as the text of an .fdf file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fit/engine/library/definition.h"

namespace kavolt::fit {

inline constexpr std::string_view kDefinitionExtension = ".fdf";

// Never fails: whatever is missing gets its default.
FitFuncDef ReadDefinition(std::string_view text, const ControlDefaults& defaults);

// What keeps the fitter from using the definition, in words.
std::optional<std::string> FindDamage(const FitFuncDef& definition);

// With `defaults`, as in a file, the controls that still follow them are left out.
std::string WriteDefinition(const FitFuncDef& definition,
                            const ControlDefaults* defaults = nullptr);

// The same content for a view to paint.
struct DefinitionLine {
  enum class Kind { Heading, Entry, Text, SectionEnd };
  Kind kind;
  Keyword keyword;  // the key of an entry, else the section
  std::string text;
};
std::vector<DefinitionLine> DefinitionLines(const FitFuncDef& definition);

struct TextExtent {
  int columns = 0;
  int lines = 0;
};
TextExtent FitFuncDefMeasureText(const FitFuncDef& definition);

}  // namespace kavolt::fit
