#include "objects/cfstream/compound_file.h"

#include <gsf/gsf.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "objects/cfstream/directory_check.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kavolt::cfstream {
namespace {

using platform::MalformedData;

constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr gsf_off_t kBlockSize = 1 << 16;

}  // namespace

Element::Element(GsfInput* input) : input_(input, g_object_unref) {}

std::optional<Element> Element::OpenRoot(const std::filesystem::path& path) {
  const int descriptor = platform::OpenRegularFile(path);
  if (descriptor < 0) {
    const std::string reason = platform::ReadFailure(path);
    if (errno == EINVAL) throw NotARegularFile(reason);
    throw MalformedData("the file cannot be opened");
  }
  std::FILE* stream = fdopen(descriptor, "rb");
  if (stream == nullptr) {
    close(descriptor);
    throw MalformedData("the file cannot be opened");
  }
  const Element file(gsf_input_stdio_new_FILE(path.c_str(), stream, false));
  if (!file.input_) throw MalformedData("the file cannot be opened");
  const guint8* start = gsf_input_read(file.input_.get(), kSignature.size(), nullptr);
  if (start == nullptr || platform::AsText({start, kSignature.size()}) != kSignature) return {};

  CheckDirectory(descriptor);
  GsfInfile* root = gsf_infile_msole_new(file.input_.get(), nullptr);
  if (root == nullptr) throw MalformedData("the file is damaged");
  return Element(GSF_INPUT(root));
}

bool Element::IsStorage() const { return ChildCount() >= 0; }

int Element::ChildCount() const { return gsf_infile_num_children(GSF_INFILE(input_.get())); }

std::string_view Element::ChildName(int index) const {
  return platform::ViewOf(gsf_infile_name_by_index(GSF_INFILE(input_.get()), index));
}

std::optional<Element> Element::OpenChild(int index) const {
  GsfInput* child = gsf_infile_child_by_index(GSF_INFILE(input_.get()), index);
  if (child == nullptr) return std::nullopt;
  return Element(child);
}

bool Element::IsEmpty() const { return gsf_input_size(input_.get()) == 0; }

bool Element::ForEachBlock(const std::function<bool(std::string_view)>& take) const {
  GsfInput* input = input_.get();
  if (gsf_input_seek(input, 0, G_SEEK_SET)) throw MalformedData("a stream is damaged");
  while (const std::size_t size = std::min(gsf_input_remaining(input), kBlockSize)) {
    const guint8* block = gsf_input_read(input, size, nullptr);
    if (block == nullptr) throw MalformedData("a stream is damaged");
    if (!take(platform::AsText({block, size}))) return false;
  }
  return true;
}

std::string FoldedName(std::string_view name) {
  if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
    return platform::ToLower(name);
  }
  const std::unique_ptr<char, void (*)(void*)> folded(
      g_utf8_casefold(name.data(), static_cast<gssize>(name.size())), g_free);
  return folded.get();
}

namespace {

void NoteComplaint(const char*, GLogLevelFlags level, const char* message, void* sawDamage) {
  // Some writers leave an unused table behind, which does no harm.
  const bool isHarmless = platform::ViewOf(message).starts_with("There are not supposed to be");
  const bool isComplaint =
      (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0;
  *static_cast<bool*>(sawDamage) |= isComplaint && !isHarmless;
}

}  // namespace

// The libraries' own domains get a handler each; any other domain, GLib's included, reaches the
// default handler.
QuietLibrary::QuietLibrary() {
  const auto levels =
      static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
  for (std::size_t i = 0; i < std::size(kDomains); ++i) {
    handlers_[i] = g_log_set_handler(kDomains[i], levels, NoteComplaint, &sawDamage_);
  }
  previousDefault_ =
      reinterpret_cast<void (*)()>(g_log_set_default_handler(NoteComplaint, &sawDamage_));
}

QuietLibrary::~QuietLibrary() {
  for (std::size_t i = 0; i < std::size(kDomains); ++i)
    g_log_remove_handler(kDomains[i], handlers_[i]);
  g_log_set_default_handler(reinterpret_cast<GLogFunc>(previousDefault_), nullptr);
}

}  // namespace kavolt::cfstream
