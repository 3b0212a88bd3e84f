#include "fit/engine/numerics/constraint_parser.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/text.h"

namespace kavolt::fit {
namespace {

constexpr double kSmallestDivisor = 1.7e-307;

enum class Kind : std::uint8_t {
  End,
  Separator,
  Sign,
  Times,
  Divide,
  Relation,
  Number,
  Parameter,
  UnknownWord,
};

struct Token {
  Kind kind = Kind::End;
  double value = 0;  // of a number; of a sign, +1 or -1; of a relation, -1 where it faces right
  int parameter = 0;
  Relation relation = Relation::Equal;
  std::string_view word;
};

bool IsIgnored(char c) {
  const bool control = static_cast<unsigned char>(c) <= ' ' || c == '\x7F';
  if (control) return c != '\n' && c != '\r';
  return std::string_view("!$%&'@\\^_`{|}~").find(c) != std::string_view::npos;
}

// True for the "1.5e" of 1.5e-3, whose sign must not end the word.
bool AwaitsExponent(std::string_view word) {
  if (word.empty() || platform::ToUpper(word.back()) != 'E') return false;
  word.remove_suffix(1);
  return std::ranges::any_of(word, platform::IsDigit) &&
         word.find_first_not_of("0123456789.") == std::string_view::npos;
}

class Lexer {
 public:
  Lexer(std::string_view text, std::span<const std::string> names, const WordEvaluator& evaluate)
      : text_(text.substr(0, text.find('\0'))), names_(names), evaluate_(evaluate) {}

  Token NextConstraintToken() {
    while (!text_.empty() && IsIgnored(text_.front())) text_.remove_prefix(1);
    if (text_.empty()) return {};
    if (Take(';') || Take('\n') || Take('\r')) return {.kind = Kind::Separator};
    if (Take('*')) return {.kind = Kind::Times};
    if (Take('/')) return {.kind = Kind::Divide};
    if (Take('+')) return {.kind = Kind::Sign, .value = 1};
    if (Take('-')) return {.kind = Kind::Sign, .value = -1};
    if (Take('=')) return {.kind = Kind::Relation, .value = 1};
    if (Take('<')) return Inequality(1);
    if (Take('>')) return Inequality(-1);
    return ReadConstraintWord();
  }

 private:
  bool Take(char c) {
    if (!text_.starts_with(c)) return false;
    text_.remove_prefix(1);
    return true;
  }

  Token Inequality(double direction) {
    return {.kind = Kind::Relation,
            .value = direction,
            .relation = Take('=') ? Relation::LessOrEqual : Relation::Less};
  }

  Token ReadConstraintWord() {
    constexpr std::string_view kEnds = "\t\n\r */;<=>+-";
    std::size_t end = text_.find_first_of(kEnds);
    if (end != std::string_view::npos && (text_[end] == '+' || text_[end] == '-') &&
        AwaitsExponent(text_.substr(0, end))) {
      end = text_.find_first_of(kEnds, end + 1);
    }
    const std::string_view word = text_.substr(0, end);
    text_.remove_prefix(word.size());

    const auto name = std::ranges::find_if(
        names_, [&](const std::string& each) { return platform::EqualsNoCase(each, word); });
    if (name != names_.end()) {
      return {.kind = Kind::Parameter, .parameter = static_cast<int>(name - names_.begin())};
    }
    if (const auto value = evaluate_(word)) return {.kind = Kind::Number, .value = *value};
    return {.kind = Kind::UnknownWord, .word = word};
  }

  std::string_view text_;
  std::span<const std::string> names_;
  const WordEvaluator& evaluate_;
};

// chain = side relation side {relation side}     side = [sign] term {sign term}
// term  = operand [("*" | "/") operand], and linear in the parameters
class Parser {
 public:
  Parser(Lexer lexer, std::size_t parameterCount) : lexer_(lexer), width_(parameterCount) {}

  ParsedConstraints Parse() {
    for (Advance(); token_.kind != Kind::End;) {
      if (token_.kind == Kind::Separator) {
        Advance();
      } else if (!ParseChain()) {
        if (token_.kind != Kind::UnknownWord) return {.error = FitError::ConstraintSyntax};
        return {.error = FitError::UnknownConstraintName, .word = std::string(token_.word)};
      }
    }
    return {.rows = std::move(rows_)};
  }

 private:
  struct Side {
    Vector coefficients;
    double constant = 0;
  };

  Token Advance() { return std::exchange(token_, lexer_.NextConstraintToken()); }
  bool AtOperand() const { return token_.kind == Kind::Number || token_.kind == Kind::Parameter; }

  bool ParseChain() {
    std::optional<Side> left = ParseSide();
    if (!left || token_.kind != Kind::Relation) return false;
    while (token_.kind == Kind::Relation) {
      const Token relation = Advance();
      std::optional<Side> right = ParseSide();
      if (!right) return false;
      const bool added = relation.value > 0 ? AddRow(*left, relation.relation, *right)
                                            : AddRow(*right, relation.relation, *left);
      if (!added) return false;
      left = std::move(right);
    }
    return token_.kind == Kind::Separator || token_.kind == Kind::End;
  }

  std::optional<Side> ParseSide() {
    Side side{.coefficients = Vector(width_)};
    do {
      const double sign = token_.kind == Kind::Sign ? Advance().value : 1;
      if (!ParseTerm(sign, side)) return std::nullopt;
    } while (token_.kind == Kind::Sign);
    return side;
  }

  bool ParseTerm(double factor, Side& side) {
    std::optional<int> parameter;
    const auto multiply = [&] {
      if (!AtOperand() || (parameter && token_.kind == Kind::Parameter)) return false;
      const Token operand = Advance();
      if (operand.kind == Kind::Parameter) parameter = operand.parameter;
      if (operand.kind == Kind::Number) factor *= operand.value;
      return true;
    };

    if (!multiply()) return false;
    if (token_.kind == Kind::Times) {
      Advance();
      if (!multiply()) return false;
    } else if (token_.kind == Kind::Divide) {
      Advance();
      if (token_.kind != Kind::Number || token_.value <= kSmallestDivisor) return false;
      factor /= Advance().value;
    }
    (parameter ? side.coefficients[*parameter] : side.constant) += factor;
    return true;
  }

  bool AddRow(const Side& lesser, Relation relation, const Side& greater) {
    Constraint row{Vector(width_), relation, greater.constant - lesser.constant};
    std::ranges::transform(lesser.coefficients, greater.coefficients, row.coefficients.begin(),
                           std::minus());
    const auto isFinite = [](double value) { return std::isfinite(value); };
    if (!isFinite(row.bound) || !std::ranges::all_of(row.coefficients, isFinite)) return false;
    rows_.push_back(std::move(row));
    return true;
  }

  Lexer lexer_;
  std::size_t width_;
  Token token_;
  std::vector<Constraint> rows_;
};

}  // namespace

ParsedConstraints ParseConstraints(std::string_view text, std::span<const std::string> names,
                                   const WordEvaluator& evaluate) {
  return Parser(Lexer(text, names, evaluate), names.size()).Parse();
}

}  // namespace kavolt::fit
