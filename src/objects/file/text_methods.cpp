// Text as it stands, in and out, and the list separator.

#include <algorithm>

#include "abi/script_records.h"
#include "coreutil/tokens.h"
#include "objects/file/host_data.h"
#include "objects/file/methods.h"
#include "platform/text.h"

namespace kavolt::file {
namespace {

// A quoted text, the variable that a first letter names, or else the argument itself.
std::string TextToWrite(const Call& call) {
  std::string text = call.Text("text$");
  if (const auto quoted = coreutil::QuotedText(text)) return std::string(*quoted);
  return platform::IsLetter(text.front()) ? TextVariable(text).Get() : text;
}

void WriteText(Call& call, std::string_view text) {
  OnFault(kCannotWriteBlock, [&] { call.File().Write(text); });
  call.result = static_cast<double>(text.size());
}

}  // namespace

void ListSep(Call& call) {
  std::string separator(1, FIO::kDefaultSeparator);
  if (call.Has("char$")) {
    const std::string argument = call.Text("char$");
    const auto quoted = coreutil::QuotedText(argument);
    if (!quoted) throw Failure(kValueMissing, "the separator must stand in double quotes");
    separator = *quoted;
    if (nu::Host().Send(abi::Request::CheckListSeparator, separator.c_str()) ==
        abi::kSeparatorRefused) {
      throw Failure(kCoreRefused, argument + " cannot separate numbers");
    }
  }
  call.fio.listSep.SetValue(static_cast<unsigned char>(separator.c_str()[0]));
}

void CRead(Call& call) {
  const std::string letter = call.Text("strVarLetter$");
  call.Integer("nChar");  // Both are required before the letter is judged, and it before the count.
  const TextVariable variable(letter);
  const std::int32_t wanted = call.Count("nChar");
  if (wanted < 0) throw Failure(kArgumentMissing, "nChar must not be negative");

  BufferedFile& file = call.File();
  std::string text;
  OnFault(kCannotReadBlock, [&] {
    text.resize(std::clamp<std::int64_t>(file.Length() - file.Position(), 0, wanted));
    text.resize(file.Read(text));
  });
  if (text.empty()) throw EndOfFile(kEndOfFile, file);
  variable.Set(text);
  if (std::ssize(text) < wanted) call.fio.errors.Warn(kEndOfFile);
  call.result = static_cast<double>(text.size());
}

void TWrite(Call& call) { WriteText(call, TextToWrite(call)); }

void LWrite(Call& call) {
  std::string line = TextToWrite(call);
  line += LineEnd(call.fio.nLineMode.Checked<LineMode>());
  WriteText(call, line);
}

}  // namespace kavolt::file
