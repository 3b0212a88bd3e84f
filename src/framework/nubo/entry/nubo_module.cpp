#include "framework/nubo/entry/nubo_module.h"

#include <fmt/core.h>

#include "coreutil/tokens.h"
#include "platform/integers.h"
#include "platform/text.h"

namespace kavolt::nubo {
namespace {

using abi::Action;

constexpr double kVersion = 6.1034;

}  // namespace

struct NuboModule::Call {
  bool IsText() const { return action == Action::AssignText || action == Action::FetchText; }
  bool IsCount() const { return action == Action::AssignCount || action == Action::FetchCount; }
  bool IsAccess() const {
    return IsText() || IsCount() || action == Action::AssignNumber || action == Action::FetchNumber;
  }

  double& Number() const { return *static_cast<double*>(value); }
  char* Text() const { return static_cast<char*>(value); }

  bool Deliver(const std::optional<NuboProperty::Value>& result) const {
    if (!result) return false;
    if (IsText()) return platform::CopyToTextBuffer(std::get<std::string>(*result), Text());
    Number() = std::get<double>(*result);
    return true;
  }

  bool Perform(const NuboProperty& property, int index) const {
    switch (action) {
      case Action::AssignNumber:
        return property.Write(Number(), index);
      case Action::AssignText:
        return property.Write(Text(), index);
      case Action::AssignCount:
        return property.setCount && property.setCount(platform::SaturateTo<int>(Number()));
      case Action::FetchCount: {
        const auto count = property.getCount ? property.getCount() : std::nullopt;
        return count && Deliver(static_cast<double>(*count));
      }
      default:
        return Deliver(property.Read(index));
    }
  }

  Action action;
  bool isQuiet;
  const coreutil::HostLink& host;
  std::string_view path;
  void* value;
  int visits = 0;
};

abi::Outcome NuboModule::Dispatch(abi::Word context, const char* path, const char* text,
                                  void* value, abi::HostCallback callback,
                                  std::int32_t code) noexcept {
  const coreutil::HostLink host(context, callback);
  try {
    if (!object_) {
      object_ = create_();
      object_->InitValues();
    }
    if (Serve(code & abi::kActionMask, host, path, platform::ViewOf(text), value)) {
      return abi::Outcome::Handled;
    }
  } catch (const std::exception& problem) {
    host.ReportFailure(0, problem.what());
  } catch (...) {  // nothing may reach the core
    host.ReportFailure(0, "an unexpected failure");
  }
  return abi::Outcome::Refused;
}

bool NuboModule::Serve(std::int32_t code, const coreutil::HostLink& host, const char* path,
                       std::string_view text, void* value) {
  if (Action{code} == Action::Release) {
    object_->BeforeUnload();
    object_.reset();
    return true;
  }
  if (Action{code} == Action::QueryStatus) {
    if (value != nullptr) *static_cast<std::int32_t*>(value) = status_;
    return value != nullptr;
  }
  Call call{Action{code & ~abi::kQuietFlag}, (code & abi::kQuietFlag) != 0, host,
            platform::ViewOf(path), value};
  const bool served = call.IsAccess() && text.empty()     ? List(call)
                      : value == nullptr && !call.isQuiet ? false
                      : call.IsAccess()                   ? Access(call, text)
                                                          : RunMethod(call, text);
  status_ = call.isQuiet ? call.visits : static_cast<std::int32_t>(abi::StatusWord::Normal);
  return served;
}

bool NuboModule::List(Call& call) {
  if (call.path.empty()) call.host.PrintLine(fmt::format("NUBOVersion = {:.4f}", kVersion));
  const CNUBOObjBase* object = object_->Follow(call.path, call.visits).object;
  if (object != nullptr && !call.isQuiet) object->ListMembers(call.host);
  return object != nullptr;
}

bool NuboModule::Access(Call& call, std::string_view name) {
  if (call.path.empty() && platform::EqualsNoCase(name, "NUBOVERSION") && call.value != nullptr) {
    if (call.action == Action::FetchNumber) return call.Deliver(kVersion);
    if (call.action == Action::FetchText) return call.Deliver(fmt::format("{}", kVersion));
  }
  const auto hasKind = [&](const NuboProperty& property) {
    return (property.type == NuboProperty::Type::Text) == call.IsText();
  };
  if (const NuboProperty* property = object_->FindProperty(call.path, name, call.visits)) {
    const bool fits = property->isArray ? call.IsCount() : hasKind(*property);
    return fits && (call.isQuiet || call.Perform(*property, 0));
  }

  const auto [base, number] = coreutil::SplitIndexedName(name);
  if (number < 1) return call.IsCount() && CountObjects(call, name);
  call.visits = 0;
  const NuboProperty* array = object_->FindProperty(call.path, base, call.visits);
  if (array == nullptr) return false;
  if (array->isArray && hasKind(*array)) return call.isQuiet || call.Perform(*array, number - 1);
  --call.visits;
  return false;
}

bool NuboModule::CountObjects(Call& call, std::string_view name) {
  const std::string path =
      call.path.empty() ? std::string(name) : fmt::format("{}.{}", call.path, name);
  call.visits = 0;
  const CNUBOObjBase::Place place = object_->Follow(path, call.visits);
  if (place.object == nullptr) --call.visits;
  if (place.array == nullptr || call.action != Action::FetchCount) return false;
  return call.isQuiet || call.Deliver(static_cast<double>(place.array->size()));
}

bool NuboModule::RunMethod(Call& call, std::string_view arguments) {
  const std::size_t dot = call.path.rfind('.');
  const std::string_view owner = dot == call.path.npos ? "" : call.path.substr(0, dot);
  const auto* method = object_->FindMethod(owner, call.path.substr(dot + 1), call.visits);
  if (method == nullptr || call.isQuiet) return method != nullptr;
  CNUBOObjBase::Arguments pieces;
  for (std::string_view piece : coreutil::SplitArguments(platform::TrimLeft(arguments))) {
    pieces.emplace_back(platform::Trim(piece));
  }
  return method->run(call.Number(), pieces);
}

}  // namespace kavolt::nubo
