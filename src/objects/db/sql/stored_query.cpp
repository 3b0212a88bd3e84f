#include "objects/db/sql/stored_query.h"

#include <fmt/core.h>

#include <algorithm>

#include "objects/db/sql/sql_text.h"
#include "platform/text.h"

namespace kavolt::db {
namespace {

constexpr char kDefaultComment[] = "//This is the SQL query statement";

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

StoredQuery StoredQuery::Parse(std::string_view text) {
  StoredQuery query;
  for (std::string* line : {&query.comment, &query.source, &query.table, &query.tableType}) {
    const std::size_t end = text.find('\n');
    *line = end == text.npos ? text : platform::Trim(text.substr(0, end));
    text = end == text.npos ? "" : text.substr(end + 1);
  }
  query.statement = text;
  return query;
}

std::optional<std::string> StoredQuery::Text() const {
  if (std::ranges::any_of(source + table + tableType, IsLineBreak)) return std::nullopt;
  std::string firstLine = comment.empty() ? kDefaultComment : comment;
  std::ranges::replace_if(firstLine, IsLineBreak, ' ');
  return fmt::format("{}\r\n{}\r\n{}\r\n{}\r\n{}", firstLine, source, table, tableType, statement);
}

std::vector<std::string> StoredQuery::QuotedColumns() const {
  const auto all = Tokenize(statement);
  Tokens conditions = all;
  const Tokens selectList = TakeUntil(conditions, {"from"});
  TakeUntil(conditions, {"where", "order"});

  std::vector<std::string> names;
  for (const Tokens clause : {selectList, conditions}) {
    for (std::string_view token : clause) {
      if (token.starts_with('"')) names.push_back(Unenclose(token));
    }
  }
  return names;
}

}  // namespace kavolt::db
