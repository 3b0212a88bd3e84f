// Opening a file that the patcher may have patched before, the same for PE and NE files: the file
// as it is, and as it was before its first patch, each with its headers.
#pragma once

#include <fmt/core.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "patch/file_bytes.h"
#include "patch/reporter.h"
#include "platform/byte_reader.h"
#include "platform/files.h"

namespace kavolt::patch {

inline constexpr std::string_view kOpenFailed = "打开文件（读）：\n{}\n失败！";

// A file that was never patched is its own original, and is held once.
template <class Image>
struct UnpatchedFile {
  FileBytes file;  // empty unless the file is marked
  Image image;
  FileBytes original;
  Image originalImage;

  const FileBytes& Current() const { return image.marked ? file : original; }
};

// None, after the reporter has said why, when there is no name or no file to read. `parse` reads
// the headers and throws the format's refusal; `restore` gives a marked file as it was, or none,
// which, like an original that is marked itself, is refused as `damaged`.
template <class Image, class Parse, class Restore, class Refusal>
std::optional<UnpatchedFile<Image>> ReadUnpatched(const std::string& fileName,
                                                  std::string_view noFileName, Reporter& reporter,
                                                  Parse parse, Restore restore, Refusal damaged) {
  if (fileName.empty()) {
    reporter.Warning(noFileName);
    return std::nullopt;
  }
  auto file = FileBytes::Read(platform::PathFromText(fileName));
  if (!file) {
    reporter.Error(fmt::format(fmt::runtime(kOpenFailed), fileName));
    return std::nullopt;
  }
  UnpatchedFile<Image> read{std::move(*file), {}, {}, {}};
  read.image = parse(platform::AsBytes(read.file));
  if (!read.image.marked) {
    read.original = std::exchange(read.file, {});
    read.originalImage = read.image;
    return read;
  }
  auto restored = restore(read.file, read.image);
  if (!restored) throw damaged;
  read.original = FileBytes(std::move(*restored));
  read.originalImage = parse(platform::AsBytes(read.original));
  if (read.originalImage.marked) throw damaged;
  return read;
}

}  // namespace kavolt::patch
