#include "core/script/object_table.h"

#include <utility>

#include "abi/missing.h"
#include "core/script/known_objects.h"
#include "core/script/script_error.h"
#include "platform/integers.h"

namespace kavolt::core {

using abi::Action;

void ObjectTable::Add(std::string name, std::unique_ptr<ScriptObject> object) {
  objects_[std::move(name)] = std::move(object);
}

// An object may run scripts while it ends, so the table must stay usable meanwhile.
void ObjectTable::Clear() {
  while (!objects_.empty()) objects_.extract(objects_.begin());
}

double ObjectTable::Number(std::string_view name) {
  double value = kMissingValue;
  Perform(Action::FetchNumber, name, &value);
  return value;
}

std::string ObjectTable::Text(std::string_view name) {
  std::string buffer(abi::kTextCapacity, '\0');
  Perform(Action::FetchText, name, buffer.data());
  return buffer.c_str();
}

int ObjectTable::Count(std::string_view name) {
  double count = 0;
  Perform(Action::FetchCount, name, &count);
  return platform::SaturateTo<int>(count);
}

void ObjectTable::SetNumber(std::string_view name, double value) {
  Perform(Action::AssignNumber, name, &value);
}

void ObjectTable::SetText(std::string_view name, std::string text) {
  // What is too long to be fetched again is not accepted either.
  if (text.size() >= abi::kTextCapacity) Fail("{}: the text is too long", name);
  Perform(Action::AssignText, name, text.data());
}

void ObjectTable::SetCount(std::string_view name, int count) {
  double value = count;
  Perform(Action::AssignCount, name, &value);
}

double ObjectTable::Run(std::string_view name, const std::string& arguments) {
  double result = 0;
  Perform(Action::RunMethod, name, &result, arguments);
  return result;
}

void ObjectTable::List(std::string_view name) { Number(name); }

void ObjectTable::NoteFailure(std::int32_t code, std::string_view reason) {
  if (trouble_.failure) return;
  trouble_.failure = code == 0        ? std::string(reason)
                     : reason.empty() ? fmt::format("error {}", code)
                                      : fmt::format("error {}, {}", code, reason);
}

ScriptObject& ObjectTable::Find(std::string_view name) {
  if (const auto found = objects_.find(name); found != objects_.end()) return *found->second;
  auto object = CreateKnownObject(core_, name);
  if (!object) Fail("unknown object {}", name);
  return *objects_.emplace(name, std::move(object)).first->second;
}

void ObjectTable::Perform(Action action, std::string_view name, void* value,
                          const std::string& arguments) {
  const std::size_t dot = name.find('.');
  const std::string member(dot == std::string_view::npos ? "" : name.substr(dot + 1));
  ScriptObject& object = Find(name.substr(0, dot));

  // Calls nest when a component runs a script, and each has troubles of its own.
  struct Restore {
    Trouble& current;
    Trouble outer;
    ~Restore() { current = std::move(outer); }
  } restore{trouble_, std::exchange(trouble_, {})};

  const abi::Outcome outcome = object.Perform(action, member, arguments, value);
  if (outcome == abi::Outcome::Handled && !trouble_.failure) return;
  const char* const plainReason = outcome == abi::Outcome::Unknown ? "no such member" : "refused";
  const std::string cause = trouble_.cause.empty() ? "" : " (" + trouble_.cause + ")";
  Fail("{}: {}{}", name, trouble_.failure.value_or(plainReason), cause);
}

}  // namespace kavolt::core
