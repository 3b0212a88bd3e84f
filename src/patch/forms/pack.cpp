#include "patch/forms/pack.h"

#include "patch/ansi_text.h"
#include "platform/files.h"

namespace kavolt::patch {
namespace {

using platform::ByteReader;

constexpr std::size_t kSizeField = 4;

std::string FieldText(platform::Bytes area) {
  const std::string_view bytes = platform::AsText(area);
  return Utf8FromAnsi(bytes.substr(0, bytes.find('\0')));
}

std::optional<std::string> ShortText(ByteReader& pack) {
  const auto length = pack.Read<std::uint16_t>();
  if (length > kPackTextLimit) return std::nullopt;
  return Utf8FromAnsi(platform::AsText(pack.Take(length)));
}

}  // namespace

std::optional<TranslationPack> ReadPack(platform::Bytes file) {
  try {
    if (file.size() < kSizeField) return std::nullopt;
    const std::size_t end = file.size() - kSizeField;
    const auto size = ByteReader(file).Slice(end, kSizeField).Read<std::uint32_t>();
    if (size > end) return std::nullopt;
    ByteReader pack = ByteReader(file).Slice(end - size, size);
    TranslationPack result;
    auto title = ShortText(pack);
    if (!title) return std::nullopt;
    auto target = ShortText(pack);
    if (!target) return std::nullopt;
    result.title = std::move(*title);
    result.targetName = std::move(*target);
    const platform::Bytes record = pack.Take(kAuthorRecordSize);
    for (const AuthorField& field : kAuthorFields)
      result.author.*field.field = FieldText(record.subspan(field.offset, field.size));
    result.list = std::string(platform::AsText(pack.Take(pack.Remaining())));
    return result;
  } catch (const platform::MalformedData&) {
    return std::nullopt;
  }
}

std::optional<TranslationPack> ReadPackOf(const std::filesystem::path& program) {
  const auto file = platform::ReadFile(program);
  if (!file) return std::nullopt;
  return ReadPack(platform::AsBytes(*file));
}

std::string MakerText(const AuthorInfo& author) {
  std::string text = "本汉化器由\n";
  if (!author.company.empty()) text += author.company + "\n";
  return text + author.name + "\n用Lumbrel制作完成\n制作日期：" + author.date;
}

}  // namespace kavolt::patch
