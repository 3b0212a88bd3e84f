#include "platform/file_cause.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "support/sandbox.h"

namespace kavolt::platform {
namespace {

// The errno of a real open, so that the cause is checked against what the system reports.
FileCause CauseOfOpening(const char* path, int flags) {
  const int descriptor = ::open(path, flags, 0666);
  if (descriptor >= 0) {
    ::close(descriptor);
    return FileCause::None;
  }
  return CauseOfError(errno, path);
}

TEST(FileCause, TellsAMissingFileFromAMissingFolder) {
  test::Sandbox sandbox;
  test::WriteFile("present", "");
  EXPECT_EQ(CauseOfOpening("present", O_RDONLY), FileCause::None);
  EXPECT_EQ(CauseOfOpening("absent", O_RDONLY), FileCause::FileNotFound);
  EXPECT_EQ(CauseOfOpening("absent/file", O_RDONLY), FileCause::BadPath);
  EXPECT_EQ(CauseOfOpening("present/file", O_RDONLY), FileCause::BadPath);
  EXPECT_EQ(CauseOfOpening(".", O_WRONLY), FileCause::AccessDenied);
}

TEST(FileCause, GivesTheNumbersThatScriptsSee) {
  EXPECT_EQ(CauseOfError(ENOSPC), FileCause::DiskFull);
  EXPECT_EQ(static_cast<int>(FileCause::DiskFull), 13);
  EXPECT_EQ(CauseOfError(EMFILE), FileCause::TooManyOpenFiles);
  EXPECT_EQ(static_cast<int>(FileCause::TooManyOpenFiles), 4);
  EXPECT_EQ(CauseOfError(ECHILD), FileCause::Generic);
}

}  // namespace
}  // namespace kavolt::platform
