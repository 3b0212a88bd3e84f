// The real core in a sandbox, for the tests that run scripts.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/core.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"
#include "support/sandbox.h"

namespace kavolt::test {

// The real core in a sandbox, with user/ as its user folder.
class Session {
 public:
  Session();

  // Returns what the script printed. A failed statement throws, with its place and message.
  std::string Run(std::string_view script);

  // The message of the statement that failed; empty if none did.
  std::string ErrorOf(std::string_view script);

  double Number(std::string_view expression);
  std::string Text(std::string_view member);

  // Whatever was printed since the last time.
  std::string TakeLog();

  core::Dataset& Data(std::string_view name);

  // The used rows of a dataset from row 0, as numbers or as texts.
  std::vector<double> Column(std::string_view name);
  std::vector<std::string> Texts(std::string_view name);

  // Replaces the cells of "Sheet_Column", creating the worksheet and the column as needed.
  void SetColumn(std::string_view name, const std::vector<double>& values);

  // Makes a worksheet Full with as many columns as the project has room for.
  void FillProject();

  Sandbox sandbox;
  std::ostringstream log;
  core::Core core;
};

}  // namespace kavolt::test
