// Faults that a save must survive with the old file whole.
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/sandbox.h"

namespace kavolt::test {

enum class Fault {
  FullDisk,          // a write past the first bytes of a file fails, as on a full disk
  Kill,              // the process is killed by such a write, in the middle of the save
  UnwritableFolder,  // the folder of the file refuses changes, even to root
};

namespace faults {

inline constexpr const char* kNames[] = {"a full disk", "a kill", "an unwritable folder"};

// Small enough for any file worth saving, large enough for what a test prints.
inline constexpr rlim_t kWritableBytes = 256;

// The exit status when the fault could not be set up, which the caller's expectation rejects.
inline constexpr int kNotApplied = 2;

inline void LimitFileSize() {
  const rlimit limit{kWritableBytes, kWritableBytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(kNotApplied);
}

// Root writes through permissions by the first of these capabilities alone, and reads through them
// by either. The libc has no wrapper for capset.
inline void DropPermissionOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) std::_Exit(kNotApplied);
  const unsigned override = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH;
  data[0].effective &= ~override;
  data[0].permitted &= ~override;
  if (syscall(SYS_capset, &header, data) != 0) std::_Exit(kNotApplied);
}

}  // namespace faults

// Runs `save` in this process, which must be a child, under the fault, and exits with 0 if the
// save reported success and 1 if it reported failure. A new file has to be larger than a few
// hundred bytes to meet the first two faults.
[[noreturn]] inline void SaveUnder(Fault fault, const std::function<bool()>& save) {
  switch (fault) {
    case Fault::FullDisk:
      std::signal(SIGXFSZ, SIG_IGN);
      faults::LimitFileSize();
      break;
    case Fault::Kill:
      std::signal(SIGXFSZ, SIG_DFL);
      faults::LimitFileSize();
      break;
    case Fault::UnwritableFolder:
      faults::DropPermissionOverride();
      break;
  }
  std::_Exit(save() ? EXIT_SUCCESS : EXIT_FAILURE);
}

// Runs `save` under each fault in turn, and expects it to report failure or be killed, and to
// leave each of `files` as it was. `folder` holds them, and is made unwritable for the last fault.
inline void ExpectFaultsLeaveFilesWhole(const std::filesystem::path& folder,
                                        const std::vector<std::filesystem::path>& files,
                                        const std::function<bool()>& save) {
  namespace fs = std::filesystem;
  std::vector<std::string> before;
  for (const fs::path& file : files) before.push_back(ReadFile(file));
  for (const Fault fault : {Fault::FullDisk, Fault::Kill, Fault::UnwritableFolder}) {
    const std::function<bool(int)> end =
        fault == Fault::Kill ? std::function<bool(int)>(testing::KilledBySignal(SIGXFSZ))
                             : testing::ExitedWithCode(EXIT_FAILURE);
    const fs::perms permissions = fs::status(folder).permissions();
    if (fault == Fault::UnwritableFolder) {
      const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
      fs::permissions(folder, write, fs::perm_options::remove);
    }
    EXPECT_EXIT(SaveUnder(fault, save), end, "") << faults::kNames[static_cast<int>(fault)];
    fs::permissions(folder, permissions);
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(ReadFile(files[i]), before[i])
          << files[i] << " after " << faults::kNames[static_cast<int>(fault)];
    }
  }
}

}  // namespace kavolt::test
