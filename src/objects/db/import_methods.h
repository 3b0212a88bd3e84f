// The methods that run a query on the open connection.
#pragma once

#include <algorithm>
#include <deque>

#include "objects/db/odbc_method.h"
#include "objects/db/result_column.h"

namespace kavolt::db {

class NuODBCIOMethod : public NuODBCMethod {
 public:
  using NuODBCMethod::NuODBCMethod;

 protected:
  static constexpr int kMaxRecords = 200'000;

  struct Selection {
    int firstRecord = 0;  // counted from 0
    int lastRecord = kMaxRecords - 1;
    bool endsAtLastColumnProperty = false;
    bool mayAddColumns = false;
  };

  // Runs DBSQL, or else reads the whole of DBTABLE, and empties DBSQL.
  bool Import(const Selection& selection);

  // Both throw DriverError.
  const NuDBdatabase& Connection() const;
  std::string SelectFromTable(std::string_view list) const;

 private:
  using Columns = std::deque<ResultColumn>;

  int FirstWorksheetColumn() const { return std::max(db_.worksheetColumn.Value(), 1); }
  bool CheckRanges(const Selection& selection) const;
  bool Fetch(const std::string& statement, const Selection& selection, const nu::NuLayer& sheet,
             Columns& columns) const;
  bool CheckColumns(const nu::NuLayer& sheet, const Columns& columns, bool mayAdd) const;
  bool Write(nu::NuKavoltWks& sheet, const Columns& columns) const;
};

// READ([mode])
class NuODBCReadTable : public NuODBCIOMethod {
 public:
  explicit NuODBCReadTable(DbState& state);
  bool Run(double&, nu::NuDLL&) override;

 private:
  nu::NuInt modeArgument_, mode_;
  nu::NuBool autoAddColumns_;
};

struct NuODBCReadRow : NuODBCIOMethod {
  using NuODBCIOMethod::NuODBCIOMethod;
  bool Run(double&, nu::NuDLL&) override;
};

struct NuODBCReadCol : NuODBCIOMethod {
  using NuODBCIOMethod::NuODBCIOMethod;
  bool Run(double&, nu::NuDLL&) override;
};

// GETCOLINFO(column)
class NuGetcolInfo : public NuODBCIOMethod {
 public:
  explicit NuGetcolInfo(DbState& state);
  bool Run(double&, nu::NuDLL&) override;

 private:
  nu::NuInt column_, type_;
  nu::NuString name_;
};

}  // namespace kavolt::db
