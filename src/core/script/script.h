// A script cut into statements. Their texts are compiled only when they run, since what they say
// may depend on the text variables.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace kavolt::core {

// The compiled form of a plain statement, or of a condition, whose answer it returns.
using CompiledText = std::function<bool()>;

struct Statement {
  enum class Kind {
    Plain,  // text
    Block,  // children
    If,     // text is the condition; children are the branches, of which there may be one
    For,    // text is the condition; children are the start, the step and the body
    Try,    // one child
    Break,
  };

  Kind kind = Kind::Block;
  int line = 0;
  std::string text;
  std::vector<Statement> children;

  // The last compilation, and the text after substitution that it was made from.
  mutable std::shared_ptr<const CompiledText> compiled;
  mutable std::string compiledFrom;
  mutable bool isConstant = false;
};

struct Script {
  // Throws ScriptError. `fileName` is empty for a text that a component sent.
  Script(std::string_view text, std::string fileName);

  std::string file;
  Statement main;  // what precedes the first section
  platform::NameMap<Statement> sections;
};

// The length of the // or /* */ comment that the text starts with; 0 if it starts with none.
std::size_t CommentLength(std::string_view text);

// For formulas, which hold no quoted texts.
std::string WithoutComments(std::string_view text);

}  // namespace kavolt::core
