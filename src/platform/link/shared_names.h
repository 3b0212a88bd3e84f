// Which running application of this user answers the shared names: the one that holds a lock in
// the socket folder. The system lets the lock go when its holder ends, however it ends, so a
// surviving instance can take the names over.
#pragma once

#include <optional>

namespace kavolt::platform::link {

class SharedNamesLock {
 public:
  // The lock, when no other instance holds it. Throws LinkError when the socket folder is unsafe.
  static std::optional<SharedNamesLock> TryTake();

  SharedNamesLock(SharedNamesLock&& other) noexcept;
  SharedNamesLock& operator=(SharedNamesLock&&) = delete;
  ~SharedNamesLock();

 private:
  explicit SharedNamesLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
};

}  // namespace kavolt::platform::link
