// A database for the tests: SQLite's shop.db, named as an ODBC data source.
#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "support/sandbox.h"

namespace kavolt::test {

// Runs SQL on shop.db of the working directory with the sqlite3 tool, and returns what it prints.
inline std::string RunSqlite(const std::string& statements) {
  WriteFile("statements.sql", statements);
  CommandResult result = RunCommand("sqlite3 -bail shop.db <statements.sql");
  if (result.status != 0) throw std::runtime_error("sqlite3 failed");
  return std::move(result.output);
}

// Makes shop.db the data source "shop" of a private odbc.ini, which `more` is added to.
inline void DefineDataSources(const std::string& more = {}) {
  const auto folder = std::filesystem::current_path();
  WriteFile("odbc.ini", "[shop]\nDriver=SQLite3\nDatabase=shop.db\n" + more);
  setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
}

}  // namespace kavolt::test
