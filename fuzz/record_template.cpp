// Record templates. The first line is the template, and the rest the file that it reads.

#include "core/script/object_table.h"
#include "core/script/script_error.h"
#include "file_script.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = kavolt::platform::AsText({data, size});
  const std::string_view text = input.substr(0, input.find('\n'));
  kavolt::fuzz::WithOpenFile(input.substr(std::min(text.size() + 1, size)), [&](auto& session) {
    auto& objects = session.core.Objects();
    try {
      // Only the records that were there are written back, so the file cannot grow.
      const double count = objects.Run("file.readrecord", fmt::format("S,1000,{}", text));
      if (count > 0) kavolt::fuzz::Accepted();
      objects.Run("file.rewind", "");
      objects.Run("file.writerecord", fmt::format("S,{},{}", count, text));
    } catch (const kavolt::core::ScriptError&) {
    }
  });
  return 0;
}
