#include "objects/file/host_data.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/text.h"

namespace kavolt::file {

using abi::Request;
using nu::Host;

nu::NuData BindDataset(std::string_view name) {
  nu::NuData dataset(name);
  if (!dataset.IsBound()) throw Failure(kCoreRefused, fmt::format("there is no dataset {}", name));
  return dataset;
}

void FailToStore(const nu::NuData& dataset, int row) {
  throw Failure(kCoreRefused,
                fmt::format("cannot write row {} of {}", std::int64_t{row} + 1, dataset.Handle()));
}

Worksheet::Worksheet(std::string_view name, Code ifUnknown) : sheet_(name) {
  if (sheet_.Handle() == abi::LayerHandle::None) {
    throw Failure(ifUnknown, fmt::format("there is no worksheet {}", name));
  }
}

void Worksheet::EnsureColumns(int count) {
  for (int present = ColumnCount(); present < count; ++present) {
    if (!sheet_.AddColumn({}, abi::ColumnType::Mixed)) {
      throw Failure(kCoreRefused, "cannot add a column to " + Name());
    }
  }
}

int Worksheet::RowCount() {
  int count = 0;
  for (int column = ColumnCount(); column >= 1; --column) {
    count = std::max(count, Column(column).Rows().end);
  }
  return count;
}

void Worksheet::WriteNumbers(int column, int first, std::span<const double> values) {
  nu::NuData& data = NumberColumn(column);
  // A row before the first is refused, and the rows after it are not to be written.
  if (first >= 0 && data.SetValues(first, values)) return;
  // The core does not say which row it refused; written one at a time, the first refused row is
  // the one that the failure names, as it is for single writes.
  for (const double value : values) Store(data, first++, value);
}

void Worksheet::WriteText(int column, int row, const std::string& text) {
  nu::NuData& data = Column(column);
  if (!data.SetText(row, text.c_str())) FailToStore(data, row);
}

void Worksheet::SetTitle(int column, const std::string& title) {
  const abi::ColumnText record{column, title.c_str()};
  if (!Host().Ask(Request::SetColumnTitle, sheet_.Handle(), &record)) {
    throw Failure(kCoreRefused, fmt::format("cannot give column {} of {} a title", column, Name()));
  }
}

void Worksheet::AppendRow(std::span<const double> values) {
  const abi::RowValues row{.count = static_cast<std::int32_t>(values.size()),
                           .values = values.data()};
  abi::Word sink = 0;
  if (!Host().Ask(Request::GetRowSink, Name().c_str(), &sink) ||
      !coreutil::HostLink(sink, Host().Callback()).Ask(Request::AppendRow, &row)) {
    throw Failure(kCoreRefused, "cannot add a row to " + Name());
  }
  Host().RunScript("doc -uw");
}

Worksheet::BoundColumn& Worksheet::Bind(int column) {
  nu::NuData data(sheet_, column);
  if (!data.IsBound()) FailUnusable(fmt::format("{} has no column {}", Name(), column));
  if (std::ssize(columns_) < column) columns_.resize(column);
  columns_[column - 1] = std::make_unique<BoundColumn>(BoundColumn{std::move(data)});
  return *columns_[column - 1];
}

void Worksheet::CheckWritable(BoundColumn& column) {
  column.takesNumbers = Host().Ask(Request::CheckWritable, column.data.Handle());
  if (!column.takesNumbers) FailUnusable(fmt::format("{} takes no numbers", column.data.Handle()));
}

void Worksheet::FailUnusable(const std::string& words) const {
  sheet_.LogError(nu::NuError::ColumnUnusable, words);
  throw Failure(kCoreRefused, words);
}

TextVariable::TextVariable(std::string_view name, Code ifNoLetter)
    : letter_(name.empty() ? '\0' : platform::ToUpper(name.front())) {
  if (!platform::IsLetter(letter_)) {
    throw Failure(ifNoLetter, fmt::format("'{}' is not the letter of a text variable", name));
  }
}

std::string TextVariable::Get() const {
  if (auto text = Host().TextVariable(letter_ - 'A')) return *std::move(text);
  // What the readers put into a variable can be more than a text buffer holds.
  const char* whole = Host().Send<const char*>(Request::LendTextVariable, letter_ - 'A');
  if (whole == nullptr || abi::ToWord(whole) == abi::kUnknownRequest) throw Refusal();
  return whole;
}

void TextVariable::Set(std::string_view text) const {
  if (!Host().SetTextVariable(letter_ - 'A', text)) throw Refusal();
}

Failure TextVariable::Refusal() const {
  return {kCoreRefused, fmt::format("cannot reach the text variable %{}", letter_)};
}

}  // namespace kavolt::file
