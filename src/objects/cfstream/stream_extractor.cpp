#include "objects/cfstream/stream_extractor.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/messages.h"
#include "platform/text.h"

namespace kavolt::cfstream {
namespace {

constexpr int kMaxDepth = 100;

}  // namespace

ExtractStatus CStreamExtractor::Run() {
  if (settings_.inputFile.empty()) return ExtractStatus::NoInput;
  if (settings_.outputFolder.empty()) return ExtractStatus::NoOutputFolder;
  const std::filesystem::path input = platform::PathFromText(settings_.inputFile);
  std::error_code problem;
  if (!std::filesystem::exists(input, problem) && !problem) return ExtractStatus::NoInput;

  const QuietLibrary library;
  try {
    const auto root = Element::OpenRoot(input);
    if (!root) return ExtractStatus::NotCompound;
    if (!Walk(*root, 0)) return ExtractStatus::WriteFailed;
    // What can be read is still copied, but the result must not claim that this was all. The
    // library finds some damage only as it opens a stream.
    return library.SawDamage() ? ExtractStatus::Unreadable : ExtractStatus::Done;
  } catch (const platform::MalformedData&) {
    return ExtractStatus::Unreadable;
  } catch (const NotARegularFile& failure) {
    platform::ShowMessage(
        fmt::format("cfstream: cannot read {}: {}", settings_.inputFile, failure.what()));
    return ExtractStatus::Unreadable;
  }
}

// A storage's own streams come before those of the storages in it. False if a write failed.
bool CStreamExtractor::Walk(const Element& storage, int depth) {
  if (depth > kMaxDepth) throw platform::MalformedData("the storages are nested too deeply");
  std::vector<Element> storages;
  for (int i = 0, count = storage.ChildCount(); i < count; ++i) {
    const bool isWanted = FoldedName(storage.ChildName(i)) == streamName_;
    auto child = storage.OpenChild(i);
    if (!child) {
      if (isWanted) throw platform::MalformedData("a stream cannot be opened");
    } else if (child->IsStorage()) {
      storages.push_back(std::move(*child));
    } else if (isWanted && !child->IsEmpty() && HoldsPattern(*child) && !Write(*child)) {
      return false;
    }
  }
  return std::ranges::all_of(storages, [&](const Element& each) { return Walk(each, depth + 1); });
}

bool CStreamExtractor::HoldsPattern(const Element& stream) const {
  const std::string& pattern = settings_.pattern;
  if (pattern.empty()) return true;
  std::string window;  // A match may start in the end of the block before.
  return !stream.ForEachBlock([&](std::string_view block) {
    window.erase(0, window.size() - std::min(window.size(), pattern.size() - 1));
    return window.append(block).find(pattern) == std::string::npos;
  });
}

bool CStreamExtractor::Write(const Element& stream) {
  std::string path = platform::PathFromText(settings_.outputFolder) / "";
  path += fmt::format("{}{}.{}", settings_.baseName, written_.size() + 1, settings_.extension);
  // A copy written over the file that it is read from would leave only the stream of that file.
  if (platform::IsSameFile(path, platform::PathFromText(settings_.inputFile))) return false;
  platform::FileReplacement file(path);
  if (!stream.ForEachBlock([&](std::string_view block) { return file.Write(block); }) ||
      !file.Commit()) {
    return false;
  }
  written_.push_back(std::move(path));
  return true;
}

}  // namespace kavolt::cfstream
