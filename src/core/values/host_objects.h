// Values that only the core makes: they tell a series or a matrix what to bind to or to copy.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/nubo/value.h"

namespace kavolt::core {

// Carries the name of a dataset or a matrix: as a named object, a named pair of columns or a range.
class NamedObject final : public nubo::CScriptNuboObject {
 public:
  explicit NamedObject(std::string_view name, nubo::TypeCode code = nubo::type::kNamedObject)
      : CScriptNuboObject(code) {
    SetName(name);
  }

  bool IsElementValid(const nubo::Subscript& /*at*/) const override { return !Name().empty(); }
  std::optional<std::string> GetTextAt(std::int32_t sheet, std::int32_t index) const override;
  std::optional<std::string> GetTextNumber(std::int32_t index) const override;
};

// Refers to the value from which a linked copy is made: a range for a series, a source reference
// for a matrix.
class SourceObject final : public nubo::CScriptNuboObject {
 public:
  SourceObject(const nubo::ObjectRef& source, nubo::TypeCode code)
      : CScriptNuboObject(code), source_(source) {}

  bool IsElementValid(const nubo::Subscript& /*at*/) const override {
    return source_.object != nullptr;
  }
  nubo::Error GetRangeSource(nubo::ObjectRef& out, const nubo::Subscript& at) override;

 private:
  nubo::ObjectRef source_;
};

// A structure of named members, in their order. The members must outlive it.
class StructureObject final : public nubo::CScriptNuboObject {
 public:
  using Member = std::pair<std::string, nubo::CScriptNuboObject*>;

  explicit StructureObject(std::vector<Member> members)
      : CScriptNuboObject(nubo::type::kStructure), members_(std::move(members)) {}

  std::optional<nubo::StructMember> GetStructMember(std::int32_t index) override;

 private:
  std::vector<Member> members_;
};

}  // namespace kavolt::core
