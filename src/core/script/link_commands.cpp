#include "core/script/link_commands.h"

#include <cmath>

#include "core/core.h"
#include "core/link_conversation.h"
#include "core/project/graph.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/script/object_table.h"
#include "core/script/script_error.h"
#include "coreutil/number_text.h"
#include "coreutil/tokens.h"
#include "platform/library.h"
#include "platform/scoped_value.h"

namespace kavolt::core {
namespace {

using abi::Action;
using abi::Outcome;
using platform::EqualsNoCase;

constexpr double kVersion = 1.0;
constexpr std::string_view kIntegArea = "integ.area";

// The text between an opening bracket at the start and the one that closes it.
std::string_view TakeEnclosed(std::string_view& text, char open, char close) {
  text = platform::Trim(text);
  if (text.empty() || text.front() != open) return {};
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == open) ++depth;
    if (text[i] == close && --depth == 0) {
      const std::string_view inside = text.substr(1, i - 1);
      text.remove_prefix(i + 1);
      return inside;
    }
  }
  Fail("'{}' is not closed", open);
}

void ClearWorkSheet(Core& core, std::string_view arguments) {
  const std::string_view name = platform::Trim(arguments);
  if (name.empty()) Fail("usage: ClearWorkSheet NAME");
  Worksheet& sheet = LinkedWorksheet(core, name);
  for (const Worksheet::Column& column : sheet.Columns()) column.data->Resize({0, 0});
  core.GetProject().Activate(sheet);
}

// The trapezoids between neighbouring points that both have numbers.
double TrapezoidArea(const Dataset& dataset) {
  double area = 0;
  const abi::RowRange rows = dataset.Rows();
  for (int row = rows.first + 1; row < rows.end; ++row) {
    const double x0 = dataset.X(row - 1), x1 = dataset.X(row);
    const double y0 = dataset.Number(row - 1), y1 = dataset.Number(row);
    if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1)) continue;
    area += (x1 - x0) * (y0 + y1) / 2;
  }
  return area;
}

void Integ(Core& core, std::string_view arguments) {
  const std::string_view name = platform::Trim(arguments);
  if (name.empty()) Fail("usage: integ DATASET");
  core.Objects().SetNumber(kIntegArea, TrapezoidArea(core.Script().RequireDataset(name)));
}

void Define(Core& core, std::string_view arguments) {
  const std::string name(coreutil::TakeWord(arguments));
  const std::string_view body = TakeEnclosed(arguments, '{', '}');
  if (name.empty() || !platform::Trim(arguments).empty()) Fail("usage: def NAME {{script}}");
  core.application.procedures[name] = std::string(body);
}

void Timer(Core& core, std::string_view arguments) {
  if (!core.application.timer) Fail("timer: there is no application to run a timer");
  const double seconds = core.Script().Evaluate(platform::Trim(arguments));
  if (!(seconds >= 0)) Fail("timer: {} is no number of seconds", arguments);
  core.application.timer(seconds);
}

void Exit(Core& core, std::string_view) {
  if (!core.application.exit) Fail("exit: there is no application to end");
  core.application.exit();
}

void Clipboard(Core& core, std::string_view arguments) {
  const std::string_view option = coreutil::TakeWord(arguments);
  const std::string_view name = platform::Trim(arguments);
  if (!EqualsNoCase(option, "-Copy") || name.empty()) Fail("usage: Clipboard -Copy NAME");
  const Window* window = core.GetProject().FindWindow(name);
  if (dynamic_cast<const Graph*>(window) == nullptr) Fail("Clipboard: there is no graph {}", name);
  if (!core.application.copyToClipboard) Fail("Clipboard: there is no clipboard without windows");
  const std::string trouble = core.application.copyToClipboard(name);
  if (!trouble.empty()) Fail("Clipboard: {}", trouble);
}

constexpr Command kLinkCommands[] = {
    {"ClearWorkSheet", ClearWorkSheet},
    {"Clipboard", Clipboard},
    {"def", Define, true},
    {"exit", Exit},
    {"integ", Integ},
    {"timer", Timer},
};

void SetAxis(Layer& layer, std::string_view key, double value) {
  std::optional<Layer::Axis>& axis = key[0] == 'x' || key[0] == 'X' ? layer.x : layer.y;
  if (!axis) axis = Layer::Axis{0, 1};
  (key[1] == '1' ? axis->from : axis->to) = value;
}

