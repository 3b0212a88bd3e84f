// Steps 4 and 5: the rows of a tabbed dialog's tabs or of a wizard's pages.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wizard/choices.h"
#include "wizard/macro_dictionary.h"
#include "wizard/strings.h"

namespace kavolt::wizard {

struct ListRow {
  std::string caption;
  std::string idName;
  std::string scriptName;

  bool operator==(const ListRow&) const = default;
};

// What differs between the tab list and the page list.
struct ListKind {
  std::string_view keyPrefix;  // "DDK_TAB" or "DDK_PAGE"
  std::string_view heading;
  ListRow defaults[2];
};

extern const ListKind kTabList;
extern const ListKind kPageList;

enum class ListField { Caption, IdName, ScriptName };

// Why an Add is refused, and the field that gets the focus.
struct Refusal {
  StringId message;
  ListField field;
};

struct ListButtons {
  bool up = false;
  bool down = false;
  bool remove = false;
};

// The id value of row i, which the resource header gives it.
inline constexpr int kFirstRowIdValue = 3000;
// Row i is resource i + 2 of the class-wizard file; the main dialog is resource 1.
inline constexpr int kFirstRowResourceNumber = 2;

class ListStep {
 public:
  ListStep(MacroDictionary& dictionary, const ListKind& kind);

  const ListKind& Kind() const { return kind_; }

  // The rows that the dictionary holds.
  std::vector<ListRow> Initial() const;
  // The list's column titles.
  static std::vector<std::string_view> Columns();
  static ListButtons ButtonsFor(int rowCount, std::optional<int> selection);
  // The first check that the new row fails, in the order that the user reads the fields.
  // The row as the list takes it from the fields: its script name without a blank anywhere, as
  // step 3 keeps the dialog's; with Kavolt C, whose field for it stays hidden and empty, the
  // caption without its blanks, so that each row's string names its own tab or page.
  static ListRow Entered(ListRow row, Language language);
  static std::optional<Refusal> CheckAdd(std::span<const ListRow> rows, const ListRow& row,
                                         Language language);
  // Moves a row one place up (-1) or down (+1); false where it cannot go.
  static bool Move(std::vector<ListRow>& rows, int index, int offset);

  void Leave(std::span<const ListRow> rows);

 private:
  std::string Key(std::string_view field, int index) const;

  MacroDictionary& dictionary_;
  const ListKind& kind_;
};

// A list's count key: "DDK_TAB_COUNT".
std::string CountKeyOf(const ListKind& kind);

}  // namespace kavolt::wizard
