// The core's side of a run that the code editor holds paused: the frames and variables that its
// panes list, the evaluation of what the user asks about, and the notices the editor gives.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "abi/debug_state.h"
#include "platform/text.h"

namespace kavolt::core {

class Core;
class Dataset;

class DebugState {
 public:
  explicit DebugState(Core& core);
  DebugState(const DebugState&) = delete;
  DebugState& operator=(const DebugState&) = delete;

  const abi::EditorNoticeTable& Notices() const { return notices_; }
  const abi::DebuggerTable& Debugger() const { return debugger_; }

  bool IsPaused() const { return paused_; }
  void SetPaused(bool on);

  // A value as the panes show it.
  struct Value {
    std::string name;
    std::optional<std::string> text;
    bool isDataset = false;  // its rows are its elements
  };

  // The frames, innermost first; none unless paused.
  std::vector<abi::DebugFrameRecord> Frames();
  // The variables of a frame: its arguments, the text variables that hold a text, the numeric
  // variables and the datasets. Empty for a frame that does not exist.
  std::vector<abi::DebugValue> Variables(int frame);
  abi::DebugValue FindVariable(int frame, std::string_view name);
  const Value* ValueOf(abi::DebugValue value) const;
  const Dataset* DatasetOf(abi::DebugValue value) const;
  std::optional<std::string> Evaluate(std::string_view expression);

  bool IsExpanded(std::string_view name) const { return expanded_.contains(std::string(name)); }
  void SetExpanded(std::string_view name, bool on);

  // The notices, as the core keeps them.
  const std::set<std::string>& ModifiedFiles() const { return modified_; }
  int WorkspaceNotices() const { return workspaceNotices_; }
  // The host code handed over last, by target.
  const std::vector<std::string>* HostCode(int target) const;
  bool HandOverHostCode(int target, std::vector<std::string> parts);
  bool ApplyHostCode(int target);
  void CloseHostCode(int target);
  void NoteModified(std::string path) { modified_.insert(std::move(path)); }
  void Notice(bool on, int value);

  std::string& Scratch() { return scratch_; }

 private:
  abi::DebugValue Keep(Value value);
  const char* Intern(const std::string& text);
  std::vector<Value> VariablesOf(int frame);

  Core& core_;
  bool paused_ = false;
  std::deque<Value> values_;  // handles are their addresses, kept until the pause ends
  std::set<std::string> frameTexts_;
  std::set<std::string, platform::LessNoCase> expanded_;
  std::set<std::string> modified_;
  int workspaceNotices_ = 0;
  std::map<int, std::vector<std::string>> hostCode_;
  std::string scratch_;  // the last text answered
  abi::DebuggerTable debugger_;
  abi::EditorNoticeTable notices_;
};

}  // namespace kavolt::core
