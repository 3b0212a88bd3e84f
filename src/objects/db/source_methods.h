// The methods that connect to a data source and list what it has. A listing makes a connection of
// its own, and leaves the open one alone.
#pragma once

#include "objects/db/db_module.h"
#include "objects/db/odbc_method.h"

namespace kavolt::db {

// Runs the administrator of data sources; the reason when there is none.
std::optional<std::string> ManageDataSources();

struct NuOpenODBC : NuODBCMethod {
  using NuODBCMethod::NuODBCMethod;
  bool Run(double&, nu::NuDLL&) override;
};

struct NuCloseODBC : NuODBCMethod {
  using NuODBCMethod::NuODBCMethod;
  bool Run(double&, nu::NuDLL&) override;
};

struct NuAddSource : NuODBCMethod {
  using NuODBCMethod::NuODBCMethod;
  bool Run(double&, nu::NuDLL&) override;
};

struct NuGetSource : NuODBCMethod {
  using NuODBCMethod::NuODBCMethod;
  bool Run(double&, nu::NuDLL&) override;
};

struct NuGetTable : NuODBCMethod {
  using NuODBCMethod::NuODBCMethod;
  bool Run(double&, nu::NuDLL&) override;
};

struct NuGetCol : NuODBCMethod {
  using NuODBCMethod::NuODBCMethod;
  bool Run(double& result, nu::NuDLL&) override;
};

// Opens the query dialog through the windows, where there are any.
class NuSQLEdit : public NuODBCMethod {
 public:
  NuSQLEdit(DbState& state, DbWindows* windows) : NuODBCMethod(state), windows_(windows) {}
  bool Run(double& result, nu::NuDLL&) override;

 private:
  DbWindows* windows_;
};

}  // namespace kavolt::db
