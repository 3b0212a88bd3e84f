#include "wizard/field_checks.h"

#include <algorithm>

#include "platform/code_page.h"
#include "platform/text.h"

namespace kavolt::wizard {
namespace {

// Resource scripts read their keywords without regard to case, so every name here is refused in
// any case.
constexpr std::string_view kReservedNames[] = {
    // the resource script's keywords
    "ACCELERATORS", "ALT", "ASCII", "AUTO3STATE", "AUTOCHECKBOX", "AUTORADIOBUTTON", "BEGIN",
    "BITMAP", "BLOCK", "CAPTION", "CHARACTERISTICS", "CHECKBOX", "CHECKED", "CLASS", "COMBOBOX",
    "CONTROL", "CTEXT", "CURSOR", "DEFPUSHBUTTON", "DIALOG", "DIALOGEX", "DISCARDABLE", "EDITTEXT",
    "END", "EXSTYLE", "FILEFLAGS", "FILEFLAGSMASK", "FILEOS", "FILESUBTYPE", "FILETYPE",
    "FILEVERSION", "FIXED", "FONT", "GRAYED", "GROUPBOX", "HELP", "ICON", "IMPURE", "INACTIVE",
    "LANGUAGE", "LISTBOX", "LOADONCALL", "LTEXT", "MENU", "MENUBARBREAK", "MENUBREAK", "MENUEX",
    "MENUITEM", "MESSAGETABLE", "MOVEABLE", "NOINVERT", "NOT", "POPUP", "PRELOAD", "PRODUCTVERSION",
    "PURE", "PUSHBUTTON", "RADIOBUTTON", "RCDATA", "RTEXT", "SCROLLBAR", "SEPARATOR", "SHIFT",
    "STATE3", "STRINGTABLE", "STYLE", "VALUE", "VERSION", "VERSIONINFO", "VIRTKEY",
    // C's keywords
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum",
    "extern", "float", "for", "goto", "if", "inline", "int", "long", "register", "restrict",
    "return", "short", "signed", "sizeof", "static", "struct", "switch", "typedef", "union",
    "unsigned", "void", "volatile", "while",
    // the symbols of the generated files and of their resource header
    "IDOK", "IDCANCEL", "IDC_TAB_PLACEHOLDER", "IDC_PAGE_PLACEHOLDER", "ID_WIZBACK", "ID_WIZNEXT",
    "ID_WIZFINISH", "VS_VERSION_INFO"};

bool IsIdentifier(std::string_view name) {
  const auto isNameCharacter = [](char c) {
    return platform::IsLetter(c) || platform::IsDigit(c) || c == '_';
  };
  return !name.empty() && !platform::IsDigit(name.front()) &&
         std::ranges::all_of(name, isNameCharacter);
}

bool IsReserved(std::string_view name) {
  return std::ranges::any_of(
      kReservedNames, [&](std::string_view word) { return platform::EqualsNoCase(word, name); });
}

}  // namespace

bool IsResourceIdName(std::string_view name) { return IsIdentifier(name) && !IsReserved(name); }

bool FitsResourceScript(std::string_view caption) {
  return platform::FromUtf8(caption, kResourceScriptCodePage).has_value();
}

}  // namespace kavolt::wizard
