// Reads linear constraints such as "0 < w < 5; 2*a + b/4 <= limit".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fit/engine/numerics/linear_algebra.h"
#include "fit/engine/state/fit_error.h"

namespace kavolt::fit {

// The values are those that scripts see.
enum class Relation : std::uint8_t { Equal = 0, Less = 1, LessOrEqual = 2 };

// coefficients . parameters  relation  bound
struct Constraint {
  Vector coefficients;
  Relation relation = Relation::Equal;
  double bound = 0;
};

struct ParsedConstraints {
  FitError error = FitError::None;
  std::string word;  // the word that is neither a parameter nor a number
  std::vector<Constraint> rows;
};

// Gives the value of a word that names no parameter.
using WordEvaluator = std::function<std::optional<double>(std::string_view)>;

ParsedConstraints ParseConstraints(std::string_view text, std::span<const std::string> names,
                                   const WordEvaluator& evaluate);

}  // namespace kavolt::fit
