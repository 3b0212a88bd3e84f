#include "patch/spliced_file.h"

#include <algorithm>
#include <stdexcept>

#include "platform/byte_reader.h"
#include "platform/files.h"

namespace kavolt::patch {
namespace {

constexpr int kFieldBytes = 4;
constexpr int kBitsPerByte = 8;
constexpr std::uint32_t kByteMask = 0xFF;

}  // namespace

void SplicedFile::AppendView(std::string_view piece) {
  if (piece.empty()) return;
  pieces_.push_back({size_, piece});
  size_ += piece.size();
}

void SplicedFile::Append(std::string piece) { AppendView(owned_.emplace_back(std::move(piece))); }

char SplicedFile::At(std::size_t offset) const {
  if (const auto over = writtenOver_.find(offset); over != writtenOver_.end()) return over->second;
  const auto piece = std::ranges::upper_bound(pieces_, offset, {}, &Piece::start) - 1;
  return piece->bytes[offset - piece->start];
}

std::uint32_t SplicedFile::Peek32(std::size_t offset) const {
  if (offset > size_ || size_ - offset < kFieldBytes) {
    throw platform::MalformedData("a field beyond the end of the file");
  }
  std::uint32_t value = 0;
  for (int i = kFieldBytes - 1; i >= 0; --i) {
    value = (value << kBitsPerByte) | static_cast<unsigned char>(At(offset + i));
  }
  return value;
}

void SplicedFile::Poke32(std::size_t offset, std::uint32_t value) {
  if (offset > size_ || size_ - offset < kFieldBytes) {
    throw std::out_of_range("a field beyond the end of the file");
  }
  for (int i = 0; i < kFieldBytes; ++i, value >>= kBitsPerByte) {
    writtenOver_[offset + i] = static_cast<char>(value & kByteMask);
  }
}

template <class Write>
bool SplicedFile::Emit(const Write& write) const {
  auto over = writtenOver_.begin();
  for (const Piece& piece : pieces_) {
    const std::size_t end = piece.start + piece.bytes.size();
    std::size_t at = piece.start;
    while (at < end) {
      if (over != writtenOver_.end() && over->first == at) {
        std::string run;
        for (; over != writtenOver_.end() && over->first == at && at < end; ++over, ++at) {
          run += over->second;
        }
        if (!write(std::string_view(run))) return false;
        continue;
      }
      const std::size_t next = over != writtenOver_.end() ? std::min(over->first, end) : end;
      if (!write(piece.bytes.substr(at - piece.start, next - at))) return false;
      at = next;
    }
  }
  return true;
}

bool SplicedFile::WriteTo(platform::FileReplacement& file) const {
  return Emit([&](std::string_view bytes) { return file.Write(bytes); });
}

std::string SplicedFile::Text() const {
  std::string text;
  text.reserve(size_);
  Emit([&](std::string_view bytes) { return text.append(bytes), true; });
  return text;
}

}  // namespace kavolt::patch
