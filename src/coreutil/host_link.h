// The core's utility routines that components share: tokens, number texts, distributions,
// progress and the host link. It may include abi and platform, and holds no state of a component.
// This header holds HostLink, a component's end of the host callback.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "abi/dataset_records.h"
#include "abi/host.h"
#include "abi/requests.h"

namespace kavolt::coreutil {

// A component's end of the host callback, and the only place where it turns arguments into words.
// The requests that several components send have typed forms here.
class HostLink {
 public:
  using DatasetHandle = abi::DatasetHandle;
  using Request = abi::Request;

  constexpr HostLink() = default;
  constexpr HostLink(abi::Word context, abi::HostCallback callback)
      : context_(context), callback_(callback) {}

  bool IsConnected() const { return callback_ != nullptr; }
  abi::Word Context() const { return context_; }
  abi::HostCallback Callback() const { return callback_; }

  // The answer as a T; without a host, 0.
  template <class T = abi::Word, class Argument = std::nullptr_t, class Data = std::nullptr_t>
  T Send(Request request, Argument argument = {}, Data data = {}) const {
    if (!IsConnected()) return T{};
    return abi::FromWord<T>(callback_(context_, static_cast<std::int32_t>(request),
                                      abi::ToWord(argument), abi::ToWord(data)));
  }

  // True if there is a host and it did as asked.
  template <class Argument = std::nullptr_t, class Data = std::nullptr_t>
  bool Ask(Request request, Argument argument = {}, Data data = {}) const {
    return IsConnected() && Send(request, argument, data) == abi::kDone;
  }

  void PrintLine(std::string_view text) const;
  void ReportFailure(std::int32_t code, std::string_view reason) const;
  bool IsStopRequested() const { return Send(Request::StopRequested) != 0; }

  bool RunScript(std::string_view text) const;
  std::optional<double> Evaluate(std::string_view expression) const;
  std::string FormatNumber(double value, const char* format = "*") const;

  // `letter` is 0 for %A.
  bool SetTextVariable(int letter, std::string_view text) const;
  std::optional<std::string> TextVariable(int letter) const;

  // For the requests whose argument is a buffer that the core fills.
  template <class Data = std::nullptr_t>
  std::optional<std::string> AskText(Request request, Data data = {}) const {
    char buffer[abi::kTextCapacity];
    buffer[0] = '\0';
    if (!Ask(request, buffer, data)) return std::nullopt;
    return buffer;
  }

  DatasetHandle FindDataset(std::string_view name, abi::Binding* binding = nullptr) const;
  std::optional<std::string> DatasetName(DatasetHandle dataset) const;

  std::optional<double> ReadNumber(DatasetHandle dataset, int row,
                                   Request request = Request::ReadNumber) const {
    abi::CellValue cell{.row = row};
    if (!Ask(request, dataset, &cell)) return std::nullopt;
    return cell.value;
  }

  bool WriteNumber(DatasetHandle dataset, int row, double value,
                   Request request = Request::WriteNumber) const {
    const abi::CellValue cell{.row = row, .value = value};
    return Ask(request, dataset, &cell);
  }

  // The rows from `first` on, one for each value, in one request where the host knows it. True if
  // every row was written.
  bool WriteNumbers(DatasetHandle dataset, int first, std::span<const double> values) const;

  std::optional<abi::CellPoint> ReadPoint(DatasetHandle dataset, int row) const {
    abi::CellPoint point{.row = row};
    if (!Ask(Request::ReadPoint, dataset, &point)) return std::nullopt;
    return point;
  }

  std::optional<double> ReadValueAtX(DatasetHandle dataset, double x) const;
  std::optional<std::string> ReadText(DatasetHandle dataset, int row) const;
  bool WriteText(DatasetHandle dataset, int row, const char* text) const;

 private:
  abi::Word context_ = 0;
  abi::HostCallback callback_ = nullptr;
};

}  // namespace kavolt::coreutil