// "x1=0;x2=80;y1=-1;y2=10"
void SetAxes(Core& core, Layer& layer, std::string_view settings) {
  for (std::string_view rest = settings; !rest.empty();) {
    const std::size_t end = rest.find_first_of(";,");
    const std::string_view setting = platform::Trim(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (setting.empty()) continue;
    const std::size_t equals = setting.find('=');
    const std::string_view key = platform::Trim(setting.substr(0, equals));
    if (equals == std::string_view::npos || key.size() != 2 ||
        std::string_view("xXyY").find(key[0]) == std::string_view::npos ||
        (key[1] != '1' && key[1] != '2')) {
      Fail("win: '{}' is no axis setting", setting);
    }
    SetAxis(layer, key, core.Script().Evaluate(setting.substr(equals + 1)));
  }
}

Graph& OpenGraph(Core& core, std::string_view name) {
  Project& project = core.GetProject();
  if (Window* window = project.FindWindow(name)) {
    auto* graph = dynamic_cast<Graph*>(window);
    if (graph == nullptr) Fail("win: {} is no graph", name);
    project.Activate(*graph);
    return *graph;
  }
  const Dataset* current = project.CurrentDataset();
  Graph* graph = project.AddWindow<Graph>(std::string(name), project.Datasets());
  if (graph == nullptr) Fail("win: a graph cannot be named {}", name);
  if (current != nullptr) graph->layer.AddPlot(*current, abi::PlotKind::Data);
  return *graph;
}

class SystemObject : public ScriptObject {
 public:
  Outcome Perform(Action action, const std::string& member, const std::string&,
                  void* value) override {
    if (EqualsNoCase(member, "path.program")) {
      if (action != Action::FetchText) return Outcome::Refused;
      platform::CopyToTextBuffer(ProgramFolderText(), static_cast<char*>(value));
      return Outcome::Handled;
    }
    if (!EqualsNoCase(member, "version")) return Outcome::Unknown;
    if (action != Action::FetchNumber) return Outcome::Refused;
    *static_cast<double*>(value) = kVersion;
    return Outcome::Handled;
  }
};

class IntegObject : public ScriptObject {
 public:
  Outcome Perform(Action action, const std::string& member, const std::string&,
                  void* value) override {
    if (!EqualsNoCase(member, "area")) return Outcome::Unknown;
    if (action == Action::FetchNumber) {
      *static_cast<double*>(value) = area_;
    } else if (action == Action::AssignNumber) {
      area_ = *static_cast<double*>(value);
    } else {
      return Outcome::Refused;
    }
    return Outcome::Handled;
  }

 private:
  double area_ = 0;
};

class EditorObject : public ScriptObject {
 public:
  explicit EditorObject(Core& core) : core_(core) {}

  Outcome Perform(Action action, const std::string& member, const std::string& arguments,
                  void* value) override {
    if (EqualsNoCase(member, "file")) {
      if (action != Action::FetchText) return Outcome::Refused;
      platform::CopyToTextBuffer(file_, static_cast<char*>(value));
      return Outcome::Handled;
    }
    if (!EqualsNoCase(member, "open")) return Outcome::Unknown;
    if (action != Action::RunMethod) return Outcome::Refused;
    const std::string path(platform::Unquote(platform::Trim(arguments)));
    if (path.empty()) Fail("usage: ed.open(FILE)");
    if (!core_.application.openInEditor) Fail("ed.open: there is no editor without windows");
    const std::string trouble = core_.application.openInEditor(path);
    if (!trouble.empty()) Fail("ed.open: {}", trouble);
    file_ = path;
    *static_cast<double*>(value) = 0;
    return Outcome::Handled;
  }

 private:
  Core& core_;
  std::string file_;
};

}  // namespace

std::span<const Command> LinkCommands() { return kLinkCommands; }

std::string ProgramFolderText() {
  std::string folder = platform::DataFolder().string();
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

// The arguments come as written: the script of "-o" is substituted as it runs, in the window.
bool RunLinkWinOption(Core& core, std::string_view written) {
  std::string_view rest = written;
  const std::string_view option = coreutil::TakeWord(rest);
  if (option != "-O" && option != "-o") return false;
  const std::string name = core.Script().Substitute(coreutil::TakeWord(rest));
  if (name.empty()) Fail("usage: win -O NAME (settings), or win -o NAME {{script}}");
  if (option == "-O") {
    Graph& graph = OpenGraph(core, name);
    const std::string settings = core.Script().Substitute(rest);
    std::string_view enclosed = settings;
    SetAxes(core, graph.layer, TakeEnclosed(enclosed, '(', ')'));
    return true;
  }
  Project& project = core.GetProject();
  const Window* window = project.FindWindow(name);
  if (window == nullptr) Fail("win: there is no window {}", name);
  const Window* previous = project.ActiveWindow();
  project.Activate(*window);
  try {
    core.Script().Run(TakeEnclosed(rest, '{', '}'));
  } catch (...) {
    if (previous != nullptr) project.Activate(*previous);
    throw;
  }
  if (previous != nullptr) project.Activate(*previous);
  return true;
}

bool RunLinkDocOption(Core& core, std::string_view arguments) {
  std::string_view rest = arguments;
  const std::string_view option = coreutil::TakeWord(rest);
  if (EqualsNoCase(option, "-s")) {
    core.application.modified = false;
  } else if (EqualsNoCase(option, "-mc")) {
    core.application.handedToUser = core.Script().Evaluate(platform::Trim(rest)) != 0;
  } else if (EqualsNoCase(option, "-o")) {
    Fail("doc -o: this application opens no project files ({})", platform::Trim(rest));
  } else {
    return false;
  }
  return true;
}

std::unique_ptr<ScriptObject> CreateSystemObject(Core&) { return std::make_unique<SystemObject>(); }
std::unique_ptr<ScriptObject> CreateIntegObject(Core&) { return std::make_unique<IntegObject>(); }
std::unique_ptr<ScriptObject> CreateEditorObject(Core& core) {
  return std::make_unique<EditorObject>(core);
}

}  // namespace kavolt::core
