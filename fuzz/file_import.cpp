// The file object's readers of foreign formats and of text. The first byte chooses the reader, the
// second its settings, and the rest is the file.

#include <fmt/core.h>

#include "file_script.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr const char* kReaders[] = {
      "wav(S)",     "sigmawin(S)",   "sigmados(S)", "mathematica(S)",      "wksblock(S,1,2)",
      "linerow(S)", "readrow(S,-1)", "ascii(A,S)",  "readarray(S_T,1,99)", "tread(A,3)",
  };
  if (size < 2) return 0;
  const int settings = data[1];
  const std::string script = fmt::format(
      "file.new = {}; file.signed = {}; file.byteorder = {}; file.nlinemode = {}; file.skip = {}\n"
      "file.{}",
      settings % 2, settings / 2 % 2, settings / 4 % 3, settings / 12 % 3, settings / 36,
      kReaders[data[0] % std::size(kReaders)]);
  kavolt::fuzz::WithOpenFile(kavolt::platform::AsText({data + 2, size - 2}), [&](auto& session) {
    if (session.ErrorOf(script).empty()) kavolt::fuzz::Accepted();
  });
  return 0;
}
