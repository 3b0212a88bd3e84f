// Settings files that several programs of one user may read and change at the same time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/ini_file.h"

namespace kavolt::platform {

// The settings in `path`. A file that is not there reads as empty; one that is there but cannot be
// read, such as a pipe or a file without read permission, gives none with errno set, so that no
// caller mistakes it for empty and saves over it.
std::optional<IniFile> LoadSettings(const std::filesystem::path& path);

// Words for why LoadSettings just failed on `path`.
std::string SettingsReadFailure(const std::filesystem::path& path);

// Holds an advisory lock on "<name>.lock" beside a settings file while it lives, so that programs
// that change the file side by side take turns and none replaces it with a copy that misses
// another's change; the lock file is there only while it is held. Readers need no lock: a file
// is replaced whole.
class SettingsLock {
 public:
  explicit SettingsLock(const std::filesystem::path& settings);
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;
  ~SettingsLock();

  bool IsHeld() const { return descriptor_ >= 0; }

 private:
  std::filesystem::path lock_;
  int descriptor_ = -1;
};

// Reads `target` under its lock, lets `change` alter it and replaces it, unless nothing changed.
// While `target` is not there, the settings are read from `original` if one is named. None on
// success, else the words for why `target` was left as it was.
using SettingsChange = std::function<void(IniFile&)>;
[[nodiscard]] std::optional<std::string> ChangeSettings(const std::filesystem::path& target,
                                                        const SettingsChange& change,
                                                        const std::filesystem::path& original = {});

// Whether a change of settings in this process was lost: ChangeSettings could not put it in its
// file. A program's exit status tells of it, for a change that no statement failed on, such as the
// settings that a run saves at its end.
bool SettingsWereLost();

// ChangeSettings for a change that no one waits for, such as a window's layout: a failure is said
// on stderr. False if it failed.
bool ChangeSettingsInPassing(const std::filesystem::path& target, const SettingsChange& change);

// ChangeSettings for one value.
[[nodiscard]] std::optional<std::string> SaveSetting(const std::filesystem::path& target,
                                                     std::string_view section, std::string_view key,
                                                     std::string_view value);

// The decimal number that a setting starts with after blanks, or none when it starts with none.
// Beyond the range of double it is infinite or zero, whatever its digits or exponent.
std::optional<double> SettingNumber(std::string_view text);

// SettingNumber cut toward zero, and every number beyond the range of the type, whether it has
// many digits or a large exponent, stops at the nearer limit.
std::optional<std::int32_t> SettingInteger(std::string_view text);

}  // namespace kavolt::platform
