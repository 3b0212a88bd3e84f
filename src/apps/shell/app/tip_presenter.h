// The "Tip of the Day" dialog: one tip of the file Tips.txt beside the program at a time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::shell {

enum TipControl : int {
  kTipShowAtStartUp = 1001,
  kTipNext = 1002,
  kTipHeading = 1003,
  kTipText = 1004,
  kTipIcon = 1000,
  kTipFrame = 1200,
};

inline constexpr int kTipDialogId = 104;
inline constexpr char kTipsFileName[] = "Tips.txt";  // string 43104

// A line of the file is a tip; empty lines and those that begin with ";" are not.
struct TipsFile {
  std::vector<std::string> tips;
  std::string problem;  // what the dialog says in place of a tip when there is none
};

TipsFile ReadTips(const std::filesystem::path& folder);

class TipPresenter : public platform::forms::Presenter {
 public:
  TipPresenter(std::filesystem::path programFolder, std::filesystem::path userFolder);

  void OnInit() override;
  void OnCommand(int id, platform::forms::Notification notification) override;

 private:
  void ShowTip();

  std::filesystem::path userFolder_;
  TipsFile file_;
  std::size_t next_ = 0;
};

const platform::forms::DialogTemplate& TipDialogTemplate();

}  // namespace kavolt::shell
