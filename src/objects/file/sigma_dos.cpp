// SIGMADOS: the worksheets of SigmaPlot for DOS.
//
// Six bytes after the first marker lies the offset of the data directory. The column records begin
// 128 bytes after the next marker from there:
//    0  4  size of the record less 6; 0 ends the records
//    4  4  index of the column, from 0
//   18  2  number of values
//   20     the values, as doubles

#include "objects/file/host_data.h"
#include "objects/file/import_reader.h"
#include "objects/file/methods.h"

namespace kavolt::file {
namespace {

constexpr int kMarker = 26;
constexpr int kMarkerToOffset = 6;
constexpr int kMarkerToRecords = 128;
constexpr int kUncountedBytes = 6;
constexpr int kCountOffset = 18;

// Here the old numbering keeps the codes of READ.
void PassMarker(ImportReader& reader) {
  FIO_TypeConverter plain;
  do {
    if (reader.Remaining() <= 0) throw EndOfFile(kEndInInteger, reader.File());
  } while (ReadNumber(reader.File(), {}, plain) != kMarker);
}

void GoToRecords(ImportReader& reader) {
  PassMarker(reader);
  if (reader.Position() == 1) PassMarker(reader);  // The first byte of the file is no marker.
  reader.Skip(kMarkerToOffset);
  reader.GoTo(reader.Integer(4));
  PassMarker(reader);
  reader.Skip(kMarkerToRecords);
}

}  // namespace

void SigmaDos(Call& call) {
  const std::string sheetName = call.Text("wksname$");
  const bool isSigned = call.IsSigned();
  ImportReader reader(call.File(), call.fio.byteOrder.Checked<ByteOrder>(), isSigned);
  const RecordTemplate cell({NumberKind::Float, sizeof(double)}, call.fio.skip.Value());
  Worksheet sheet(sheetName);
  GoToRecords(reader);
  for (;;) {
    const std::int64_t start = reader.Position();
    const std::int64_t size = reader.Integer(4);
    if (size == 0) return;
    const int column = reader.ColumnOfIndex(reader.Integer(4));
    sheet.EnsureColumns(column);
    reader.GoTo(start + kCountOffset);
    const std::int64_t count = reader.Integer(2);
    const auto store = [&](int row, int, double value) { Store(sheet.Column(column), row, value); };
    if (reader.Records(cell, count, store) < count) throw reader.Truncated();

    const std::int64_t next = start + size + kUncountedBytes;
    if (next < reader.Position()) throw reader.Malformed("its columns overlap");
    reader.GoTo(next);
  }
}

}  // namespace kavolt::file
