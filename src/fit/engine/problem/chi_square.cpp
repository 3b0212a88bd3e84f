#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "fit/engine/numerics/block_sums.h"
#include "fit/engine/problem/evaluator.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/state/bound_code.h"
#include "platform/parts.h"
#include "platform/vector_clones.h"

namespace kavolt::fit {
namespace {

// Below these a weight cannot be formed.
constexpr double kSmallestValue = 1e-153;
constexpr double kSmallestDivisor = 1.7e-307;

// What a point's weight is made from: its variance, or for direct weighting the weight itself.
// Where the weight dataset has no value, the last point's stands in.
double WeightSource(const HostLink& host, const Dependent& dependent, int row) {
  if (dependent.weighting == Weighting::Statistical) return std::abs(dependent.y);
  const std::optional<double> value = dependent.weightColumn.Read(host, dependent.weights, row);
  if (!value) return dependent.lastUsableWeight;
  return dependent.weighting == Weighting::Direct ? *value : *value * *value;
}

double WeightFrom(Dependent& dependent, double source) {
  dependent.lastUsableWeight = source;
  return dependent.weighting == Weighting::Direct ? source : 1 / source;
}

bool IsTooSmall(const Dependent& dependent, double source, double smallest) {
  return dependent.weighting != Weighting::Direct && source < smallest;
}

FitError Finish(const SquareSums& sums, FitError error, int varyingCount, ChiSquare& result) {
  const int points = sums.Points();
  if (error == FitError::GeneralFailure) {
    result = {kMissingValue, kMissingValue, kMissingValue, points};
  }
  if (error != FitError::None) return error;
  const int degrees = points - varyingCount;
  result = {.ssr = sums.Residuals(),
            .reduced = degrees > 0 ? sums.Residuals() / degrees : kMissingValue,
            .ssrRatio = sums.Sizes() != 0 ? sums.Residuals() / sums.Sizes() : 0,
            .points = points};
  return points > 0 ? FitError::None : FitError::TooFewPoints;
}

void WriteLiveFitValues(const HostLink& host, std::span<const Dependent> dependents, int row,
                        const Evaluator& evaluator, bool valid) {
  for (const Dependent& dependent : dependents) {
    host.WriteNumber(dependent.curves.onData, row, valid ? dependent.fitted : kMissingValue);
    for (int peak = 0; DatasetHandle curve : dependent.curves.peaks) {
      host.WriteNumber(curve, row, valid ? evaluator.Peak(peak++) : kMissingValue);
    }
  }
}

bool WritesLiveValues(FitObject& fit, int set, LiveValues live) {
  return live == LiveValues::Write && fit.data.DependentsOf(set).front().curves.onData != nullptr;
}

// The live values of a pass in which nothing between the rows can read the curve on the data:
// they go to the core a run at a time, in the order of the rows and with the values that a write
// at each row would have left.
class LiveRun {
 public:
  LiveRun(const HostLink& host, DatasetHandle curve) : host_(host), curve_(curve) {}

  // True where it has written a run.
  bool Add(int row, double value) {
    if (count_ == 0) first_ = row;
    values_[count_++] = value;
    return count_ == values_.size() && Flush();
  }

  bool Flush() {
    if (count_ == 0) return false;
    host_.WriteNumbers(curve_, first_, {values_.data(), count_});
    count_ = 0;
    return true;
  }

 private:
  const HostLink& host_;
  const DatasetHandle curve_;
  int first_ = 0;
  std::size_t count_ = 0;
  std::array<double, kBlockPoints> values_;
};

// Where the set's rows follow one another and it has one dependent without peak curves; the
// pass must also run nothing between the rows that could read the curve.
bool WritesLiveRuns(FitObject& fit, int set) {
  const std::span<const Dependent> dependents = fit.data.DependentsOf(set);
  return fit.data.sets[set].step == 1 && dependents.size() == 1 &&
         dependents.front().curves.peaks.empty();
}

// Reads the rows of a set for a pass that evaluates them one at a time. Where the set has one
// variable and one dependent, its step is 1 and the core lends all the rows' cells of both, x and
// y are read from the core's memory without the checks of a row's own read. The function's code
// runs between the rows and may write cells, which the memory shows at once; where it moves the
// cells the loans are taken anew, and where the core no longer lends all the rows, the rest of the
// pass reads row by row. Where the code cannot touch cells (`cellsStay`), the loans are looked at
// only after the pass itself has written some (`Recheck`).
class RowReader {
 public:
  RowReader(FitData& data, int set, bool cellsStay)
      : data_(data),
        set_(set),
        dependent_(data.DependentsOf(set).front()),
        variable_(data.VariablesOf(set).front()),
        inPlace_(data.DependentsOf(set).size() == 1 && data.VariablesOf(set).size() == 1 &&
                 data.sets[set].step == 1),
        cellsStay_(cellsStay) {}

  void Recheck() { recheck_ = true; }

  // The rows are asked in order, each before the set's `end`.
  RowContent Read(const HostLink& host, int row, std::int64_t end) {
    if (inPlace_ && (y_ == nullptr || recheck_ || !cellsStay_)) Renew(host, row, end);
    if (!inPlace_) return data_.ReadFitDataRow(host, set_, row);
    variable_.x = x_[row - first_];
    dependent_.y = y_[row - first_];
    if (IsMissing(variable_.x)) return RowContent::NoX;
    return IsMissing(dependent_.y) ? RowContent::NoY : RowContent::Complete;
  }

