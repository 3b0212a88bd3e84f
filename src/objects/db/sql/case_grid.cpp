#include "objects/db/sql/case_grid.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"

namespace kavolt::db {
namespace {

constexpr char kNewLine[] = "\r\n";

void Append(std::string& list, std::string_view separator, std::string_view item) {
  list.append(list.empty() ? "" : separator).append(item);
}

}  // namespace

void CCaseGrid::FillRows(const std::vector<std::string>& columnNames) {
  rows.clear();
  for (const std::string& name : columnNames) rows.push_back({.name = name});
}

std::optional<std::string> CCaseGrid::BuildStatement(std::string_view table) const {
  std::string list;
  for (const Row& row : rows) {
    if (row.import) Append(list, ",", BracketIfSpace(row.name));
  }
  if (std::ranges::all_of(rows, &Row::import)) list = "*";
  if (list.empty()) return std::nullopt;
  std::string statement = "SELECT " + list + " FROM " + QualifiedTableName(table, naming_);

  const char* keyword = "WHERE ";
  for (const Condition condition : {&Row::criteria, &Row::alternative}) {
    const std::string line = JoinConditions(condition);
    if (!line.empty()) Append(statement, kNewLine, std::exchange(keyword, " OR ") + line);
  }
  const auto sorted = std::ranges::find_if(rows, [](auto& row) { return row.sort != Sort::None; });
  if (sorted != rows.end()) {
    Append(statement, kNewLine, "ORDER BY " + BracketIfSpace(sorted->name));
    if (sorted->sort == Sort::Descending) statement += " DESC";
  }
  return statement;
}

std::string CCaseGrid::JoinConditions(Condition condition) const {
  std::string line;
  for (const Row& row : rows) {
    const std::string text(platform::Trim(row.*condition));
    if (!text.empty()) Append(line, " AND ", BracketIfSpace(row.name) + ' ' + text);
  }
  return line;
}

void CCaseGrid::LoadFromStatement(const std::vector<std::string>& columnNames,
                                  std::string_view statement) {
  FillRows(columnNames);
  const auto all = Tokenize(statement);
  Tokens rest = all;
  TakeKeyword(rest, "select");
  ParseSelectList(TakeUntil(rest, {"from"}));
  TakeUntil(rest, {"where", "order"});
  if (TakeKeyword(rest, "where"))
    ParseConditionLine(TakeUntil(rest, {"or", "order"}), &Row::criteria);
  if (TakeKeyword(rest, "or")) ParseConditionLine(TakeUntil(rest, {"order"}), &Row::alternative);
  if (TakeKeyword(rest, "order") && TakeKeyword(rest, "by")) ParseOrder(rest);
}

CCaseGrid::Row* CCaseGrid::FindRow(std::string_view token) {
  const std::string name = Unenclose(token);
  const auto row = std::ranges::find_if(rows, [&](const Row& each) {
    return platform::EqualsNoCase(platform::Trim(each.name), name) || each.name == token;
  });
  return row == rows.end() ? nullptr : &*row;
}

void CCaseGrid::ParseSelectList(Tokens list) {
  if (std::ranges::find(list, "*") != list.end()) return;
  for (Row& row : rows) row.import = false;
  for (std::string_view token : list) {
    if (Row* row = FindRow(token)) row->import = true;
  }
}

void CCaseGrid::ParseConditionLine(Tokens line, Condition condition) {
  for (; !line.empty(); TakeKeyword(line, "and")) {
    Row* row = FindRow(line.front());
    const Tokens start = line = line.subspan(1);
    TakeUntil(line, {"and", "between"});
    if (TakeKeyword(line, "between")) {  // The next AND is its own.
      TakeUntil(line, {"and"});
      TakeKeyword(line, "and");
      TakeUntil(line, {"and"});
    }
    if (row != nullptr) row->*condition = TextOf(start.first(start.size() - line.size()));
  }
}

void CCaseGrid::ParseOrder(Tokens order) {
  for (; !order.empty(); TakeKeyword(order, ",")) {
    Tokens key = TakeUntil(order, {","});
    Row* row = key.empty() ? nullptr : FindRow(key.front());
    TakeUntil(key, {"desc"});
    if (row != nullptr) row->sort = key.empty() ? Sort::Ascending : Sort::Descending;
  }
}

}  // namespace kavolt::db
