// The interpreter of Scrivel scripts.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "abi/formula_records.h"
#include "abi/script_records.h"
#include "core/script/expression.h"
#include "core/script/run_debugger.h"
#include "core/script/script.h"
#include "core/script/script_error.h"
#include "core/script/ticket_cache.h"
#include "core/script/variables.h"

namespace kavolt::core {

class Core;
class Dataset;

// Runs Scrivel. Whatever fails throws ScriptError.
class Interpreter {
 public:
  explicit Interpreter(Core& core);

  // Both compile a text once, however often it comes.
  void Run(std::string_view text);

  // Runs a line that a component sends. The files that it and what it runs name are found only in
  // the user's folder and among the shipped files, never beside a script or in the working folder.
  void RunSent(std::string_view text);
  double Evaluate(std::string_view expression);

  // The same without looking the text up: the record keeps a ticket for its compiled form.
  void Run(abi::PreparedText& script);
  double Evaluate(abi::PreparedText& expression);
  // What the record's text was compiled to, where that is kept and cannot run a script, which is
  // what a fit's formula is on every row after the first; else null. Evaluating it then nests no
  // deeper, but where the nesting is at its limit already, the other evaluation refuses.
  const Expression* KeptExpression(const abi::PreparedText& expression) const {
    if (nesting_ >= NestingGuard::kMaxDepth) return nullptr;
    const Expression* kept = preparedExpressions_.Find(expression.compiled);
    return kept != nullptr && kept->IsSelfContained() ? kept : nullptr;
  }

  // Errors carry the name and the line.
  void RunNamed(std::string_view text, std::string name);
  void RunFile(const std::filesystem::path& path);

  // An empty file name means the running script. The arguments are %1 to %9.
  void RunSection(std::string_view file, std::string_view section,
                  std::vector<std::string> arguments);

  // A script that lives in the program rather than in a file: run.section finds it by its name
  // before any file of that name.
  void AddBuiltInScript(std::string name, std::string text);

  // Where the running script's file lies; empty if it has none.
  std::filesystem::path ScriptFolder() const;

  // Runs the running script's section of that name, if it has one.
  void RunEvent(std::string_view section);

  VariableTable& Variables() { return variables_; }

  // `letter` is 0 for %A.
  const std::string& TextVariable(int letter) const;
  std::string& AssignedText(int letter);
  // %H given a text names the active window only until a window is activated again.
  void SetTextVariable(int letter, std::string text) { AssignedText(letter) = std::move(text); }

  // Replaces %A to %Z, %1 to %9, %[text,#number of a word] and $(expression). What they give is not
  // searched again.
  std::string Substitute(std::string_view text);

  Dataset& RequireDataset(std::string_view name);

  // Asks the editor's run controller, when one is attached, before each statement of a file.
  RunDebugger& Debugger() { return debugger_; }

  // A frame of the run as the debugger lists it: the file (or the name of a script that has none),
  // the section ("" for the main part), the line that runs (from 1) and the arguments.
  struct FrameView {
    std::string file;
    std::string section;
    int line = 0;
    std::vector<std::string> arguments;
  };
  // The innermost first; none when nothing runs.
  std::vector<FrameView> Frames() const;

 private:
  enum class Flow { Next, Break };

  enum class Origin : bool { User, Component };

  struct Frame {
    const Script* script;
    std::vector<std::string> arguments;
    const Frame* caller;
    Origin origin;
    std::string_view section;
    mutable int line = 0;  // of the statement that runs in it
  };

  template <class T>
  using Cache = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

  // The frame keeps the caller's origin unless one is given.
  void Enter(const Script& script, const Statement& body, std::vector<std::string> arguments = {},
             std::optional<Origin> origin = std::nullopt, std::string_view section = {});
  Flow Execute(const Statement& statement);
  Flow Dispatch(const Statement& statement);
  void Loop(const Statement& loop);
  Flow Try(const Statement& statement);
  bool RunText(const Statement& statement);
  std::string PickWord(std::string_view request);
  std::string Argument(std::size_t index) const;
  const Script* NamedScript() const;
  std::filesystem::path LocateScript(std::string_view file) const;

  Core& core_;
  VariableTable variables_;
  std::array<std::string, abi::kTextVariableCount> textVariables_;
  mutable std::string activeDatasetName_;
  // The project's activations when %H was last given a text.
  std::uint64_t activationsWhenNamed_ = 0;
  Cache<Script> scripts_;
  platform::NameMap<std::shared_ptr<const Script>> builtInScripts_;
  Cache<Expression> expressions_;
  TicketCache<Script> preparedScripts_;
  TicketCache<Expression> preparedExpressions_;
  const Frame* frame_ = nullptr;
  int depth_ = 0;  // of the frames
  int line_ = 0;   // of the statement that runs
  int nesting_ = 0;
  RunDebugger debugger_;
};

}  // namespace kavolt::core
