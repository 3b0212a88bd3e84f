// How the variables and watch panes lay out the values of a paused run: a row for each value,
// with its members, groups, tree nodes or elements below it, as deep and as many as the panes
// show; and the watch entries that the watch pane keeps between refreshes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "abi/debug_state.h"

namespace kavolt::editor {

// Compound values open no further than this, and show no more elements than this.
inline constexpr int kMaxValueDepth = 10;
inline constexpr std::int32_t kMaxValueElements = 500;
// Rows sort by this many leading characters of their names.
inline constexpr std::size_t kCompareLength = 29;
// A value tip is cut to this length.
inline constexpr std::size_t kMaxTipLength = 80;
// The longest word whose value a Scrivel view asks for.
inline constexpr std::size_t kMaxTipWord = 119;

struct ValueRow {
  std::string name;
  std::string value;
  abi::DebugValue data = 0;  // the core's value; 0 for a row that has none
  bool expanded = false;
  std::vector<ValueRow> children;
};

// Appends the row of the value, with what lies below it, to the rows.
void InsertValue(const abi::DebuggerTable& debugger, abi::DebugValue value,
                 std::vector<ValueRow>& rows);

// The rows of a frame's variables, sorted. Before, the expanded state of the rows shown so far is
// given back to the debugger by name.
std::vector<ValueRow> VariableRows(const abi::DebuggerTable& debugger, int frame,
                                   const std::vector<ValueRow>& shown);

// The order of two rows' names: their first characters, up to the separator, without case.
bool NameBefore(std::string_view a, std::string_view b);

struct WatchEntry {
  std::string expression;
  bool expanded = false;
};

// "expression|0" or "expression|1".
std::string FormatWatchEntry(const WatchEntry& entry);
std::optional<WatchEntry> ParseWatchEntry(std::string_view text);
// The entries of the rows at the top that have an expression, in order.
std::vector<std::string> CollectWatchEntries(const std::vector<ValueRow>& rows);

// The watch rows for the entries, the empty input row last. A Scrivel view evaluates each entry
// as text; otherwise a variable of the frame is shown with its members, else the evaluation of an
// entry that looks like a script's (a '%' anywhere, a '.' or '$' after the first character).
// Without a debugger nothing is known: no rows.
std::optional<std::vector<ValueRow>> WatchRows(const abi::DebuggerTable* debugger,
                                               const std::vector<std::string>& entries, int frame,
                                               bool scriptView);

// The tip over a word while paused: empty when the word has no value.
std::string ValueTip(const abi::DebuggerTable* debugger, std::string_view word);

// The texts that the panes show.
inline constexpr std::string_view kNameTitle = "Name";
inline constexpr std::string_view kValueTitle = "Value";
std::string CannotEvaluate(std::string_view expression);

}  // namespace kavolt::editor
