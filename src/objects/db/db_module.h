// The database object, dbobj: ODBC data sources, their tables and queries for scripts, with the
// query's grid and pages in query/ and sql/ without Qt, and the query dialog in ui/. It may
// include abi, platform, coreutil and framework, never the core, which it reaches through the
// host's callback; it owns its connections and statements.
// This header holds the library as one object: the script object, and the windows' services
// that it was given. Its entry makes it on first use, and it ends when the library is unloaded.
#pragma once

#include <memory>
#include <optional>

#include "framework/nu/nu_dll.h"

namespace kavolt::db {

struct DbState;

// What the windows do for the database object.
class DbWindows {
 public:
  virtual ~DbWindows() = default;

  // Runs the query dialog: true when the user confirmed it, false when they cancelled it, none
  // when it cannot open.
  virtual std::optional<bool> RunQueryDialog(DbState& db) = 0;
};

class DbModule {
 public:
  // Without windows, null, the object has no query dialog.
  explicit DbModule(std::unique_ptr<DbWindows> windows);
  DbModule(const DbModule&) = delete;
  DbModule& operator=(const DbModule&) = delete;
  ~DbModule();

  nu::NuDLL& Object() { return *object_; }

 private:
  // The windows outlive the object, whose dialog method uses them.
  std::unique_ptr<DbWindows> windows_;
  std::unique_ptr<nu::NuDLL> object_;
};

}  // namespace kavolt::db
