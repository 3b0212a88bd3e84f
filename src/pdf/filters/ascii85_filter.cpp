#include <cstdint>

#include "pdf/filters/filter.h"

namespace kavolt::pdf {
namespace {

class CAscii85Filter : public IFilter {
 public:
  CAscii85Filter() { line_.reserve(kLineLength + 1); }

  std::string_view GetName() const override { return "ASCII85Decode"; }

  void Write(std::string_view bytes) override {
    for (const std::uint8_t byte : bytes) {
      group_ |= std::uint32_t{byte} << 8 * (3 - pending_);
      if (++pending_ == 4) PutGroup();
    }
  }

  void End() override {
    constexpr std::string_view kEndMarker = "~>\n";
    if (pending_ > 0) PutGroup();
    if (line_.size() + kEndMarker.size() > kLineLength) EndLine();
    next_->Write(line_);
    next_->Write(kEndMarker);
  }

 private:
  static constexpr std::size_t kLineLength = 75;

  void PutGroup() {
    if (group_ == 0 && pending_ == 4) {
      Put('z');
    } else {
      std::uint32_t weight = 85 * 85 * 85 * 85;
      for (int i = 0; i <= pending_; ++i, weight /= 85) {
        Put(static_cast<char>('!' + group_ / weight % 85));
      }
    }
    group_ = 0;
    pending_ = 0;
  }

  void Put(char character) {
    line_.push_back(character);
    if (line_.size() == kLineLength) EndLine();
  }

  void EndLine() {
    line_.push_back('\n');
    next_->Write(line_);
    line_.clear();
  }

  std::uint32_t group_ = 0;
  int pending_ = 0;
  std::string line_;
};

}  // namespace

std::unique_ptr<IFilter> MakeAscii85Filter() { return std::make_unique<CAscii85Filter>(); }

}  // namespace kavolt::pdf
