// The whole of a file that the patcher reads, or a file that it put together in memory. A program
// may be of many megabytes, so its bytes are read straight into memory that nothing has filled
// first, which would cost about as much as the read itself.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kavolt::patch {

class FileBytes {
 public:
  FileBytes() = default;
  explicit FileBytes(std::string bytes) : built_(std::move(bytes)) {}

  // None, with errno set, when the file cannot be opened or read.
  static std::optional<FileBytes> Read(const std::filesystem::path& path);

  std::string_view View() const {
    return read_ != nullptr ? std::string_view(read_.get(), size_) : std::string_view(built_);
  }
  operator std::string_view() const { return View(); }  // NOLINT(google-explicit-constructor)
  std::size_t size() const { return View().size(); }

 private:
  std::unique_ptr<char[]> read_;
  std::size_t size_ = 0;
  std::string built_;
};

}  // namespace kavolt::patch
