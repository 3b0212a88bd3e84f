// Compiles the plain statements: assignments, calls and commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/script/script.h"

namespace kavolt::core {

class Core;

// How much of a statement's start is not substituted, such as the "%A =" of an assignment.
std::size_t VerbatimLength(std::string_view statement);

// `text` is the statement after substitution, and `written` the statement before it.
CompiledText CompileStatement(Core& core, std::string_view text, std::string_view written);
CompiledText CompileCondition(Core& core, std::string_view text);

// The text of object.member$ or of dataset[row]$; none if `reference` has neither form.
std::optional<std::string> FetchText(Core& core, std::string_view reference);

}  // namespace kavolt::core
