#include "objects/file/token_reader.h"

#include "abi/missing.h"
#include "coreutil/number_text.h"
#include "objects/file/errors.h"
#include "platform/text.h"

namespace kavolt::file {
namespace {

bool IsLineEnd(LineMode mode, char previous, char c) {
  return c == LineEnd(mode).back() && (mode != LineMode::CrLf || previous == '\r');
}

TextProgress ReadUntilDone(BufferedFile& file, std::int64_t length, const TextSettings& settings,
                           const TokenRules& rules) {
  TextProgress progress;
  std::string token;
  std::int64_t remaining = length - file.Position();
  for (bool done = false; !done;) {
    const std::optional<char> c = remaining-- > 0 ? file.Get() : std::nullopt;
    if (!c) throw EndOfFile(kEndOfFile, file);
    if (rules.acceptChar(*c, progress)) {
      token += *c;
      ++progress.accepted;
    }
    const bool endsLine = IsLineEnd(settings.lineMode, progress.last, *c);
    const bool endsToken = endsLine || *c == settings.separator || remaining == 0;
    progress.last = *c;
    progress.read += 1;
    progress.lineEnds += endsLine;
    progress.tokenEnds += endsToken;

    done = remaining == 0 || rules.isDone(progress);
    if (done || (rules.splitsTokens && endsToken && !token.empty())) {
      rules.storeToken(token, progress);
      token.clear();
      done = done || rules.isDone(progress);  // The token itself may have been the sign to stop.
    }
  }
  return progress;
}

}  // namespace

bool TextSettings::IsNumberCharacter(char c) const {
  return c != separator && (platform::IsDigit(c) || c == '-' || c == '.' || c == 'E' || c == 'e');
}

TextProgress ReadTokens(BufferedFile& file, const TextSettings& settings, const TokenRules& rules) {
  const std::int64_t length = OnFault(kCannotMeasureText, [&] { return file.Length(); });
  if (length == 0 && settings.newActions) throw EndOfFile(kEndOfFile, file);
  if (length == 0 || rules.isDone({})) return {};
  return OnFault(kCannotReadText, [&] { return ReadUntilDone(file, length, settings, rules); });
}

double TokenValue(std::string_view token) {
  return coreutil::ParseNumber(token).value_or(kMissingValue);
}

}  // namespace kavolt::file
