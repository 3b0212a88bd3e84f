// The records of the requests that values send about the datasets they are bound to.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "abi/dataset_records.h"
#include "abi/host.h"

namespace kavolt::abi {

struct ChangeNotice {
  static constexpr std::int32_t kModified = 0x1;   // rows were written
  static constexpr std::int32_t kRedraw = 0x2;     // what shows the data should follow
  static constexpr std::int32_t kRangeGrew = 0x4;  // rows were added

  std::int32_t flags = 0;
};

// Any order but kAscending is descending.
struct SortOrder {
  static constexpr std::int32_t kAscending = 1;
  std::int32_t order = kAscending;
};

// One cell in the dataset's own kind: Float uses `single`, Short `narrow`, the other integer kinds
// `integer` and the rest `real`. A read fills all four.
struct TypedCell {
  enum class Operation : std::int16_t { Read = 0x2000, Write = 0x3000 };

  Operation operation = Operation::Read;
  std::int32_t index = 0;
  double real = 0;
  float single = 0;
  std::int32_t integer = 0;
  std::int16_t narrow = 0;
};

// While its state is open, the numbers of a dataset stand for groups, counted from 1.
struct StateRecord {
  enum class Step : std::int32_t { Join = 0, Open = 1, Query = 2, Close = 3 };

  Step step = Step::Join;
  std::int32_t option = 0;
};

// The rows of a dataset that are on show.
struct DisplayRange {
  enum class Phase : std::int32_t {
    Set = 1,    // shows `rows`
    Query = 2,  // fills `shown`
    Bind = 3,   // fills `shown`, then shows `rows`
  };

  RowRange rows;
  RowRange shown;
  Phase phase = Phase::Set;
};

// A trim narrows the used rows by the missing ones at one end.
struct TrimOptions {
  static constexpr std::int32_t kWholePoints = 0x30000;  // a missing x counts too
  static constexpr std::int32_t kMoveUp = 0x40000;       // leading: the other rows close the gap
  static constexpr std::int32_t kDrop = 0x80000;         // trailing: the rows are given up
  static constexpr std::int32_t kTogetherWithX = 0x100000;

  std::int32_t flags = 0;
};

// What another dataset is to a dataset of y values.
enum class Relation : std::int32_t {
  XError = 6,
  YError = 7,
  XErrorPlus = 8,
  XErrorMinus = 9,
  YErrorPlus = 10,
  YErrorMinus = 11,
};

struct RelatedDataset {
  DatasetHandle dataset = nullptr;
  Relation relation{};
};

// What a pair series tells the core about a block.
struct PairDescription {
  DatasetHandle y = nullptr;
  DatasetHandle x = nullptr;
  std::vector<RelatedDataset> related;
};

struct RelatedDatasets {
  DatasetHandle of = nullptr;
  std::array<RelatedDataset, 10> entries{};
  std::int32_t count = 0;
};

}  // namespace kavolt::abi
