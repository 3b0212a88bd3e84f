// Whole datasets: finding and making them, their x values, their rows and their storage.

#include "core/project/project.h"
#include "core/requests/request_table.h"

namespace kavolt::core {
namespace {

using abi::Binding;
using abi::DatasetHandle;

DatasetHandle Bind(const Dataset* dataset, Binding* binding) {
  const abi::RowRange rows = dataset != nullptr ? dataset->Rows() : abi::RowRange{};
  if (binding != nullptr) *binding = {rows.first, rows.end, rows};
  return dataset != nullptr ? dataset->Handle() : nullptr;
}

DatasetHandle FindDataset(Core& core, const char* name, Binding* binding) {
  return Bind(name == nullptr ? core.GetProject().CurrentDataset() : core.Datasets().Find(name),
              binding);
}

DatasetHandle FindColumn(Core& core, std::string_view sheetName, Binding& binding) {
  const Worksheet* sheet = core.GetProject().FindWorksheet(sheetName);
  return Bind(sheet != nullptr ? sheet->DataAt(binding.first) : nullptr, &binding);
}

DatasetHandle FindColumnByName(Core& core, std::string_view sheetName, abi::ColumnBinding& query) {
  const Worksheet* sheet = core.GetProject().FindWorksheet(sheetName);
  const std::string_view column = platform::ViewOf(query.column);
  return Bind(sheet != nullptr ? sheet->DataAt(sheet->NumberOf(column)) : nullptr, &query.binding);
}

// The handle of a dataset just made, which is given up again if it cannot have that many rows.
DatasetHandle Dimension(Core& core, Dataset* created, int rows) {
  if (created == nullptr) return nullptr;
  if (created->Resize({0, rows})) return created->Handle();
  core.Datasets().Delete(*created);
  return nullptr;
}

DatasetHandle CreateDataset(Core& core, int rows, std::string_view name) {
  if (const Dataset* existing = core.Datasets().Find(name)) return existing->Handle();
  return Dimension(core, core.Datasets().Create(name), rows);
}

DatasetHandle CreateTemporary(Core& core, DatasetHandle model,
                              const abi::TemporaryOptions* options) {
  const Dataset* source = core.Datasets().FromHandle(model);
  if (model != nullptr && source == nullptr) return nullptr;
  const int rows = options != nullptr ? options->rows & ~abi::TemporaryOptions::kSizeFlag : 0;
  Dataset* created = core.Datasets().CreateTemporary();
  if (created != nullptr && options != nullptr) created->SetKind(options->kind);
  const DatasetHandle handle = Dimension(core, created, rows);
  if (handle != nullptr && source != nullptr) created->CopyFrom(*source);
  return handle;
}

// A worksheet's column is never a component's to delete.
bool DeleteTemporary(Core& core, Dataset& dataset) {
  if (dataset.Sheet() != nullptr) return false;
  core.Datasets().Delete(dataset);
  return true;
}

bool CheckDataset(Core&, const Dataset&) { return true; }

bool CheckWritable(Core&, const Dataset& dataset) { return dataset.Kind() != abi::CellKind::Text; }

bool GetDatasetName(Core&, const Dataset& dataset, char* buffer) {
  return platform::CopyToTextBuffer(dataset.Name(), buffer);
}

// The project's datasets, its temporary ones aside, by id: their count, and their ids when there
// is room for them. Only the list of all datasets is known.
std::int32_t ListDatasets(Core& core, std::int32_t mode, std::int32_t* ids) {
  if (mode != abi::kAllDatasets) return 0;
  std::int32_t count = 0;
  for (const Dataset* dataset : core.Datasets().All()) {
    if (dataset->isTemporary) continue;
    if (ids != nullptr) ids[count] = core.Datasets().IdOf(*dataset);
    ++count;
  }
  return count;
}

DatasetHandle DatasetOfId(Core& core, std::int32_t id, Ignored) {
  const Dataset* dataset = core.Datasets().FromId(id);
  return dataset != nullptr && !dataset->isTemporary ? dataset->Handle() : nullptr;
}

bool SetX(Core&, Dataset& dataset, const Dataset& x) {
  dataset.SetXDataset(&x);
  return true;
}

bool LinkX(Core& core, Dataset& dataset, DatasetHandle name) {
  const Dataset* x = core.Datasets().FromHandle(name);
  if (x == nullptr && name != nullptr) return false;
  dataset.SetXDataset(x);
  return true;
}

bool SetImplicitX(Core&, Dataset& dataset, const abi::ImplicitX& x) {
  dataset.SetImplicitX(x);
  return true;
}

bool ShareX(Core&, Dataset& dataset, const Dataset& model) {
  if (const Dataset* x = model.XDataset()) {
    dataset.SetXDataset(x);
  } else {
    dataset.SetImplicitX(model.GetImplicitX());
  }
  return true;
}

DatasetHandle GetX(Core& core, DatasetHandle handle, abi::ImplicitX* implicit) {
  const Dataset* dataset = core.Datasets().FromHandle(handle);
  if (implicit != nullptr) *implicit = dataset ? dataset->GetImplicitX() : abi::ImplicitX{};
  return Bind(dataset != nullptr ? dataset->XDataset() : nullptr, nullptr);
}

bool GetBinding(Core&, const Dataset& dataset, Binding& binding) {
  Bind(&dataset, &binding);
  return true;
}

bool SetRows(Core&, Dataset& dataset, const abi::RowRange& rows) { return dataset.SetRows(rows); }

bool SetRange(Core&, Dataset& dataset, const abi::RangeSetting& range) {
  return dataset.SetRows(range.rows);
}

bool ResizeDataset(Core&, Dataset& dataset, const abi::RangeSetting& range) {
  return dataset.Resize(range.rows);
}

void* LendStorage(Core&, Dataset& dataset, abi::Storage& storage) { return dataset.Lend(storage); }

}  // namespace

void AddDatasetRequests(RequestTable& table) {
  using abi::Request;
  table.Add<FindDataset>(Request::FindDataset);
  table.Add<FindColumn>(Request::FindColumn);
  table.Add<FindColumnByName>(Request::FindColumnByName);
  table.Add<CreateDataset>(Request::CreateDataset);
  table.Add<CreateTemporary>(Request::CreateTemporary);
  table.Add<DeleteTemporary>(Request::DeleteTemporary);
  table.Add<CheckDataset>(Request::CheckDataset);
  table.Add<CheckWritable>(Request::CheckWritable);
  table.Add<CheckWritable>(Request::PrepareWrite);
  table.Add<GetDatasetName>(Request::GetDatasetName);
  table.Add<ListDatasets>(Request::ListDatasets);
  table.Add<DatasetOfId>(Request::DatasetOfId);
  table.Add<SetX>(Request::SetX);
  table.Add<LinkX>(Request::LinkX);
  table.Add<SetImplicitX>(Request::SetImplicitX);
  table.Add<ShareX>(Request::ShareX);
  table.Add<GetX>(Request::GetX);
  table.Add<GetX>(Request::GetPlottedX);
  table.Add<GetBinding>(Request::GetBinding);
  table.Add<GetBinding>(Request::GetUsedRows);
  table.Add<SetRows>(Request::SetRows);
  table.Add<SetRange>(Request::SetRange);
  table.Add<ResizeDataset>(Request::ResizeDataset);
  table.Add<LendStorage>(Request::LendStorage);
}

}  // namespace kavolt::core
