// The compound-file object, cfstream: the streams of OLE compound files for scripts. It may
// include abi, platform, coreutil and framework/nubo. This header reads OLE compound files, through
// libgsf.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/byte_reader.h"

struct _GsfInput;

namespace kavolt::cfstream {

// A pipe, a device or a folder in the place of the file; the words say so.
class NotARegularFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stream or a storage. Damage throws platform::MalformedData.
class Element {
 public:
  // The root storage; none if the file does not start as a compound file.
  static std::optional<Element> OpenRoot(const std::filesystem::path& path);

  bool IsStorage() const;

  // Of a storage. A child that is damaged cannot be opened.
  int ChildCount() const;
  std::string_view ChildName(int index) const;
  std::optional<Element> OpenChild(int index) const;

  // Of a stream. The blocks are handed over from its start until `take` answers false, and the
  // answer is whether all were taken.
  bool IsEmpty() const;
  bool ForEachBlock(const std::function<bool(std::string_view)>& take) const;

 private:
  explicit Element(_GsfInput* input);

  std::unique_ptr<_GsfInput, void (*)(void*)> input_;
};

// A name without regard to case, also beyond ASCII, as compound files compare the names of their
// elements. A name that is not UTF-8 is only folded in its ASCII letters.
std::string FoldedName(std::string_view name);

// Keeps the library's complaints off stderr while it lives.
class QuietLibrary {
 public:
  QuietLibrary();
  QuietLibrary(const QuietLibrary&) = delete;
  QuietLibrary& operator=(const QuietLibrary&) = delete;
  ~QuietLibrary();

  // Whether it has complained of damage. It reads on past a bad directory entry, and drops it.
  bool SawDamage() const { return sawDamage_; }

 private:
  static constexpr const char* kDomains[] = {"libgsf", "libgsf:msole", "GLib", "GLib-GObject",
                                             "GLib-GIO"};

  unsigned handlers_[std::size(kDomains)];
  void (*previousDefault_)() = nullptr;  // the handler for other domains, as it was
  bool sawDamage_ = false;
};

}  // namespace kavolt::cfstream
