// The methods that keep queries with the project, under an entry number.
#pragma once

#include <fmt/core.h>

#include <optional>
#include <string>

#include "objects/db/odbc_method.h"
#include "objects/db/sql/stored_query.h"

namespace kavolt::db {

class StorageMethod : public NuODBCMethod {
 public:
  explicit StorageMethod(DbState& state) : NuODBCMethod(state) { DeclareArguments({&entry_}); }

 protected:
  // The entries stay within the printable characters.
  static constexpr int kLastEntry = '~' - '0';

  // Entry n is kept as the item "SQL" followed by the character n places after the digit 0, so
  // that entries from 10 on continue with ":", ";" and so on.
  std::optional<std::string> ItemName() const {
    const int entry = entry_.IsSet() ? entry_.Value() : 1;
    if (entry < 0 || entry > kLastEntry) return std::nullopt;
    return std::string("SQL") + static_cast<char>('0' + entry);
  }

  static bool FailOnEntry() {
    return Fail(fmt::format("the entry number must be from 0 to {}", kLastEntry));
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
