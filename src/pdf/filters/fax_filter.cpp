#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "pdf/filters/fax_codes.h"
#include "pdf/filters/filter.h"

namespace kavolt::pdf {
namespace {

// A row as the columns at which its colour changes. It starts white, so those at even positions
// are changes to black. The end of the row closes the list often enough for any look ahead.
// Each row refills the list of the row before the last, so that a tall image allocates nothing.
using Changes = std::vector<int>;

void FindChanges(std::string_view row, int columns, Changes& changes) {
  changes.clear();
  for (int x = 0; x < columns && !row.empty(); ++x) {
    const bool white = (row[x / 8] >> (7 - x % 8) & 1) != 0;
    if (white != (changes.size() % 2 == 0)) changes.push_back(x);
  }
  changes.insert(changes.end(), 3, columns);
}

// Group 3 codes every few rows by themselves and the others against the row above; Group 4 codes
// all against the row above.
class CFaxFilter : public IFilter {
 public:
  CFaxFilter(int columns, int rows, bool group4)
      : columns_(columns), rows_(rows), k_(rows <= 100 ? 1 : 3), group4_(group4) {
    FindChanges({}, columns, reference_);
  }

  std::string_view GetName() const override { return "CCITTFaxDecode"; }

  std::string GetParams() const override {
    return fmt::format("<</K {} /Columns {} /Rows {}>>", group4_ ? -k_ : k_, columns_, rows_);
  }

  void Write(std::string_view row) override {
    FindChanges(row, columns_, changes_);
    const bool byItself = !group4_ && rowsWritten_++ % (k_ + 1) == 0;
    if (!group4_) {
      while (bitCount_ != 4) Put("0");  // The end-of-line code ends with a byte.
      Put(fax::kEndOfLine);
      Put(byItself ? "1" : "0");
    }
    byItself ? PutRuns(changes_) : PutDifferences(changes_);
    std::swap(reference_, changes_);
    if (bytes_.size() >= kBufferSize) PassOn();
  }

  void End() override {
    for (int i = 0; group4_ && i < 2; ++i) Put(fax::kEndOfLine);
    while (bitCount_ != 0) Put("0");
    PassOn();
  }

 private:
  void Put(std::string_view code) {
    for (const char bit : code) {
      bits_ = bits_ << 1 | (bit == '1');
      bitCount_ = (bitCount_ + 1) % 8;
      if (bitCount_ == 0) bytes_.push_back(static_cast<char>(bits_));
    }
  }

  void PassOn() {
    next_->Write(bytes_);
    bytes_.clear();
  }

  void PutRun(int length, bool white) {
    constexpr int kStep = std::size(fax::kWhiteTerminating);
    constexpr int kShort = std::size(fax::kWhiteMakeUp);
    constexpr int kLong = std::size(fax::kLongMakeUp);
    while (length >= kStep) {
      const int steps = std::min(length / kStep, kShort + kLong);
      Put(steps > kShort ? fax::kLongMakeUp[steps - kShort - 1]
                         : (white ? fax::kWhiteMakeUp : fax::kBlackMakeUp)[steps - 1]);
      length -= steps * kStep;
    }
    Put((white ? fax::kWhiteTerminating : fax::kBlackTerminating)[length]);
  }

  void PutRuns(const Changes& row) {
    for (int i = 0, start = 0; start < columns_; start = row[i++]) {
      PutRun(row[i] - start, i % 2 == 0);
    }
  }

  // The names are those of the standard: a0 is the position reached, a1 and a2 are the next
  // changes in this row, b1 and b2 the next in the row above, starting with one of a1's kind.
  void PutDifferences(const Changes& row) {
    constexpr int kReach = std::size(fax::kVertical) / 2;
    std::size_t a = 0;
    for (int a0 = -1; a0 < columns_;) {
      std::size_t b = std::ranges::upper_bound(reference_, a0) - reference_.begin();
      if (b % 2 != a % 2) ++b;
      const int a1 = row[a];
      const int b1 = reference_[b];
      if (const int b2 = reference_[b + 1]; b2 < a1) {
        Put(fax::kPass);
        a0 = b2;
      } else if (std::abs(a1 - b1) <= kReach) {
        Put(fax::kVertical[a1 - b1 + kReach]);
        a0 = a1;
        a += 1;
      } else {
        const int a2 = row[a + 1];
        Put(fax::kHorizontal);
        PutRun(a1 - std::max(a0, 0), a % 2 == 0);
        PutRun(a2 - a1, a % 2 != 0);
        a0 = a2;
        a += 2;
      }
    }
  }

  int columns_;
  int rows_;
  int k_;
  bool group4_;
  int rowsWritten_ = 0;
  Changes reference_;
  Changes changes_;
  unsigned bits_ = 0;
  int bitCount_ = 0;
  std::string bytes_;
};

}  // namespace

std::unique_ptr<IFilter> MakeFaxFilter(int columns, int rows, bool group4) {
  return std::make_unique<CFaxFilter>(columns, rows, group4);
}

}  // namespace kavolt::pdf
