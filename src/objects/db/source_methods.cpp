#include "objects/db/source_methods.h"

#include <odbcinst.h>

#include "platform/library.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace kavolt::db {
namespace {

constexpr char kInstallerLibrary[] = "libodbcinst.so.2";
constexpr std::size_t kColumnNameWidth = 64;

TableKind KindOf(std::string_view tableType) {
  if (platform::EqualsNoCase(tableType, "TABLE")) return TableKind::Tables;
  return platform::EqualsNoCase(tableType, "VIEW") ? TableKind::Views : TableKind::Both;
}

}  // namespace

bool NuOpenODBC::Run(double&, nu::NuDLL&) {
  db_.path.Reset();
  try {
    db_.path.SetText(db_.connection.emplace(db_.GetLogin(), db_.connectionMemory).DatabaseName());
    return true;
  } catch (const DriverError& error) {
    platform::ShowMessage(error.what());
    return Fail(DbError::BadSource, "cannot connect to '" + db_.source.Text() + "'");
  }
}

bool NuCloseODBC::Run(double&, nu::NuDLL&) {
  db_.connection.reset();
  return true;
}

std::optional<std::string> ManageDataSources() {
  try {
    static const platform::Library installer(kInstallerLibrary);
    auto* manage = installer.Find<decltype(SQLManageDataSources)>("SQLManageDataSources");
    ODBCINSTWND defaultInterface{};
    if (manage != nullptr && manage(&defaultInterface)) return std::nullopt;
  } catch (const platform::LibraryError&) {
    platform::ShowMessage("The ODBC installer DLL (ODBCCP32.DLL) is not installed on this system.");
  }
  return "there is no administrator for data sources; add the source to odbc.ini";
}

bool NuAddSource::Run(double&, nu::NuDLL&) {
  const std::optional<std::string> failure = ManageDataSources();
  return !failure || Fail(*failure);
}

bool NuGetSource::Run(double&, nu::NuDLL&) {
  db_.sources.Assign({});
  db_.sources.Assign(NuDBdatabase::GetDataSources());
  return true;
}

bool NuGetTable::Run(double&, nu::NuDLL&) {
  db_.tables.Assign({});
  if (db_.source.IsEmpty()) return Fail(DbError::BadSource, "DBSOURCE is empty");
  try {
    NuDBdatabase database(db_.GetLogin(), db_.connectionMemory);
    db_.tables.Assign(database.GetTables(KindOf(db_.tableType.Text())));
    db_.connectionMemory = database.ConnectString();
    return true;
  } catch (const DriverError& error) {
    platform::ShowMessage(error.what());
    return Fail(DbError::BadSource, "cannot list the tables of '" + db_.source.Text() + "'");
  }
}

bool NuGetCol::Run(double& result, nu::NuDLL&) {
  result = 1;
  db_.columns.Assign({});
  if (db_.source.IsEmpty()) return Fail(DbError::BadSource, "DBSOURCE is empty");
  if (db_.table.IsEmpty()) return Fail(DbError::BadTable, "DBTABLE is empty");
  db_.columns.names.SetWidth(kColumnNameWidth);
  try {
    db_.columns.Assign(
        NuDBdatabase(db_.GetLogin(), db_.connectionMemory).GetColumns(db_.table.Text()));
  } catch (const DriverError& error) {
    platform::ShowMessage(error.what());
    return Fail(DbError::BadSource, "cannot list the columns in '" + db_.source.Text() + "'");
  }
  if (db_.columns.count.Value() == 0) {
    return Fail(DbError::BadTable, "there is no table '" + db_.table.Text() + "'");
  }
  result = 0;
  return true;
}

// Cancelling is no failure: the answer says which it was.
bool NuSQLEdit::Run(double& result, nu::NuDLL&) {
  result = 1;
  const std::optional<bool> confirmed =
      windows_ != nullptr ? windows_->RunQueryDialog(db_) : std::nullopt;
  if (confirmed.has_value()) {
    result = *confirmed ? 0 : 1;
    return true;
  }
  return Fail("the query dialog needs windows; set DBSQL instead");
}

}  // namespace kavolt::db
