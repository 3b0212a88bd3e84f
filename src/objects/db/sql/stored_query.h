// A query as the project stores it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::db {

// A query as the project stores it: four lines, and then the statement.
struct StoredQuery {
  static StoredQuery Parse(std::string_view text);

  // None if a name holds a line break, which would shift the lines after it.
  std::optional<std::string> Text() const;

  // The names in double quotes outside the FROM clause.
  std::vector<std::string> QuotedColumns() const;

  std::string comment;
  std::string source;
  std::string table;
  std::string tableType;
  std::string statement;
};

}  // namespace kavolt::db
