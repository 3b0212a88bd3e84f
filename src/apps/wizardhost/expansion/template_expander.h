// The host's macro language, as far as project templates use it:
//   $$KEY$$                          the value of a dictionary key
//   $$IF(A || !B) $$ELIF(C) $$ELSE $$ENDIF   lines kept by the keys that are present
//   $$BEGINLOOP(COUNT) ... $$ENDLOOP  lines repeated COUNT times; inside, KEY stands for KEY_i
//   $$// ...                         a comment line, left out
// A directive or a comment takes a line of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kavolt::wizardhost {

// The value of a key, or none when the key is absent.
using MacroLookup = std::function<std::optional<std::string>(std::string_view key)>;

// How a value is written into a string literal of the output. Both syntaxes write a backslash
// twice and a control character as its escape, so that the literal holds the text as typed.
enum class LiteralQuoting {
  AsIs,
  ResourceScript,  // a quote is written twice
  CSource,         // a quote is written after a backslash
};

struct ExpansionLimits {
  int maxLoopCount = 10000;
  std::size_t maxOutput = std::size_t{64} << 20;
};

struct Expansion {
  std::string text;
  std::string error;  // "line N: ..." when the template cannot be expanded
  bool IsGood() const { return error.empty(); }
};

Expansion ExpandTemplate(std::string_view text, const MacroLookup& lookup,
                         LiteralQuoting quoting = LiteralQuoting::AsIs,
                         const ExpansionLimits& limits = {});

}  // namespace kavolt::wizardhost
