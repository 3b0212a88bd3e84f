#include "core/script/interpreter.h"

#include <utility>

#include "core/core.h"
#include "core/editor/editor_host.h"
#include "core/project/project.h"
#include "core/script/file_commands.h"
#include "core/script/link_commands.h"
#include "core/script/scanner.h"
#include "core/script/statements.h"
#include "coreutil/number_text.h"
#include "coreutil/progress.h"
#include "platform/files.h"

namespace kavolt::core {
namespace {

constexpr int kProjectNameVariable = 'G' - 'A';
constexpr int kProgramFolderVariable = 'Y' - 'A';

namespace fs = std::filesystem;

constexpr std::size_t kMaxCachedTexts = 1024;
constexpr std::size_t kMaxStatementLength = 1 << 20;
constexpr char kScriptExtension[] = ".kgs";

// The caller shares the result, since running it may flush the cache.
template <class Cache, class Make>
auto Cached(Cache& cache, std::string_view text, Make make) {
  if (const auto found = cache.find(text); found != cache.end()) return found->second;
  if (cache.size() >= kMaxCachedTexts) cache.clear();
  return cache.emplace(text, make()).first->second;
}

// The statements that the debugger pauses at: those that do something themselves.
bool IsStep(const Statement& statement) {
  using enum Statement::Kind;
  return statement.kind == Plain || statement.kind == If || statement.kind == For;
}

bool NeedsSubstitution(std::string_view text) {
  return text.find('%') != text.npos || text.find("$(") != text.npos;
}

Script LoadScript(const fs::path& path) {
  const auto text = platform::ReadFile(path);
  if (!text) Fail("cannot read {}: {}", path.string(), platform::LastSystemError());
  return Script(*text, path.string());
}

}  // namespace

Interpreter::Interpreter(Core& core) : core_(core) {
  AddBuiltInScript(kAppFileScriptName, std::string(AppFileScript()));
}

void Interpreter::Run(std::string_view text) {
  const auto script = Cached(scripts_, text, [&] { return std::make_shared<Script>(text, ""); });
  Enter(*script, script->main);
}

void Interpreter::RunSent(std::string_view text) {
  const auto script = Cached(scripts_, text, [&] { return std::make_shared<Script>(text, ""); });
  Enter(*script, script->main, {}, Origin::Component);
}

double Interpreter::Evaluate(std::string_view expression) {
  const NestingGuard guard(nesting_);
  const auto compile = [&] { return std::make_shared<Expression>(core_, expression); };
  return Cached(expressions_, expression, compile)->Evaluate();
}

void Interpreter::Run(abi::PreparedText& script) {
  const auto compile = [&] { return std::make_shared<Script>(platform::ViewOf(script.text), ""); };
  const auto compiled = preparedScripts_.Redeem(script.compiled, compile);
  Enter(*compiled, compiled->main);
}

// A fit evaluates its formula once a row. An expression that cannot run a script cannot push
// itself out of the cache while it runs, so it needs no share of its own.
double Interpreter::Evaluate(abi::PreparedText& expression) {
  const NestingGuard guard(nesting_);
  const Expression* kept = preparedExpressions_.Find(expression.compiled);
  if (kept != nullptr && kept->IsSelfContained()) return kept->Evaluate();
  const auto compile = [&] {
    return std::make_shared<Expression>(core_, platform::ViewOf(expression.text));
  };
  const std::shared_ptr<const Expression> compiled =
      preparedExpressions_.Redeem(expression.compiled, compile);
  expression.readsOnlyVariables = compiled->IsSelfContained() ? 1 : 0;
  return compiled->Evaluate();
}

void Interpreter::RunNamed(std::string_view text, std::string name) {
  const Script script(text, std::move(name));
  Enter(script, script.main);
}

void Interpreter::RunFile(const fs::path& path) {
  const Script script = LoadScript(path);
  Enter(script, script.main);
}

void Interpreter::AddBuiltInScript(std::string name, std::string text) {
  auto script = std::make_shared<const Script>(text, name);
  builtInScripts_.insert_or_assign(std::move(name), std::move(script));
}

void Interpreter::RunSection(std::string_view file, std::string_view section,
                             std::vector<std::string> arguments) {
  std::optional<Script> loaded;
  std::shared_ptr<const Script> builtIn;  // kept while it runs, whatever it registers
  if (const auto found = builtInScripts_.find(file); found != builtInScripts_.end()) {
    builtIn = found->second;
  }
  const Script* script = builtIn        ? builtIn.get()
                         : file.empty() ? NamedScript()
                                        : &loaded.emplace(LoadScript(LocateScript(file)));
  if (script == nullptr) Fail("run.section: no script is named");
  // No section name runs the file's statements outside its sections.
  const auto found = script->sections.find(section);
  if (!section.empty() && found == script->sections.end())
    Fail("{} has no section [{}]", script->file, section);
  const Statement& body = section.empty() ? script->main : found->second;
  struct Listed {
    RunDebugger& debugger;
    ~Listed() { debugger.Leave(); }
  };
  // The call stack lists the section with the place that called it.
  debugger_.Enter(std::string(section), frame_ != nullptr ? frame_->script->file : script->file,
                  line_);
  const Listed listed{debugger_};
  Enter(*script, body, std::move(arguments), std::nullopt,
        section.empty() ? std::string_view() : std::string_view(found->first));
}

std::vector<Interpreter::FrameView> Interpreter::Frames() const {
  std::vector<FrameView> frames;
  for (const Frame* frame = frame_; frame != nullptr; frame = frame->caller) {
    frames.push_back(
        {frame->script->file, std::string(frame->section), frame->line, frame->arguments});
  }
  return frames;
}

void Interpreter::RunEvent(std::string_view section) {
  const Script* script = NamedScript();
  if (script != nullptr && script->sections.contains(section)) RunSection("", section, {});
}

std::string& Interpreter::AssignedText(int letter) {
  if (letter == abi::kActiveWindowVariable)
    activationsWhenNamed_ = core_.GetProject().Activations();
  return textVariables_.at(letter);
}

const std::string& Interpreter::TextVariable(int letter) const {
  const std::string& text = textVariables_.at(letter);
  const Project& project = core_.GetProject();
  // The active window's name follows the window that is activated, whatever a script wrote.
  const bool activatedSince = project.Activations() != activationsWhenNamed_;
  if ((text.empty() || activatedSince) && letter == abi::kActiveWindowVariable) {
    if (const Window* window = project.ActiveWindow()) return window->Name();
  }
  if (text.empty() && letter == abi::kActiveDatasetVariable) {
    if (const Dataset* dataset = project.CurrentDataset())
      return activeDatasetName_ = dataset->Name();
  }
  // There are no project files, so the project keeps the name a new one has.
  static const std::string kProjectName = "UNTITLED";
  static const std::string kProgramFolder = ProgramFolderText();
  if (text.empty() && letter == kProjectNameVariable) return kProjectName;
  if (text.empty() && letter == kProgramFolderVariable) return kProgramFolder;
  return text;
}

std::string Interpreter::Substitute(std::string_view text) {
  const NestingGuard guard(nesting_);
  std::string result;
  while (!text.empty()) {
    const char next = text.size() > 1 ? platform::ToUpper(text[1]) : '\0';
    std::size_t length = 2;
    if (text.front() == '%' && platform::IsLetter(next)) {
      result += TextVariable(next - 'A');
    } else if (text.front() == '%' && next >= '1' && next <= '9') {
      result += Argument(next - '1');
    } else if (text.front() == '%' && next == '[') {
      const std::size_t close = coreutil::FindSeparator(text.substr(length), ']');
      if (close == text.npos) Fail("syntax error: ']' is missing");
      result += PickWord(text.substr(length, close));
      length += close + 1;
    } else if (text.front() == '$' && next == '(') {
      const std::size_t close = coreutil::FindSeparator(text.substr(length), ')');
      if (close == text.npos) Fail("syntax error: ')' is missing");
      const std::string inside = Substitute(text.substr(length, close));
      const auto fetched = FetchText(core_, inside);
      result += fetched ? *fetched : coreutil::FormatNumber(Evaluate(inside));
      length += close + 1;
    } else {
      result += text.front();
      length = 1;
    }
    if (result.size() > kMaxStatementLength) {
      Fail("the statement is too long: one may have at most {} characters, substitutions included",
           kMaxStatementLength);
    }
    text.remove_prefix(length);
  }
  return result;
}

Dataset& Interpreter::RequireDataset(std::string_view name) {
  Dataset* dataset = core_.Datasets().Find(name);
  if (dataset == nullptr) Fail("unknown dataset {}", name);
  return *dataset;
}

void Interpreter::Enter(const Script& script, const Statement& body,
                        std::vector<std::string> arguments, std::optional<Origin> origin,
                        std::string_view section) {
  struct Leave {
    const Frame*& current;
    int& depth;
    ~Leave() {
      current = current->caller;
      --depth;
    }
  };
  if (frame_ == nullptr) debugger_.Reset();
  // The editor reads the busy byte: while a script runs it may not close.
  struct Busy {
    EditorHost& host;
    bool outermost;
    ~Busy() {
      if (outermost) host.SetBusy(false);
    }
  } const busy{core_.Editor(), frame_ == nullptr};
  if (busy.outermost) busy.host.SetBusy(true);
  const Origin inherited = frame_ != nullptr ? frame_->origin : Origin::User;
  const Frame frame{&script, std::move(arguments), frame_, origin.value_or(inherited), section};
  frame_ = &frame;
  ++depth_;
  const Leave leave{frame_, depth_};
  Execute(body);
}

Interpreter::Flow Interpreter::Execute(const Statement& statement) {
  try {
    try {
      const NestingGuard guard(nesting_);
      if (coreutil::IsStopRequested()) Fail("stopped by the user");
      if (statement.line > 0) line_ = frame_->line = statement.line;
      if (IsStep(statement)) debugger_.Reach(frame_->script->file, statement.line, depth_);
      return Dispatch(statement);
    } catch (const std::bad_alloc&) {
      Fail("not enough memory");
    }
  } catch (ScriptError& error) {
    if (statement.line > 0) error.Locate(frame_->script->file, statement.line);
    throw;
  }
}

Interpreter::Flow Interpreter::Dispatch(const Statement& statement) {
  const auto& children = statement.children;
  switch (statement.kind) {
    case Statement::Kind::Plain:
      RunText(statement);
      break;
    case Statement::Kind::Block:
      for (const Statement& child : children) {
        if (Execute(child) == Flow::Break) return Flow::Break;
      }
      break;
    case Statement::Kind::If:
      if (RunText(statement)) return Execute(children[0]);
      if (children.size() > 1) return Execute(children[1]);
      break;
    case Statement::Kind::For:
      Loop(statement);
      break;
    case Statement::Kind::Try:
      return Try(children[0]);
    case Statement::Kind::Break:
      return Flow::Break;
  }
  return Flow::Next;
}

void Interpreter::Loop(const Statement& loop) {
  const Statement& start = loop.children[0];
  const Statement& step = loop.children[1];
  const Statement& body = loop.children[2];
  for (Execute(start); RunText(loop) && Execute(body) != Flow::Break;) Execute(step);
}

Interpreter::Flow Interpreter::Try(const Statement& statement) {
  try {
    return Execute(statement);
  } catch (const ScriptError&) {
    // The user's stop is no failure of the statement, so no try absorbs it.
    if (coreutil::IsStopRequested()) Fail("stopped by the user");
    return Flow::Next;
  }
}

// Runs a plain statement or tests a condition, compiling it again only if it now reads otherwise.
bool Interpreter::RunText(const Statement& statement) {
  if (!statement.isConstant) {
    const bool isPlain = statement.kind == Statement::Kind::Plain;
    const std::size_t kept = isPlain ? VerbatimLength(statement.text) : 0;
    const std::string_view rest = std::string_view(statement.text).substr(kept);
    std::string text = statement.text.substr(0, kept) + Substitute(rest);
    if (!statement.compiled || text != statement.compiledFrom) {
      statement.compiled = std::make_shared<CompiledText>(
          isPlain ? CompileStatement(core_, text, statement.text) : CompileCondition(core_, text));
      statement.compiledFrom = std::move(text);
    }
    statement.isConstant = !NeedsSubstitution(rest);
  }
  if (statement.isConstant) return (*statement.compiled)();
  const auto compiled = statement.compiled;  // A recursive call may replace it.
  return (*compiled)();
}

// Past the last word there is the empty one.
std::string Interpreter::PickWord(std::string_view request) {
  const std::size_t mark = request.rfind(",#");
  if (mark == request.npos) Fail("usage: %[text,#number]");
  const std::string text = Substitute(request.substr(0, mark));
  const auto words = coreutil::SplitWords(text);
  const int index = RowOfIndex(Evaluate(Substitute(request.substr(mark + 2))));
  return index >= 0 && index < std::ssize(words) ? std::string(words[index]) : "";
}

std::string Interpreter::Argument(std::size_t index) const {
  return frame_ != nullptr && index < frame_->arguments.size() ? frame_->arguments[index] : "";
}

const Script* Interpreter::NamedScript() const {
  const Frame* frame = frame_;
  while (frame != nullptr && frame->script->file.empty()) frame = frame->caller;
  return frame != nullptr ? frame->script : nullptr;
}

fs::path Interpreter::ScriptFolder() const {
  const Script* script = NamedScript();
  return script != nullptr ? fs::path(script->file).parent_path() : fs::path();
}

fs::path Interpreter::LocateScript(std::string_view file) const {
  fs::path name = platform::PathFromText(file);
  if (!name.has_extension()) name += kScriptExtension;
  // A data folder must not be able to replace a file that a component runs.
  const bool sent = frame_ != nullptr && frame_->origin == Origin::Component;
  std::vector<fs::path> folders{core_.UserFolder(), platform::DataFolder()};
  if (!sent) folders.insert(folders.begin(), {ScriptFolder(), fs::path()});
  std::error_code ignored;
  for (const fs::path& folder : folders) {
    if (fs::exists(folder / name, ignored)) return folder / name;
  }
  return sent ? core_.UserFolder() / name : name;
}

}  // namespace kavolt::core
