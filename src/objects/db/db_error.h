// The codes of the database object's error log.
#pragma once

#include <cstdint>

namespace kavolt::db {

// The codes of the error log. What a number means depends on the class that logs it.
enum class DbError : std::int32_t {
  // The connection.
  NoEnvironment = 1,
  NoConnection = 2,

  // OPEN and the listings.
  BadSource = 1,
  BadTable = 2,

  // The imports.
  BadRange = 1,
  QueryFailed = 2,
  TooFewColumns = 3,
  NoLastRecord = 3,
  TypeMismatch = 4,

  // LOADSQL.
  UnknownColumn = 1,
  UnknownTable = 2,
  UnknownSource = 3,
};

}  // namespace kavolt::db
