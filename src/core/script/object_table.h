// The script objects that scripts reach by name, and their table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "abi/script_object.h"
#include "platform/text.h"

namespace kavolt::core {

class Core;

// An object that scripts reach by name, be it a plug-in or the core's own.
class ScriptObject {
 public:
  virtual ~ScriptObject() = default;

  // `member` is the dotted name after the object's own, and `value` what the action asks for.
  virtual abi::Outcome Perform(abi::Action action, const std::string& member,
                               const std::string& arguments, void* value) = 0;
};

// The script objects, each loaded on first use. Members are given by their whole names, such as
// "stat.ds.mean". A refusal throws a ScriptError that gives the object's reason.
class ObjectTable {
 public:
  explicit ObjectTable(Core& core) : core_(core) {}

  void Add(std::string name, std::unique_ptr<ScriptObject> object);
  void Clear();

  double Number(std::string_view name);
  std::string Text(std::string_view name);
  int Count(std::string_view name);
  void SetNumber(std::string_view name, double value);
  void SetText(std::string_view name, std::string text);
  void SetCount(std::string_view name, int count);
  double Run(std::string_view name, const std::string& arguments);

  // `name` ends in a dot.
  void List(std::string_view name);

  // Makes the call in progress fail, whatever it answers. The first reason given counts.
  void NoteFailure(std::int32_t code, std::string_view reason);

  // Why the core refused a request, in case the call in progress fails of it.
  void NoteCause(std::string_view cause) { trouble_.cause = cause; }

 private:
  struct Trouble {
    std::optional<std::string> failure;
    std::string cause;
  };

  ScriptObject& Find(std::string_view name);
  void Perform(abi::Action action, std::string_view name, void* value,
               const std::string& arguments = {});

  Core& core_;
  platform::NameMap<std::unique_ptr<ScriptObject>> objects_;
  Trouble trouble_;
};

}  // namespace kavolt::core
