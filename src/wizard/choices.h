// The answers that the steps carry between them, and the keys that hold them.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavolt::wizard {

enum class ProjectType : std::int16_t { Empty = 0, Simple = 1, Tabbed = 2, Wizard = 3 };
enum class Language : std::int16_t { KavoltC = 0, Scrivel = 1 };

// The step dialogs, which are also the steps' slots in their order.
enum class StepId : std::int32_t {
  None = 0,
  ProjectType = 100,
  Language = 101,
  DialogInfo = 102,
  TabList = 103,
  PageList = 104,
};

// The two values that every step can see, set when their steps are left.
struct Choices {
  ProjectType projectType = ProjectType::Empty;
  Language language = Language::KavoltC;
};

// The host's count of steps for each project type.
int StepCountOf(ProjectType type);

namespace keys {
inline constexpr std::string_view kHelp = "HELP";
inline constexpr std::string_view kProjectIsLibrary = "PROJTYPE_DLL";
inline constexpr std::string_view kProjectTypes[] = {"DDK_PROJECT_EMPTY", "DDK_PROJECT_SIMPLE",
                                                     "DDK_PROJECT_TABBED", "DDK_PROJECT_WIZARD"};
inline constexpr std::string_view kLanguages[] = {"DDK_PROGLANG_KAVOLTC", "DDK_PROGLANG_SCRIVEL"};
inline constexpr std::string_view kUseClasses = "DDK_PROGLANG_USE_CLASSES";
inline constexpr std::string_view kDialogCaption = "DDK_DLG_CAPTION";
inline constexpr std::string_view kDialogIdName = "DDK_DLG_IDNAME";
inline constexpr std::string_view kDialogScriptName = "DDK_DLG_SCRIPTNAME";
inline constexpr std::string_view kResourceCount = "DDK_RESOURCE_COUNT";
inline constexpr std::string_view kResourceNumber = "DDK_RESOURCE_N";
}  // namespace keys

}  // namespace kavolt::wizard
