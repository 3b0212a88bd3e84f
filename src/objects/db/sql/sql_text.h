// Names and values as SQL tokens, and statements cut into tokens.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::db {

// How a data source wants its tables named.
struct NamingInfo {
  enum class Location { None = 0, BeforeTable = 1, AfterTable = 2 };

  std::string owner;      // empty unless statements may name it
  std::string catalogue;  // likewise
  std::string catalogueSeparator;
  Location catalogueLocation = Location::None;
  std::string identifierQuote = "\"";
};

// The text between two marks, with each closing mark in it doubled.
std::string Quote(std::string_view text, char mark);

// As Quote, but a text that is one well-formed token of that kind already stays as it is.
std::string EncloseIn(std::string_view text, char mark);

// Puts square brackets round a name that could not stand bare.
std::string BracketIfSpace(std::string_view name);

std::string QualifiedTableName(std::string_view table, const NamingInfo& naming);

// Words, quoted names and values, and single characters, as views into the statement.
using Tokens = std::span<const std::string_view>;
std::vector<std::string_view> Tokenize(std::string_view statement);

// The name or value that a token stands for.
std::string Unenclose(std::string_view token);

// The text from the first token to the last.
std::string_view TextOf(Tokens tokens);

// Removes and returns the tokens before the first of the keywords, or all of them.
Tokens TakeUntil(Tokens& tokens, std::initializer_list<std::string_view> keywords);

// Removes the first token if it is that keyword.
bool TakeKeyword(Tokens& tokens, std::string_view keyword);

}  // namespace kavolt::db
