// What values ask about their types.

#include "core/requests/request_table.h"
#include "framework/nubo/type_code.h"

namespace kavolt::core {
namespace {

namespace type = nubo::type;

struct TypeName {
  nubo::TypeCode mask;
  std::string_view name;
};

constexpr TypeName kTypeNames[] = {
    {type::kString, "string"},
    {type::kStringArray, "string array"},
    {type::kAnySeries, "series"},
    {type::kAnyMatrix, "matrix"},
    {type::kFile, "file"},
    {type::kStdioFile, "file"},
    {type::kPointer, "pointer"},
    {type::kVariant, "variant"},
    {type::kStructure, "structure"},
    {type::kWorksheet, "worksheet"},
    {type::kNamedObject, "object"},
    {type::kRange, "range"},
    {type::kSourceReference, "reference"},
    {type::kNamedPair, "pair of columns"},
    {type::kStorage, "storage"},
};

int DescribeType(Core&, char* buffer, nubo::TypeCode code) {
  for (const auto& [mask, name] : kTypeNames) {
    if (nubo::MatchesTypeMask(code, mask)) return platform::CopyToTextBuffer(name, buffer);
  }
  if (nubo::IsNumberTypeCode(code)) return platform::CopyToTextBuffer("number", buffer);
  return nubo::IsTreeTypeCode(code) && platform::CopyToTextBuffer("tree", buffer);
}

}  // namespace

void AddValueRequests(RequestTable& table) { table.Add<DescribeType>(abi::Request::DescribeType); }

}  // namespace kavolt::core
