#include "apps/shell/app/tip_presenter.h"

#include <fstream>
#include <system_error>

#include "apps/shell/app/shell_settings.h"

namespace kavolt::shell {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;

constexpr char kHeading[] = "Did you know...";                                              // 107
constexpr char kNoTipsFile[] = "Tips.txt file does not exist in the startup directory.  ";  // 108
constexpr char kUnreadable[] = "Trouble reading the tips file";                             // 109
// The frame round the tip and the picture beside it show no text: they are named by what they are.
constexpr char kFrameName[] = "Tip of the day";
constexpr char kIconName[] = "Light bulb";

constexpr forms::ControlTemplate kControls[] = {
    {kTipFrame, ControlKind::Frame, "", 0, {12, 11, 207, 123}},
    {kTipIcon, ControlKind::Picture, "", 0, {20, 17, 20, 20}},
    {kTipHeading, ControlKind::Label, "", 0, {47, 21, 165, 12}},
    {kTipText, ControlKind::Label, "", 0, {47, 41, 165, 86}},
    {kTipShowAtStartUp, ControlKind::CheckBox, "&Show Tips on StartUp", 0, {12, 140, 100, 12}},
    {kTipNext, ControlKind::Button, "&Next Tip", 0, {229, 11, 60, 14}},
    {forms::kOk, ControlKind::DefaultButton, "&Close", 0, {229, 120, 60, 14}},
};

constexpr forms::DialogTemplate kTemplate{"Tip of the Day", {297, 158}, {}, kControls};

bool IsTip(const std::string& line) { return !line.empty() && !line.starts_with(';'); }

}  // namespace

TipsFile ReadTips(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kTipsFileName;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return {{}, kNoTipsFile};
  std::ifstream file(path, std::ios::binary);
  if (!file || std::filesystem::is_directory(path, error)) return {{}, kUnreadable};
  TipsFile tips;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsTip(line)) tips.tips.push_back(line);
  }
  if (file.bad()) return {{}, kUnreadable};
  if (tips.tips.empty()) tips.problem = kUnreadable;
  return tips;
}

TipPresenter::TipPresenter(std::filesystem::path programFolder, std::filesystem::path userFolder)
    : userFolder_(std::move(userFolder)), file_(ReadTips(programFolder)) {}

void TipPresenter::OnInit() {
  form().SetName(kTipFrame, kFrameName);
  form().SetName(kTipIcon, kIconName);
  form().SetText(kTipHeading, kHeading);
  form().SetChecked(kTipShowAtStartUp, ReadTipsAtStartUp(userFolder_));
  form().Enable(kTipNext, file_.tips.size() > 1);
  ShowTip();
}

void TipPresenter::ShowTip() {
  if (file_.tips.empty()) {
    form().SetText(kTipText, file_.problem);
    return;
  }
  form().SetText(kTipText, file_.tips[next_ % file_.tips.size()]);
  ++next_;
}

void TipPresenter::OnCommand(int id, forms::Notification notification) {
  if (notification != forms::Notification::Clicked) return;
  if (id == kTipNext) return ShowTip();
  if (id == forms::kOk || id == forms::kCancel) {
    WriteTipsAtStartUp(userFolder_, form().IsChecked(kTipShowAtStartUp));
  }
  Presenter::OnCommand(id, notification);
}

const forms::DialogTemplate& TipDialogTemplate() { return kTemplate; }

}  // namespace kavolt::shell