 private:
  [[gnu::noinline]] void Renew(const HostLink& host, int row, std::int64_t end) {
    recheck_ = false;
    if (y_ == nullptr || !HoldsLoans()) Lend(host, row, end);
  }

  bool HoldsLoans() const {
    for (int i = 0; i < loanCount_; ++i) {
      if (loans_[i].IsStale()) return false;
    }
    return true;
  }

  // Both columns' cells from `row` on.
  void Lend(const HostLink& host, int row, std::int64_t end) {
    const int count = static_cast<int>(end - row);
    const double* y = dependent_.yColumn.InPlace(host, dependent_.dataset, row, count);
    const double* x = y != nullptr ? variable_.column.InPlace(host, variable_.dataset, row, count,
                                                              variable_.implicitX)
                                   : nullptr;
    inPlace_ = x != nullptr;
    first_ = row;
    y_ = y;
    x_ = x;
    if (!inPlace_) return;
    loanCount_ = dependent_.yColumn.Loans(loans_.data());
    loanCount_ += variable_.column.Loans(loans_.data() + loanCount_);
  }

  FitData& data_;
  const int set_;
  Dependent& dependent_;
  Independent& variable_;
  bool inPlace_;
  const bool cellsStay_;
  bool recheck_ = false;
  // Those of both columns, checked before every row: a formula that moves the cells makes them
  // stale.
  std::array<abi::Storage, 4> loans_{};
  int loanCount_ = 0;
  int first_ = 0;
  const double* x_ = nullptr;
  const double* y_ = nullptr;
};

// With one dependent and one variable that selects its points by rows, the rows that give points
// are known for the whole pass.
std::optional<RowRange> PointRowsOf(FitData& data, int set) {
  const std::span<Dependent> dependents = data.DependentsOf(set);
  const std::span<Independent> variables = data.VariablesOf(set);
  if (dependents.size() != 1 || variables.size() != 1 || variables.front().byValue) {
    return std::nullopt;
  }
  return abi::Intersect(dependents.front().rows, variables.front().rows);
}

// Evaluates each row of a set that has its x values, and hands `addPoint` each dependent that has
// a point there, with its position in the set. The points gather in `block`, whose sums `flush`
// forms whenever it is full and at the end. A failure of the sums comes before any later one.
// `quiet` says that `evaluate` runs nothing but the function.
FitError ForEachPoint(FitObject& fit, int set, const Evaluator& evaluator, LiveValues live,
                      bool quiet, PointBlock& block, auto evaluate, auto addPoint, auto flush) {
  const HostLink host = fit.host;
  const auto [rows, step] = fit.data.sets[set];
  const std::span<Dependent> dependents = fit.data.DependentsOf(set);
  const bool writes = WritesLiveValues(fit, set, live);
  // Nothing but a function that sees no cells runs between the rows.
  const bool cellsStay = quiet && evaluator.SeesNoCells();
  std::optional<LiveRun> liveRun;
  if (writes && cellsStay && WritesLiveRuns(fit, set)) {
    liveRun.emplace(host, dependents.front().curves.onData);
  }
  fit.data.RenewLoans();
  // The pass's own writes, row by row to the curves, are not known not to move them.
  RowReader reader(fit.data, set, cellsStay && (liveRun || !writes));
  const auto flushFirst = [&](FitError error) {
    if (liveRun) liveRun->Flush();
    const FitError sums = flush();
    return sums != FitError::None ? sums : error;
  };

  // Hands a point to the sums; false, with the pass's result in `ended`, where the pass ends.
  FitError ended = FitError::None;
  const auto add = [&](Dependent& point, std::size_t position, int row) {
    if (const FitError error = addPoint(point, static_cast<int>(position), row);
        error != FitError::None) {
      ended = flushFirst(error);
      return false;
    }
    if (!block.IsFull()) return true;
    ended = flush();
    if (ended == FitError::None) return true;
    if (liveRun) liveRun->Flush();
    return false;
  };
  const std::optional<RowRange> pointRows = PointRowsOf(fit.data, set);

  for (std::int64_t next = rows.first; next < rows.end; next += step) {
    if (host.IsStopRequested()) return flushFirst(FitError::Stopped);
    const int row = fit.iteration.curRow = static_cast<int>(next);
    const RowContent content = reader.Read(host, row, rows.end);
    const bool valid = content != RowContent::NoX && evaluate();
    if (liveRun) {
      if (liveRun->Add(row, valid ? dependents.front().fitted : kMissingValue)) reader.Recheck();
    } else if (writes) {
      WriteLiveFitValues(host, dependents, row, evaluator, valid);
    }
    if (!valid || content == RowContent::NoY) continue;
    if (pointRows) {
      if (pointRows->Contains(row) && !add(dependents.front(), 0, row)) return ended;
      continue;
    }
    if (!fit.data.VariablesInRange(set, row)) continue;
    for (std::size_t j = 0; j < dependents.size(); ++j) {
      if (dependents[j].rows.Contains(row) && !add(dependents[j], j, row)) return ended;
    }
  }
  return flushFirst(FitError::None);
}

// Whether a row of the run lacks x or y or, where the variable selects by value, lies outside its
// values. One loop without branches, which the compiler turns into vector code.
KAVOLT_VECTOR_CLONES bool AnyLacksPoint(const double* x, const double* y, std::size_t count,
                                        bool byValue, ValueRange values) {
  const long checksValues = byValue ? -1 : 0;
  const double lowest = values.begin, highest = values.end;
  long lacks = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const long outside =
        static_cast<long>(!(x[i] >= lowest)) | static_cast<long>(!(x[i] <= highest));
    lacks |= static_cast<long>(IsMissing(x[i])) | static_cast<long>(IsMissing(y[i])) |
             (checksValues & outside);
  }
  return lacks != 0;
}

// The sums that a pass adds its points to; a pass of squares alone has no spread or normal sums.
struct PassTotals {
  SquareSums& squares;
  Spread* spread = nullptr;
  NormalSums* normal = nullptr;

