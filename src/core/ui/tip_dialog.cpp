#include "core/ui/tip_dialog.h"

#include <optional>

#include "coreutil/number_text.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/settings_file.h"
#include "platform/text.h"
#include "platform/ui/dialog_frame.h"
#include "platform/ui/form_binder.h"

namespace kavolt::core::ui {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;

constexpr char kSettingsFile[] = "kavolt.ini";
constexpr std::string_view kSection = "Tip";
constexpr std::string_view kStartUpKey = "StartUp";
constexpr std::string_view kNextKey = "Next";

constexpr std::string_view kHeadingText = "Did you know...";
constexpr std::string_view kMissingFile =
    "Tips.txt file does not exist in the startup directory.  ";
constexpr std::string_view kUnreadable = "Trouble reading the tips file";
constexpr std::string_view kIconName = "Light bulb";
constexpr std::string_view kPictureName = "Tip of the day";

constexpr forms::ControlTemplate kControls[] = {
    {TipPresenter::kPicture, ControlKind::Frame, "", 0, {7, 7, 190, 100}},
    {TipPresenter::kIcon, ControlKind::Label, "", 0, {14, 14, 20, 20}},
    {TipPresenter::kHeading, ControlKind::Label, "", 0, {40, 16, 150, 10}},
    {TipPresenter::kTipText, ControlKind::Label, "", 0, {40, 32, 150, 70}},
    {TipPresenter::kShowAtStartUp,
     ControlKind::CheckBox,
     "&Show Tips on StartUp",
     0,
     {7, 114, 110, 10}},
    {TipPresenter::kNextTip, ControlKind::Button, "&Next Tip", 0, {204, 7, 50, 14}},
    {forms::kOk, ControlKind::DefaultButton, "&Close", 0, {204, 93, 50, 14}},
};

constexpr forms::DialogTemplate kDialog{
    "Tip of the Day", {261, 131}, {"MS Sans Serif", 8}, kControls};

std::filesystem::path SettingsPath(const std::filesystem::path& userFolder) {
  return userFolder / kSettingsFile;
}

}  // namespace

std::vector<std::string> ReadTips(std::string_view text) {
  std::vector<std::string> tips;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = platform::Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && !line.starts_with(';')) tips.emplace_back(line);
  }
  return tips;
}

TipSettings LoadTipSettings(const std::filesystem::path& userFolder) {
  TipSettings settings;
  const auto file = platform::IniFile::Load(SettingsPath(userFolder));
  if (!file) return settings;
  if (const auto startUp = file->Value(kSection, kStartUpKey))
    settings.showAtStartUp = *startUp != "0";
  if (const auto next = file->Value(kSection, kNextKey)) {
    const auto number = coreutil::ParseNumber(*next);
    if (number && *number >= 0 && *number < 1e9) settings.next = static_cast<std::size_t>(*number);
  }
  return settings;
}

bool SaveTipSettings(const std::filesystem::path& userFolder, const TipSettings& settings) {
  return platform::ChangeSettingsInPassing(SettingsPath(userFolder), [&](platform::IniFile& file) {
    file.SetValue(kSection, kStartUpKey, settings.showAtStartUp ? "1" : "0");
    file.SetValue(kSection, kNextKey, std::to_string(settings.next));
  });
}

void TipPresenter::OnInit() {
  // The picture beside the tip and the frame round it show no text: they are named by what they
  // are.
  form().SetName(kIcon, kIconName);
  form().SetName(kPicture, kPictureName);
  form().SetText(kHeading, kHeadingText);
  form().SetChecked(kShowAtStartUp, settings.showAtStartUp);
  form().Enable(kNextTip, tips_.size() > 1);
  ShowTip();
}

void TipPresenter::ShowTip() {
  if (tips_.empty()) return form().SetText(kTipText, problem_);
  settings.next %= tips_.size();
  form().SetText(kTipText, tips_[settings.next]);
  settings.next = (settings.next + 1) % tips_.size();
}

void TipPresenter::OnCommand(int id, forms::Notification notification) {
  if (notification != forms::Notification::Clicked) return;
  if (id == kNextTip) return ShowTip();
  if (id == forms::kOk || id == forms::kCancel) {
    settings.showAtStartUp = form().IsChecked(kShowAtStartUp);
  }
  Presenter::OnCommand(id, notification);
}

const forms::DialogTemplate& TipDialog() { return kDialog; }

void ShowStartupTips(const std::filesystem::path& tipsFile, const std::filesystem::path& userFolder,
                     QWidget* parent) {
  const TipSettings settings = LoadTipSettings(userFolder);
  if (!settings.showAtStartUp) return;
  std::vector<std::string> tips;
  std::string problem;
  std::error_code ignored;
  if (!std::filesystem::exists(tipsFile, ignored)) {
    problem = kMissingFile;
  } else if (const auto text = platform::ReadRegularFile(tipsFile)) {
    tips = ReadTips(*text);
  } else {
    problem = kUnreadable;
  }
  if (tips.empty() && problem.empty()) problem = kUnreadable;
  forms::Form form;
  TipPresenter presenter(std::move(tips), std::move(problem), settings);
  platform::ui::FormDialog dialog(kDialog, form, presenter, parent);
  platform::ui::ShowAsDialog(dialog);
  dialog.RunModal();
  std::ignore = SaveTipSettings(userFolder, presenter.settings);
}

}  // namespace kavolt::core::ui
