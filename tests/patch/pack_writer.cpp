#include "pack_writer.h"

#include "patch/ansi_text.h"
#include "patch/byte_sink.h"

namespace kavolt::patch::test {

std::string PackBytes(const TranslationPack& pack) {
  ByteSink body;
  for (const std::string* text : {&pack.title, &pack.targetName}) {
    const std::string bytes = AnsiFromUtf8(*text);
    body.Put16(static_cast<std::uint16_t>(bytes.size()));
    body.Append(bytes);
  }
  std::string record(kAuthorRecordSize, '\0');
  for (const AuthorField& field : kAuthorFields) {
    const std::string bytes = AnsiFromUtf8(pack.author.*field.field);
    record.replace(field.offset, std::min(bytes.size(), field.size), bytes.substr(0, field.size));
  }
  body.Append(record);
  body.Append(pack.list);
  ByteSink size;
  size.Put32(static_cast<std::uint32_t>(body.Size()));
  return body.Take() + size.Take();
}

TranslationPack SamplePack() {
  TranslationPack pack;
  pack.title = "示例程序";
  pack.targetName = "fixture.exe";
  pack.author = {.name = "张三",
                 .company = "青山汉化组",
                 .address = "北京市海淀区",
                 .postalCode = "100080",
                 .phone = "010-12345678",
                 .icq = "123456",
                 .email = "zhang@example.org",
                 .homePage = "www.example.org",
                 .date = "2001年5月1日",
                 .words = "希望大家喜欢这个汉化版本。"};
  pack.list = AnsiFromUtf8(
      ":fixture.exe\r\n"
      "#&File@#文件(&F)\r\n"
      "#&Open@#打开(&O)\r\n"
      "~Settings@~设置\r\n"
      "#First\\sstring@#第一个字符串\r\n");
  return pack;
}

}  // namespace kavolt::patch::test