  bool EndSegments() const {
    return squares.EndsASegment() && (spread == nullptr || spread->EndsASegment()) &&
           (normal == nullptr || normal->EndsASegment());
  }
};

// Below this many rows a pass stays on its own thread: waking others would cost more than they
// save. A formula's pass is first worked out over all its rows, and pays for that below more.
constexpr std::int64_t kSharedRows = 2 * kSegmentPoints;
constexpr std::int64_t kSharedFormulaRows = 8 * kSegmentPoints;
// More threads than this make a pass's processor time grow faster than its wait shrinks: each
// point takes longer where more threads work at once. A part of a pass, a few segments, is work
// enough for a thread.
constexpr platform::Sharing kPassSharing{.threads = 4};

// What a thread sums a few segments of a shared pass in: the values of their blocks, the columns
// of their derivatives and the blocks' rows interleaved. Each thread keeps its own from one part to
// the next, and from pass to pass, which would otherwise take the room anew, and clear it, for
// every part.
struct SegmentsRoom {
  std::array<Evaluator::BlockValues, kSegmentsSideBySide> values;
  std::array<std::vector<const double*>, kSegmentsSideBySide> columns;
  Vector interleavedX, interleavedY;
};

SegmentsRoom& ThreadsSegmentsRoom() {
  thread_local SegmentsRoom room;
  return room;
}

// The same for a function that serves blocks, where nothing needs a point's values on its own and
// no code runs between the rows: the rows that would give points are read together, evaluated
// together, and handed to `addPoint` in order. The question whether to stop is still asked before
// every row, and rows from the first that it stops at are left out. With live values, and for a
// formula, every row that has x is evaluated; the run's live values go to the curve on the data
// together, up to the row whose point ended the pass, as they would a row at a time.
template <class AddPoint, class Flush, class AddRun>
class BlockPass {
 public:
  BlockPass(FitObject& fit, int set, Evaluator& evaluator, bool derivatives, bool writes,
            PointBlock& block, AddPoint addPoint, Flush flush, AddRun addRun, int& unserved,
            PassTotals totals)
      : fit_(fit),
        set_(set),
        evaluator_(evaluator),
        derivatives_(derivatives),
        writes_(writes),
        everyX_(writes || evaluator.IsPureFormula()),
        inPlace_(!writes && evaluator.BlocksSeeNoCells()),
        block_(block),
        addPoint_(addPoint),
        flush_(flush),
        addRun_(addRun),
        unserved_(unserved),
        totals_(totals),
        dependent_(fit.data.DependentsOf(set).front()),
        variable_(fit.data.VariablesOf(set).front()) {}

  // A long pass may have its rows' questions asked first and their sums formed on several threads,
  // up to the first row that the threads leave to this one.
  FitError Run() {
    const auto [rows, step] = fit_.data.sets[set_];
    step_ = step;
    fit_.data.RenewLoans();
    std::int64_t next = rows.first, end = rows.end;
    const bool asked = Shares(rows);
    if (asked) {
      end = AskUpTo(rows);
      next = SumShared(static_cast<int>(rows.first), static_cast<int>(end));
    }
    while (next < end) {
      std::size_t count = 0;
      bool stopped = false;
      for (; next < end && count < run_.size(); next += step) {
        if (!asked && (stopped = fit_.host.IsStopRequested())) break;
        // The question before each row sees the row before it as current, as a pass row by row
        // shows it.
        run_[count++] = fit_.iteration.curRow = static_cast<int>(next);
      }
      Read(count);
      KeepRows(count);
      if (!points_.empty()) evaluator_.EvaluateBlock(x_, derivatives_, values_);
      reached_ = count;
      const FitError error = AddPoints();
      if (writes_) WriteLiveValues();
      if (error != FitError::None) return error;
      if (stopped) return FlushFirst(FitError::Stopped);
    }
    return end < rows.end ? FlushFirst(FitError::Stopped) : flush_();
  }

 private:
  FitError FlushFirst(FitError error) {
    const FitError sums = flush_();
    return sums != FitError::None ? sums : error;
  }

  // Where the rows follow one another in the core's memory, what evaluates them sees no cells,
  // and a library's function or a user's formula gives unweighted points to sums that have just
  // ended a segment. Live values go to the curve on the data once the sums are formed.
  bool Shares(abi::RowRange rows) const {
    const std::int64_t least =
        evaluator_.BlocksRunConcurrently() ? kSharedRows : kSharedFormulaRows;
    return step_ == 1 && evaluator_.BlocksSeeNoCells() && rows.end - rows.first >= least &&
           (evaluator_.BlocksRunConcurrently() || evaluator_.IsPureFormula()) &&
           dependent_.weighting == Weighting::None && block_.Count() == 0 && totals_.EndSegments();
  }

