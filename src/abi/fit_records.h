// The records of the requests about fits, their graphs and their output.
#pragma once

#include <cstddef>
#include <cstdint>

#include "abi/host.h"
#include "abi/worksheet_records.h"

namespace kavolt::abi {

// ScrivelFit. `argument` is a member's index, or a method's argument text. Answers 0 for success.
using FitDispatchEntry = std::int32_t(Word context, std::int32_t member, Word argument, void* value,
                                      HostCallback callback);

// Added to a member's id, fetches the member instead of assigning it.
inline constexpr std::int32_t kFitFetchFlag = 0x2000;

// The two codes of Request::ShowFitError after which the fit goes on.
inline constexpr std::int32_t kUselessParameterWarning = 28036;
inline constexpr std::int32_t kMutualDependencyWarning = 28050;

// What the status line says about a running fit; a text goes with each.
enum class FitStatus : std::int32_t {
  None = 0,
  Damping = 16007,
  ParsingConstraints = 16008,
  Iterating = 16009,
  NormalEquations = 16010,
  Trial = 16011,
  ConfidenceLimits = 16012,
};

// The mouse message over the fitter's tool bar that a tip comes with.
enum class TipMouse : std::int32_t { Move = 0x200, LeftDown = 0x201, LeftUp = 0x202 };

// A tool-bar button's tip, at the pointer's place on the screen.
struct ToolbarTip {
  static constexpr std::size_t kTextLimit = 256;
  TipMouse mouse = TipMouse::Move;
  std::int32_t x = 0;
  std::int32_t y = 0;
  char text[kTextLimit + 1] = {};
};

enum class PlotKind : std::int16_t { Data, Fit, Detail, ConfidenceBand, PredictionBand };

struct PlotStyle {
  PlotKind kind = PlotKind::Data;
  std::int16_t options[7] = {0, 4000, 0, 250, 0, 0, 1};
};

// Where a dataset lies. The name is empty, and the column 0, outside the worksheets.
struct ColumnPlace {
  DatasetHandle dataset = nullptr;
  char* sheetName = nullptr;  // a buffer
  std::int32_t column = 0;
};

// Two unused names for columns beside a dataset. `stem` is given; the others are buffers.
struct ColumnNames {
  const char* stem = nullptr;
  char* x = nullptr;
  char* y = nullptr;
};

struct OutputColumn {
  ColumnRole role = ColumnRole::Y;
  // A new worksheet gets this name and a number. Otherwise the column joins the worksheet that has
  // the name, or the one last made with it.
  const char* sheetName = nullptr;
  bool startsSheet = false;
  std::int32_t rows = 0;
  const char* label = nullptr;
  char* createdName = nullptr;  // a buffer for the dataset's full name
  // A new worksheet takes the name as it stands while no window or dataset has it.
  bool exactSheetName = false;
};

}  // namespace kavolt::abi
