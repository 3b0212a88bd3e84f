#include "editor/debug/value_tree.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/text.h"

namespace kavolt::editor {
namespace {

using abi::DebuggerTable;
using abi::DebugValue;
using abi::DebugValueKind;

constexpr std::string_view kNoName = "(no name)";
constexpr std::string_view kNoValue = "(no value)";
constexpr char kCompareSeparator = ' ';
constexpr char kEntryMark = '|';
constexpr std::string_view kAttributeSeparator = ", ";
constexpr std::string_view kAttributeOpen = " (";
constexpr std::string_view kAttributeClose = ")";
// The attributes of a tree node that its row shows, in this order.
constexpr std::array<std::string_view, 7> kNodeAttributes = {
    "ID", "Type", "Label", "Unit", "Format", "Min", "Max",
};

// Elements are numbered as a script numbers rows, from 1.
std::string IndexName(std::int32_t index) { return fmt::format("[{}]", index + 1); }

std::string OrText(const char* text, std::string_view otherwise) {
  return text != nullptr ? std::string(text) : std::string(otherwise);
}

// The depth of the row being made; it goes up as a value is entered and down as it is left.
struct Depth {
  int value = 0;
};

class DepthStep {
 public:
  explicit DepthStep(Depth& depth) : depth_(depth) { ++depth_.value; }
  DepthStep(const DepthStep&) = delete;
  DepthStep& operator=(const DepthStep&) = delete;
  ~DepthStep() { --depth_.value; }
  bool OpensFurther() const { return depth_.value <= kMaxValueDepth; }

 private:
  Depth& depth_;
};

class Layout {
 public:
  explicit Layout(const DebuggerTable& debugger) : debugger_(debugger) {}

  void Insert(DebugValue value, std::vector<ValueRow>& rows) {
    const DepthStep step(depth_);
    const Word self = debugger_.self;
    ValueRow row{OrText(debugger_.name(self, value), kNoName),
                 OrText(debugger_.text(self, value), kNoValue), value};
    const auto kind = static_cast<DebugValueKind>(debugger_.kind(self, value));
    const std::int32_t count = std::min(debugger_.elementCount(self, value), kMaxValueElements);
    switch (kind) {
      case DebugValueKind::ObjectArray:
        if (step.OpensFurther()) Members(value, row);
        break;
      case DebugValueKind::Grouped:
        if (step.OpensFurther()) Groups(value, count, row);
        break;
      case DebugValueKind::Tree:
      case DebugValueKind::TreeNode:
        Node(value, row, step.OpensFurther());
        break;
      default:
        if (count >= 2) Elements(value, count, row);
    }
    row.expanded = debugger_.expanded(self, value) != 0;
    rows.push_back(std::move(row));
  }

 private:
  using Word = abi::Word;

  void Members(DebugValue value, ValueRow& row) {
    const std::int32_t members =
        std::min(debugger_.memberCount(debugger_.self, value), kMaxValueElements);
    for (std::int32_t i = 0; i < members; ++i) {
      if (const DebugValue member = debugger_.memberAt(debugger_.self, value, i))
        Insert(member, row.children);
    }
  }

  // With two groups or more each has a row of its own; with one its elements go under the value.
  void Groups(DebugValue value, std::int32_t count, ValueRow& row) {
    const std::int32_t groups = debugger_.groupCount(debugger_.self, value);
    for (std::int32_t group = 0; group < groups; ++group) {
      ValueRow* under = &row;
      if (groups >= 2) {
        row.children.push_back(
            {IndexName(group),
             OrText(debugger_.groupText(debugger_.self, value, group), kNoValue)});
        under = &row.children.back();
      }
      for (std::int32_t i = 0; i < count; ++i) {
        if (const DebugValue element = debugger_.groupElement(debugger_.self, value, group, i))
          Insert(element, under->children);
      }
    }
  }

  // A node without children carries its attributes in its name, one with children in its value.
  void Node(DebugValue value, ValueRow& row, bool opensFurther) {
    std::string attributes;
    for (std::string_view name : kNodeAttributes) {
      const char* text = debugger_.attribute(debugger_.self, value, std::string(name).c_str());
      if (text == nullptr) continue;
      if (!attributes.empty()) attributes += kAttributeSeparator;
      attributes += fmt::format("{}={}", name, text);
    }
    const std::int32_t children = debugger_.memberCount(debugger_.self, value);
    if (children == 0) {
      if (!attributes.empty())
        row.name += std::string(kAttributeOpen) + attributes + std::string(kAttributeClose);
      return;
    }
    if (!attributes.empty()) row.value = attributes;
    if (!opensFurther) return;
    for (std::int32_t i = 0; i < std::min(children, kMaxValueElements); ++i) {
      if (const DebugValue child = debugger_.memberAt(debugger_.self, value, i))
        Insert(child, row.children);
    }
  }