  // The question before every row, as the pass would ask it there; the first row where the user
  // asks to stop, else the end.
  // The host and the row are held where the loop keeps them, so that a question costs the call
  // alone.
  std::int64_t AskUpTo(abi::RowRange rows) {
    const HostLink host = fit_.host;
    int& current = fit_.iteration.curRow;
    for (std::int64_t row = rows.first; row < rows.end; ++row) {
      if (host.IsStopRequested()) return row;
      current = static_cast<int>(row);
    }
    return rows.end;
  }

  // The sums of a segment of rows, each summed alone, from where the core keeps the rows. A
  // segment is left to the pass where some row gives no point or no usable value, or where its
  // sums would end.
  struct Segment {
    SquareSums squares;
    Spread spread;
    std::optional<NormalSums> normal;
    double lastFitted = 0;
    bool summed = false;
  };

  // Sums the segments of rows first, ..., end - 1 on several threads, adds those before the first
  // that is left to the pass, in their order, and leaves the pass as it would be after their last
  // row. The first row that is not summed. A formula's parts are worked out by the core, which
  // shares them out to its threads and has each summed where it was worked out.
  int SumShared(int first, int end) {
    const int count = end - first;
    const double* y = count > 0
                          ? dependent_.yColumn.InPlace(fit_.host, dependent_.dataset, first, count)
                          : nullptr;
    const double* x = y != nullptr ? variable_.column.InPlace(fit_.host, variable_.dataset, first,
                                                              count, variable_.implicitX)
                                   : nullptr;
    if (x == nullptr) return first;
    sharedX_ = x;
    sharedY_ = y;
    const std::optional<double> origin =
        totals_.spread != nullptr ? totals_.spread->Origin().value_or(y[0]) : 0;
    std::vector<Segment> segments(platform::PartCount(count, kSegmentPoints));
    for (Segment& segment : segments) {
      segment.spread = Spread(origin);
      if (totals_.normal != nullptr) segment.normal.emplace(evaluator_.Columns());
    }
    // A part of the work is a few segments, summed side by side.
    constexpr int kPartRows = kSegmentsSideBySide * kSegmentPoints;
    auto sumPart = [&](int offset, int rows) {
      const auto group = std::span(segments).subspan(
          static_cast<std::size_t>(offset / kPartRows) * kSegmentsSideBySide,
          platform::PartCount(rows, kSegmentPoints));
      SumSegments(first, offset, rows, group);
    };
    evaluatedFirst_ = !evaluator_.BlocksRunConcurrently();
    sharedFitted_ = nullptr;
    if (writes_ && !evaluatedFirst_) {
      liveShared_.resize(static_cast<std::size_t>(count));
      sharedFitted_ = liveShared_.data();
    }
    if (evaluatedFirst_) {
      // The core works a formula out in parts on its threads, and each is summed there at once.
      const auto take = [](void* context, std::int32_t offset, std::int32_t rows) {
        (*static_cast<decltype(sumPart)*>(context))(offset, rows);
      };
      const std::span<const double> rows(x, static_cast<std::size_t>(count));
      switch (evaluator_.EvaluateFormulaInParts(rows, derivatives_, values_,
                                                {kPartRows, take, &sumPart})) {
        case ScriptFunction::RunAnswer::Done:
          return AddSegments(segments, first, x, y);
        case ScriptFunction::RunAnswer::Refused:
          return first;
        case ScriptFunction::RunAnswer::NotServed:
          evaluator_.EvaluateBlock(rows, derivatives_, values_);
      }
    }
    platform::ForEachPart(
        count, kPartRows, [&](int, int offset, int rows) { sumPart(offset, rows); }, kPassSharing);
    return AddSegments(segments, first, x, y);
  }

  // Adds the segments' sums in their order, up to the first that was left to the pass, and leaves
  // the pass as it would be after their last row. The first row that is not summed.
  int AddSegments(std::span<const Segment> segments, int first, const double* x, const double* y) {
    int summed = 0;
    for (const Segment& segment : segments) {
      if (!segment.summed || !totals_.squares.AddSegment(segment.squares)) break;
      if (totals_.spread != nullptr) totals_.spread->AddSegment(segment.spread);
      if (totals_.normal != nullptr) totals_.normal->AddSegment(*segment.normal);
      summed += segment.squares.Points();
      dependent_.fitted = segment.lastFitted;
    }
    if (summed > 0) {
      fit_.iteration.curRow = first + summed - 1;
      variable_.x = x[summed - 1];
      dependent_.y = y[summed - 1];
    }
    // Every row summed has a value, written in the order of the rows as a pass row by row would.
    if (writes_ && summed > 0) {
      const double* fitted = evaluatedFirst_ ? values_.fitted.data() : sharedFitted_;
      fit_.host.WriteNumbers(dependent_.curves.onData, first,
                             {fitted, static_cast<std::size_t>(summed)});
    }
    return first + summed;
  }

