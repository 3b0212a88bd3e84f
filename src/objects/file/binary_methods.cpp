// Binary numbers: one at a time, as arrays, as rows and as records.

#include <fmt/core.h>

#include "coreutil/tokens.h"
#include "objects/file/block_transfer.h"
#include "objects/file/host_data.h"
#include "objects/file/methods.h"
#include "platform/text.h"

namespace kavolt::file {
namespace {

int IntegerWidth(const Call& call) {
  const std::int32_t width = call.IntegerOr("nBytes", call.fio.nBytes.Value());
  if (width >= 1 && width <= NumberFormat::kMaxIntegerWidth) return width;
  throw Failure(call.Has("nBytes") ? kBadWidthArgument : kBadWidthSetting,
                fmt::format("there are no integers of {} bytes", width));
}

// By the argument binType and the properties NBYTES, SIGNED and SKIP.
RecordTemplate ArrayElement(const Call& call) {
  const NumberKind kind{call.Integer("binType")};
  if (kind < NumberKind::Integer || kind > NumberKind::PackedDecimal) {
    throw Failure(kOutOfRange, "binType must be 0, 1 or 2");
  }
  const int width =
      kind == NumberKind::PackedDecimal ? NumberFormat::kMaxWidth : call.fio.nBytes.Value();
  return {{kind, width, call.IsSigned()}, call.fio.skip.Value()};
}

// What AREAD and AWRITE are asked to move.
struct ArrayRequest {
  explicit ArrayRequest(Call& call)
      : converter(call.Converter()),
        name(call.Text("dataset$")),
        rows(call.Rows()),
        element(ArrayElement(call)) {
    if (call.IsNew()) call.result = -1;
  }

  FIO_TypeConverter& converter;
  std::string name;
  abi::RowRange rows;
  RecordTemplate element;
};

// What READRECORD and WRITERECORD are asked to move.
struct RecordRequest {
  explicit RecordRequest(Call& call)
      : converter(call.Converter()),
        name(call.Text("wksname$")),
        count(call.Integer("nRecords")),
        // The syntax text shows a template in quotes, where it keeps its case and blanks.
        layout(RecordTemplate::Parse(
            coreutil::PrepareArguments(platform::Unquote(call.Text("template$"))))) {
    call.result = -1;
  }

  FIO_TypeConverter& converter;
  std::string name;
  std::int32_t count;
  RecordTemplate layout;
};

// A file that ends early is no failure, but the result and ERROR both tell of it.
void ReadRun(Call& call, const RecordTemplate& layout, std::int32_t count,
             FIO_TypeConverter& converter, const FieldSink& sink) {
  const std::int32_t done = ReadRecords(call.File(), layout, count, converter, sink);
  if (done < count) call.fio.errors.Warn(kEndOfFile);
  call.result = done;
}

}  // namespace

void ReadScalar(Call& call, NumberKind kind, std::optional<int> width) {
  const bool isSigned = call.IsSigned();
  FIO_TypeConverter& converter = call.Converter();
  const NumberFormat format{kind, width ? *width : IntegerWidth(call), isSigned};
  if (!call.IsNew()) call.result = 0;
  call.result = ReadNumber(call.File(), format, converter);
}

void WriteScalar(Call& call, NumberKind kind, std::optional<int> width) {
  const bool isSigned = call.IsSigned();
  FIO_TypeConverter& converter = call.Converter();
  if (call.IsNew()) call.result = 0;
  const double value = call.Number("value", kValueMissing);
  const NumberFormat format{kind, width ? *width : IntegerWidth(call), isSigned};
  WriteNumber(call.File(), format, converter, value);
  call.result = format.width;
}

void ARead(Call& call) {
  const ArrayRequest array(call);
  nu::NuData dataset = BindDataset(array.name);
  ReadRun(call, array.element, array.rows.Count(), array.converter,
          [&](int index, int, double value) { Store(dataset, array.rows.first + index, value); });
}

void AWrite(Call& call) {
  const ArrayRequest array(call);
  const nu::NuData dataset = BindDataset(array.name);
  WriteRecords(call.File(), array.element, array.rows.Count(), array.converter,
               [&](int index, int) { return dataset.GetValue(array.rows.first + index); });
  call.result = array.rows.Count();
}

void ReadRowBin(Call& call) {
  FIO_TypeConverter& converter = call.Converter();
  const std::string name = call.Text("wksname$");
  const std::int32_t count = call.Integer("nToken");
  const RecordTemplate element = ArrayElement(call);
  Worksheet sheet(name);
  std::vector<double> row;
  ReadRun(call, element, count, converter, [&](int, int, double value) { row.push_back(value); });
  sheet.EnsureColumns(static_cast<int>(row.size()));
  sheet.AppendRow(row);
}

void ReadRecord(Call& call) {
  const RecordRequest records(call);
  Worksheet sheet(records.name);
  ReadRun(call, records.layout, records.count, records.converter,
          [&](int record, int field, double value) {
            // Not before, when nothing yet showed that the file holds so many fields.
            if (record == 0 && field == 0) sheet.EnsureColumns(records.layout.ColumnCount());
            Store(sheet.Column(field + 1), record, value);
          });
}

void WriteRecord(Call& call) {
  const RecordRequest records(call);
  Worksheet sheet(records.name, kTooFewColumns);
  if (sheet.ColumnCount() < records.layout.ColumnCount()) {
    throw Failure(kTooFewColumns,
                  fmt::format("the template has {} fields, but {} has {} columns",
                              records.layout.ColumnCount(), sheet.Name(), sheet.ColumnCount()));
  }
  WriteRecords(call.File(), records.layout, records.count, records.converter,
               [&](int record, int field) { return sheet.Column(field + 1).GetValue(record); });
  call.result = 0;
}

}  // namespace kavolt::file
