#include "pdf/filters/filter.h"

namespace kavolt::pdf {
namespace {

// A length byte n below 128 is followed by n + 1 bytes; one above, by a byte to repeat 257 - n
// times.
class CRleFilter : public IFilter {
 public:
  std::string_view GetName() const override { return "RunLengthDecode"; }

  void Write(std::string_view bytes) override {
    for (const char byte : bytes) {
      const bool repeats = !run_.empty() && byte == run_.back();
      if (repeats && !repeating_) {
        run_.pop_back();
        EmitRun();
        run_.push_back(byte);
        repeating_ = true;
      } else if (repeats != repeating_ || run_.size() == kLongestRun) {
        EmitRun();
      }
      run_.push_back(byte);
    }
  }

  void End() override {
    EmitRun();
    next_->Write(kEndOfData);
  }

 private:
  static constexpr std::size_t kLongestRun = 128;
  static constexpr std::string_view kEndOfData = "\x80";

  void EmitRun() {
    if (run_.empty()) return;
    const char length = static_cast<char>(repeating_ ? 257 - run_.size() : run_.size() - 1);
    if (repeating_) run_.resize(1);
    next_->Write({&length, 1});
    next_->Write(run_);
    run_.clear();
    repeating_ = false;
  }

  std::string run_;
  bool repeating_ = false;
};

}  // namespace

std::unique_ptr<IFilter> MakeRleFilter() { return std::make_unique<CRleFilter>(); }

}  // namespace kavolt::pdf