  // The rows of a few segments, the first `offset` rows after the pass's `first`, a block of each
  // at a time. On a thread of its own: reads nothing that another writes, and calls nothing of the
  // core.
  void SumSegments(int first, int offset, int count, std::span<Segment> group) const {
    constexpr std::size_t kMost = kSegmentsSideBySide;
    const std::size_t lanes = group.size();
    SegmentsRoom& room = ThreadsSegmentsRoom();
    std::array<Evaluator::BlockValues, kMost>& values = room.values;
    std::array<std::vector<const double*>, kMost>& columns = room.columns;
    std::vector<PassSums> sums;
    sums.reserve(lanes);
    std::array<bool, kMost> open{};  // still summed
    for (std::size_t lane = 0; lane < lanes; ++lane) {
      Segment& segment = group[lane];
      sums.push_back(segment.normal ? PassSums(segment.squares, segment.spread, *segment.normal)
                                    : PassSums(segment.squares));
      columns[lane].resize(evaluator_.Columns().size());
      open[lane] = true;
    }
    std::array<PassSums::Run, kMost> runs{};
    std::array<bool, kMost> added{};
    Vector& interleavedX = room.interleavedX;
    Vector& interleavedY = room.interleavedY;
    // Only the normal equations take interleaved points.
    const bool interleaves = !evaluatedFirst_ && derivatives_ && lanes == kMost;
    if (interleaves) {
      interleavedX.resize(kMost * kBlockPoints);
      interleavedY.resize(kMost * kBlockPoints);
    }
    for (int done = 0; std::ranges::any_of(open, std::identity()); done += kBlockPoints) {
      const bool whole =
          interleaves && std::ranges::all_of(open, std::identity()) &&
          count - static_cast<int>(kMost - 1) * kSegmentPoints - done >= kBlockPoints;
      if (whole && SumInterleaved(first, offset + done, sums, interleavedX, interleavedY, values[0],
                                  group)) {
        continue;
      }
      for (std::size_t lane = 0; lane < lanes; ++lane) {
        const int start = static_cast<int>(lane) * kSegmentPoints + done;
        const int points =
            open[lane] ? std::min({kBlockPoints, kSegmentPoints - done, count - start}) : 0;
        runs[lane] = {};
        if (points <= 0) {
          if (open[lane]) group[lane].summed = true;
          open[lane] = false;
          continue;
        }
        if (!Serve(first, offset + start, points, values[lane], columns[lane], runs[lane])) {
          open[lane] = false;
          runs[lane] = {};
        }
      }
      PassSums::AddUnweighted(sums, std::span(runs).first(lanes), std::span(added).first(lanes));
      for (std::size_t lane = 0; lane < lanes; ++lane) {
        if (runs[lane].count == 0) continue;
        if (!added[lane]) {
          open[lane] = false;
          continue;
        }
        group[lane].lastFitted = runs[lane].fitted[runs[lane].count - 1];
      }
    }
  }

  // A block of each segment of a whole group, `at` rows after the pass's `first` in the first,
  // evaluated in one call with the points of the segments interleaved, point i of segment j at
  // kSegmentsSideBySide i + j, and summed from there. False, with nothing added, where some row of
  // them gives no point or no usable value or would end its sums: the blocks then go one by one.
  // Whether the rows give points is tested as they are interleaved, and whether their values are
  // usable as they are summed.
  bool SumInterleaved(int first, int at, std::span<PassSums> sums, Vector& x, Vector& y,
                      Evaluator::BlockValues& values, std::span<Segment> group) const {
    constexpr int kLanes = kSegmentsSideBySide;
    std::array<const double*, kLanes> rowsX, rowsY;
    for (int lane = 0; lane < kLanes; ++lane) {
      const int start = at + lane * kSegmentPoints;
      rowsX[lane] = sharedX_ + start;
      rowsY[lane] = sharedY_ + start;
      const int row = first + start;
      if (!AllInRange(row, row + kBlockPoints - 1)) return false;
    }
    const Admitted xAdmitted{.bounded = variable_.byValue,
                             .lowest = variable_.values.begin,
                             .highest = variable_.values.end};
    if (!Interleave(rowsX.data(), kBlockPoints, x.data(), xAdmitted) ||
        !Interleave(rowsY.data(), kBlockPoints, y.data())) {
      return false;
    }
    evaluator_.EvaluateLibraryBlock(x, derivatives_, values, Evaluator::Checks::FailuresOnly);
    if (!values.allUsable ||
        !PassSums::AddUnweightedInterleaved(sums, y.data(), values.fitted.data(),
                                            values.columns.data(), kBlockPoints)) {
      return false;
    }
    for (int lane = 0; lane < kLanes; ++lane) {
      group[lane].lastFitted = values.fitted[std::size_t(kLanes) * (kBlockPoints - 1) + lane];
      // A live pass keeps each row's value in its place for the curve on the data.
      for (int i = 0; sharedFitted_ != nullptr && i < kBlockPoints; ++i) {
        sharedFitted_[at + lane * kSegmentPoints + i] =
            values.fitted[std::size_t(kLanes) * i + lane];
      }
    }
    return true;
  }

  // The run of `points` rows `at` rows after the pass's `first`, evaluated into `values` unless
  // that was done before; false where some row gives no point or, where the values were worked out
  // before, no usable value. A library's values are left to the sums, which refuse those that are
  // not usable.
  bool Serve(int first, int at, int points, Evaluator::BlockValues& values,
             std::vector<const double*>& columns, PassSums::Run& run) const {
    const auto from = static_cast<std::size_t>(at);
    const auto size = static_cast<std::size_t>(points);
    const int row = first + at;
    if (!AllGivePoints(row, row + points - 1, sharedX_ + from, sharedY_ + from, size)) return false;
    const double* fitted = nullptr;
    if (evaluatedFirst_) {
      const std::span<const std::uint8_t> usable = std::span(values_.usable).subspan(from, size);
      if (!values_.allUsable && std::ranges::count(usable, 0) > 0) return false;
      fitted = values_.fitted.data() + from;
      for (std::size_t k = 0; derivatives_ && k < columns.size(); ++k) {
        columns[k] = values_.columns[k] + from;
      }
    } else {
      evaluator_.EvaluateLibraryBlock({sharedX_ + from, size}, derivatives_, values,
                                      Evaluator::Checks::FailuresOnly);
      if (!values.allUsable) return false;
      fitted = values.fitted.data();
      if (derivatives_) std::ranges::copy(values.columns, columns.begin());
      if (sharedFitted_ != nullptr) std::copy_n(fitted, size, sharedFitted_ + from);
    }
    run = {sharedY_ + from, fitted, columns.data(), points};
    return true;
  }

