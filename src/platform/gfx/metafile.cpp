#include "platform/gfx/metafile.h"

#include "platform/gfx/record_reader.h"

namespace kavolt::gfx {
namespace {

using platform::ByteReader;
using platform::Bytes;
using platform::MalformedData;

constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"

struct StoredRecord {
  RecordType type;
  Bytes bytes;
};

StoredRecord TakeRecord(ByteReader& file) {
  ByteReader head = file;
  const auto type = head.Read<RecordType>();
  const auto size = head.Read<std::uint32_t>();
  if (size < head.Position() - file.Position()) throw MalformedData("a record has no size");
  return {type, file.Take(size)};
}

CEmf ReadHeader(const StoredRecord& record) {
  ByteReader header(record.bytes);
  header.Skip(8 + sizeof(IntRect));  // type, size and bounds
  CEmf metafile{ReadRect(header)};
  if (record.type != RecordType::Header || header.Read<std::uint32_t>() != kSignature) {
    throw MalformedData("not an enhanced metafile");
  }
  header.Skip(12);  // version, file size and record count
  metafile.handleCount = header.Read<std::uint16_t>();
  header.Skip(14);  // the description and the size of the palette
  for (IntPoint* size : {&metafile.deviceSize, &metafile.deviceMillimetres}) {
    const IntPoint stored = ReadPoint(header);
    *size = {std::max(stored.x, 1), std::max(stored.y, 1)};
  }
  return metafile;
}

std::vector<CEmfRecord> ReadRecords(ByteReader file) {
  std::vector<CEmfRecord> records;
  RecordReader reader(file.Size());
  for (std::uint32_t index = 1; file.Remaining() > 0; ++index) {
    const StoredRecord stored = TakeRecord(file);
    try {
      if (auto body = reader.MakeRecord(stored.bytes)) records.push_back({index, std::move(*body)});
    } catch (const MalformedData&) {
      // The records round it can still be drawn.
    }
    if (stored.type == RecordType::Eof) break;
  }
  return records;
}

}  // namespace

std::optional<CEmf> CEmf::Load(Bytes file) {
  try {
    ByteReader reader(file);
    CEmf metafile = ReadHeader(TakeRecord(reader));
    metafile.records = ReadRecords(reader);
    return metafile;
  } catch (const MalformedData&) {
    return std::nullopt;
  }
}

Rect CEmf::GetFrameRect() const {
  Rect units = frame;
  units = Rect{units.from, units.to + Point{1, 1}}.Normalised();
  units = units.Including(units.from + Point{1, 1});
  // Dividing last keeps whole inches exact.
  const auto toPoints = [](Point p) {
    constexpr double kUnitsPerInch = 2540;
    return Point{p.x * kPointsPerInch / kUnitsPerInch, p.y * kPointsPerInch / kUnitsPerInch};
  };
  return {toPoints(units.from), toPoints(units.to)};
}

Point CEmf::PixelsPerMillimetre() const {
  const Point pixels = deviceSize;
  return {pixels.x / deviceMillimetres.x, pixels.y / deviceMillimetres.y};
}

Matrix CEmf::DeviceToPoints() const {
  constexpr double kPointsPerMillimetre = kPointsPerInch / kMillimetresPerInch;
  const Point density = PixelsPerMillimetre();
  return Matrix::Scale(kPointsPerMillimetre / density.x, kPointsPerMillimetre / density.y);
}

}  // namespace kavolt::gfx
