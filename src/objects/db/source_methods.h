// The methods that connect to a data source and list what it has. A listing makes a connection of
// its own, and leaves the open one alone.
#pragma once

#include "objects/db/odbc_method.h"

namespace kavolt::db {

// Runs the query dialog where there are windows: true when the user confirmed it, false when they
// cancelled it, none when it cannot open.
using QueryDialogRunner = std::optional<bool> (*)(DbState& db);
void SetQueryDialogRunner(QueryDialogRunner runner);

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

struct NuSQLEdit : NuODBCMethod {
  using NuODBCMethod::NuODBCMethod;
  bool Run(double& result, nu::NuDLL&) override;
};

}  // namespace kavolt::db