  void Read(std::size_t count) {
    runX_ = copiedX_.data();
    runY_ = copiedY_.data();
    if (!ReadInPlace(count)) {
      const std::span<const int> rows(run_.data(), count);
      dependent_.yColumn.Values(fit_.host, dependent_.dataset, rows, copiedY_.data());
      variable_.column.Values(fit_.host, variable_.dataset, rows, copiedX_.data(),
                              variable_.implicitX);
    }
    if (count == 0) return;
    fit_.iteration.curRow = run_[count - 1];
    variable_.x = runX_[count - 1];
  }

  // Rows one after another are read where the core keeps them, not copied, where nothing that the
  // pass runs writes cells: the loan then holds from one run to the next.
  bool ReadInPlace(std::size_t count) {
    if (count == 0 || step_ != 1 || !inPlace_) return false;
    const int first = run_[0];
    const int rows = static_cast<int>(count);
    const double* y = dependent_.yColumn.InPlace(fit_.host, dependent_.dataset, first, rows);
    const double* x =
        variable_.column.InPlace(fit_.host, variable_.dataset, first, rows, variable_.implicitX);
    if (y == nullptr || x == nullptr) return false;
    runY_ = y;
    runX_ = x;
    return true;
  }

  bool GivesPoint(std::size_t i) const {
    const int row = run_[i];
    const double x = runX_[i];
    const bool inside = variable_.byValue ? x >= variable_.values.begin && x <= variable_.values.end
                                          : variable_.rows.Contains(row);
    return !IsMissing(x) && !IsMissing(runY_[i]) && inside && dependent_.rows.Contains(row);
  }

  // The run's position of the k-th row that is evaluated.
  std::size_t RunIndex(std::size_t k) const { return allKept_ ? k : keptAt_[k]; }

  // Whether the rows from `first` to `last` lie where the set's points are taken from, which is
  // tested at their ends and holds for the rows between.
  bool AllInRange(int first, int last) const {
    const auto holds = [&](abi::RowRange rows) {
      return rows.Contains(first) && rows.Contains(last);
    };
    return holds(dependent_.rows) && (variable_.byValue || holds(variable_.rows));
  }

  // Whether every row of a run gives a point: the rows from `first` to `last` with their values,
  // which are tested in one loop without branches.
  bool AllGivePoints(int first, int last, const double* x, const double* y,
                     std::size_t count) const {
    return AllInRange(first, last) &&
           !AnyLacksPoint(x, y, count, variable_.byValue, variable_.values);
  }

  // The same for the present run.
  bool AllGivePoints(std::size_t count) const {
    return count == 0 || AllGivePoints(run_[0], run_[count - 1], runX_, runY_, count);
  }

  // Usually every row of a run is evaluated and gives a point, and the run is taken as it is.
  void KeepRows(std::size_t count) {
    keptAt_.clear();
    allPoints_ = AllGivePoints(count);
    // A row that gives no point is evaluated where it has x, if every such row is.
    allKept_ = allPoints_ || (everyX_ && std::ranges::none_of(std::span(runX_, count), IsMissing));
    if (allKept_) {
      points_ = {run_.data(), count};
      x_ = {runX_, count};
      y_ = {runY_, count};
      return;
    }
    keptRows_.clear();
    keptX_.clear();
    keptY_.clear();
    allPoints_ = true;
    for (std::size_t i = 0; i < count; ++i) {
      const bool point = GivesPoint(i);
      if (!point && (!everyX_ || IsMissing(runX_[i]))) continue;
      allPoints_ = allPoints_ && point;
      keptAt_.push_back(i);
      keptRows_.push_back(run_[i]);
      keptX_.push_back(runX_[i]);
      keptY_.push_back(runY_[i]);
    }
    points_ = keptRows_;
    x_ = keptX_;
    y_ = keptY_;
  }

  // Where a point ends the pass, the rows after it are left as they were.
  FitError Ended(std::size_t k, FitError error) {
    reached_ = RunIndex(k) + 1;
    return error;
  }

  FitError AddPoints() {
    if (points_.empty()) return FitError::None;
    if (allPoints_ && dependent_.weighting == Weighting::None && values_.allUsable) return AddAll();
    for (std::size_t k = 0; k < points_.size(); ++k) {
      if (values_.usable[k] == 0) ++unserved_;
      if (values_.usable[k] == 0 || (!allPoints_ && !GivesPoint(RunIndex(k)))) continue;
      dependent_.y = y_[k];
      dependent_.fitted = values_.fitted[k];
      const FitError error = addPoint_(dependent_, values_, k, points_[k]);
      if (error != FitError::None) return Ended(k, FlushFirst(error));
      if (!block_.IsFull()) continue;
      if (const FitError sums = flush_(); sums != FitError::None) return Ended(k, sums);
    }
    return FitError::None;
  }

