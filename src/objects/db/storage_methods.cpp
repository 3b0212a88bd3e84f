#include "objects/db/storage_methods.h"

#include <algorithm>

#include "framework/nu/nu_layer.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace kavolt::db {
namespace {

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::ranges::any_of(names, [&](auto& each) { return platform::EqualsNoCase(each, name); });
}

}  // namespace

bool NuSaveSQL::Run(double& result, nu::NuDLL&) {
  result = 0;
  if (db_.source.IsEmpty() || db_.table.IsEmpty() || db_.statement.IsEmpty()) {
    return Fail("a query needs DBSOURCE, DBTABLE and DBSQL");
  }
  const StoredQuery query{db_.comment.Text(), db_.source.Text(), db_.table.Text(),
                          db_.tableType.Text(), db_.statement.Text()};
  const auto text = query.Text();
  if (!text) return Fail("a name holds a line break");
  const auto item = ItemName();
  return item ? nu::NuFrame().WriteText(*text, *item, true) : FailOnEntry();
}

bool NuReadSQL::Run(double& result, nu::NuDLL&) {
  result = 1;
  const auto item = ItemName();
  if (!item) return FailOnEntry();
  const std::string text = nu::NuFrame().ReadText(*item).value_or("");
  if (text.empty()) return Fail("no query is stored as " + *item);
  const StoredQuery query = StoredQuery::Parse(text);
  db_.comment.SetText(query.comment);
  db_.source.SetText(query.source);
  db_.table.SetText(query.table);
  db_.tableType.SetText(query.tableType);
  db_.statement.SetText(query.statement);
  try {
    if (!CheckNames(query, result)) return false;
  } catch (const DriverError& error) {
    platform::ShowMessage(error.what());
    return Fail(DbError::UnknownTable, "cannot list the tables of '" + query.source + "'");
  }
  return true;
}

// The database may have changed since the query was stored.
bool NuReadSQL::CheckNames(const StoredQuery& query, double& result) const {
  if (!Contains(NuDBdatabase::GetDataSources(), query.source)) {
    return Fail(DbError::UnknownSource, "there is no data source '" + query.source + "'");
  }
  NuDBdatabase database(db_.GetLogin());
  if (!Contains(database.GetTables(TableKind::Both), query.table)) {
    return Fail(DbError::UnknownTable, "there is no table '" + query.table + "'");
  }
  result = 0;  // The source and the table are there.
  if (query.statement.empty()) return Fail("the stored query has no statement");
  const std::vector<std::string> columns = database.GetColumns(query.table);
  for (const std::string& name : query.QuotedColumns()) {
    if (!Contains(columns, name))
      return Fail(DbError::UnknownColumn, "there is no column '" + name + "'");
  }
  return true;
}

}  // namespace kavolt::db
