// The datasets and columns that receive a fit's output.

#include <fmt/core.h>

#include "abi/fit_records.h"
#include "core/project/project.h"
#include "core/requests/request_table.h"

namespace kavolt::core {
namespace {

using abi::DatasetHandle;
using platform::CopyToTextBuffer;
using platform::ViewOf;

bool Blank(Dataset& dataset, abi::RowRange rows) {
  return dataset.Resize({}) && dataset.Resize(rows);
}

bool PrepareOutput(Core&, Dataset& dataset) { return Blank(dataset, dataset.Rows()); }

// A name such as Data1_residue makes a column, if there is a worksheet Data1.
Dataset* Create(Project& project, std::string_view name) {
  for (std::size_t cut = name.find('_'); cut != name.npos; cut = name.find('_', cut + 1)) {
    Worksheet* sheet = project.FindWorksheet(name.substr(0, cut));
    if (sheet != nullptr && cut + 1 < name.size()) return sheet->AddColumn(name.substr(cut + 1));
  }
  return project.Datasets().Create(name);
}

DatasetHandle CreateOutputDataset(Core& core, std::string_view name, int rows) {
  if (rows < 0 || rows > Cells::kMaxCount) return nullptr;
  Dataset* dataset = core.Datasets().Find(name);
  if (dataset == nullptr) dataset = Create(core.GetProject(), name);
  return dataset != nullptr && Blank(*dataset, {0, rows}) ? dataset->Handle() : nullptr;
}

std::string FreeColumnName(const Worksheet& sheet, std::string_view stem) {
  std::string name(stem);
  for (int number = 1; sheet.NumberOf(name) != 0; ++number)
    name = fmt::format("{}{}", stem, number);
  return name;
}

// The worksheet is made behind the active window.
Worksheet* OutputSheet(Project& project, std::string_view name, bool startsSheet, bool exact) {
  if (!startsSheet) {
    Worksheet* named = project.FindWorksheet(name);
    return named != nullptr ? named : project.FindWorksheet(project.lastOutputSheet);
  }
  const Window* active = project.ActiveWindow();
  const bool free = project.FindWindow(name) == nullptr && project.Datasets().Find(name) == nullptr;
  project.lastOutputSheet = exact && free ? std::string(name) : project.FreeWindowName(name);
  Worksheet* sheet = project.AddWorksheet(project.lastOutputSheet);
  if (active != nullptr) project.Activate(*active);
  return sheet;
}

bool CreateOutputColumn(Core& core, const abi::OutputColumn& column, std::string_view name) {
  if (column.rows < 0 || column.rows > Cells::kMaxCount) return false;
  Worksheet* sheet = OutputSheet(core.GetProject(), ViewOf(column.sheetName), column.startsSheet,
                                 column.exactSheetName);
  Dataset* dataset = sheet != nullptr ? sheet->AddColumn(FreeColumnName(*sheet, name)) : nullptr;
  if (dataset == nullptr) return false;
  sheet->SetRole(sheet->ColumnCount(), column.role);
  dataset->label = ViewOf(column.label);
  return dataset->Resize({0, column.rows}) && CopyToTextBuffer(dataset->Name(), column.createdName);
}

bool SetComment(Core&, Dataset& dataset, std::string_view text) {
  dataset.label = text;
  return true;
}

bool GetSheetName(Core&, const Dataset& dataset, char* buffer) {
  return dataset.Sheet() != nullptr && CopyToTextBuffer(dataset.Sheet()->Name(), buffer);
}

bool LocateColumn(Core& core, abi::ColumnPlace& place) {
  const Dataset* dataset = core.Datasets().FromHandle(place.dataset);
  if (dataset == nullptr) return false;
  const Worksheet* sheet = dataset->Sheet();
  place.column = sheet != nullptr ? sheet->NumberOf(*dataset) : 0;
  return CopyToTextBuffer(sheet != nullptr ? sheet->Name() : "", place.sheetName);
}

bool NameColumnsBeside(Core& core, const Dataset& dataset, const abi::ColumnNames& names) {
  const std::string_view owner = dataset.Sheet() ? dataset.Sheet()->Name() : dataset.Name();
  for (int number = 1;; ++number) {
    const std::string x = fmt::format("{}_{}X{}", owner, ViewOf(names.stem), number);
    const std::string y = fmt::format("{}_{}Y{}", owner, ViewOf(names.stem), number);
    if (core.Datasets().Find(x) != nullptr || core.Datasets().Find(y) != nullptr) continue;
    return CopyToTextBuffer(x, names.x) && CopyToTextBuffer(y, names.y);
  }
}

DatasetHandle GetErrorBars(Core&, const Dataset& dataset) {
  const Worksheet* sheet = dataset.Sheet();
  const Dataset* errors = sheet != nullptr ? sheet->ErrorsOf(dataset, ColumnRole::YError) : nullptr;
  return errors != nullptr ? errors->Handle() : nullptr;
}

}  // namespace

void AddFitOutputRequests(RequestTable& table) {
  using abi::Request;
  table.Add<PrepareOutput>(Request::PrepareOutput);
  table.Add<CreateOutputDataset>(Request::CreateOutputDataset);
  table.Add<CreateOutputColumn>(Request::CreateOutputColumn);
  table.Add<SetComment>(Request::SetComment);
  table.Add<GetSheetName>(Request::GetSheetName);
  table.Add<LocateColumn>(Request::LocateColumn);
  table.Add<NameColumnsBeside>(Request::NameColumnsBeside);
  table.Add<GetErrorBars>(Request::GetErrorBars);
}

}  // namespace kavolt::core
