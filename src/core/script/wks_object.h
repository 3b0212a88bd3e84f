// The wks object: the active worksheet as scripts see it.
#pragma once

#include "core/script/object_table.h"

namespace kavolt::core {

// The active worksheet.
//   wks.c1, wks.c2, wks.r1, wks.r2   the selected columns and rows
//   wks.sel, wks.iscolsel(N)         whether any column, or column N, is selected
//   wks.colN.type, wks.colN.name$    a column's abi::ColumnRole, and its name
class WksObject : public ScriptObject {
 public:
  explicit WksObject(Core& core) : core_(core) {}

  abi::Outcome Perform(abi::Action action, const std::string& member, const std::string& arguments,
                       void* value) override;

 private:
  Core& core_;
};

}  // namespace kavolt::core
