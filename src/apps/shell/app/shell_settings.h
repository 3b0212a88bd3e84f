// The shell's settings in kavolt.ini of the user folder: who the copy is registered to, and
// whether tips show at start-up.
#pragma once

#include <filesystem>
#include <string>

namespace kavolt::shell {

inline constexpr char kSettingsFile[] = "kavolt.ini";

struct UserDetails {
  std::string name;
  std::string company;
};

// [User] Name and Company; the name defaults to the login name.
UserDetails ReadUserDetails(const std::filesystem::path& userFolder);

// [Tips] StartUp, on unless it is 0.
bool ReadTipsAtStartUp(const std::filesystem::path& userFolder);
bool WriteTipsAtStartUp(const std::filesystem::path& userFolder, bool show);

}  // namespace kavolt::shell
