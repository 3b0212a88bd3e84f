#include "objects/db/sql/sql_text.h"

#include <algorithm>

#include "platform/text.h"

namespace kavolt::db {
namespace {

constexpr std::string_view kOpeningMarks = "\"'`[";

// The keywords of the statements that we compose.
constexpr std::string_view kKeywords[] = {"select", "from", "where",   "and", "or",  "not",
                                          "order",  "by",   "between", "asc", "desc"};

char ClosingMark(char mark) { return mark == '[' ? ']' : mark; }

bool IsWordCharacter(char c) {
  const bool isAscii = static_cast<unsigned char>(c) < 0x80;
  return !isAscii || platform::IsLetter(c) || platform::IsDigit(c) || c == '_';
}

bool IsOneOf(std::string_view word, std::span<const std::string_view> keywords) {
  return std::ranges::any_of(keywords,
                             [&](auto each) { return platform::EqualsNoCase(word, each); });
}

// Of the enclosed token that the text starts with; none if it is not closed.
std::optional<std::size_t> EnclosedLength(std::string_view text) {
  const char close = ClosingMark(text.front());
  for (std::size_t at = 1; (at = text.find(close, at)) != text.npos; at += 2) {
    if (at + 1 == text.size() || text[at + 1] != close) return at + 1;
  }
  return std::nullopt;
}

}  // namespace

std::string Quote(std::string_view text, char mark) {
  const char close = ClosingMark(mark);
  std::string token(1, mark);
  for (char c : text) token.append(c == close ? 2 : 1, c);
  return token + close;
}

std::string EncloseIn(std::string_view text, char mark) {
  const bool isToken = text.starts_with(mark) && EnclosedLength(text) == text.size();
  return isToken ? std::string(text) : Quote(text, mark);
}

std::string BracketIfSpace(std::string_view name) {
  name = platform::Trim(name);
  const bool isWord = !name.empty() && !platform::IsDigit(name.front()) &&
                      std::ranges::all_of(name, IsWordCharacter) && !IsOneOf(name, kKeywords);
  return isWord ? std::string(name) : EncloseIn(name, '[');
}

std::string QualifiedTableName(std::string_view table, const NamingInfo& naming) {
  // A source that has no quote says so with a blank.
  const std::string_view quote = platform::Trim(naming.identifierQuote);
  const auto enclose = [&](std::string_view name) {
    return quote.empty() ? BracketIfSpace(name) : EncloseIn(name, quote.front());
  };
  std::string name = enclose(table);
  if (!naming.owner.empty()) name = enclose(naming.owner) + '.' + name;
  if (naming.catalogue.empty()) return name;
  switch (naming.catalogueLocation) {
    case NamingInfo::Location::BeforeTable:
      return enclose(naming.catalogue) + naming.catalogueSeparator + name;
    case NamingInfo::Location::AfterTable:
      return name + naming.catalogueSeparator + enclose(naming.catalogue);
    default:
      return name;
  }
}

std::vector<std::string_view> Tokenize(std::string_view statement) {
  std::vector<std::string_view> tokens;
  while (!(statement = platform::TrimLeft(statement)).empty()) {
    std::size_t length = std::ranges::find_if_not(statement, IsWordCharacter) - statement.begin();
    if (kOpeningMarks.find(statement.front()) != kOpeningMarks.npos) {
      length = EnclosedLength(statement).value_or(statement.size());
    }
    tokens.push_back(statement.substr(0, std::max<std::size_t>(length, 1)));
    statement.remove_prefix(tokens.back().size());
  }
  return tokens;
}

std::string Unenclose(std::string_view token) {
  if (token.find_first_of(kOpeningMarks) != 0 || EnclosedLength(token) != token.size()) {
    return std::string(token);
  }
  std::string text;
  for (std::size_t i = 1; i + 1 < token.size(); ++i) {
    text += token[i];
    if (token[i] == token.back()) ++i;
  }
  return text;
}

std::string_view TextOf(Tokens tokens) {
  return tokens.empty() ? "" : std::string_view(tokens.front().begin(), tokens.back().end());
}

Tokens TakeUntil(Tokens& tokens, std::initializer_list<std::string_view> keywords) {
  const auto end =
      std::ranges::find_if(tokens, [&](auto token) { return IsOneOf(token, keywords); });
  const Tokens taken(tokens.begin(), end);
  tokens = tokens.subspan(taken.size());
  return taken;
}

bool TakeKeyword(Tokens& tokens, std::string_view keyword) {
  const bool found = !tokens.empty() && platform::EqualsNoCase(tokens.front(), keyword);
  if (found) tokens = tokens.subspan(1);
  return found;
}

}  // namespace kavolt::db
