// WAV: the samples of a RIFF WAVE file with plain PCM data.

#include "objects/file/host_data.h"
#include "objects/file/import_reader.h"
#include "objects/file/methods.h"
#include "platform/text.h"

namespace kavolt::file {
namespace {

constexpr int kTimeColumn = 1;
constexpr int kDataColumn = 2;
constexpr int kLeftColumn = 3;
constexpr int kRightColumn = 4;

struct Sound {
  std::int64_t channels = 0;
  std::int64_t rate = 0;
  int width = 0;
  std::int64_t samples = 0;  // over all channels

  bool IsStereo() const { return channels == 2; }
};

std::string ReadTag(ImportReader& reader) {
  std::string tag;
  for (int i = 0; i < 4; ++i) tag += static_cast<char>(reader.Integer(1));
  return tag;
}

void ReadSignature(ImportReader& reader) {
  constexpr int kFormatTagOffset = 20;
  constexpr int kPcm = 1;
  reader.GoTo(kFormatTagOffset);
  const bool isPcm = reader.Integer(1) == kPcm;
  reader.GoTo(0);
  const bool isRiff = ReadTag(reader) == "RIFF";
  reader.Skip(4);  // the size of the rest
  if (!isRiff || ReadTag(reader) != "WAVE" || ReadTag(reader) != "fmt ") {
    throw reader.Malformed("it is not a WAV file");
  }
  if (!isPcm) throw reader.Malformed("its format is not plain PCM");
}

// Leaves the reader at the first sample.
Sound ReadHeader(ImportReader& reader) {
  constexpr std::int64_t kPlainFormatSize = 16;
  constexpr std::int64_t kMostExtraBytes = 4;
  ReadSignature(reader);
  const std::int64_t extraBytes = reader.Integer(4) - kPlainFormatSize;
  Sound sound;
  reader.Skip(2);  // the format tag
  sound.channels = reader.Integer(2);
  sound.rate = reader.Integer(4);
  reader.Skip(6);  // the byte rate and the block alignment
  sound.width = static_cast<int>(reader.Integer(2) / 8);
  if (sound.channels == 0 || sound.rate == 0 || sound.width == 0) {
    throw reader.Malformed("its channel count, rate or sample width is 0");
  }
  if (extraBytes > kMostExtraBytes) throw reader.Malformed("its format chunk is too long");
  if (extraBytes > 0) reader.Skip(extraBytes);

  const std::string chunk = ReadTag(reader);
  if (chunk == "fact") {
    reader.Skip(12);  // its size, its value, and the tag of the data chunk
  } else if (chunk != "data") {
    throw reader.Malformed("its samples do not follow its format");
  }
  sound.samples = reader.Integer(4) / sound.width;
  return sound;
}

int FindDataColumn(Worksheet& sheet, const Sound& sound) {
  for (int column = kDataColumn; column <= sheet.ColumnCount(); ++column) {
    const bool isOverwritten =
        sound.IsStereo() && (column == kLeftColumn || column == kRightColumn);
    const std::string name = sheet.Layer().ColumnName(column).value_or("");
    if (!isOverwritten && platform::EqualsNoCase(name, "Data")) return column;
  }
  throw Failure(kCoreRefused, "the second column of " + sheet.Name() + " must be named Data");
}

void SplitChannels(Worksheet& sheet, const nu::NuData& samples, int frames) {
  sheet.EnsureColumns(kRightColumn);
  sheet.Layer().SetColumnName(kLeftColumn, "Left");
  sheet.Layer().SetColumnName(kRightColumn, "Right");
  for (int frame = 0; frame < frames; ++frame) {
    Store(sheet.Column(kLeftColumn), frame, samples.GetValue(2 * frame));
    Store(sheet.Column(kRightColumn), frame, samples.GetValue(2 * frame + 1));
  }
  // A core may take these as notice that the import is over; their answers are of no use here.
  nu::Host().Send(abi::Request::LendColumnName, sheet.Layer().Handle(), kDataColumn);
  nu::Host().Send(abi::Request::LendColumnLabel, sheet.Layer().Handle(), frames);
}

}  // namespace

// Of a file that is cut short, what is there is imported before the method fails.
void Wav(Call& call) {
  const std::string sheetName = call.Text("wksname$");
  ImportReader reader(call.File());
  const Sound sound = ReadHeader(reader);
  Worksheet sheet(sheetName);
  nu::NuData& data = sheet.Column(FindDataColumn(sheet, sound));

  const NumberFormat format{NumberKind::Integer, sound.width, /*isSigned=*/sound.width > 1};
  const RecordTemplate sample =
      WithOldNumber(kOldStepFailed, [&] { return RecordTemplate(format, 0); });
  const std::int32_t samples = reader.Records(
      sample, sound.samples, [&](int index, int, double value) { Store(data, index, value); });

  const auto frames = static_cast<int>(samples / sound.channels);
  for (int frame = 0; frame < frames; ++frame) {
    Store(sheet.Column(kTimeColumn), frame, (frame + 1.0) / static_cast<double>(sound.rate));
  }
  if (sound.IsStereo()) SplitChannels(sheet, data, frames);
  if (samples < sound.samples) throw reader.Truncated();
}

}  // namespace kavolt::file
