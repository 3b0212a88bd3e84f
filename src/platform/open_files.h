// The files that this process holds open for writing, whichever file layer opened them. Each layer
// has its own rules among its own handles; across layers a file has one writer.
#pragma once

#include <optional>

namespace kavolt::platform {

// Stands for the layer that holds a file: each layer has one, of static duration, and is known by
// its address.
struct FileLayer {};

// While it lives, the file that the descriptor was open on when it was made counts as written by
// its layer.
class WriterClaim {
 public:
  // None if another layer holds the file for writing, or if the descriptor is bad.
  static std::optional<WriterClaim> Take(int descriptor, const FileLayer& layer);

  WriterClaim(WriterClaim&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  WriterClaim& operator=(WriterClaim&& other) noexcept;
  WriterClaim(const WriterClaim&) = delete;
  WriterClaim& operator=(const WriterClaim&) = delete;
  ~WriterClaim();

 private:
  explicit WriterClaim(unsigned long long id) : id_(id) {}

  unsigned long long id_;  // 0 for one that was moved from
};

}  // namespace kavolt::platform
