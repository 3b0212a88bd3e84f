#include "wizard/steps/list_step.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/text.h"
#include "wizard/field_checks.h"

namespace kavolt::wizard {

const ListKind kTabList = {
    "DDK_TAB",
    "Add the following information for the tabs of your dialog:",
    {{"First Tab", "IDD_FIRSTTAB", "FirstTab"}, {"Second Tab", "IDD_SECONDTAB", "SecondTab"}}};
const ListKind kPageList = {"DDK_PAGE",
                            "Add the following information for the pages of your Wizard:",
                            {{"First Page", "IDD_FIRSTPAGE", "FirstPage"},
                             {"Second Page", "IDD_SECONDPAGE", "SecondPage"}}};

namespace {

constexpr std::string_view kCaption = "CAPTION";
constexpr std::string_view kIdName = "IDNAME";
constexpr std::string_view kIdValue = "IDVAL";
constexpr std::string_view kScriptName = "SCRIPTNAME";
constexpr std::string_view kCount = "COUNT";

// The text of a number in the dictionary.
std::string Decimal(int number) { return std::to_string(number); }

bool AnyRow(std::span<const ListRow> rows, auto matches) {
  return std::ranges::any_of(rows, matches);
}

}  // namespace

std::string CountKeyOf(const ListKind& kind) {
  return fmt::format("{}_{}", kind.keyPrefix, kCount);
}

ListStep::ListStep(MacroDictionary& dictionary, const ListKind& kind)
    : dictionary_(dictionary), kind_(kind) {
  // The two default rows, written as leaving the step would: a resource count of 3, the row
  // numbers 2 and 3, the count 2 and the rows' keys.
  Leave(kind_.defaults);
}

std::string ListStep::Key(std::string_view field, int index) const {
  return fmt::format("{}_{}_{}", kind_.keyPrefix, field, index);
}

std::vector<ListRow> ListStep::Initial() const {
  std::vector<ListRow> rows;
  const int count = dictionary_.Count(CountKeyOf(kind_));
  for (int i = 0; i < count; ++i) {
    rows.push_back({dictionary_.Value(Key(kCaption, i)), dictionary_.Value(Key(kIdName, i)),
                    dictionary_.Value(Key(kScriptName, i))});
  }
  return rows;
}

std::vector<std::string_view> ListStep::Columns() {
  return platform::Split(StringOf(StringId::ListColumns), '|');
}

ListButtons ListStep::ButtonsFor(int rowCount, std::optional<int> selection) {
  if (!selection || *selection < 0 || *selection >= rowCount) return {};
  return {.up = rowCount != 1 && *selection != 0,
          .down = rowCount != 1 && *selection != rowCount - 1,
          .remove = true};
}

ListRow ListStep::Entered(ListRow row, Language language) {
  if (language == Language::KavoltC) row.scriptName = row.caption;
  std::erase_if(row.scriptName, platform::IsBlank);
  return row;
}

std::optional<Refusal> ListStep::CheckAdd(std::span<const ListRow> rows, const ListRow& row,
                                          Language language) {
  using enum StringId;
  if (row.caption.empty()) return Refusal{CaptionEmpty, ListField::Caption};
  if (!FitsResourceScript(row.caption)) return Refusal{CaptionOutsideCodePage, ListField::Caption};
  if (AnyRow(rows, [&](const ListRow& r) { return r.caption == row.caption; })) {
    return Refusal{CaptionUsed, ListField::Caption};
  }
  if (row.idName.empty()) return Refusal{IdEmpty, ListField::IdName};
  if (!IsResourceIdName(row.idName)) return Refusal{IdNotAName, ListField::IdName};
  if (AnyRow(rows, [&](const ListRow& r) { return r.idName == row.idName; })) {
    return Refusal{IdUsed, ListField::IdName};
  }
  if (language == Language::Scrivel && row.scriptName.empty()) {
    return Refusal{ScriptNameEmpty, ListField::ScriptName};
  }
  // With Kavolt C the name stays empty, and empty names do not clash.
  if (!row.scriptName.empty() && AnyRow(rows, [&](const ListRow& r) {
        return platform::EqualsNoCase(r.scriptName, row.scriptName);
      })) {
    return Refusal{ScriptNameUsed, ListField::ScriptName};
  }
  return std::nullopt;
}

bool ListStep::Move(std::vector<ListRow>& rows, int index, int offset) {
  const int target = index + offset;
  const int count = static_cast<int>(rows.size());
  if (index < 0 || index >= count || target < 0 || target >= count) return false;
  ListRow row = std::move(rows[index]);
  rows.erase(rows.begin() + index);
  rows.insert(rows.begin() + target, std::move(row));
  return true;
}

void ListStep::Leave(std::span<const ListRow> rows) {
  const int oldCount = dictionary_.Count(CountKeyOf(kind_));
  for (int i = 0; i < oldCount; ++i) {
    for (std::string_view field : {kCaption, kIdName, kIdValue, kScriptName}) {
      dictionary_.Remove(Key(field, i));
    }
    dictionary_.Remove(IndexedKey(keys::kResourceNumber, i));
  }
  const int count = static_cast<int>(rows.size());
  dictionary_.Set(keys::kResourceCount, Decimal(count + 1));
  dictionary_.Set(CountKeyOf(kind_), Decimal(count));
  for (int i = 0; i < count; ++i) {
    dictionary_.Set(Key(kCaption, i), rows[i].caption);
    dictionary_.Set(Key(kIdName, i), rows[i].idName);
    dictionary_.Set(Key(kIdValue, i), Decimal(kFirstRowIdValue + i));
    dictionary_.Set(Key(kScriptName, i), rows[i].scriptName);
    dictionary_.Set(IndexedKey(keys::kResourceNumber, i), Decimal(kFirstRowResourceNumber + i));
  }
}

}  // namespace kavolt::wizard
