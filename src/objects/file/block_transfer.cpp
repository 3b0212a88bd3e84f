#include "objects/file/block_transfer.h"

#include <algorithm>
#include <string>

#include "objects/file/errors.h"

namespace kavolt::file {
namespace {

// Gathers small pieces into large writes.
class BlockWriter {
 public:
  explicit BlockWriter(BufferedFile& file) : file_(file) {}

  void Append(const NumberBytes& bytes, int width) {
    block_.append(bytes.data(), width);
    if (block_.size() >= kBlockSize) Flush();
  }

  void AppendZeros(std::size_t count) {
    while (count > 0) {
      const std::size_t piece = std::min(count, kBlockSize);
      block_.append(piece, '\0');
      count -= piece;
      if (block_.size() >= kBlockSize) Flush();
    }
  }

  void Flush() {
    OnFault(kCannotWriteBlock, [&] { file_.Write(block_); });
    block_.clear();
  }

 private:
  static constexpr std::size_t kBlockSize = 1 << 16;

  BufferedFile& file_;
  std::string block_;
};

std::optional<double> TakeNumber(BufferedFile& file, NumberFormat format,
                                 FIO_TypeConverter& converter) {
  NumberBytes bytes{};
  const std::span<char> wanted = std::span(bytes).first(format.width);
  if (file.Read(wanted) < wanted.size()) return std::nullopt;
  return converter.Decode(format, bytes);
}

void CheckFormats(const RecordTemplate& layout) {
  for (const TemplateItem& item : layout.Items()) {
    if (item.format) RequireSupported(*item.format);
  }
}

void CheckCount(std::int32_t count) {
  if (count < 0) throw Failure(kOutOfRange, "the count must not be negative");
}

void ReadFields(BufferedFile& file, const RecordTemplate& layout, std::int32_t record,
                FIO_TypeConverter& converter, const FieldSink& sink) {
  std::int32_t field = 0;
  for (const auto& [format, count] : layout.Items()) {
    if (!format) {
      file.Skip(count);
      continue;
    }
    for (std::int32_t i = 0; i < count; ++i) {
      const std::optional<double> value = TakeNumber(file, *format, converter);
      if (!value) throw EndOfFile(kEndOfFile, file);  // It has shrunk since it was measured.
      sink(record, field++, *value);
    }
  }
}

}  // namespace

double ReadNumber(BufferedFile& file, NumberFormat format, FIO_TypeConverter& converter) {
  const auto value =
      OnFault(kCannotReadNumber, [&] { return TakeNumber(file, format, converter); });
  if (value) return *value;
  throw EndOfFile(format.kind == NumberKind::Integer ? kEndInInteger : kEndInReal, file);
}

void WriteNumber(BufferedFile& file, NumberFormat format, FIO_TypeConverter& converter,
                 double value) {
  const NumberBytes bytes = converter.Encode(format, value);
  OnFault(kCannotWriteNumber, [&] { file.Write(std::string_view(bytes.data(), format.width)); });
}

std::int32_t ReadRecords(BufferedFile& file, const RecordTemplate& layout, std::int32_t count,
                         FIO_TypeConverter& converter, const FieldSink& sink) {
  CheckCount(count);
  return OnFault(kCannotReadBlock, [&] {
    const std::int64_t start = file.Position();
    const std::int64_t wanted = std::int64_t{count} * layout.RecordSize() - layout.TrailingSkip();
    const std::int64_t size = std::min(wanted, file.Length() - start);
    if (size <= 0) throw EndOfFile(kEndOfFile, file);

    const auto whole =
        static_cast<std::int32_t>((size + layout.TrailingSkip()) / layout.RecordSize());
    const auto leaveRun = [&] { file.Skip(start + size - file.Position()); };
    try {
      CheckFormats(layout);
      if (whole == 0) throw EndOfFile(kEndOfFile, file);
      for (std::int32_t i = 0; i < whole; ++i) ReadFields(file, layout, i, converter, sink);
    } catch (const Failure&) {
      leaveRun();
      throw;
    }
    leaveRun();
    return whole;
  });
}

void WriteRecords(BufferedFile& file, const RecordTemplate& layout, std::int32_t count,
                  FIO_TypeConverter& converter, const FieldSource& source) {
  CheckCount(count);
  CheckFormats(layout);
  BlockWriter writer(file);
  for (std::int32_t record = 0; record < count; ++record) {
    std::int32_t field = 0;
    for (const TemplateItem& item : layout.Items()) {
      if (item.format) {
        for (std::int32_t i = 0; i < item.count; ++i) {
          writer.Append(converter.Encode(*item.format, source(record, field++)),
                        item.format->width);
        }
      } else if (record + 1 < count || &item != &layout.Items().back()) {
        writer.AppendZeros(item.count);
      }
    }
  }
  writer.Flush();
}

}  // namespace kavolt::file
