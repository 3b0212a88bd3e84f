#include "objects/db/sql/criteria.h"

#include <optional>

#include "coreutil/number_text.h"
#include "objects/db/sql/sql_text.h"
#include "platform/text.h"

namespace kavolt::db {
namespace {

std::string Literal(std::string_view value) {
  if (value.size() >= 2 && value.starts_with('"') && value.ends_with('"')) {
    return Quote(value.substr(1, value.size() - 2), '\'');
  }
  return EncloseIn(value, '\'');
}

std::string Operand(std::string_view value) {
  const bool isNumber = value.find_first_not_of("0123456789.") == value.npos;
  return isNumber ? std::string(value) : Literal(value);
}

std::string Bound(Tokens tokens) {
  const std::string_view value = TextOf(tokens);
  return coreutil::ParseNumber(value) ? std::string(value) : Literal(value);
}

// The forms that start with words of their own, which keep their spelling.
std::optional<std::string> NormalizePhrase(std::string_view text) {
  const auto all = Tokenize(text);
  Tokens rest = all;
  if (TakeKeyword(rest, "is")) {
    TakeKeyword(rest, "not");
    if (TakeKeyword(rest, "null") && rest.empty()) return std::string(text);
    return std::nullopt;
  }
  TakeKeyword(rest, "not");
  const bool isPattern = TakeKeyword(rest, "like");
  if ((!isPattern && !TakeKeyword(rest, "between")) || rest.empty()) return std::nullopt;
  const std::string lead(text.begin(), rest.front().begin());
  if (!platform::IsBlank(lead.back())) return std::nullopt;
  if (isPattern) return lead + Literal(TextOf(rest));

  const Tokens lower = TakeUntil(rest, {"and"});
  if (lower.empty() || rest.size() < 2) return std::nullopt;
  return lead + Bound(lower) + ' ' + std::string(rest.front()) + ' ' + Bound(rest.subspan(1));
}

}  // namespace

std::string NormalizeCriteria(std::string_view text) {
  text = platform::Trim(text);
  if (text.empty()) return {};
  const std::string_view relation = text.substr(0, text.find_first_not_of("<>="));
  if (!relation.empty()) {
    return std::string(relation) + Operand(platform::TrimLeft(text.substr(relation.size())));
  }
  if (auto phrase = NormalizePhrase(text)) return std::move(*phrase);
  return (text.find('%') != text.npos ? "like " : "=") + Operand(text);
}

}  // namespace kavolt::db
