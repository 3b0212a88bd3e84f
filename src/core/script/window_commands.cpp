#include "core/script/window_commands.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/core.h"
#include "core/project/dataset.h"
#include "core/project/dataset_table.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "core/script/link_commands.h"
#include "core/script/script_error.h"
#include "coreutil/number_text.h"
#include "coreutil/tokens.h"
#include "platform/integers.h"
#include "platform/scoped_value.h"

namespace kavolt::core {
namespace {

constexpr int kNamesVariable = 'Z' - 'A';

// Removes the words from the start of the arguments, if they are there.
bool TakeWords(std::string_view& arguments, std::initializer_list<std::string_view> words) {
  std::string_view rest = arguments;
  for (std::string_view word : words) {
    if (!platform::EqualsNoCase(coreutil::TakeWord(rest), word)) return false;
  }
  arguments = rest;
  return true;
}

int TakeInteger(Core& core, std::string_view& arguments) {
  return platform::SaturateTo<int>(core.Script().Evaluate(coreutil::TakeWord(arguments)));
}

Layer& AddGraph(Project& project) {
  return project.AddWindow<Graph>(project.FreeWindowName("Graph"), project.Datasets())->layer;
}

void ListPlots(Core& core, const Layer& layer) {
  const std::vector<Dataset*> plotted = layer.Datasets();
  std::string names;
  for (const Dataset* dataset : plotted)
    names.append(names.empty() ? "" : " ").append(dataset->Name());
  core.Script().SetTextVariable(kNamesVariable, std::move(names));
  core.Script().Variables()["count"].Set(static_cast<double>(plotted.size()));
}

// Why a new matrix cannot have the name: it holds its cells in a dataset of that name.
std::string MatrixRefusal(Project& project, const std::string& name) {
  const DatasetTable& datasets = project.Datasets();
  if (project.FindWindow(name) != nullptr) return name + " exists already";
  if (datasets.Find(name) != nullptr) return name + " is the name of a dataset already";
  if (name.size() >= DatasetAnchor::kNameCapacity) {
    return fmt::format("the name {} passes the {} characters that a dataset's name may have", name,
                       DatasetAnchor::kNameCapacity - 1);
  }
  if (datasets.Room() == 0) {
    return fmt::format("a project holds at most {} columns and datasets, and has room for no more",
                       DatasetTable::kMaxNames);
  }
  return "a matrix cannot be named " + name;
}

}  // namespace

// It gets its arguments as written, since "win -o" runs a script of its own in the window.
void WinCommand(Core& core, std::string_view written) {
  if (RunLinkWinOption(core, written)) return;
  const std::string substituted = core.Script().Substitute(written);
  std::string_view arguments = substituted;
  Project& project = core.GetProject();
  if (TakeWords(arguments, {"-a"})) {
    const Window* window = project.FindWindow(arguments);
    if (window == nullptr) Fail("win: there is no window {}", arguments);
    project.Activate(*window);
  } else if (TakeWords(arguments, {"-t", "plot"})) {
    AddGraph(project);
  } else if (TakeWords(arguments, {"-t", "matrix"})) {
    coreutil::TakeWord(arguments);
    const std::string name =
        arguments.empty() ? project.FreeWindowName("Matrix") : std::string(arguments);
    if (project.AddMatrix(name, 1, 1) == nullptr) Fail("win: {}", MatrixRefusal(project, name));
  } else {
    Fail(
        "usage: win -a NAME, win -t plot, win -t matrix matrix NAME, win -O NAME (axes), or win -o "
        "NAME {{script}}");
  }
}

void LayerCommand(Core& core, std::string_view arguments) {
  Layer* layer = core.GetProject().ActiveLayer();
  if (layer == nullptr) Fail("layer: the active window is no graph");
  if (TakeWords(arguments, {"-c"})) return ListPlots(core, *layer);
  if (TakeWords(arguments, {"-a"})) return layer->Rescale();
  if (!TakeWords(arguments, {"-ao"})) Fail("usage: layer -c, layer -a, or layer -ao N");
  layer->Rescale(std::max(TakeInteger(core, arguments), 0));
}

// A refused size is told as it was typed, not as the nearest whole number that the matrix tried.
void MatrixCommand(Core& core, std::string_view arguments) {
  if (!TakeWords(arguments, {"-ps", "dim"})) Fail("usage: matrix -ps dim ROWS COLUMNS");
  const double rows = core.Script().Evaluate(coreutil::TakeWord(arguments));
  const double columns = core.Script().Evaluate(coreutil::TakeWord(arguments));
  auto* matrix = dynamic_cast<Matrix*>(core.GetProject().ActiveWindow());
  if (matrix == nullptr) Fail("matrix: the active window is no matrix");
  if (!matrix->Resize(platform::SaturateTo<int>(rows), platform::SaturateTo<int>(columns))) {
    Fail("matrix: it cannot have {} by {} cells", coreutil::FormatNumber(rows),
         coreutil::FormatNumber(columns));
  }
}

void WorksheetCommand(Core& core, std::string_view arguments) {
  if (!TakeWords(arguments, {"-p"})) Fail("usage: worksheet -p");
  const auto* sheet = dynamic_cast<Worksheet*>(core.GetProject().ActiveWindow());
  if (sheet == nullptr) Fail("worksheet: the active window is no worksheet");
  Layer& layer = AddGraph(core.GetProject());
  for (int number = 1; const Worksheet::Column& column : sheet->Columns()) {
    if (sheet->selection.HasColumn(number++) && column.role == ColumnRole::Y) {
      layer.AddPlot(*column.data, abi::PlotKind::Data);
    }
  }
  layer.Rescale();
}

void DocCommand(Core& core, std::string_view arguments) {
  if (TakeWords(arguments, {"-uw"}) || RunLinkDocOption(core, arguments)) return;
  if (!TakeWords(arguments, {"-e", "D"}))
    Fail("usage: doc -uw, doc -s, doc -mc 1, or doc -e D {{script}}");
  std::vector<std::string> names;
  for (const Dataset* dataset : core.Datasets().All()) names.emplace_back(dataset->Name());

  std::string& current = core.Script().AssignedText(abi::kActiveDatasetVariable);
  const platform::ScopedValue restore(current);
  for (const std::string& name : names) {
    if (core.Datasets().Find(name) == nullptr) continue;
    current = name;
    core.Script().Run(arguments);
  }
}

}  // namespace kavolt::core
