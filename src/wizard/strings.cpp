#include "wizard/strings.h"

#include <algorithm>

namespace kavolt::wizard {
namespace {

struct Entry {
  StringId id;
  std::string_view text;
};

constexpr Entry kStrings[] = {
    {StringId::TabsHint, "Press Next to add the dialog's tabs"},
    {StringId::PagesHint, "Press Next to add the wizard's steps"},
    {StringId::ListColumns, "Caption|Resource ID|Script Name"},
    {StringId::CaptionEmpty, "Caption field is empty."},
    {StringId::CaptionUsed, "The specified Caption is already used."},
    {StringId::IdEmpty, "Resource ID field is empty."},
    {StringId::IdUsed, "The specified Resource ID is already used."},
    {StringId::ScriptNameEmpty, "Script Name field is empty."},
    {StringId::ScriptNameUsed, "The specified Script Name is already used."},
    {StringId::KavoltCName, "Kavolt C Name"},
    {StringId::ScrivelName, "Scrivel Name"},
    {StringId::CaptionOutsideCodePage,
     "The specified Caption has characters that a resource script cannot hold."},
    {StringId::IdNotAName, "The specified Resource ID is not a valid identifier."},
};

}  // namespace

std::string_view StringOf(StringId id) {
  const Entry* found = std::ranges::find(kStrings, id, &Entry::id);
  return found == std::end(kStrings) ? std::string_view() : found->text;
}

}  // namespace kavolt::wizard