  void Elements(DebugValue value, std::int32_t count, ValueRow& row) {
    for (std::int32_t i = 0; i < count; ++i) {
      row.children.push_back(
          {IndexName(i), OrText(debugger_.elementText(debugger_.self, value, i), kNoValue)});
    }
  }

  const DebuggerTable& debugger_;
  Depth depth_;
};

std::string_view CompareKey(std::string_view name) {
  name = name.substr(0, std::min(name.size(), kCompareLength));
  return name.substr(0, std::min(name.find(kCompareSeparator), name.size()));
}

// A script's expression names a text variable, a member or a text member.
bool LooksLikeScript(std::string_view expression) {
  if (expression.find('%') != expression.npos) return true;
  const std::string_view rest = expression.substr(std::min<std::size_t>(1, expression.size()));
  return rest.find_first_of(".$") != rest.npos;
}

std::optional<std::string> Evaluated(const DebuggerTable& debugger, const std::string& text) {
  const char* value = debugger.evaluate(debugger.self, text.c_str());
  if (value == nullptr || *value == 0) return std::nullopt;
  return std::string(value);
}

}  // namespace

void InsertValue(const DebuggerTable& debugger, DebugValue value, std::vector<ValueRow>& rows) {
  if (value == 0) return;
  Layout(debugger).Insert(value, rows);
}

std::vector<ValueRow> VariableRows(const DebuggerTable& debugger, int frame,
                                   const std::vector<ValueRow>& shown) {
  for (const ValueRow& row : shown)
    debugger.setExpanded(debugger.self, row.name.c_str(), row.expanded ? 1 : 0);
  std::vector<ValueRow> rows;
  const std::int32_t count = debugger.variableCount(debugger.self, frame);
  for (std::int32_t i = 0; i < count; ++i)
    InsertValue(debugger, debugger.variableAt(debugger.self, frame, i), rows);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ValueRow& a, const ValueRow& b) { return NameBefore(a.name, b.name); });
  return rows;
}

bool NameBefore(std::string_view a, std::string_view b) {
  return platform::LessNoCase{}(CompareKey(a), CompareKey(b));
}

std::string FormatWatchEntry(const WatchEntry& entry) {
  return entry.expression + kEntryMark + (entry.expanded ? '1' : '0');
}

std::optional<WatchEntry> ParseWatchEntry(std::string_view text) {
  const std::size_t mark = text.rfind(kEntryMark);
  if (mark == text.npos || mark == 0 || mark + 2 != text.size()) return std::nullopt;
  const char state = text[mark + 1];
  if (state != '0' && state != '1') return std::nullopt;
  return WatchEntry{std::string(text.substr(0, mark)), state == '1'};
}

std::vector<std::string> CollectWatchEntries(const std::vector<ValueRow>& rows) {
  std::vector<std::string> entries;
  for (const ValueRow& row : rows) {
    if (!row.name.empty()) entries.push_back(FormatWatchEntry({row.name, row.expanded}));
  }
  return entries;
}

std::optional<std::vector<ValueRow>> WatchRows(const DebuggerTable* debugger,
                                               const std::vector<std::string>& entries, int frame,
                                               bool scriptView) {
  if (debugger == nullptr) return std::nullopt;
  std::vector<ValueRow> rows;
  for (const std::string& text : entries) {
    const std::optional<WatchEntry> entry = ParseWatchEntry(text);
    if (!entry) continue;
    const std::string& expression = entry->expression;
    const DebugValue found =
        scriptView ? 0 : debugger->findVariable(debugger->self, frame, expression.c_str());
    if (found != 0) {
      InsertValue(*debugger, found, rows);
    } else {
      const bool evaluates = scriptView || LooksLikeScript(expression);
      const std::optional<std::string> value =
          evaluates ? Evaluated(*debugger, expression) : std::nullopt;
      rows.push_back({expression, value ? *value : CannotEvaluate(expression)});
    }
    rows.back().expanded = entry->expanded;
  }
  rows.push_back({});
  return rows;
}

std::string ValueTip(const DebuggerTable* debugger, std::string_view word) {
  word = platform::Trim(word);
  if (debugger == nullptr || word.empty() || word.size() > kMaxTipWord) return {};
  const std::optional<std::string> value = Evaluated(*debugger, std::string(word));
  if (!value) return {};
  std::string tip = fmt::format("{} = {}", word, *value);
  if (tip.size() > kMaxTipLength) tip.resize(kMaxTipLength);
  return tip;
}

std::string CannotEvaluate(std::string_view expression) {
  return fmt::format("cannot evaluate {}", expression);
}

}  // namespace kavolt::editor
