#include "apps/shell/app/shell_settings.h"

#include <cstdlib>

#include "platform/ini_file.h"
#include "platform/settings_file.h"

namespace kavolt::shell {
namespace {

platform::IniFile Load(const std::filesystem::path& userFolder) {
  auto settings = platform::IniFile::Load(userFolder / kSettingsFile);
  return settings ? std::move(*settings) : platform::IniFile();
}

std::string LoginName() {
  const char* name = std::getenv("USER");
  return name ? name : "";
}

}  // namespace

UserDetails ReadUserDetails(const std::filesystem::path& userFolder) {
  const platform::IniFile settings = Load(userFolder);
  const auto name = settings.Value("User", "Name");
  const auto company = settings.Value("User", "Company");
  return {name ? std::string(*name) : LoginName(), company ? std::string(*company) : ""};
}

bool ReadTipsAtStartUp(const std::filesystem::path& userFolder) {
  return Load(userFolder).Value("Tips", "StartUp").value_or("1") != "0";
}

bool WriteTipsAtStartUp(const std::filesystem::path& userFolder, bool show) {
  return platform::ChangeSettingsInPassing(
      userFolder / kSettingsFile,
      [&](platform::IniFile& file) { file.SetValue("Tips", "StartUp", show ? "1" : "0"); });
}

}  // namespace kavolt::shell
