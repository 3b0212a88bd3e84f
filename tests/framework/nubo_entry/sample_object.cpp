// A library with each kind of member that NuboEntry serves.

#include <utility>

#include "framework/nubo/entry/nubo_module.h"

namespace kavolt::nubo {
namespace {

using Value = NuboProperty::Value;

class Leaf : public CNUBOObjBase {
 public:
  Leaf() {
    properties_ = {NuboProperty::Field("SIZE", size_).WithDefault(7.0),
                   NuboProperty::Field("LAST", std::as_const(last_))};
    methods_ = {{"KEEP", [this](double& result, const Arguments& arguments) {
                   last_ = arguments;
                   result = static_cast<double>(arguments.size());
                   return true;
                 }}};
  }

 private:
  std::int32_t size_ = 0;
  Arguments last_;
};

class Root : public CNUBOObjBase {
 public:
  Root() {
    properties_ = {
        NuboProperty::Field("TITLE", title_),
        NuboProperty::Field("RAW", std::as_const(row_)),
        {.name = "ROW",
         .type = NuboProperty::Type::Index,
         .get = [this](int) { return Value(row_); },
         .set = [this](const Value& row, int) { return (row_ = std::get<double>(row)) >= 0; }},
        {.name = "SQUARE",
         .isArray = true,
         .get = [](int index) { return Value(1.0 * index * index); },
         .getCount = [] { return 2; }},
    };
    items_.push_back(std::make_unique<Leaf>());
    subObjects_ = {
        {"ONE", &one_}, {.name = "ITEM", .array = &items_}, {.name = "NONE", .array = &none_}};
  }

 private:
  CNUBOObjBase* FindDynamicObject(std::string_view, std::string_view name) override {
    return name == "size" ? &one_ : nullptr;
  }

  std::string title_;
  double row_ = 0;
  Leaf one_;
  ObjectArray items_, none_;
};

NuboModule library([]() -> std::unique_ptr<CNUBOObjBase> { return std::make_unique<Root>(); });

}  // namespace

KAVOLT_EXPORT abi::Outcome NuboEntry(abi::Word context, const char* path, const char* text,
                                     void* value, abi::HostCallback callback, std::int32_t code) {
  return library.Dispatch(context, path, text, value, callback, code);
}

}  // namespace kavolt::nubo
