// The nubo framework: the values and script objects of the value, tree and compound-file
// libraries (values, collections, member tables, call frames; the entry's module in entry/, the
// stored trees in storage/), linked statically into each library so that each has its own state.
// It may include abi, platform and coreutil.
// This header holds the value interface: how the core and the values work on a value without
// knowing its class.
//
// The plain get and set operations work on the whole value and answer whether they could. Every
// other operation answers an Error, and leaves the value and its outputs as they were on failure.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "abi/binding_records.h"
#include "framework/nubo/element.h"
#include "framework/nubo/error.h"
#include "framework/nubo/keyed_store.h"
#include "framework/nubo/operator_word.h"
#include "framework/nubo/roots.h"
#include "framework/nubo/subscript.h"
#include "framework/nubo/type_code.h"

namespace kavolt::nubo {

using ValuePtr = std::unique_ptr<CScriptNuboObject>;

// The steps of the core's access to value.a.b.c.
enum class PathStep { RowRange = 1, Resolve = 2, Finish = 4, DescribePair = 5, MarkBound = 6 };

struct NamePath {
  CScriptNuboObject* target = nullptr;  // Resolve moves it to the place that `names` lead to
  std::span<const std::string> names = {};
  std::int32_t first = 0;  // RowRange fills these two
  std::int32_t end = 0;
  abi::PairDescription* pair = nullptr;  // DescribePair fills it, for the block `first`
};

struct StructMember {
  std::string_view name;
  CScriptNuboObject* value = nullptr;
};

struct NumberParts {
  enum class Kind { None = 0, Integer = 1, Real = 2, Complex = 8 };

  Kind kind = Kind::None;
  std::int32_t integer = 0;
  double real = 0;
  double imaginary = 0;
};

enum class PointerRelation { Same = 0, Before = 1, After = 2, Unrelated = 3 };

// How a pointer was declared: an element type in the low 16 bits, the number of cells of an array
// of pointers in bits 24 to 27, and further levels of indirection in bits 28 to 31.
struct Declaration {
  std::uint32_t word = 0;

  constexpr TypeCode ElementType() const { return static_cast<TypeCode>(word & 0xFFFF); }
  constexpr int Cells() const { return static_cast<int>(word >> 24 & 0xF); }
  constexpr int Depth() const { return (Cells() != 0 ? 1 : 0) + static_cast<int>(word >> 28); }
};

class CScriptNuboObject : public CTypeBase {
 public:
  using Variant = platform::Variant;

  CScriptNuboObject() = default;
  explicit CScriptNuboObject(TypeCode code) { SetTypeCode(code); }

  // Type and name.
  virtual TypeCode GetTypeCode() const { return typeCode_; }
  void SetTypeCode(TypeCode code) { typeCode_ = code; }
  std::uint32_t GetTypeClass() const;
  bool IsOfType(TypeCode mask) const { return MatchesTypeMask(GetTypeCode(), mask); }
  virtual std::string GetTypeName() const { return {}; }
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }

  // The core links an object to its base object through the tag.
  virtual CScriptNuboObject* GetTag() const { return tag_; }
  virtual void SetTag(CScriptNuboObject* tag) { tag_ = tag; }

  // The plain get and set operations.
  virtual bool FormatText(std::string& /*text*/) const { return false; }
  virtual bool SetText(std::string_view /*text*/) { return false; }
  virtual bool GetInt(std::int32_t& /*out*/) const { return false; }
  virtual bool SetInt(std::int32_t /*value*/) { return false; }
  virtual bool GetDouble(double& /*out*/) const { return false; }
  virtual bool SetDouble(double /*value*/) { return false; }
  virtual bool SetDoublePtr(const double& /*value*/) { return false; }  // wraps, never saturates
  virtual bool GetComplex(Complex& /*out*/) const { return false; }
  virtual bool SetComplex(Complex /*value*/) { return false; }
  virtual bool GetTuple(ElementOut /*out*/) const { return false; }  // of exactly that tuple type
  virtual bool SetTuple(const Element& /*value*/) { return false; }
  virtual NumberParts GetNumberParts() const { return {}; }

  // How results that are no int, double or text are handed over. A holder takes over or refers to
  // the object, which may be null.
  virtual Error SetFloat(float /*value*/) { return Error::NotSupported; }
  virtual Error SetObject(CScriptNuboObject* /*object*/) { return Error::NotSupported; }
  virtual Error SetPointer(void* /*address*/) { return Error::NotSupported; }

  // One element. These two carry every typed read and store, each class with its own conversions.
  // By default only a handle can be read: as a double, 1 if it is valid and 0 if not.
  virtual Error ReadElement(ElementOut out, const Subscript& at) const;
  virtual Error WriteElement(const Element& /*value*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }

  template <class T>
  Error GetElement(T& out, const Subscript& at = {}) const {
    return ReadElement(&out, at);
  }
  template <class T>
  Error SetElement(T value, const Subscript& at = {}) {
    return WriteElement(Element(std::in_place_type<T>, value), at);
  }

  virtual Error GetElementIntSat(std::int32_t& /*out*/, const Subscript& /*at*/) const {
    return Error::NotSupported;
  }
  virtual Error FormatElement(std::string& /*text*/, const Subscript& /*at*/) const {
    return Error::NotSupported;
  }
  virtual Error ParseElement(std::string_view /*text*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual bool IsElementValid(const Subscript& /*at*/) const { return false; }

