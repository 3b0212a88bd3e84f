#include "core/editor/debug_state.h"

#include <algorithm>

#include "core/core.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/script/script_error.h"
#include "core/script/statements.h"
#include "core/script/straight_line_code.h"
#include "coreutil/number_text.h"

namespace kavolt::core {
namespace {

// Beyond this many rows a dataset's text ends with an ellipsis; its elements go on.
constexpr std::size_t kTextRows = 50;
constexpr std::string_view kElementSeparator = ", ";
constexpr int kFirstArgument = 1;
constexpr int kLastArgument = 9;

DebugState& Self(abi::Word self) { return *abi::FromWord<DebugState*>(self); }

const char* Answer(abi::Word self, std::optional<std::string> text) {
  if (!text) return nullptr;
  std::string& scratch = Self(self).Scratch();
  scratch = std::move(*text);
  return scratch.c_str();
}

std::string_view Text(const char* text) { return text != nullptr ? text : ""; }

// A row's text, "--" where it is missing; rows count from the first used one.
std::string RowText(const Dataset& dataset, int index) {
  const std::string text = dataset.Text(dataset.Rows().first + index);
  return text.empty() ? "--" : text;
}

// The first rows' texts; a long dataset's ends with an ellipsis.
std::string DatasetText(const Dataset& dataset) {
  const int rows = dataset.Rows().Count();
  std::string text;
  for (int i = 0; i < rows && i < static_cast<int>(kTextRows); ++i) {
    if (i > 0) text += kElementSeparator;
    text += RowText(dataset, i);
  }
  if (rows > static_cast<int>(kTextRows)) text += ", ...";
  return text;
}

// The table's operations: each only reads the state, and none lets an exception out.
namespace ops {

std::int32_t FrameCount(abi::Word self) {
  return static_cast<std::int32_t>(Self(self).Frames().size());
}
std::int32_t FrameAt(abi::Word self, std::int32_t index, abi::DebugFrameRecord* out) {
  const std::vector<abi::DebugFrameRecord> frames = Self(self).Frames();
  if (out == nullptr || index < 0 || static_cast<std::size_t>(index) >= frames.size()) return 0;
  *out = frames[index];
  return 1;
}
std::int32_t VariableCount(abi::Word self, std::int32_t frame) {
  return static_cast<std::int32_t>(Self(self).Variables(frame).size());
}
abi::DebugValue VariableAt(abi::Word self, std::int32_t frame, std::int32_t index) {
  const std::vector<abi::DebugValue> variables = Self(self).Variables(frame);
  if (index < 0 || static_cast<std::size_t>(index) >= variables.size()) return 0;
  return variables[index];
}
abi::DebugValue FindVariable(abi::Word self, std::int32_t frame, const char* name) {
  return name != nullptr ? Self(self).FindVariable(frame, name) : 0;
}
const char* Name(abi::Word self, abi::DebugValue value) {
  const DebugState::Value* found = Self(self).ValueOf(value);
  return found != nullptr ? Answer(self, found->name) : nullptr;
}
const char* ValueText(abi::Word self, abi::DebugValue value) {
  const DebugState::Value* found = Self(self).ValueOf(value);
  return found != nullptr ? Answer(self, found->text) : nullptr;
}
std::int32_t Kind(abi::Word, abi::DebugValue) {
  return static_cast<std::int32_t>(abi::DebugValueKind::Plain);  // Scrivel has no compound values
}
std::int32_t ElementCount(abi::Word self, abi::DebugValue value) {
  const Dataset* dataset = Self(self).DatasetOf(value);
  return dataset != nullptr ? dataset->Rows().Count() : 0;
}
const char* ElementText(abi::Word self, abi::DebugValue value, std::int32_t index) {
  const Dataset* dataset = Self(self).DatasetOf(value);
  if (dataset == nullptr || index < 0 || index >= dataset->Rows().Count()) return nullptr;
  return Answer(self, RowText(*dataset, index));
}
std::int32_t None(abi::Word, abi::DebugValue) { return 0; }
abi::DebugValue NoMember(abi::Word, abi::DebugValue, std::int32_t) { return 0; }
const char* NoGroupText(abi::Word, abi::DebugValue, std::int32_t) { return nullptr; }
abi::DebugValue NoElement(abi::Word, abi::DebugValue, std::int32_t, std::int32_t) { return 0; }
const char* NoAttribute(abi::Word, abi::DebugValue, const char*) { return nullptr; }
std::int32_t Expanded(abi::Word self, abi::DebugValue value) {
  const DebugState::Value* found = Self(self).ValueOf(value);
  return found != nullptr && Self(self).IsExpanded(found->name) ? 1 : 0;
}
void SetExpanded(abi::Word self, const char* name, std::int32_t on) {
  if (name != nullptr) Self(self).SetExpanded(name, on != 0);
}
const char* Evaluate(abi::Word self, const char* expression) {
  return Answer(self, Self(self).Evaluate(Text(expression)));
}

void Paused(abi::Word self, std::int32_t on) { Self(self).SetPaused(on != 0); }
void Modified(abi::Word self, const char* path) {
  if (path != nullptr && *path != 0) Self(self).NoteModified(path);
}
void Notice(abi::Word self, std::int32_t on, std::int32_t value) {
  Self(self).Notice(on != 0, value);
}
std::int32_t HandOver(abi::Word self, std::int32_t target, const char* const* parts,
                      std::int32_t count) {
  if (count < 0 || (count > 0 && parts == nullptr)) return 0;
  std::vector<std::string> kept;
  for (std::int32_t i = 0; i < count; ++i) kept.emplace_back(Text(parts[i]));
  return Self(self).HandOverHostCode(target, std::move(kept)) ? 1 : 0;
}
std::int32_t Apply(abi::Word self, std::int32_t target) {
  return Self(self).ApplyHostCode(target) ? 1 : 0;
}
void Closed(abi::Word self, std::int32_t target) { Self(self).CloseHostCode(target); }

}  // namespace ops
}  // namespace

DebugState::DebugState(Core& core)
    : core_(core),
      debugger_{abi::ToWord(this), ops::FrameCount,   ops::FrameAt,     ops::VariableCount,
                ops::VariableAt,   ops::FindVariable, ops::Name,        ops::ValueText,
                ops::Kind,         ops::ElementCount, ops::ElementText, ops::None,
                ops::NoMember,     ops::None,         ops::NoGroupText, ops::NoElement,
                ops::NoAttribute,  ops::Expanded,     ops::SetExpanded, ops::Evaluate},
      notices_{abi::ToWord(this), &debugger_,    ops::Paused, ops::Modified,
               ops::Notice,       ops::HandOver, ops::Apply,  ops::Closed} {}

// What the panes were shown of one pause means nothing at the next.
void DebugState::SetPaused(bool on) {
  paused_ = on;
  values_.clear();
  frameTexts_.clear();
}

std::vector<abi::DebugFrameRecord> DebugState::Frames() {
  std::vector<abi::DebugFrameRecord> records;
  if (!paused_) return records;
  for (const Interpreter::FrameView& frame : core_.Script().Frames()) {
    std::error_code failure;
    const bool inFile =
        !frame.file.empty() && std::filesystem::is_regular_file(frame.file, failure);
    const std::string text =
        frame.section.empty() ? frame.file : frame.section + " - " + frame.file;
    records.push_back(
        {Intern(frame.file), Intern(text), std::max(frame.line - 1, 0), inFile ? 0 : 1});
  }
  return records;
}

// The frames' texts stay where they are until the pause ends.
const char* DebugState::Intern(const std::string& text) {
  return frameTexts_.insert(text).first->c_str();
}

std::vector<DebugState::Value> DebugState::VariablesOf(int frame) {
  std::vector<Value> variables;
  const std::vector<Interpreter::FrameView> frames = core_.Script().Frames();
  if (!paused_ || frame < 0 || static_cast<std::size_t>(frame) >= frames.size()) return variables;
  const std::vector<std::string>& arguments = frames[frame].arguments;
  for (int number = kFirstArgument; number <= kLastArgument; ++number) {
    if (static_cast<std::size_t>(number - 1) >= arguments.size()) break;
    variables.push_back({"%" + std::to_string(number), arguments[number - 1]});
  }
  Interpreter& script = core_.Script();
  for (int letter = 0; letter < abi::kTextVariableCount; ++letter) {
    const std::string& text = script.TextVariable(letter);
    if (!text.empty()) variables.push_back({std::string{'%', char('A' + letter)}, text});
  }
  script.Variables().ForEachDefined([&](const Variable& variable) {
    variables.push_back({variable.Name(), coreutil::FormatNumber(variable.Get())});
  });
  for (const Dataset* dataset : core_.Datasets().All()) {
    variables.push_back({std::string(dataset->Name()), DatasetText(*dataset), true});
  }
  return variables;
}

std::vector<abi::DebugValue> DebugState::Variables(int frame) {
  std::vector<abi::DebugValue> handles;
  for (Value& value : VariablesOf(frame)) handles.push_back(Keep(std::move(value)));
  return handles;
}

abi::DebugValue DebugState::FindVariable(int frame, std::string_view name) {
  for (Value& value : VariablesOf(frame)) {
    if (platform::EqualsNoCase(value.name, name)) return Keep(std::move(value));
  }
  return 0;
}

// Its rows are read as they are asked for, by its name, so a dataset that went has none.
const Dataset* DebugState::DatasetOf(abi::DebugValue value) const {
  const Value* found = ValueOf(value);
  return found != nullptr && found->isDataset ? core_.Datasets().Find(found->name) : nullptr;
}

abi::DebugValue DebugState::Keep(Value value) {
  values_.push_back(std::move(value));
  return abi::ToWord(&values_.back());
}

// Only handles that this pause gave out are values.
const DebugState::Value* DebugState::ValueOf(abi::DebugValue value) const {
  for (const Value& kept : values_) {
    if (abi::ToWord(&kept) == value) return &kept;
  }
  return nullptr;
}

// A dataset gives its values, a text with %-variables or $() its substitution, anything else is
// an expression, whose shortest exact text is the answer.
std::optional<std::string> DebugState::Evaluate(std::string_view expression) {
  const std::string_view wanted = platform::Trim(expression);
  if (wanted.empty()) return std::nullopt;
  try {
    if (const Dataset* dataset = core_.Datasets().Find(wanted)) return DatasetText(*dataset);
    Interpreter& script = core_.Script();
    if (wanted.find('%') != wanted.npos || wanted.find("$(") != wanted.npos)
      return script.Substitute(wanted);
    if (const auto fetched = FetchText(core_, wanted)) return fetched;
    return coreutil::FormatNumber(script.Evaluate(wanted));
  } catch (const ScriptError&) {
    return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void DebugState::SetExpanded(std::string_view name, bool on) {
  if (on) {
    expanded_.insert(std::string(name));
  } else {
    expanded_.erase(std::string(name));
  }
}

void DebugState::Notice(bool on, int value) {
  if (on && value == 8) ++workspaceNotices_;
}

const std::vector<std::string>* DebugState::HostCode(int target) const {
  const auto found = hostCode_.find(target);
  return found != hostCode_.end() ? &found->second : nullptr;
}

// The core takes host code as it is; what cannot run shows when it is applied.
bool DebugState::HandOverHostCode(int target, std::vector<std::string> parts) {
  hostCode_[target] = std::move(parts);
  return true;
}

// Host code is Kavolt C, which the core runs as far as it needs no compiler: declarations of
// doubles and assignments, reading the datasets by their names. What it declares becomes the
// scripts' variables of those names, once all of it has run.
bool DebugState::ApplyHostCode(int target) {
  const std::vector<std::string>* parts = HostCode(target);
  if (parts == nullptr) return false;
  std::vector<std::pair<std::string, double>> values;
  try {
    for (const std::string& part : *parts) {
      StraightLineCode code(core_);
      for (const Dataset* dataset : core_.Datasets().All())
        code.DeclareDataset(dataset->Name(), dataset->Name());
      code.Compile(part);
      code.Run();
      code.ForEachValue(
          [&](const std::string& name, double value) { values.emplace_back(name, value); });
    }
  } catch (const ScriptError& failure) {
    core_.PrintLine(std::string("host code: ") + failure.what());
    return false;
  }
  for (const auto& [name, value] : values) core_.Script().Variables()[name].Set(value);
  return true;
}

void DebugState::CloseHostCode(int target) { hostCode_.erase(target); }

}  // namespace kavolt::core
