#include "patch/file_output.h"

#include <cerrno>

#include "platform/files.h"

namespace kavolt::patch {
namespace {

constexpr std::string_view kNoSpace = "保存文件失败！\n请检查磁盘空间后再试！";
constexpr std::string_view kNotReplaced = "保存文件失败！\n请查看被打开的文件是否正在运行！";

}  // namespace

bool OutOfSpace(int error) { return error == ENOSPC || error == EFBIG || error == EDQUOT; }

ReplaceOutcome ReplaceExecutable(const std::filesystem::path& path, std::string_view content) {
  SplicedFile whole;
  whole.AppendView(content);
  return ReplaceExecutable(path, whole);
}

ReplaceOutcome ReplaceExecutable(const std::filesystem::path& path, const SplicedFile& content) {
  platform::FileReplacement file(path, platform::FileReplacement::ReadOnly::Replace);
  if (!file.IsGood()) return ReplaceOutcome::NoDraft;
  if (!content.WriteTo(file) || !file.Finish()) {
    return OutOfSpace(errno) ? ReplaceOutcome::NoSpace : ReplaceOutcome::NotReplaced;
  }
  return file.Commit() ? ReplaceOutcome::Done : ReplaceOutcome::NotReplaced;
}

std::string ReplaceFailureText(ReplaceOutcome outcome, std::string_view noDraft) {
  switch (outcome) {
    case ReplaceOutcome::NoDraft:
      return std::string(noDraft);
    case ReplaceOutcome::NoSpace:
      return std::string(kNoSpace);
    default:
      return std::string(kNotReplaced);
  }
}

}  // namespace kavolt::patch
