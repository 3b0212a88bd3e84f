#include "objects/db/result_column.h"

#include <cstring>

#include "coreutil/dates.h"

namespace kavolt::db {

using abi::ColumnType;

TypeClass ClassOf(SQLSMALLINT sqlType) {
  if (sqlType >= SQL_NUMERIC && sqlType <= SQL_DOUBLE) return TypeClass::Number;
  if (sqlType >= SQL_BIT && sqlType <= SQL_BIGINT) return TypeClass::Number;
  if (sqlType == SQL_TIME) return TypeClass::Time;
  return sqlType == SQL_TIMESTAMP ? TypeClass::Timestamp : TypeClass::Text;
}

ResultColumn::ResultColumn(NuDBtable& statement, int number) {
  NuDBtable::Column column = statement.Describe(number);
  name_ = std::move(column.name);
  class_ = ClassOf(column.sqlType);
  const SQLSMALLINT cType = class_ == TypeClass::Number ? SQL_C_DOUBLE
                            : class_ == TypeClass::Text ? SQL_C_CHAR
                            : class_ == TypeClass::Time ? SQL_C_TIME
                                                        : SQL_C_TIMESTAMP;
  statement.Bind(number, cType, &fetched_, sizeof fetched_.text, &indicator_);
}

ColumnType ResultColumn::Type() const {
  if (class_ == TypeClass::Number) return ColumnType::Numeric;
  return class_ == TypeClass::Text ? ColumnType::Text : settledType_.value_or(ColumnType::Time);
}

bool ResultColumn::Fits(ColumnType worksheetType) const {
  if (class_ == TypeClass::Text) return worksheetType != ColumnType::Numeric;
  return class_ == TypeClass::Number &&
         (worksheetType == ColumnType::Numeric || worksheetType == ColumnType::Date);
}

void ResultColumn::KeepValue() {
  const bool isNull = indicator_ == SQL_NULL_DATA;
  if (class_ != TypeClass::Text)
    return numbers_.push_back(isNull ? kMissingValue : FetchedNumber());
  texts_.append(fetched_.text, isNull ? 0 : strnlen(fetched_.text, sizeof fetched_.text - 1));
  texts_ += '\0';
}

double ResultColumn::FetchedNumber() {
  if (class_ == TypeClass::Number) return fetched_.number;
  if (class_ == TypeClass::Time) {
    return coreutil::DayFraction(fetched_.time.hour, fetched_.time.minute, fetched_.time.second);
  }
  const TIMESTAMP_STRUCT& stamp = fetched_.timestamp;
  const auto day = coreutil::DayNumber(stamp.year, stamp.month, stamp.day);
  if (!day) throw DriverError("the column " + name_ + " holds an impossible date");
  const double time = coreutil::DayFraction(stamp.hour, stamp.minute, stamp.second);
  if (!settledType_) settledType_ = time != 0 ? ColumnType::Time : ColumnType::Date;
  return *day + time;
}

bool ResultColumn::WriteTo(nu::NuData& target, int firstRow) const {
  int row = firstRow;
  for (double number : numbers_) {
    if (!target.SetValue(row++, number)) return false;
  }
  for (std::size_t at = 0; at < texts_.size(); at = texts_.find('\0', at) + 1) {
    if (!target.SetText(row++, &texts_[at])) return false;
  }
  return true;
}

}  // namespace kavolt::db
