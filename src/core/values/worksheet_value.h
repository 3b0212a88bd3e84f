// Worksheets as an argument of the value library's methods.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/project/project.h"
#include "framework/nubo/value.h"

namespace kavolt::core {

// Worksheets as an argument of the methods of series and matrices. Its subscript picks one of them;
// they are found by name at each use, so the value outlives them safely.
class WorksheetValue final : public nubo::CScriptNuboObject {
 public:
  WorksheetValue(Project& project, std::vector<std::string> sheets)
      : CScriptNuboObject(nubo::type::kWorksheet), project_(project), sheets_(std::move(sheets)) {}

  bool IsElementValid(const nubo::Subscript& at) const override;
  std::optional<std::string> GetTextAt(std::int32_t sheet, std::int32_t column) const override;

  // Adds the columns that are lacking. Rows come into being as they are written.
  bool PrepareBlock(std::int32_t sheet, std::int32_t lastRow, std::int32_t lastColumn) override;

 private:
  Worksheet* Find(std::int32_t sheet) const;

  Project& project_;
  std::vector<std::string> sheets_;
};

}  // namespace kavolt::core
