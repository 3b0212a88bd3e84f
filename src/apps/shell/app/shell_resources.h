// The resources of the application by id: its strings, with the document strings of its
// templates, and its version block.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/resources.h"

namespace kavolt::shell {

enum StringId : int {
  kOleInitFailed = 100,
  kCreateFailed = 102,
  kTipHeadingString = 107,
  kNoTipsFileString = 108,
  kTipsUnreadableString = 109,
  kMainFrameString = 480,
  kExportFilterString = 512,
  kTipsFileString = 43104,
  kApplicationTitleString = 57344,
};

// The application's own document templates, beside the core's (core/ui/commands.h).
inline constexpr int kLayoutTemplate = 504;
inline constexpr int kWorkbookTemplate = 507;

const platform::forms::ResourceTable<std::string_view>& Strings();
std::string_view LoadString(int id);

// The fields of a template's document string, which are separated by line breaks.
enum class DocField {
  WindowTitle,
  DocName,
  FileNewName,
  FilterName,
  FilterExt,
  RegFileTypeId,
  RegFileTypeName
};

// One field of the document string of a template; empty when it has none.
std::string_view DocumentString(int templateId, DocField field);

struct VersionBlock {
  std::string_view productName;
  std::string_view productVersion;
  std::string_view fileVersion;
  std::string_view fileDescription;
  std::string_view specialBuild;
  std::string_view privateBuild;
  std::string_view comments;
};

inline constexpr VersionBlock kVersionBlock{
    "Kavolt", "1.0", "1.0001", "Kavolt 1.0", "R1", "B001", "Graphs, fits and statistics"};

// The lines that --version prints.
std::string VersionText();

}  // namespace kavolt::shell
