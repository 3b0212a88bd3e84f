// The patcher's four forms as presenters over their Forms: the main form, the translator's form,
// the options form that runs the patch, and the progress form that shows it.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "patch/driver.h"
#include "patch/forms/pack.h"
#include "patch/listing.h"
#include "patch/reporter.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/presenter.h"

namespace kavolt::patch::presenters {

namespace forms = platform::forms;

// What the forms ask of the program around them.
class PatcherShell {
 public:
  virtual ~PatcherShell() = default;
  // The file dialog; the chosen path, none when the user cancels.
  virtual std::optional<std::filesystem::path> ChooseFile() = 0;
  virtual void ShowAuthor() = 0;
  virtual void ShowSetup() = 0;
  // Opens an address with the desktop's handler.
  virtual void OpenLink(const std::string& address) = 0;
  // The progress form of a run, made hidden: it shows when the first module begins, once the
  // backup is made, and CloseProgress hides it when the run ends without ending the program.
  virtual PatchProgress& OpenProgress() = 0;
  virtual void CloseProgress() = 0;
  virtual void SetBusy(bool busy) = 0;
  // Ends the program.
  virtual void Quit() = 0;
};

enum MainControl : int {
  kMainDesc = 1001,
  kMainImage = 1002,
  kMainFileName = 1003,
  kMainBrowse = 1004,
  kMainAuthorPanel = 1005,
  kMainAuthor = 1006,
  kMainProgName = 1007,
  kMainCompanyName = 1008,
  kMainAuthorButton = 1009,
  kMainPatch = 1010,
  kMainExit = forms::kCancel,
};

enum AuthorControlId : int {
  kAuthorOk = forms::kOk,
  kAuthorNamePanel = 1101,
  kAuthorFlag = 1102,
  kAuthorProgName = 1103,
  kAuthorName = 1104,
  kAuthorCompany = 1105,
  kAuthorAddress = 1106,
  kAuthorPhone = 1107,
  kAuthorFax = 1108,
  kAuthorMobile = 1109,
  kAuthorPager = 1110,
  kAuthorEmail = 1111,
  kAuthorHome = 1112,
  kAuthorIcq = 1113,
  kAuthorWords = 1114,
};

enum SetupControl : int {
  kSetupChn = 1201,
  kSetupMenu = 1202,
  kSetupDialog = 1203,
  kSetupForm = 1204,
  kSetupString = 1205,
  kSetupIcon = 1206,
  kSetupFont = 1207,
  kSetupFontNameLabel = 1208,
  kSetupFontName = 1209,
  kSetupFontSizeLabel = 1210,
  kSetupFontSize = 1211,
  kSetupVersion = 1212,
  kSetupChinese = 1213,
  kSetupChineseBeside = 1214,
  kSetupContinue = 1215,
  kSetupExit = forms::kCancel,
};

enum ProgressControl : int {
  kProgressTextPanel = 1301,
  kProgressSourceName = 1302,
  kProgressSource = 1303,
  kProgressDestName = 1304,
  kProgressDest = 1305,
  kProgressPanel = 1306,
  kProgressModuleName = 1307,
  kProgressModule = 1308,
  kProgressCurrentName = 1309,
  kProgressCurrent = 1310,
  kProgressTotalName = 1311,
  kProgressTotal = 1312,
  kProgressBar = 1313,
};

// The class name of the progress bar, a control the binder makes through a factory.
inline constexpr std::string_view kProgressBarClass = "msctls_progress32";

const forms::DialogTemplate& MainFormTemplate();
const forms::DialogTemplate& AuthorFormTemplate();
const forms::DialogTemplate& SetupFormTemplate();
const forms::DialogTemplate& ProgressFormTemplate();

inline constexpr std::string_view kTitleSuffix = " 汉化器";
inline constexpr std::string_view kPackUnreadable = "打开汉化器数据包失败，程序即将退出！";
inline constexpr std::string_view kDefaultFace = "宋体";

// What the program shows, read from its pack.
struct PatcherData {
  std::string caption;  // the title with " 汉化器"
  AuthorInfo author;
  TranslationList list;
};

// Reads the pack, warning once for each faulty list line. None, after the message, when there is
// no whole pack.
std::optional<PatcherData> LoadPatcher(const std::optional<TranslationPack>& pack,
                                       Reporter& reporter);

// Controls that look and act as links: their address is their hint.
struct LinkSet {
  std::map<int, std::string> hints;
  std::set<int> links;
};

class MainPresenter : public forms::Presenter {
 public:
  MainPresenter(const PatcherData& data, PatcherShell& shell, std::string homePage)
      : data_(data), shell_(shell), homePage_(std::move(homePage)) {}

  void OnInit() override;
  void OnCommand(int id, forms::Notification notification) override;

  const std::map<int, std::string>& Hints() const { return hints_; }
  std::filesystem::path Chosen() const { return chosen_; }

 private:
  const PatcherData& data_;
  PatcherShell& shell_;
  std::string homePage_;
  std::map<int, std::string> hints_;
  std::filesystem::path chosen_;
};

class AuthorPresenter : public forms::Presenter {
 public:
  AuthorPresenter(const PatcherData& data, PatcherShell& shell) : data_(data), shell_(shell) {}

  void OnInit() override;
  void OnCommand(int id, forms::Notification notification) override;

  const LinkSet& Links() const { return links_; }

 private:
  const PatcherData& data_;
  PatcherShell& shell_;
  LinkSet links_;
};

// The faces that the options offer: the default first, then the installed families by face name,
// each once.
std::vector<std::string> FaceNames(const std::vector<std::string>& families);

class SetupPresenter : public forms::Presenter {
 public:
  // `families`: the installed font families.
  SetupPresenter(const PatcherData& data, std::filesystem::path chosen,
                 std::vector<std::string> families, PatcherShell& shell, Reporter& reporter)
      : data_(data),
        chosen_(std::move(chosen)),
        families_(std::move(families)),
        shell_(shell),
        reporter_(reporter) {}

  void OnInit() override;
  void OnCommand(int id, forms::Notification notification) override;

  // The options as the form holds them.
  PatchSetup Setup() const;
  pe::SaveType Type() const;

 private:
  void Continue();

  const PatcherData& data_;
  std::filesystem::path chosen_;
  std::vector<std::string> families_;
  PatcherShell& shell_;
  Reporter& reporter_;
};

// The progress form: the form takes each line as it is matched, but is painted at most once a
// screen refresh, since painting takes far longer than matching a line and a faster picture is
// seen by no one. A module's first and last lines are always painted.
class ProgressPresenter : public forms::Presenter, public PatchProgress {
 public:
  using Clock = std::chrono::steady_clock;

  struct Painting {
    std::function<void()> show;     // puts the form on the screen
    std::function<void()> repaint;  // paints it at once
    Clock::duration interval{};     // the screen's refresh period
    std::function<Clock::time_point()> now = Clock::now;
  };

  explicit ProgressPresenter(Painting painting) : painting_(std::move(painting)) {}

  void BeginModule(const std::filesystem::path& module, std::size_t lines) override;
  void Line(std::size_t number, const std::string& source, const std::string& translation) override;

 private:
  void Paint();

  Painting painting_;
  bool shown_ = false;
  std::size_t lines_ = 0;
  Clock::time_point painted_{};
};

}  // namespace kavolt::patch::presenters
