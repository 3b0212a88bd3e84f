#include "coreutil/host_link.h"

#include "abi/script_records.h"

namespace kavolt::coreutil {

void HostLink::PrintLine(std::string_view text) const {
  Send(Request::PrintLine, std::string(text).c_str());
}

void HostLink::ReportFailure(std::int32_t code, std::string_view reason) const {
  Send(Request::ReportFailure, std::string(reason).c_str(), code);
}

bool HostLink::RunScript(std::string_view text) const {
  return Ask(Request::RunScript, std::string(text).c_str());
}

std::optional<double> HostLink::Evaluate(std::string_view expression) const {
  double value = 0;
  if (!Ask(Request::Evaluate, std::string(expression).c_str(), &value)) return std::nullopt;
  return value;
}

std::string HostLink::FormatNumber(double value, const char* format) const {
  char buffer[abi::kTextCapacity];
  const abi::NumberFormat record{.buffer = buffer, .format = format};
  return Ask(Request::FormatNumber, &value, &record) ? buffer : "";
}

bool HostLink::SetTextVariable(int letter, std::string_view text) const {
  return Ask(Request::SetTextVariable, std::string(text).c_str(), letter);
}

std::optional<std::string> HostLink::TextVariable(int letter) const {
  return AskText(Request::GetTextVariable, letter);
}

abi::DatasetHandle HostLink::FindDataset(std::string_view name, abi::Binding* binding) const {
  return Send<DatasetHandle>(Request::FindDataset, std::string(name).c_str(), binding);
}

std::optional<std::string> HostLink::DatasetName(DatasetHandle dataset) const {
  char buffer[abi::kTextCapacity];
  if (!Ask(Request::GetDatasetName, dataset, buffer)) return std::nullopt;
  return buffer;
}

std::optional<double> HostLink::ReadValueAtX(DatasetHandle dataset, double x) const {
  abi::CellPoint point{.x = x};
  if (!Ask(Request::ReadValueAtX, dataset, &point)) return std::nullopt;
  return point.y;
}

std::optional<std::string> HostLink::ReadText(DatasetHandle dataset, int row) const {
  char buffer[abi::kTextCapacity];
  const abi::CellTextBuffer cell{.row = row, .buffer = buffer};
  if (!Ask(Request::ReadText, dataset, &cell)) return std::nullopt;
  return buffer;
}

bool HostLink::WriteText(DatasetHandle dataset, int row, const char* text) const {
  const abi::CellText cell{.row = row, .text = text};
  return Ask(Request::WriteText, dataset, &cell);
}

bool HostLink::WriteNumbers(DatasetHandle dataset, int first,
                            std::span<const double> values) const {
  const abi::CellRun run{
      .first = first, .count = static_cast<std::int32_t>(values.size()), .values = values.data()};
  const abi::Word answer = Send(Request::WriteNumbers, dataset, &run);
  if (answer != abi::kUnknownRequest) return IsConnected() && answer == abi::kDone;
  bool all = true;
  for (const double value : values) all = WriteNumber(dataset, first++, value) && all;
  return all;
}

}  // namespace kavolt::coreutil