  // The characters of a value that is a text (a string, a char array, a pointer to char), until
  // the value changes. Methods read their text arguments through this and never through an address.
  virtual std::optional<std::string_view> LockText(const Subscript& /*at*/) const {
    return std::nullopt;
  }

  // Operators.
  virtual Error ApplyOperator(const Subscript& /*at*/, OperatorWord /*op*/,
                              const ObjectRef& /*operand*/, OperatorOptions& /*options*/) {
    return Error::NotSupported;
  }
  virtual Error ResolveSubscript(SourceRun& /*out*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual Error ResolveSubscript2(SourceBlock& /*out*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual Error IsUnassigned(bool& /*out*/) const { return Error::NotSupported; }

  // Size and content.
  virtual std::int32_t GetCount() const { return 0; }
  virtual std::int32_t GetUBound(int /*dimension*/) const { return 0; }
  virtual Error GetSubscriptUBound(std::int32_t& /*out*/, const Subscript& /*at*/) const {
    return Error::Failed;
  }
  virtual Error GetSubscriptRange(std::int32_t& /*first*/, std::int32_t& /*end*/,
                                  const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual Error SetSubscriptSize(std::int32_t /*size*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual Error ResizeAt(std::int32_t /*size*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual Error SetSizeAt(std::int32_t /*size*/, const Subscript& /*at*/) { return Error::Failed; }
  virtual Error ResizeLayer(std::int32_t /*rows*/, std::int32_t /*columns*/,
                            const Subscript& /*at*/) {
    return Error::Failed;
  }
  virtual Error ClearData();
  virtual Error ResetValue() { return Error::None; }
  virtual Error Clone(ValuePtr& /*out*/) { return Error::NotSupported; }

  // Memory. `size` is the number of bytes that the caller will use, or 0.
  virtual Error LockElement(void*& /*out*/, std::int32_t /*size*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual Error UnlockElement(const Subscript& /*at*/) { return Error::NotSupported; }
  virtual Error GetDataPtr(void*& out, const Subscript& at) { return LockElement(out, 0, at); }
  virtual Error GetDataPointer(void*& /*out*/) const { return Error::NotSupported; }
  virtual Error GetPartialAddress(void*& out, const Subscript& /*at*/) const {
    return GetDataPointer(out);
  }
  virtual void* GetTypedPtr(TypeCode /*code*/, const Subscript* /*at*/) { return nullptr; }
  virtual Error AttachData(void* /*data*/, std::int32_t /*count*/) { return Error::NotSupported; }
  virtual Error Attach(void* data, std::int32_t count) { return AttachData(data, count); }
  virtual Error AttachPointer(void* data, const Subscript& /*at*/) { return AttachData(data, 0); }
  virtual Error AdvanceData(std::int32_t /*elements*/) { return Error::NotSupported; }
  // A series takes its number of blocks as `second`; for a matrix the two are rows and columns.
  virtual Error CopyDataIn(const void* /*source*/, std::int32_t /*count*/,
                           std::int32_t /*second*/) {
    return Error::None;
  }

  // Copies at most `count` elements between a block of a series, which keeps its size, and a
  // buffer.
  virtual Error TransferRaw(std::int32_t /*block*/, void* /*buffer*/, std::int32_t /*count*/,
                            bool /*toBuffer*/) {
    return Error::NotSupported;
  }

  // References and pointers.
  virtual Error CheckArgType(ObjectRef& out);  // what this value stands for as an argument
  virtual Error GetElementRef(ObjectRef& out, const Subscript& at);
  virtual Error GetRef(ObjectRef& out, const Subscript& at);
  virtual Error Dereference(ObjectRef& /*ref*/) { return Error::None; }
  virtual Error GetPointerItem(ObjectRef& /*out*/, const Subscript& /*at*/) {
    return Error::Failed;
  }
  virtual Error ComparePointer(const ObjectRef& /*other*/, PointerRelation& /*out*/) {
    return Error::NotSupported;
  }
  virtual Error SetDeclaration(Declaration /*declaration*/) { return Error::NotSupported; }
  virtual bool IsTyped() const { return false; }
  virtual Error AttachAddress(void* /*address*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual bool AttachVariantInt(const Variant& /*source*/, std::int32_t& /*cell*/) { return false; }

  // Native calls.
  virtual Error MarshalArg(NativeArgument& /*out*/, const Subscript& /*at*/,
                           bool /*refuseMissing*/) {
    return Error::NotSupported;
  }
  virtual Error ReadFromBuffer(const NativeArgument& /*value*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual Error GetScalarRaw(NativeArgument& /*out*/) { return Error::NotSupported; }

  // Variants and their arrays.
  virtual Error GetElementVariant(Variant& /*out*/, const Subscript& /*at*/) const {
    return Error::NotSupported;
  }
  virtual Error SetElementVariant(const Variant& /*value*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual Error GetVariantPtr(Variant*& /*out*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual Variant* GetElementArray(const Subscript& /*at*/) {
    return nullptr;
  }  // if it holds an array
  virtual Error GetElementDispatch(void*& /*out*/, const Subscript& /*at*/) const {
    return Error::NotSupported;
  }
  virtual Error ExportRaw(Variant& out, const Subscript& at);
  virtual Error ImportRaw(const Variant& /*value*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual Error ToSafeArray(Variant& /*out*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual Error ToSafeArrayEx(Variant& /*out*/, bool /*skip*/, std::int32_t /*layer*/) {
    return Error::NotSupported;
  }
  virtual Error FromSafeArray(const Variant& /*value*/, const Subscript& /*at*/,
                              std::int32_t /*rows*/, std::int32_t /*columns*/) {
    return Error::NotSupported;
  }
  virtual Error FromVariantArray(const Variant& /*value*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }

  // Lists of texts, and the host's data.
  virtual Error GetBlockTexts(TextList& /*texts*/) { return Error::NotSupported; }
  virtual Error SetBlockTexts(const TextList& /*texts*/) { return Error::NotSupported; }
  virtual Error SetFromTextList(const TextList& /*texts*/) { return Error::None; }
  virtual Error LoadHostRows(std::string_view /*column*/, std::int32_t /*first*/,
                             std::int32_t /*end*/) {
    return Error::NotSupported;
  }
  virtual Error PrepareFirstBlock() { return Error::None; }
  virtual Error CommitToSource() { return Error::None; }
  virtual bool HasCellHeaders(std::int32_t /*block*/) const { return false; }
  virtual void NotifyChanged(std::int32_t /*block*/) {}
  virtual Error ExchangeStorage(KeyedStore& /*store*/, std::string_view /*key*/,
                                Transfer /*direction*/, const Subscript& /*at*/) {
    return Error::OperatorNotSupported;
  }
  virtual Error ExchangePartner(KeyedStore& /*partner*/, std::string_view /*key*/,
                                Transfer /*direction*/, const Subscript& /*at*/) {
    return Error::OperatorNotSupported;
  }

  // What the core's own objects answer. Text `index` of a worksheet is the dataset name of that
  // column, counted from 0; text -1 of any object is its own name.
  virtual std::optional<std::string> GetTextAt(std::int32_t /*sheet*/,
                                               std::int32_t /*index*/) const {
    return std::nullopt;
  }
  virtual std::optional<std::string> GetTextNumber(std::int32_t /*index*/) const {
    return std::nullopt;
  }
  // A worksheet is told before its columns are read, and asked before a block from its first row
  // and column is written.
  virtual void PrepareRead(std::int32_t /*sheet*/) {}
  virtual bool PrepareBlock(std::int32_t /*sheet*/, std::int32_t /*lastRow*/,
                            std::int32_t /*lastColumn*/) {
    return false;
  }
  // The value that a range or a source reference refers to.
  virtual Error GetRangeSource(ObjectRef& /*out*/, const Subscript& /*at*/) {
    return Error::NotSupported;
  }
  virtual std::optional<StructMember> GetStructMember(std::int32_t /*index*/) {
    return std::nullopt;
  }
  // Fills the members of the structure that `target` stands for from this value.
  virtual Error ExportToStruct(const ObjectRef& /*target*/) const { return Error::NotSupported; }

  // Paths of names.
  virtual Error ResolveNamePath(NamePath& /*path*/, PathStep /*step*/, bool /*create*/) {
    return Error::NotSupported;
  }
  virtual std::string ClearText(std::span<const std::string> /*names*/) const {
    return {};
  }  // the text at the path

  // The text shown for one element, or with a negative index for the whole value.
  virtual bool GetDisplayString(std::string& text, std::int32_t index) const;
  virtual std::int32_t GetDisplayCount() const { return GetCount(); }
  virtual bool GetItemText(std::string& /*text*/, std::int32_t /*index*/) const { return false; }
  virtual bool GetBraceText(std::string& /*text*/) const { return false; }
  virtual bool UseBracesForWhole() const { return false; }
  virtual bool UseBracesForElement() const { return true; }
  virtual bool HasSeveralElements() const { return GetDisplayCount() > 1; }
  virtual bool RequestTypeInfo(std::string& text) const;
  virtual void PrepareShow(const Subscript& /*at*/) {}

 private:
  void AppendBraced(std::string& text) const;

  TypeCode typeCode_ = type::kUnset;
  CScriptNuboObject* tag_ = nullptr;
  std::string name_;
};

// OutOfRange unless the first two indices lie within the value's bounds. A negative upper bound is
// no bound.
Error CheckRowColumn(const CScriptNuboObject& value, const Subscript& at);

// Replaces a reference to a view by one to what the view stands for.
Error ResolveReference(ObjectRef& ref);

}  // namespace kavolt::nubo
