// Whole-file input and output. Where an operation fails, errno tells why.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct stat;

namespace kavolt::platform {

// A path as stored files and old scripts write it, with either kind of slash.
std::filesystem::path PathFromText(std::string_view text);

// A name that stays in the folder it is joined to: no slash of either kind, not "." or "..", and
// not empty.
bool IsPlainFileName(std::string_view name);

std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Opens for reading a file that is to be read as data, and refuses at once anything that is not a
// regular file: a pipe would block for ever and a device might never end. The descriptor, or -1
// with errno set (EINVAL for such a file).
int OpenRegularFile(const std::filesystem::path& path);

// ReadFile for data files, through OpenRegularFile.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path);

// The largest settings or workspace file that is read. The programs write a few kilobytes; a file
// far beyond that is no file of theirs, and reading it whole would cost every start its memory
// and time.
inline constexpr std::int64_t kLargestSettingsFile = std::int64_t{4} << 20;

// ReadRegularFile for a settings or workspace file: one larger than kLargestSettingsFile fails
// with EFBIG before any of it is read.
std::optional<std::string> ReadSettingsFile(const std::filesystem::path& path);

// The words for why OpenRegularFile or ReadRegularFile just failed on `path`.
std::string ReadFailure(const std::filesystem::path& path);

// None if the name denotes nothing. A folder has a size too.
std::optional<std::int64_t> GetFileSize(const std::filesystem::path& path);

// The path that `path` names once its links are followed, as the kernel follows them where it
// guards shared folders: a link in a sticky folder that everybody may write to, such as /tmp, is
// followed only where it belongs to the user or to the folder's owner, and otherwise refused with
// EACCES. None, with errno set, where a link is refused or cannot be read or there are too many.
std::optional<std::filesystem::path> ResolveLinksSafely(const std::filesystem::path& path);

// Whether both names denote the same existing file, through whatever links or paths.
bool IsSameFile(const std::filesystem::path& one, const std::filesystem::path& other);

// Writes a file beside its target and renames it on Commit, so that the target is at every moment
// either the old file or the whole new one. Links are followed as ResolveLinksSafely follows them,
// and the owner, where the user may give it, the group, where the user belongs to it, and the
// permissions are kept. A target that
// is no regular file, such as a pipe, is written directly. A draft that a process which no longer
// exists left behind, killed in the middle of a save, is removed when a new one is made beside it.
class FileReplacement {
 public:
  // Whether a target that its permissions protect from writing is refused, as by default, or
  // replaced all the same and keeps those permissions, as a program that patches files does.
  enum class ReadOnly : bool { Refuse, Replace };

  explicit FileReplacement(const std::filesystem::path& target,
                           ReadOnly readOnly = ReadOnly::Refuse);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  // False once anything has failed; Commit then fails too.
  bool IsGood() const { return error_ == 0; }
  bool Write(std::string_view bytes);
  // Puts the new content on the disk, whole, but leaves the old file in its place; Commit then
  // only renames. For what must happen between the two, such as keeping the old file elsewhere.
  [[nodiscard]] bool Finish();
  [[nodiscard]] bool Commit();

  // Lets a test make the final rename fail.
  using RenameFunction = int (*)(const char* from, const char* to);
  void SetRenameForTesting(RenameFunction rename) { rename_ = rename; }

 private:
  void OpenDraft(mode_t permissions);
  void KeepOwnership(const struct stat& old);
  void RemoveOrphanedDrafts() const;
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
