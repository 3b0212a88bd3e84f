// The base of the database object's methods, and its secret texts.
#pragma once

#include <optional>
#include <string>

#include "framework/nu/nu_dll.h"
#include "framework/nu/nu_vector.h"
#include "objects/db/database.h"
#include "objects/db/db_error.h"

namespace kavolt::db {

// A text that scripts can set, but neither read nor list.
class SecretString : public nu::NuString {
 public:
  std::optional<std::string> GetText() const override { return ""; }
};

// A list of names and the property that holds their number.
struct NameList {
  static constexpr std::size_t kWidth = 80;

  void Assign(const std::vector<std::string>& all) {
    names.Reset();
    for (const std::string& name : all) names.Append(name);
    count.SetValue(names.Count());
  }

  nu::NuStringVector names{kWidth};
  nu::NuInt count;
};

// The properties of the database object, and its connection.
struct DbState {
  Login GetLogin() const { return {source.Text(), user.Text(), password.Text()}; }

  nu::NuString source, user, table, tableType, columnName, statement, comment, path;
  SecretString password;
  nu::NuWksName worksheet;
  nu::NuInt firstColumn, lastColumn, firstRecord, lastRecord;
  nu::NuInt worksheetRow, worksheetColumn;
  nu::NuBool autoSetColumns;
  NameList sources, tables, columns;

  // Both survive RESET.
  std::optional<NuDBdatabase> connection;
  std::string connectionMemory;
};

class NuODBCMethod : public nu::NuMethod {
 public:
  explicit NuODBCMethod(DbState& state) : db_(state) {}

  void AfterRun(nu::NuDLL&) override {}

 protected:
  // Both answer false. The first logs the error, the second is for failures without a code.
  bool Fail(DbError code, std::string_view reason) const {
    LogError(code, reason);
    return false;
  }

  static bool Fail(std::string_view reason) {
    nu::ExplainFailure(0, reason);
    return false;
  }

  DbState& db_;
};

}  // namespace kavolt::db