  // Unweighted points that all have values go to the sums straight from where they lie, unless
  // some of them ends the sums; else over a block at a time.
  FitError AddAll() {
    const bool added =
        block_.Count() == 0 && addRun_(y_.data(), values_.fitted.data(), values_.columns.data(),
                                       static_cast<int>(points_.size()));
    for (std::size_t first = added ? points_.size() : 0; first < points_.size();) {
      const int count = std::min<int>(block_.Room(), static_cast<int>(points_.size() - first));
      block_.AddRun(y_.data(), values_.fitted.data(), values_.columns.data(), first, count);
      first += count;
      if (!block_.IsFull()) continue;
      if (const FitError sums = flush_(); sums != FitError::None) return Ended(first - 1, sums);
    }
    dependent_.y = y_.back();
    dependent_.fitted = values_.fitted.back();
    return FitError::None;
  }

  // A row without x, or one that the function gives no value at, has the missing value.
  void WriteLiveValues() {
    if (reached_ == 0) return;
    std::span<const double> live(values_.fitted.data(), reached_);
    if (!allKept_ || !values_.allUsable) {
      live_.clear();
      for (std::size_t i = 0, k = 0; i < reached_; ++i) {
        const bool hasValue = !IsMissing(runX_[i]) && values_.usable[k++] != 0;
        live_.push_back(hasValue ? values_.fitted[k - 1] : kMissingValue);
      }
      live = live_;
    }
    const DatasetHandle curve = dependent_.curves.onData;
    if (step_ == 1) {
      fit_.host.WriteNumbers(curve, run_[0], live);
      return;
    }
    for (std::size_t i = 0; i < live.size(); ++i) fit_.host.WriteNumber(curve, run_[i], live[i]);
  }

  FitObject& fit_;
  const int set_;
  Evaluator& evaluator_;
  const bool derivatives_;
  const bool writes_;
  // Every row that has x is evaluated, not only those that give points: for the live values, or
  // for a formula, whose evaluations set the core's variable as a pass row by row does.
  const bool everyX_;
  const bool inPlace_;
  PointBlock& block_;
  AddPoint addPoint_;
  Flush flush_;
  AddRun addRun_;
  int& unserved_;  // rows evaluated without a usable value or derivatives
  PassTotals totals_;
  Dependent& dependent_;
  Independent& variable_;
  int step_ = 1;

  std::vector<int> run_ = std::vector<int>(kBlockPoints);
  Vector copiedX_ = Vector(kBlockPoints), copiedY_ = Vector(kBlockPoints);
  // The run's values: the copies, or the core's cells themselves.
  const double* runX_ = copiedX_.data();
  const double* runY_ = copiedY_.data();
  bool allKept_ = true;
  std::vector<std::size_t> keptAt_;  // unless the whole run is kept
  std::vector<int> keptRows_;
  Vector keptX_, keptY_;
  // The rows of the present run that are evaluated, and their values.
  std::span<const int> points_;
  std::span<const double> x_, y_;
  bool allPoints_ = true;    // every row evaluated gives a point
  std::size_t reached_ = 0;  // the rows of the run whose live values are written
  Evaluator::BlockValues values_;
  Vector live_;
  // The rows of the part of the pass that is shared out to threads, and whether their values were
  // worked out before, in `values_`.
  const double* sharedX_ = nullptr;
  const double* sharedY_ = nullptr;
  bool evaluatedFirst_ = false;
  // For live values, where the rows' values are not kept in `values_`: each row's, in its place.
  double* sharedFitted_ = nullptr;
  Vector liveShared_;
};

// Peak curves that are written during the fit need each point's own evaluation.
bool GoesByBlocks(FitObject& fit, int set, const Evaluator& evaluator, bool derivatives,
                  LiveValues live) {
  return evaluator.ServesBlocks(derivatives) &&
         (!WritesLiveValues(fit, set, live) ||
          fit.data.DependentsOf(set).front().curves.peaks.empty());
}

FitError ForEachPointByBlocks(FitObject& fit, int set, Evaluator& evaluator, bool derivatives,
                              LiveValues live, PointBlock& block, auto addPoint, auto flush,
                              auto addRun, int& unserved, PassTotals totals) {
  const bool writes = WritesLiveValues(fit, set, live);
  return BlockPass(fit, set, evaluator, derivatives, writes, block, addPoint, flush, addRun,
                   unserved, totals)
      .Run();
}

// Whatever a pass writes to the curves on the data, it is no longer what an earlier pass left.
void ForgetFilledCurves(std::span<Dependent> dependents) {
  for (Dependent& dependent : dependents) dependent.curves.filledOnData = {};
}

}  // namespace

