#include "platform/settings_file.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <iostream>

#include "platform/files.h"
#include "platform/integers.h"
#include "platform/text.h"

namespace kavolt::platform {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kLockPermissions = 0600;
constexpr std::string_view kNumberCharacters = "+-.0123456789eE";

fs::path LockPathOf(const fs::path& settings) {
  fs::path lock = settings;
  return lock += ".lock";
}

// Only a name that denotes nothing: a file that cannot be looked at is not missing.
bool IsMissing(const fs::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

}  // namespace

std::optional<IniFile> LoadSettings(const fs::path& path) {
  if (auto file = IniFile::Load(path)) return file;
  if (errno == ENOENT && IsMissing(path)) return IniFile();
  return std::nullopt;
}

std::string SettingsReadFailure(const fs::path& path) {
  return fmt::format("cannot read {}: {}", path.string(), ReadFailure(path));
}

namespace {

// Whether the lock taken on `descriptor` is on the file that `lock` still names: a holder removes
// the file as it lets go, and a program that waited on the removed file must take the new one.
bool StillNamed(int descriptor, const fs::path& lock) {
  struct stat held {};
  struct stat named {};
  return fstat(descriptor, &held) == 0 && stat(lock.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

SettingsLock::SettingsLock(const fs::path& settings) : lock_(LockPathOf(settings)) {
  for (;;) {
    descriptor_ = open(lock_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, kLockPermissions);
    if (descriptor_ < 0) return;
    int status = 0;
    do {
      status = flock(descriptor_, LOCK_EX);
    } while (status != 0 && errno == EINTR);
    if (status != 0) break;
    if (StillNamed(descriptor_, lock_)) return;
    close(descriptor_);
  }
  const int cause = errno;
  close(descriptor_);
  descriptor_ = -1;
  errno = cause;
}

// The file goes while the lock is held, so that no empty lock file stays beside the settings.
SettingsLock::~SettingsLock() {
  if (descriptor_ < 0) return;
  unlink(lock_.c_str());
  close(descriptor_);  // which ends the lock
}

namespace {

std::atomic<bool> lost{false};

std::optional<std::string> ChangeOrFail(const fs::path& target, const SettingsChange& change,
                                        const fs::path& original) {
  const SettingsLock lock(target);
  if (!lock.IsHeld()) {
    return fmt::format("cannot lock {}: {}", LockPathOf(target).string(), LastSystemError());
  }
  const fs::path source = original.empty() || !IsMissing(target) ? target : original;
  std::optional<IniFile> file = LoadSettings(source);
  if (!file) return SettingsReadFailure(source) + ", so it is not saved over";
  const std::string before = file->Text();
  change(*file);
  if (file->Text() == before) return std::nullopt;
  if (!file->Save(target)) {
    return fmt::format("cannot write {}: {}", target.string(), LastSystemError());
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ChangeSettings(const fs::path& target, const SettingsChange& change,
                                          const fs::path& original) {
  std::optional<std::string> failure = ChangeOrFail(target, change, original);
  if (failure) lost = true;
  return failure;
}

bool SettingsWereLost() { return lost; }

bool ChangeSettingsInPassing(const fs::path& target, const SettingsChange& change) {
  const std::optional<std::string> failure = ChangeSettings(target, change);
  if (failure) std::cerr << *failure << '\n';
  return !failure;
}

std::optional<std::string> SaveSetting(const fs::path& target, std::string_view section,
                                       std::string_view key, std::string_view value) {
  return ChangeSettings(target, [&](IniFile& file) { file.SetValue(section, key, value); });
}

std::optional<double> SettingNumber(std::string_view text) {
  text = TrimLeft(text);
  const std::string number(text.substr(0, text.find_first_not_of(kNumberCharacters)));
  static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
  char* end = nullptr;
  const double value = strtod_l(number.c_str(), &end, plain);
  // strtod takes words such as "inf" and "nan", which hold none of these characters.
  if (end == number.c_str()) return std::nullopt;
  return value;
}

std::optional<std::int32_t> SettingInteger(std::string_view text) {
  const std::optional<double> number = SettingNumber(text);
  if (!number) return std::nullopt;
  return SaturateTo<std::int32_t>(*number);
}

}  // namespace kavolt::platform
