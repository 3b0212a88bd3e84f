#include "platform/open_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace kavolt::platform {
namespace {

struct Writer {
  unsigned long long id;
  dev_t device;
  ino_t inode;
  const FileLayer* layer;
};

struct Registry {
  std::mutex mutex;
  std::vector<Writer> writers;
  unsigned long long lastId = 0;
};

// Never destroyed: files held by other libraries' objects are released while the process ends,
// after the statics of this library may have gone.
Registry& Writers() {
  static auto* registry = new Registry;
  return *registry;
}

}  // namespace

std::optional<WriterClaim> WriterClaim::Take(int descriptor, const FileLayer& layer) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return std::nullopt;
  Registry& registry = Writers();
  const std::scoped_lock lock(registry.mutex);
  const bool held = std::ranges::any_of(registry.writers, [&](const Writer& writer) {
    return writer.device == status.st_dev && writer.inode == status.st_ino &&
           writer.layer != &layer;
  });
  if (held) return std::nullopt;
  registry.writers.push_back({++registry.lastId, status.st_dev, status.st_ino, &layer});
  return WriterClaim(registry.lastId);
}

WriterClaim& WriterClaim::operator=(WriterClaim&& other) noexcept {
  if (this != &other) {
    WriterClaim released(std::exchange(id_, std::exchange(other.id_, 0)));
  }
  return *this;
}

WriterClaim::~WriterClaim() {
  if (id_ == 0) return;
  Registry& registry = Writers();
  const std::scoped_lock lock(registry.mutex);
  std::erase_if(registry.writers, [&](const Writer& writer) { return writer.id == id_; });
}

}  // namespace kavolt::platform
