// Whole-file input and output. Where an operation fails, errno tells why.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavolt::platform {

// A path as stored files and old scripts write it, with either kind of slash.
std::filesystem::path PathFromText(std::string_view text);

std::optional<std::string> ReadFile(const std::filesystem::path& path);

// None if the name denotes nothing. A folder has a size too.
std::optional<std::int64_t> GetFileSize(const std::filesystem::path& path);

// Writes a file beside its target and renames it on Commit, so that the target is at every moment
// either the old file or the whole new one. Links are followed and permissions kept. A target that
// is no regular file, such as a pipe, is written directly.
class FileReplacement {
 public:
  explicit FileReplacement(const std::filesystem::path& target);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  // False once anything has failed; Commit then fails too.
  bool IsGood() const { return error_ == 0; }
  bool Write(std::string_view bytes);
  [[nodiscard]] bool Commit();

  // Lets a test make the final rename fail.
  using RenameFunction = int (*)(const char* from, const char* to);
  void SetRenameForTesting(RenameFunction rename) { rename_ = rename; }

 private:
  void OpenDraft();
  bool Check(bool succeeded);

  std::filesystem::path target_;
  std::filesystem::path draft_;
  std::FILE* stream_ = nullptr;
  RenameFunction rename_ = &std::rename;
  int error_ = 0;
};

[[nodiscard]] bool ReplaceFile(const std::filesystem::path& path, std::string_view content);

// The system's words for the current errno.
std::string LastSystemError();

}  // namespace kavolt::platform
