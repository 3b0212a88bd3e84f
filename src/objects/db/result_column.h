// A column of a query's result and the class of its type.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "abi/worksheet_records.h"
#include "framework/nu/nu_data.h"
#include "objects/db/database.h"

namespace kavolt::db {

// Scripts see these numbers. The first value of a timestamp column settles it as Time or Date.
enum class TypeClass { Number = 0, Text = 1, Time = 2, Date = 3, Timestamp = 4 };

TypeClass ClassOf(SQLSMALLINT sqlType);

// One column of a result, gathered in memory so that a failure midway changes no worksheet.
class ResultColumn {
 public:
  // Binds the column, so the object must stay in place while the statement fetches.
  ResultColumn(NuDBtable& statement, int number);
  ResultColumn(const ResultColumn&) = delete;
  ResultColumn& operator=(const ResultColumn&) = delete;

  const std::string& Name() const { return name_; }
  abi::ColumnType Type() const;
  bool Fits(abi::ColumnType worksheetType) const;

  // Keeps the value of the record just fetched.
  void KeepValue();

  bool WriteTo(nu::NuData& target, int firstRow) const;

 private:
  double FetchedNumber();

  std::string name_;
  TypeClass class_;
  std::optional<abi::ColumnType> settledType_;
  union {
    double number;
    TIME_STRUCT time;
    TIMESTAMP_STRUCT timestamp;
    char text[NuDBtable::kTextSize];
  } fetched_{};
  SQLLEN indicator_ = 0;
  std::vector<double> numbers_;
  std::string texts_;  // each with its terminator
};

}  // namespace kavolt::db
