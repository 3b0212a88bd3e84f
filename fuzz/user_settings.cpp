// Any text as the user's kavolt.ini, read by everything that starts with it: the core with its
// interface language and the editor's last workspace, the shell's user details and tips switch, and
// the tip dialog's place in the tips. Changing the switch keeps every other section as it was.

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "apps/shell/app/shell_settings.h"
#include "core/core.h"
#include "core/ui/tip_dialog.h"
#include "fuzz_target.h"
#include "platform/byte_reader.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "support/sandbox.h"

namespace {

using kavolt::platform::IniFile;

// A setting added after a section that does not end its last line ends it, in the file's manner.
bool IsKept(std::string_view before, std::string_view after) {
  if (!after.starts_with(before)) return false;
  after.remove_prefix(before.size());
  return after.empty() || after == "\n" || after == "\r\n";
}

void CheckOnlyTheTipsChanged(const IniFile& before, const IniFile& after) {
  for (const std::string_view name : before.SectionNames()) {
    if (kavolt::platform::EqualsNoCase(kavolt::platform::Trim(name), "Tips")) continue;
    if (!IsKept(*before.Body(name), after.Body(name).value_or(""))) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt;
  namespace fs = std::filesystem;
  static const test::Sandbox sandbox;
  static const bool made =
      (test::WriteFile("kept.kws", "kavolt workspace 1\nfolder Sources\nfile a.c\n"), true);
  (void)made;
  const std::string_view text = platform::AsText({data, size});
  fs::remove_all("user");
  test::WriteFile("user/kavolt.ini", text);
  {
    std::ostream nowhere(nullptr);
    const core::Core core(
        {.userFolder = "user", .libraryFolder = sandbox.Folder(), .log = &nowhere});
  }
  const shell::UserDetails details = shell::ReadUserDetails("user");
  core::ui::LoadTipSettings("user");
  const bool show = shell::ReadTipsAtStartUp("user");
  if (!shell::WriteTipsAtStartUp("user", !show) || shell::ReadTipsAtStartUp("user") == show)
    std::abort();
  const IniFile before(text);
  CheckOnlyTheTipsChanged(before, IniFile(test::ReadFile("user/kavolt.ini")));
  if (const auto name = before.Value("User", "Name"); name && details.name == *name)
    fuzz::Accepted();
  return 0;
}
