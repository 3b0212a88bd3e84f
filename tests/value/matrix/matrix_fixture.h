// The matrix tests' fixture: matrices of every element type, made through the core.
#pragma once

#include <string>
#include <vector>

#include "abi/value_library.h"
#include "core/project/project.h"
#include "core/routines/routines.h"
#include "support/value_fixture.h"

namespace kavolt::test {

using Numbers = std::vector<double>;
using Rows = std::vector<Numbers>;

inline constexpr double M = kMissingValue;

inline constexpr nubo::TypeCode kRealTypes[] = {type::kChar,   type::kByte,  type::kShort,
                                                type::kUShort, type::kInt,   type::kUInt,
                                                type::kFloat,  type::kDouble};
inline constexpr nubo::TypeCode kMatrixTypes[] = {type::kChar,   type::kByte,   type::kShort,
                                                  type::kUShort, type::kInt,    type::kUInt,
                                                  type::kFloat,  type::kDouble, type::kComplex};

class MatrixTest : public ValueTest {
 protected:
  Value Empty(nubo::TypeCode element = type::kDouble, int layers = 0) {
    return Create(type::kLocalMatrix | element, {}, layers);
  }

  // Filled element by element, so it does not count as assigned.
  Value Matrix(const Rows& rows, nubo::TypeCode element = type::kDouble) {
    Value matrix = Empty(element);
    Fill(matrix, rows);
    return matrix;
  }

  Value Assigned(const Rows& rows, nubo::TypeCode element = type::kDouble) {
    Value matrix = Empty(element);
    matrix.Assign(Matrix(rows, element));
    return matrix;
  }

  core::Matrix& HostMatrix(const std::string& name, const Rows& rows,
                           abi::CellKind kind = abi::CellKind::Double) {
    core::Matrix& matrix = *core.GetProject().AddMatrix(name, Count(rows), Count(rows[0]), kind);
    for (int i = 0; i < Count(rows); ++i) {
      for (int j = 0; j < Count(rows[i]); ++j) matrix.SetNumber(i, j, rows[i][j]);
    }
    return matrix;
  }

  Value Bound(const std::string& name, nubo::TypeCode element = type::kDouble) {
    return Create(type::kBoundMatrix | element, {name});
  }

  Value Vector(const Numbers& numbers = {}, nubo::TypeCode element = type::kDouble) {
    Value vector = Create(type::kLocalSeries | element);
    for (double number : numbers) vector.Call("Append", {number});
    return vector;
  }

  // The core's numeric routines, or none, as the library finds them by name.
  void OfferRoutines(bool offered) {
    const auto entry =
        core.Plugin(abi::kValueLibrary).Find<abi::CreateValueEntry>(abi::kCreateValueName);
    const abi::RoutineResolver resolver = offered ? &FindAny : &FindNone;
    entry(0, abi::ToWord(resolver), 0,
          static_cast<std::int32_t>(abi::ValueEntryKind::RoutineResolver));
  }

  static void Fill(const ValueRef& layer, const Rows& rows) {
    layer.Call("SetSize", {Count(rows), Count(rows[0])});
    for (int i = 0; i < Count(rows); ++i) {
      for (int j = 0; j < Count(rows[i]); ++j) layer[i][j].Write(rows[i][j]);
    }
  }

  static Rows RowsOf(const ValueRef& layer) {
    Rows rows(layer.Call("GetRowCount"));
    for (int i = 0; i < Count(rows); ++i)
      rows[i] = Elements(layer[i], layer.Call("GetColumnCount"));
    return rows;
  }

  static Rows RowsOf(const core::Matrix& matrix) {
    Rows rows(matrix.Rows());
    for (int i = 0; i < matrix.Rows(); ++i) {
      for (int j = 0; j < matrix.Columns(); ++j) rows[i].push_back(matrix.Number(i, j));
    }
    return rows;
  }

  static Numbers NumbersOf(const ValueRef& vector) {
    return Elements(vector, vector.Call("GetSize"));
  }

  static void* FindAny(const char* name, abi::Word* /*state*/) { return core::FindRoutine(name); }
  static void* FindNone(const char* /*name*/, abi::Word* /*state*/) { return nullptr; }

  static int Count(const auto& items) { return static_cast<int>(items.size()); }
};

}  // namespace kavolt::test
