// The tip of the day that the application may show as it starts: one line of Tips.txt at a time,
// and whether to show them at start-up, which is kept in the user's settings.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

class QWidget;

namespace kavolt::core::ui {

inline constexpr std::string_view kTipsFile = "Tips.txt";

// The tips of a file: its lines, without blank ones and those that start with ';'.
std::vector<std::string> ReadTips(std::string_view text);

struct TipSettings {
  bool showAtStartUp = true;
  std::size_t next = 0;  // the tip to show next time
};

TipSettings LoadTipSettings(const std::filesystem::path& userFolder);
// False when the settings could not be written.
bool SaveTipSettings(const std::filesystem::path& userFolder, const TipSettings& settings);

class TipPresenter : public platform::forms::Presenter {
 public:
  enum Control : int {
    kIcon = 1000,
    kShowAtStartUp = 1001,
    kNextTip = 1002,
    kHeading = 1003,
    kTipText = 1004,
    kPicture = 1200
  };

  // Without tips, `problem` is what the dialog says instead.
  TipPresenter(std::vector<std::string> tips, std::string problem, TipSettings settings)
      : settings(settings), tips_(std::move(tips)), problem_(std::move(problem)) {}

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

  TipSettings settings;

 private:
  void ShowTip();

  std::vector<std::string> tips_;
  std::string problem_;
};

const platform::forms::DialogTemplate& TipDialog();

// Shows the tips of `tipsFile` when the user wants them at start-up, and keeps the choice.
void ShowStartupTips(const std::filesystem::path& tipsFile, const std::filesystem::path& userFolder,
                     QWidget* parent);

}  // namespace kavolt::core::ui
