// Connections and statements, directly on the ODBC driver manager. They keep to the behaviour of
// ODBC 2, whose type numbers the import relies on.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/nu/nu_script.h"
#include "objects/db/sql/sql_text.h"

namespace kavolt::db {

// A call that the driver refused, with its words.
class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Login {
  std::string source;
  std::string user;
  std::string password;
};

enum class TableKind { Tables, Views, Both };

// Every operation throws DriverError.
class NuDBdatabase : public nu::Nuobj {
 public:
  // `memory` is the connection string that the driver completed at an earlier connection.
  explicit NuDBdatabase(const Login& login, const std::string& memory = {});
  NuDBdatabase(const NuDBdatabase&) = delete;
  NuDBdatabase& operator=(const NuDBdatabase&) = delete;
  ~NuDBdatabase() override;

  static std::vector<std::string> GetDataSources();

  std::vector<std::string> GetTables(TableKind kind);
  std::vector<std::string> GetColumns(const std::string& table);

  // With the owner and catalogue of the last row listed.
  NamingInfo GetNamingInfo() const;

  // Empty if the driver did not give the whole of it.
  const std::string& ConnectString() const { return connectString_; }
  std::string DatabaseName() const { return TextInfo(SQL_DATABASE_NAME).value_or(""); }

 private:
  friend class NuDBtable;

  struct Environment {
    Environment();
    Environment(const Environment&) = delete;
    ~Environment() { SQLFreeEnv(handle); }

    SQLHENV handle = SQL_NULL_HENV;
  };

  std::optional<std::string> TextInfo(SQLUSMALLINT item) const;

  template <class T>
  T NumberInfo(SQLUSMALLINT item) const;

  Environment environment_;
  SQLHDBC connection_ = SQL_NULL_HDBC;
  std::string connectString_;
  std::string lastOwner_;
  std::string lastCatalogue_;
};

// One statement and its result. Columns count from 1. Every operation throws DriverError.
class NuDBtable {
 public:
  // Names and texts are cut to one character less.
  static constexpr std::size_t kTextSize = 200;

  struct Column {
    std::string name;
    SQLSMALLINT sqlType = 0;
  };

  explicit NuDBtable(const NuDBdatabase& database);
  NuDBtable(const NuDBtable&) = delete;
  NuDBtable& operator=(const NuDBtable&) = delete;
  ~NuDBtable();

  void ExecuteQuery(const std::string& statement);
  void ListTables(const std::string& types);
  void ListColumns(const std::string& tablePattern);

  int NumResultCols() const;
  Column Describe(int column) const;

  // Each Fetch then fills the buffer, and sets the indicator to SQL_NULL_DATA for a NULL.
  void Bind(int column, SQLSMALLINT cType, void* buffer, std::size_t size, SQLLEN* indicator);

  // False after the last record.
  bool Fetch();

  // Of the record fetched, in rising order of columns. NULL is the empty text.
  std::string GetText(int column);

 private:
  void Check(SQLRETURN result) const;

  SQLHSTMT statement_ = SQL_NULL_HSTMT;
};

}  // namespace kavolt::db
