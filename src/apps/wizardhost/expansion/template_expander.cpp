#include "apps/wizardhost/expansion/template_expander.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "platform/text.h"

namespace kavolt::wizardhost {
namespace {

constexpr std::string_view kMarker = "$$";
constexpr std::string_view kComment = "$$//";
// Deeper nesting than any template needs is taken for a broken template.
constexpr std::size_t kMaxDepth = 64;

// A template as a tree: lines of text, and the conditions and loops that hold them.
struct Node;
using Block = std::vector<Node>;

struct Branch {
  std::string_view condition;  // empty for $$ELSE
  Block body;
};

struct Node {
  enum class Kind { Text, If, Loop } kind = Kind::Text;
  std::string_view text;  // the line with its end; for a loop, its count key
  int line = 0;
  std::vector<Branch> branches;
  Block body;
};

enum class Directive { None, Comment, If, ElseIf, Else, EndIf, BeginLoop, EndLoop };

struct DirectiveLine {
  Directive directive = Directive::None;
  std::string_view argument;
};

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// "$$NAME(ARGUMENT)" or "$$NAME", the whole line.
std::optional<std::string_view> Call(std::string_view line, std::string_view name, bool argument) {
  if (!line.starts_with(name)) return std::nullopt;
  line.remove_prefix(name.size());
  if (!argument) return line.empty() ? std::optional(line) : std::nullopt;
  if (line.size() < 2 || line.front() != '(' || line.back() != ')') return std::nullopt;
  return platform::Trim(line.substr(1, line.size() - 2));
}

DirectiveLine ReadDirective(std::string_view rawLine) {
  const std::string_view line = platform::Trim(WithoutLineEnd(rawLine));
  if (line.starts_with(kComment)) return {Directive::Comment};
  struct Form {
    std::string_view name;
    bool argument;
    Directive directive;
  };
  static constexpr Form kForms[] = {
      {"$$IF", true, Directive::If},
      {"$$ELIF", true, Directive::ElseIf},
      {"$$ELSE", false, Directive::Else},
      {"$$ENDIF", false, Directive::EndIf},
      {"$$BEGINLOOP", true, Directive::BeginLoop},
      {"$$ENDLOOP", false, Directive::EndLoop},
  };
  for (const Form& form : kForms) {
    if (const auto argument = Call(line, form.name, form.argument)) {
      return {form.directive, *argument};
    }
  }
  return {};
}

bool IsNameCharacter(char c) { return platform::IsLetter(c) || platform::IsDigit(c) || c == '_'; }

bool IsName(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, IsNameCharacter);
}

class Parser {
 public:
  explicit Parser(std::string_view text) : rest_(text) {}

  // The tree, or the reason why there is none.
  std::optional<Block> Parse(std::string& error) {
    Block root;
    std::vector<Open> open;
    while (!rest_.empty()) {
      const std::string_view line = TakeLine();
      ++lineNumber_;
      Block& target = open.empty() ? root : *open.back().block;
      const DirectiveLine directive = ReadDirective(line);
      const bool opens =
          directive.directive == Directive::If || directive.directive == Directive::BeginLoop;
      if (opens && open.size() >= kMaxDepth) return Fail(error, "too deeply nested");
      switch (directive.directive) {
        case Directive::None:
          target.push_back({.text = line, .line = lineNumber_});
          break;
        case Directive::Comment:
          break;
        case Directive::If: {
          Node& node = target.emplace_back(Node{.kind = Node::Kind::If, .line = lineNumber_});
          node.branches.push_back({directive.argument, {}});
          open.push_back({&node, &node.branches.back().body});
          break;
        }
        case Directive::ElseIf:
        case Directive::Else: {
          if (open.empty() || open.back().node->kind != Node::Kind::If || open.back().sawElse) {
            return Fail(error, "$$ELIF or $$ELSE without its $$IF");
          }
          Node& node = *open.back().node;
          node.branches.push_back({directive.argument, {}});
          open.back().block = &node.branches.back().body;
          open.back().sawElse = directive.directive == Directive::Else;
          break;
        }
        case Directive::BeginLoop: {
          if (!IsName(directive.argument)) return Fail(error, "$$BEGINLOOP needs a key");
          Node& node = target.emplace_back(
              Node{.kind = Node::Kind::Loop, .text = directive.argument, .line = lineNumber_});
          open.push_back({&node, &node.body});
          break;
        }
        case Directive::EndIf:
        case Directive::EndLoop: {
          const Node::Kind kind =
              directive.directive == Directive::EndIf ? Node::Kind::If : Node::Kind::Loop;
          if (open.empty() || open.back().node->kind != kind) {
            return Fail(error, kind == Node::Kind::If ? "$$ENDIF without its $$IF"
                                                      : "$$ENDLOOP without its $$BEGINLOOP");
          }
          open.pop_back();
          break;
        }
      }
    }
    if (!open.empty()) {
      lineNumber_ = open.back().node->line;
      return Fail(error, open.back().node->kind == Node::Kind::If
                             ? "$$IF without its $$ENDIF"
                             : "$$BEGINLOOP without its $$ENDLOOP");
    }
    return root;
  }

 private:
  // A block that is still open; its node lies in the block above, which does not grow meanwhile.
  struct Open {
    Node* node;
    Block* block;
    bool sawElse = false;
  };

