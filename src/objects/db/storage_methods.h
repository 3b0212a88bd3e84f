// The methods that keep queries with the project, under an entry number.
#pragma once

#include "objects/db/odbc_method.h"
#include "objects/db/sql/stored_query.h"

namespace kavolt::db {

class StorageMethod : public NuODBCMethod {
 public:
  explicit StorageMethod(DbState& state) : NuODBCMethod(state) { DeclareArguments({&entry_}); }

 protected:
  std::string ItemName() const {
    return "SQL" + std::to_string(entry_.IsSet() ? entry_.Value() : 1);
  }

 private:
  nu::NuInt entry_;
};

struct NuSaveSQL : StorageMethod {
  using StorageMethod::StorageMethod;
  bool Run(double& result, nu::NuDLL&) override;
};

class NuReadSQL : public StorageMethod {
 public:
  using StorageMethod::StorageMethod;
  bool Run(double& result, nu::NuDLL&) override;

 private:
  bool CheckNames(const StoredQuery& query, double& result) const;
};

}  // namespace kavolt::db
