// SYNTAX, ALTSPELL and LISTALL.

#include <fmt/core.h>

#include "objects/file/methods.h"
#include "platform/text.h"

namespace kavolt::file {
namespace {

using nu::Host;

const nu::NuScript* FindMember(const nu::NuMemberTable& table, std::string_view keyword) {
  for (const nu::NuMemberEntry& entry : table) {
    if (platform::EqualsNoCase(entry.keyword, keyword)) return entry.member;
  }
  return nullptr;
}

void PrintKeywords(std::string_view heading, const nu::NuMemberTable& table) {
  Host().PrintLine(heading);
  for (const nu::NuMemberEntry& entry : table) Host().PrintLine(entry.keyword);
}

// False if the table has no such keyword.
bool PrintSpellings(const nu::NuMemberTable& table, std::string_view keyword) {
  const nu::NuScript* member = FindMember(table, keyword);
  for (const nu::NuMemberEntry& entry : table) {
    if (entry.member == member) Host().PrintLine(entry.keyword);
  }
  return member != nullptr;
}

// The old numbering has no error for this; the method just prints nothing.
void RefuseKeyword(Call& call, std::string_view keyword, Code ifUnknown) {
  if (!call.IsNew()) return;
  call.result = -1;
  throw Failure(keyword.empty() ? kEmptyKeyword : ifUnknown,
                fmt::format("there is no help on '{}'", keyword));
}

bool AsksFor(const Call& call, std::string_view argument, std::string_view initial) {
  return call.Has(argument) && platform::StartsWithNoCase(call.Text(argument), initial);
}

}  // namespace

void Syntax(Call& call) {
  call.result = 0;
  if (!call.Has("method$")) return PrintKeywords("Methods available in FIO: ", call.fio.Methods());
  const std::string keyword(platform::Unquote(call.Text("method$")));
  const nu::NuScript* member = FindMember(call.fio.Methods(), keyword);
  if (member == nullptr) return RefuseKeyword(call, keyword, kUnknownMethod);
  const auto* method = dynamic_cast<const NuFileIO*>(member);  // RESET is none.
  Host().PrintLine(fmt::format("fio.{}{}", keyword, method != nullptr ? method->Syntax() : "()"));
}

void AltSpell(Call& call) {
  const FIO& fio = call.fio;
  call.result = 0;
  if (!call.Has("member$")) return PrintKeywords("Properties available in FIO: ", fio.Properties());
  const std::string keyword(platform::Unquote(call.Text("member$")));
  if (!PrintSpellings(fio.Methods(), keyword) && !PrintSpellings(fio.Properties(), keyword)) {
    RefuseKeyword(call, keyword, kUnknownMember);
  }
}

void ListAll(Call& call) {
  constexpr std::string_view kModeWords[] = {"read   ", "write  ", "both   "};
  const auto& files = call.fio.files.All();
  call.result = static_cast<double>(files.size());
  if (files.empty()) return Host().PrintLine("No open files.");

  const bool showsMode = AsksFor(call, "mode$", "M");
  const bool showsPath = AsksFor(call, "path$", "P");
  Host().PrintLine(
      fmt::format(" hFile  {}{}", showsMode ? "Mode   " : "", showsPath ? "Path" : "Name"));
  Host().PrintLine("");
  for (const FIO_File& file : files) {
    Host().PrintLine(fmt::format("{:>6}  {}{}", file.number,
                                 showsMode ? kModeWords[static_cast<int>(file.Mode())] : "",
                                 (showsPath ? file.Path() : file.Path().filename()).string()));
  }
}

}  // namespace kavolt::file
