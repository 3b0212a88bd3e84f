#include "patch/file_bytes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <thread>

#include "support/sandbox.h"

namespace kavolt::patch {
namespace {

using kavolt::test::Sandbox;
using kavolt::test::WriteFile;

std::string RandomBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::mt19937 random(3);
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// Files empty, small and of several megabytes come back as they were written.
TEST(FileBytes, ReadsAFileWhole) {
  const Sandbox sandbox;
  for (const std::size_t size : {std::size_t{0}, std::size_t{5}, (std::size_t{9} << 20) + 3}) {
    const std::string bytes = RandomBytes(size);
    WriteFile("file.bin", bytes);
    const auto read = FileBytes::Read("file.bin");
    ASSERT_TRUE(read.has_value()) << size;
    EXPECT_TRUE(read->View() == bytes) << size;
  }
  errno = 0;
  EXPECT_FALSE(FileBytes::Read("absent.bin").has_value());
  EXPECT_EQ(errno, ENOENT);
}

// A pipe has no size beforehand, and gives more than a first buffer holds.
TEST(FileBytes, ReadsAPipeToItsEnd) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string bytes = RandomBytes(std::size_t{300} << 10);
  std::thread writer([&] {
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t count = write(ends[1], bytes.data() + done, bytes.size() - done);
      if (count <= 0) break;
      done += static_cast<std::size_t>(count);
    }
    close(ends[1]);
  });
  const auto read = FileBytes::Read("/dev/fd/" + std::to_string(ends[0]));
  writer.join();
  close(ends[0]);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->View() == bytes);
}

}  // namespace
}  // namespace kavolt::patch
