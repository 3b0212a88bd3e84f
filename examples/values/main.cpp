// Embeds the value library: a string, a series that is bound to a worksheet column, and a matrix.

#include <iostream>

#include "core/core.h"
#include "core/script/interpreter.h"
#include "core/values/value_loader.h"

namespace {

using namespace kavolt;
namespace type = nubo::type;

void UseString(core::ValueLibrary& values) {
  const core::Value text = values.Create(type::kString);
  text.Call("Format", {"run %d at %.1f K", 7, 293.1});
  std::cout << text.Read<std::string>() << '\n';
}

// The series keeps no copy: it works in the column's own memory.
void UseSeries(core::ValueLibrary& values, core::Core& core) {
  core.Script().Run("newsheet Data1 A; Data1_A[1] = 1; Data1_A[2] = 2");
  const core::Value column = values.Create(type::kBoundSeries | type::kDouble);
  column.Call("Attach", {"Data1_A"});
  column.Call("Append", {3});
  column.Apply(nubo::OpCode::Multiply, 10);
  core.Script().Run("type column $(Data1_A[1]) $(Data1_A[2]) $(Data1_A[3])");
}

void UseMatrix(core::ValueLibrary& values) {
  const core::Value matrix = values.Create(type::kLocalMatrix | type::kDouble, {2, 2});
  const double cells[2][2] = {{2, 1}, {6, 4}};
  for (int row : {0, 1}) {
    for (int column : {0, 1}) matrix[row][column].Write(cells[row][column]);
  }
  matrix.Call("Inverse");
  for (int row : {0, 1}) {
    std::cout << "inverse " << matrix[row][0].Read<double>() << ' ' << matrix[row][1].Read<double>()
              << '\n';
  }
}

}  // namespace

int main() try {
  core::Core core;
  core::ValueLibrary values(core);
  UseString(values);
  UseSeries(values, core);
  UseMatrix(values);
  return 0;
} catch (const std::exception& error) {
  std::cerr << error.what() << '\n';
  return 1;
}
