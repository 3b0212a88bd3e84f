// The query grid: a query on one table, a row for each column.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "objects/db/sql/sql_text.h"

namespace kavolt::db {

// A query on one table, as a row for each of its columns.
class CCaseGrid {
 public:
  enum class Sort { None, Ascending, Descending };

  // The conditions are SQL, as NormalizeCriteria writes it. A record is selected when it meets all
  // the criteria, or all the alternatives.
  struct Row {
    std::string name;
    bool import = true;
    Sort sort = Sort::None;
    std::string criteria;
    std::string alternative;

    friend bool operator==(const Row&, const Row&) = default;
  };

  void FillRows(const std::vector<std::string>& columnNames);
  void SetNamingInfo(NamingInfo naming) { naming_ = std::move(naming); }

  // None if no column is to be imported.
  std::optional<std::string> BuildStatement(std::string_view table) const;

  void LoadFromStatement(const std::vector<std::string>& columnNames, std::string_view statement);

  std::vector<Row> rows;

 private:
  using Condition = std::string Row::*;

  std::string JoinConditions(Condition condition) const;
  Row* FindRow(std::string_view token);
  void ParseSelectList(Tokens list);
  void ParseConditionLine(Tokens line, Condition condition);
  void ParseOrder(Tokens order);

  NamingInfo naming_;
};

}  // namespace kavolt::db