FitError FitRun::SumSquares(int set, LiveValues live, SquareSums& sums) {
  FitObject& fit = fit_;
  Evaluator evaluator(fit, set);
  PointBlock block(0);
  const auto evaluate = [&] { return evaluator.EvaluateFitFunction(); };
  const auto addPoint = [&](Dependent& point, int, int row) {
    double weight = 1;
    if (point.weighting != Weighting::None) {
      const double source = WeightSource(host_, point, row);
      const bool usable = !IsTooSmall(point, source, kSmallestDivisor);
      weight = WeightFrom(point, usable ? source : point.lastUsableWeight);
    }
    block.Add(point.y, point.fitted, weight);
    return FitError::None;
  };
  const auto flush = [&] {
    const int count = block.Count();
    const bool fits = sums.Add(block, count) == count;
    block.Clear();
    return fits ? FitError::None : FitError::GeneralFailure;
  };
  const std::span<Dependent> dependents = data_.DependentsOf(set);
  const bool writes = WritesLiveValues(fit, set, live);
  ForgetFilledCurves(dependents);
  FitError error = FitError::None;
  const bool byBlocks = GoesByBlocks(fit, set, evaluator, false, live);
  if (byBlocks) {
    const auto addBlockPoint = [&](Dependent& point, const Evaluator::BlockValues&, std::size_t,
                                   int row) { return addPoint(point, 0, row); };
    PassSums direct(sums);
    const auto addRun = [&](const double* y, const double* fitted, const double* const*,
                            int count) { return direct.AddUnweighted(y, fitted, nullptr, count); };
    int unserved = 0;
    error = ForEachPointByBlocks(fit, set, evaluator, false, live, block, addBlockPoint, flush,
                                 addRun, unserved, {.squares = sums});
  } else {
    error = ForEachPoint(fit, set, evaluator, live, true, block, evaluate, addPoint, flush);
  }
  // The live values went to every row. Making the curve on the data would give it the same again
  // where it evaluates as the pass did: by blocks after blocks, or a pure formula point by point.
  const FitSet& fitSet = data_.sets[set];
  if (error == FitError::None && writes && fitSet.step == 1 &&
      (byBlocks || evaluator.IsPureFormula())) {
    for (Dependent& dependent : dependents) dependent.curves.filledOnData = fitSet.rows;
  }
  return error;
}

FitError FitRun::SumNormalEquations(int set, SquareSums& sums, Spread& spread,
                                    NormalEquations& equations) {
  FitObject& fit = fit_;
  ForgetFilledCurves(data_.DependentsOf(set));
  Evaluator evaluator(fit, set);
  PointBlock block(static_cast<int>(evaluator.Columns().size()));
  NormalSums normal(evaluator.Columns());
  const bool notifies = ChangeTimingOf(fit) == ChangeTiming::EachStep;
  const auto evaluate = [&] {
    if (!evaluator.EvaluateWithJacobian()) {
      ++equations.unservedRows;
      return false;
    }
    if (notifies) RunOnParamChange(fit, ChangeTiming::EachStep);
    return true;
  };
  // Weighs a point, and hands the weight to `addToBlock`; a weight that cannot be formed fails.
  const auto addWeighted = [&](Dependent& point, int row, auto addToBlock) {
    double weight = 1;
    if (point.weighting != Weighting::None) {
      const double source = WeightSource(host_, point, row);
      if (IsTooSmall(point, source, kSmallestValue)) {
        return point.weighting == Weighting::Statistical ? FitError::ZeroValue
                                                         : FitError::ZeroError;
      }
      weight = WeightFrom(point, source);
    }
    addToBlock(weight);
    return FitError::None;
  };
  const auto addPoint = [&](Dependent& point, int position, int row) {
    return addWeighted(point, row, [&](double weight) {
      block.Add(point.y, point.fitted, weight, evaluator.JacobianRow(position).data());
    });
  };
  const auto addBlockPoint = [&](Dependent& point, const Evaluator::BlockValues& values,
                                 std::size_t index, int row) {
    return addWeighted(point, row, [&](double weight) {
      block.Add(point.y, point.fitted, weight, values.columns.data(), index);
    });
  };
  // A point's sum of squares is tested before its derivatives.
  const auto flush = [&] {
    const int count = block.Count();
    const int overflow = normal.FirstOverflow(block);
    const int tested = std::min(overflow + 1, count);
    const bool fits = sums.Add(block, tested) == tested && overflow == count;
    if (fits) {
      normal.Add(block);
      spread.Add(block);
    }
    block.Clear();
    return fits ? FitError::None : FitError::GeneralFailure;
  };
  PassSums direct(sums, spread, normal);
  const auto addRun = [&](const double* y, const double* fitted, const double* const* columns,
                          int count) { return direct.AddUnweighted(y, fitted, columns, count); };
  constexpr LiveValues kLive = LiveValues::Write;
  const bool byBlocks = !notifies && GoesByBlocks(fit, set, evaluator, true, kLive);
  const FitError error =
      byBlocks
          ? ForEachPointByBlocks(fit, set, evaluator, true, kLive, block, addBlockPoint, flush,
                                 addRun, equations.unservedRows,
                                 {.squares = sums, .spread = &spread, .normal = &normal})
          : ForEachPoint(fit, set, evaluator, kLive, !notifies, block, evaluate, addPoint, flush);
  normal.AddTo(equations.alpha, equations.beta);
  return error;
}

FitError FitRun::ComputeChiSquare(ChiSquare& result, LiveValues live) {
  SquareSums sums;
  FitError error = FitError::None;
  for (int set = 0; set < data_.SetCount() && error == FitError::None; ++set) {
    error = SumSquares(set, live, sums);
  }
  return Finish(sums, error, parameters_.VaryingCount(), result);
}

FitError FitRun::FormNormalEquations(NormalEquations& equations) {
  const int count = parameters_.VaryingCount();
  equations.alpha = Matrix(count, count);
  equations.beta = Vector(count);
  equations.unservedRows = 0;

  SquareSums sums;
  Spread spread;
  FitError error = FitError::None;
  for (int set = 0; set < data_.SetCount() && error == FitError::None; ++set) {
    error = SumNormalEquations(set, sums, spread, equations);
  }
  if (error == FitError::None) {
    equations.determination = spread.Value() != 0 ? 1 - sums.Residuals() / spread.Value() : 0;
  }
  return Finish(sums, error, count, equations.chiSquare);
}

}  // namespace kavolt::fit
