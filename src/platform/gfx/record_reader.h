// The decoder of a metafile's records.
#pragma once

#include "platform/byte_reader.h"
#include "platform/gfx/records.h"

namespace kavolt::gfx {

IntPoint ReadPoint(platform::ByteReader& reader);
IntRect ReadRect(platform::ByteReader& reader);
std::u16string ReadWideText(platform::ByteReader& reader, std::uint32_t count);
std::vector<Color> ReadColors(platform::ByteReader& reader, std::uint32_t count);

// Decodes the records of one metafile.
class RecordReader {
 public:
  explicit RecordReader(std::size_t fileSize);

  // Takes a whole record. None for one that has no effect; MalformedData for a damaged one.
  std::optional<RecordBody> MakeRecord(platform::Bytes record);

 private:
  using Decoder = RecordBody (RecordReader::*)(RecordType);
  static Decoder DecoderOf(RecordType type);

  // Each turns the rest of a record into its body.
  RecordBody DecodeCommand(RecordType type);
  RecordBody DecodeSetting(RecordType type);
  RecordBody DecodePointCommand(RecordType type);
  RecordBody DecodePaletteEntries(RecordType type);
  RecordBody DecodeResizePalette(RecordType type);
  RecordBody DecodePoly(RecordType type);
  RecordBody DecodeShortPoly(RecordType type);
  RecordBody DecodeAngleArc(RecordType type);
  RecordBody DecodePixel(RecordType type);
  RecordBody DecodeFloodFill(RecordType type);
  RecordBody DecodeBlit(RecordType type);
  RecordBody DecodeDibBlit(RecordType type);
  template <auto read>
  RecordBody Decode(RecordType type) {
    return (this->*read)(type);
  }

  template <class T = std::uint32_t>
  T Read() {
    return in_.Read<T>();
  }
  void SkipBounds() { in_.Skip(sizeof(IntRect)); }

  // Shapes, mapping and regions: record_reader.cpp.
  record::Poly ReadPoly(RecordType type, bool shortPoints);
  record::BoxShape ReadBoxShape(RecordType type);
  record::AngleArc ReadAngleArc();
  record::PointCommand ReadScale(RecordType type);
  record::WorldTransform ReadWorldTransform(RecordType type);
  record::Clip ReadClip(RecordType type);
  record::RegionPaint ReadRegionPaint(RecordType type);
  std::vector<IntRect> ReadRegionData(std::uint32_t size);
  std::vector<record::Text> ReadTexts(RecordType type);
  record::Text ReadText(bool wide, bool withAdvances);

  // Objects and bitmaps: record_reader_objects.cpp.
  record::CreateObject ReadObject(RecordType type);
  CPenObject ReadPen();
  CPenObject ReadExtendedPen();
  CBrushObject ReadBrush();
  CFontObject ReadFont();
  StoredBitmap ReadStoredBitmap();
  SharedBitmap Decode(const StoredBitmap& stored);
  SharedBitmap DecodePattern(StoredBitmap stored, CBrushObject::Style style, std::uint32_t usage);
  record::Blit ReadBlit(RecordType type);
  record::Blit ReadDibBlit(RecordType type);

  platform::ByteReader in_{{}};
  BitmapCache bitmaps_;
  std::uint64_t allowance_;  // what bitmaps may still take beyond their stored size
};

}  // namespace kavolt::gfx