  std::string_view TakeLine() {
    const std::size_t end = rest_.find('\n');
    const std::size_t length = end == std::string_view::npos ? rest_.size() : end + 1;
    const std::string_view line = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return line;
  }

  std::nullopt_t Fail(std::string& error, std::string_view message) const {
    error = fmt::format("line {}: {}", lineNumber_, message);
    return std::nullopt;
  }

  std::string_view rest_;
  int lineNumber_ = 0;
};

class Expander {
 public:
  Expander(const MacroLookup& lookup, LiteralQuoting quoting, const ExpansionLimits& limits)
      : lookup_(lookup), quoting_(quoting), limits_(limits) {}

  bool Run(const Block& block) {
    for (const Node& node : block) {
      const bool good = node.kind == Node::Kind::Text ? WriteLine(node.text)
                        : node.kind == Node::Kind::If ? RunCondition(node)
                                                      : RunLoop(node);
      if (!good) return false;
    }
    return true;
  }

  std::string output;
  std::string error;

 private:
  // Inside loops a key names first the entry of the innermost loop's index, then the outer ones'.
  std::optional<std::string> Resolve(std::string_view name) const {
    for (auto index = indices_.rbegin(); index != indices_.rend(); ++index) {
      if (auto value = lookup_(fmt::format("{}_{}", name, *index))) return value;
    }
    return lookup_(name);
  }

  // "A || !B": true when any term holds.
  std::optional<bool> Holds(std::string_view condition) const {
    bool holds = false;
    for (std::string_view term : platform::Split(condition, '|')) {
      term = platform::Trim(term);
      if (term.empty()) continue;  // the gap inside "||"
      const bool negated = term.front() == '!';
      if (negated) term = platform::TrimLeft(term.substr(1));
      if (!IsName(term)) return std::nullopt;
      holds = holds || (Resolve(term).has_value() != negated);
    }
    return holds;
  }

  bool RunCondition(const Node& node) {
    for (const Branch& branch : node.branches) {
      if (branch.condition.empty()) return Run(branch.body);
      const std::optional<bool> holds = Holds(branch.condition);
      if (!holds) return Fail(node.line, fmt::format("'{}' is not a condition", branch.condition));
      if (*holds) return Run(branch.body);
    }
    return true;
  }

  int LoopCount(std::string_view key) const {
    const std::string value = Resolve(key).value_or("0");
    // A count that does not read is refused by the caller as a negative one.
    return platform::ParseInteger<int>(value).value_or(-1);
  }

  bool RunLoop(const Node& node) {
    const int count = LoopCount(node.text);
    if (count < 0 || count > limits_.maxLoopCount) {
      return Fail(node.line, fmt::format("{} is no count of a loop", node.text));
    }
    for (int index = 0; index < count; ++index) {
      indices_.push_back(index);
      const bool good = Run(node.body);
      indices_.pop_back();
      if (!good) return false;
    }
    return true;
  }

  void Append(std::string_view value, bool inLiteral) {
    if (!inLiteral || quoting_ == LiteralQuoting::AsIs) {
      output += value;
      return;
    }
    for (const char c : value) AppendEscaped(c);
  }

  void AppendEscaped(char c) {
    switch (c) {
      case '"':
        output += quoting_ == LiteralQuoting::ResourceScript ? "\"\"" : "\\\"";
        return;
      case '\\':
        output += "\\\\";
        return;
      case '\n':
        output += "\\n";
        return;
      case '\t':
        output += "\\t";
        return;
      case '\r':
        output += "\\r";
        return;
      default:
        break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      // Octal, whose three digits end the escape whatever follows.
      output += fmt::format("\\{:03o}", byte);
    } else {
      output += c;
    }
  }

  // Copies a line, replacing each $$NAME$$ by its value; a "$$" that starts no name stays.
  bool WriteLine(std::string_view line) {
    bool inLiteral = false;
    while (!line.empty()) {
      const std::size_t marker = line.find(kMarker);
      const std::string_view plain = line.substr(0, marker);
      for (const char c : plain) inLiteral = inLiteral != (c == '"');
      output += plain;
      if (marker == std::string_view::npos) break;
      line.remove_prefix(marker + kMarker.size());
      const std::size_t close = line.find(kMarker);
      const std::string_view name = line.substr(0, close);
      if (close == std::string_view::npos || !IsName(name)) {
        output += kMarker;
        continue;
      }
      Append(Resolve(name).value_or(""), inLiteral);
      line.remove_prefix(close + kMarker.size());
    }
    if (output.size() > limits_.maxOutput) return Fail(0, "the expansion is too long");
    return true;
  }

  bool Fail(int line, std::string_view message) {
    error = line > 0 ? fmt::format("line {}: {}", line, message) : std::string(message);
    return false;
  }

  const MacroLookup& lookup_;
  LiteralQuoting quoting_;
  const ExpansionLimits& limits_;
  std::vector<int> indices_;
};

}  // namespace

Expansion ExpandTemplate(std::string_view text, const MacroLookup& lookup, LiteralQuoting quoting,
                         const ExpansionLimits& limits) {
  Expansion result;
  const std::optional<Block> tree = Parser(text).Parse(result.error);
  if (!tree) return result;
  Expander expander(lookup, quoting, limits);
  if (expander.Run(*tree)) {
    result.text = std::move(expander.output);
  } else {
    result.error = std::move(expander.error);
  }
  return result;
}

}  // namespace kavolt::wizardhost
