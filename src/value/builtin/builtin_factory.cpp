#include "value/builtin/builtin_factory.h"

#include <memory>

#include "value/builtin/file_value.h"
#include "value/builtin/string_array_value.h"
#include "value/builtin/variant_value.h"

namespace kavolt::value {

ValuePtr CreateBuiltinValue(TypeCode typeWord, const CCallFrame* frame, std::int32_t count) {
  switch (ElementTypeOf(typeWord)) {
    case type::kString:
      if ((typeWord & type::kLocalSeries) != 0) return std::make_unique<CStringArrayValue>(frame);
      if (frame != nullptr) return std::make_unique<CStringValue>(*frame);
      return std::make_unique<CStringValue>(count);
    case type::kFile:
      return std::make_unique<CFileValue>(frame);
    case type::kStdioFile:
      return std::make_unique<CStdioFileValue>(frame);
    case type::kVariant:
      return std::make_unique<CVariantValue>(count, frame);
    default:
      return nullptr;
  }
}

}  // namespace kavolt::value
