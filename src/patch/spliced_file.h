// A file put together from pieces of others, with a few bytes written over them, as a patch
// makes it: written out from the pieces, so that a large file is never copied whole in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::platform {
class FileReplacement;
}

namespace kavolt::patch {

class SplicedFile {
 public:
  // A piece that this does not own, which must outlive it.
  void AppendView(std::string_view piece);
  void Append(std::string piece);

  std::size_t Size() const { return size_; }

  // Little-endian, as Peek32 and Poke32 of byte_sink.h; a field beyond the end throws as theirs.
  std::uint32_t Peek32(std::size_t offset) const;
  void Poke32(std::size_t offset, std::uint32_t value);

  bool WriteTo(platform::FileReplacement& file) const;
  std::string Text() const;

 private:
  struct Piece {
    std::size_t start;
    std::string_view bytes;
  };

  char At(std::size_t offset) const;
  // Calls write(bytes) on the whole in order, in as few calls as the written-over bytes allow.
  template <class Write>
  bool Emit(const Write& write) const;

  std::deque<std::string> owned_;
  std::vector<Piece> pieces_;
  std::map<std::size_t, char> writtenOver_;
  std::size_t size_ = 0;
};

}  // namespace kavolt::patch
