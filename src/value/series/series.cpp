#include "value/series/series.h"

#include <algorithm>

#include "coreutil/number_text.h"
#include "platform/variant.h"
#include "value/element/convert.h"
#include "value/element/variants.h"
#include "value/series/vector_block.h"

namespace kavolt::value {
namespace {

using platform::SafeArray;

platform::Variant ElementVariant(const ElementRun& run, std::int32_t index) {
  platform::Variant variant;
  VisitElementType(run.Code(), [&]<class T>(T) {
    if constexpr (RealElement<T>) {
      variant = ToVariant(run.As<T>()[index]);
    } else {
      Refuse(Error::Failed);
    }
  });
  return variant;
}

}  // namespace

std::string DisplayText(const ElementRun& run) {
  if (run.Code() == type::kFloat) return coreutil::FormatNumber(run.As<float>()[0], "*7");
  std::string text;
  VisitElementType(run.Code(), [&]<class T>(T) { text = ElementText(run.As<T>()[0]); });
  return text;
}

SafeArray MakeArray(platform::VarType type, std::vector<platform::ArrayBound> bounds) {
  std::optional<SafeArray> array = SafeArray::Create(type, std::move(bounds));
  Require(array.has_value(), Error::ArrayAccess);
  return *std::move(array);
}

platform::Variant ToVariantArray(const ElementRun& run, std::vector<platform::ArrayBound> bounds) {
  SafeArray array = MakeArray(platform::VarType::Variant, std::move(bounds));
  for (std::int32_t i = 0; i < run.Count(); ++i)
    array.Elements<platform::Variant>()[i] = ElementVariant(run, i);
  return platform::Variant(std::move(array));
}

std::string CSeries::GetTypeName() const {
  std::string name;
  VisitElementType(ElementCode(), [&]<class T>(T) { name = ElementTraits<T>::kName; });
  return name + " vector";
}

Error CSeries::ReadElement(ElementOut out, const Subscript& at) const {
  return Guarded([&] {
    const auto [block, row] = OneElement(at);
    const ElementRun element = Load(block, {row, row + 1});
    VisitElementType(ElementCode(), [&]<class T>(T) { Check(ReadAs(element.As<T>()[0], out)); });
    return Error::None;
  });
}

Error CSeries::WriteElement(const Element& value, const Subscript& at) {
  return Guarded([&] {
    const auto [block, row] = OneElement(at);
    const ElementRun element = Load(block, {row, row + 1});
    VisitElementType(ElementCode(),
                     [&]<class T>(T) { Check(StoreInto(element.As<T>()[0], value)); });
    Store(block, row, element);
    return Error::None;
  });
}

Error CSeries::GetElementIntSat(std::int32_t& out, const Subscript& at) const {
  return GetElement(out, at);
}

Error CSeries::FormatElement(std::string& text, const Subscript& at) const {
  return Guarded([&] {
    const auto [block, row] = OneElement(at);
    text = DisplayText(Load(block, {row, row + 1}));
    return Error::None;
  });
}

bool CSeries::GetDisplayString(std::string& text, std::int32_t index) const {
  if (index < 0) return FormatText(text);
  text = GetBlockRows(0).Contains(index) ? DisplayText(Load(0, {index, index + 1}))
                                         : std::string(coreutil::kMissingText);
  return true;
}

Error CSeries::GetElementVariant(Variant& out, const Subscript& at) const {
  out = platform::Variant();  // also what a failure leaves
  return Guarded([&] {
    Position position;
    Check(Locate(position, at));
    if (position.IsWholeBlock()) {
      const ElementRun run = Load(position.block, GetBlockRows(position.block));
      if (!IsNumberTypeCode(run.Code())) {
        // No VARIANT holds a complex number or a tuple: the array keeps its shape, but stays empty.
        out = platform::Variant(MakeArray(platform::VarType::Variant, {{run.Count(), 1}, {1, 1}}));
        return Error::Failed;
      }
      out = ToVariantArray(run, {{run.Count(), 1}, {1, 1}});
    } else {
      out = ElementVariant(Load(position.block, {position.row, position.row + 1}), 0);
    }
    return Error::None;
  });
}

CVectorBase::Position CSeries::LocateOrFirst(const Subscript& at) const {
  Position position;
  if (!at.IsEmpty()) Check(Locate(position, at));
  Require(IsBlockUsable(position.block), Error::Failed);
  return position;
}

Error CSeries::ExportRaw(Variant& out, const Subscript& at) {
  out = Variant();
  return Guarded([&] {
    const Position position = LocateOrFirst(at);
    Require(position.IsWholeBlock(), Error::NeedsElement);
    const ElementRun run = VectorBlock(*this, position.block).Load();
    auto array =
        SafeArray::FromBytes({reinterpret_cast<const std::uint8_t*>(run.Data()), run.Bytes()});
    Require(array.has_value(), Error::ArrayAccess);
    out = Variant(*std::move(array));
    return Error::None;
  });
}

Error CSeries::ImportRaw(const Variant& value, const Subscript& at) {
  return Guarded([&] {
    const Position position = LocateOrFirst(at);
    Require(position.IsWholeBlock(), Error::NeedsElement);
    if (value.Is(platform::VarType::Null)) return SetBlockSize(position.block, 0);
    const SafeArray* array = value.Array();
    Require(array != nullptr && array->Dimensions() == 1, Error::ArrayDimensions);
    Require(array->ElementSize() == 1, Error::Failed);
    VectorBlock(*this, position.block)
        .Assign(ElementRun::Over(array->Bytes()).Reinterpreted(ElementCode()));
    return Error::None;
  });
}

Error CSeries::TransferRaw(std::int32_t block, void* buffer, std::int32_t count, bool toBuffer) {
  return Guarded([&] {
    const RowRange rows = VectorBlock(*this, block).Rows();
    const ElementRun outside(ElementCode(), buffer,
                             buffer != nullptr ? std::clamp(count, 0, rows.Count()) : 0);
    if (toBuffer) {
      std::copy_n(Load(block, {rows.first, rows.first + outside.Count()}).Data(), outside.Bytes(),
                  outside.Data());
    } else {
      Store(block, rows.first, outside);
    }
    return Error::None;
  });
}

Error CSeries::LockElement(void*& out, std::int32_t size, const Subscript& at) {
  return Guarded([&] {
    const auto [block, row] = LocateOrFirst(at);
    const ElementRun cells = LendCells(block);
    const std::int32_t first = std::max(row, 0);
    Require(size <= static_cast<std::int64_t>(cells.Bytes() - cells.Width() * first),
            Error::Failed);
    out = cells.At(first);
    return Error::None;
  });
}

}  // namespace kavolt::value
