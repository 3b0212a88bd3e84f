#include "patch/forms/patcher_forms.h"

#include <algorithm>

#include "patch/ansi_text.h"
#include "platform/text.h"

namespace kavolt::patch::presenters {
namespace {

using forms::ControlKind;
namespace style = forms::style;

constexpr forms::FontSpec kFormFont{kDefaultFace, 9};

// ---- the main form

constexpr forms::ControlTemplate kMainControls[] = {
    {kMainImage, ControlKind::Picture, "", style::kBorder, {7, 7, 62, 124}},
    {kMainDesc, ControlKind::Label, "请选择需要汉化的文件：", 0, {77, 9, 170, 10}},
    {kMainFileName,
     ControlKind::Edit,
     "",
     style::kReadOnly | style::kAutoHScroll,
     {77, 22, 118, 13}},
    {kMainBrowse, ControlKind::Button, "选择文件", 0, {199, 21, 50, 15}},
    {kMainAuthorPanel, ControlKind::Frame, "", 0, {77, 43, 172, 66}},
    {kMainAuthor, ControlKind::Label, "", style::kCenter | style::kNoPrefix, {81, 48, 164, 57}},
    {kMainProgName, ControlKind::Label, "《Lumbrel》", style::kNoPrefix, {77, 117, 52, 10}},
    {kMainCompanyName,
     ControlKind::Label,
     "Fendmoor公司出品",
     style::kNoPrefix,
     {133, 117, 90, 10}},
    {kMainAuthorButton, ControlKind::Button, "作者信息", 0, {7, 140, 74, 17}},
    {kMainPatch, ControlKind::Button, "开始汉化", style::kDisabled, {91, 140, 74, 17}},
    {kMainExit, ControlKind::Button, "退出程序", 0, {175, 140, 74, 17}},
};

constexpr forms::DialogTemplate kMainTemplate{"汉化器", {256, 164}, kFormFont, kMainControls};

constexpr std::string_view kMakerHint = "欢迎到Fendmoor公司的主页看一看!";

// ---- the translator's form

constexpr std::uint32_t kField = style::kBorder | style::kNoPrefix;

constexpr forms::ControlTemplate kAuthorControls[] = {
    {kAuthorNamePanel, ControlKind::Frame, "", 0, {7, 7, 216, 44}},
    {kAuthorFlag, ControlKind::Picture, "", 0, {12, 11, 32, 36}},
    {kAuthorProgName, ControlKind::Label, "", style::kNoPrefix, {50, 11, 168, 11}},
    {kAuthorName, ControlKind::Label, "", style::kNoPrefix, {50, 24, 168, 10}},
    {kAuthorCompany, ControlKind::Label, "", style::kNoPrefix, {50, 36, 168, 10}},
    {kAuthorAddress, ControlKind::Label, "", kField, {7, 56, 216, 12}},
    {kAuthorPhone, ControlKind::Label, "", kField, {7, 71, 106, 12}},
    {kAuthorFax, ControlKind::Label, "", kField, {117, 71, 106, 12}},
    {kAuthorMobile, ControlKind::Label, "", kField, {7, 86, 106, 12}},
    {kAuthorPager, ControlKind::Label, "", kField, {117, 86, 106, 12}},
    {kAuthorEmail, ControlKind::Label, "", kField, {7, 101, 216, 12}},
    {kAuthorHome, ControlKind::Label, "", kField, {7, 116, 216, 12}},
    {kAuthorIcq, ControlKind::Label, "", kField, {7, 131, 216, 12}},
    {kAuthorWords, ControlKind::Label, "", kField, {7, 146, 216, 40}},
    {kAuthorOk, ControlKind::DefaultButton, "确定", 0, {90, 192, 50, 15}},
};

constexpr forms::DialogTemplate kAuthorTemplate{
    "汉化器作者详细信息", {230, 214}, kFormFont, kAuthorControls};

constexpr std::string_view kWebScheme = "http://";
constexpr std::string_view kMailScheme = "mailto:";

// ---- the options form

constexpr forms::ControlTemplate kSetupControls[] = {
    {kSetupChn, ControlKind::GroupBox, "汉化信息设置", 0, {7, 5, 124, 86}},
    {kSetupMenu, ControlKind::CheckBox, "汉化菜单中的文字", 0, {14, 19, 112, 11}},
    {kSetupDialog, ControlKind::CheckBox, "汉化对话框中的文字", 0, {14, 33, 112, 11}},
    {kSetupForm, ControlKind::CheckBox, "汉化窗体中的文字", 0, {14, 47, 112, 11}},
    {kSetupString, ControlKind::CheckBox, "汉化提示信息", 0, {14, 61, 112, 11}},
    {kSetupIcon, ControlKind::CheckBox, "修改汉化版本的图标", 0, {14, 75, 112, 11}},
    {kSetupFont, ControlKind::GroupBox, "字体设置", 0, {137, 5, 120, 86}},
    {kSetupFontNameLabel, ControlKind::Label, "请选择一种字体：", 0, {144, 18, 106, 10}},
    {kSetupFontName, ControlKind::DropList, "", 0, {144, 30, 106, 120}},
    {kSetupFontSizeLabel, ControlKind::Label, "请选择字体大小：", 0, {144, 52, 106, 10}},
    {kSetupFontSize, ControlKind::DropList, "", 0, {144, 64, 106, 100}},
    {kSetupVersion, ControlKind::GroupBox, "版本设置", 0, {7, 95, 250, 30}},
    {kSetupChinese, ControlKind::RadioButton, "纯中文版本", style::kGroup, {14, 108, 90, 11}},
    {kSetupChineseBeside, ControlKind::RadioButton, "中/英文智能识别版本", 0, {110, 108, 140, 11}},
    {kSetupContinue, ControlKind::DefaultButton, "继续", 0, {140, 132, 55, 16}},
    {kSetupExit, ControlKind::Button, "返回", 0, {202, 132, 55, 16}},
};

constexpr forms::DialogTemplate kSetupTemplate{
    "汉化选项的设置", {264, 155}, kFormFont, kSetupControls};

constexpr int kFirstFontSize = 8;
constexpr int kLastFontSize = 16;
constexpr int kDefaultSizeItem = 1;  // "9"

// ---- the progress form

constexpr forms::ControlTemplate kProgressControls[] = {
    {kProgressTextPanel, ControlKind::Frame, "", 0, {7, 7, 236, 72}},
    {kProgressSourceName, ControlKind::Label, "原始字符串：", 0, {12, 11, 100, 10}},
    {kProgressSource, ControlKind::Label, "", style::kBorder | style::kNoPrefix, {12, 22, 226, 20}},
    {kProgressDestName, ControlKind::Label, "已经被处理为：", 0, {12, 45, 100, 10}},
    {kProgressDest, ControlKind::Label, "", style::kBorder | style::kNoPrefix, {12, 56, 226, 20}},
    {kProgressPanel, ControlKind::Frame, "", 0, {7, 83, 236, 62}},
    {kProgressModuleName, ControlKind::Label, "当前处理模块：", 0, {12, 88, 62, 10}},
    {kProgressModule, ControlKind::Label, "", style::kNoPrefix, {76, 88, 162, 10}},
    {kProgressCurrentName, ControlKind::Label, "当前处理词条：", 0, {12, 101, 62, 10}},
    {kProgressCurrent, ControlKind::Label, "", 0, {76, 101, 60, 10}},
    {kProgressTotalName, ControlKind::Label, "总共词条数：", 0, {12, 114, 62, 10}},
    {kProgressTotal, ControlKind::Label, "", 0, {76, 114, 60, 10}},
    {kProgressBar, ControlKind::Custom, "", 0, {12, 128, 226, 11}, kProgressBarClass},
};

constexpr forms::DialogTemplate kProgressTemplate{
    "正在翻译处理", {250, 152}, kFormFont, kProgressControls};

// A labelled field of the translator's form: the word alone when the field is empty.
struct LabelledField {
  int id;
  std::string_view word;
  std::string AuthorInfo::*field;
};

constexpr LabelledField kPlainFields[] = {
    {kAuthorPhone, "电话：", &AuthorInfo::phone},
    {kAuthorFax, "传真：", &AuthorInfo::fax},
    {kAuthorMobile, "手机：", &AuthorInfo::mobile},
    {kAuthorPager, "寻呼：", &AuthorInfo::pager},
};

}  // namespace

const forms::DialogTemplate& MainFormTemplate() { return kMainTemplate; }
const forms::DialogTemplate& AuthorFormTemplate() { return kAuthorTemplate; }
const forms::DialogTemplate& SetupFormTemplate() { return kSetupTemplate; }
const forms::DialogTemplate& ProgressFormTemplate() { return kProgressTemplate; }

std::optional<PatcherData> LoadPatcher(const std::optional<TranslationPack>& pack,
                                       Reporter& reporter) {
  if (!pack) {
    reporter.Error(kPackUnreadable);
    return std::nullopt;
  }
  return PatcherData{pack->title + std::string(kTitleSuffix), pack->author,
                     TranslationList::Parse(pack->list, reporter)};
}

// ---- main

void MainPresenter::OnInit() {
  form().SetText(kMainAuthor, MakerText(data_.author));
  hints_[kMainFileName] = "请单击右边按钮选择需要汉化的文件或模块";
  hints_[kMainBrowse] = "单击可以选择文件";
  hints_[kMainProgName] = kMakerHint;
  hints_[kMainCompanyName] = kMakerHint;
  hints_[kMainAuthorButton] = "显示汉化器作者的详细信息";
  hints_[kMainPatch] = "开始汉化选中的文件及其子模块";
  hints_[kMainExit] = "退出本汉化器程序";
}

void MainPresenter::OnCommand(int id, forms::Notification notification) {
  if (notification != forms::Notification::Clicked) return;
  switch (id) {
    case kMainBrowse:
      if (const auto chosen = shell_.ChooseFile()) {
        chosen_ = *chosen;
        form().SetText(kMainFileName, chosen_.string());
        form().Enable(kMainPatch);
      }
      return;
    case kMainProgName:
    case kMainCompanyName:
      shell_.OpenLink(homePage_);
      return;
    case kMainAuthorButton:
      shell_.ShowAuthor();
      return;
    case kMainPatch:
      shell_.ShowSetup();
      return;
    case kMainExit:
      shell_.Quit();
      return;
    default:
      return;
  }
}

// ---- author

void AuthorPresenter::OnInit() {
  const AuthorInfo& author = data_.author;
  form().SetText(kAuthorProgName, data_.caption);
  form().SetText(kAuthorName, author.name);
  form().SetText(kAuthorCompany, author.company);
  form().Show(kAuthorCompany, !author.company.empty());
  links_.hints[kAuthorOk] = "返回主程序";

  std::string address = "地址：";
  if (!author.address.empty()) {
    address += author.address + "  " + author.postalCode;
    links_.hints[kAuthorAddress] = author.address + "\n" + author.postalCode;
  }
  form().SetText(kAuthorAddress, address);
  for (const LabelledField& field : kPlainFields) {
    const std::string& value = author.*field.field;
    form().SetText(field.id, std::string(field.word) + value);
    if (!value.empty()) links_.hints[field.id] = value;
  }

  const auto link = [&](int id, std::string_view word, const std::string& value,
                        std::string target) {
    form().SetText(id, std::string(word) + value);
    if (value.empty()) return;
    links_.hints[id] = std::move(target);
    links_.links.insert(id);
  };
  link(kAuthorEmail, "电子邮件：", author.email, std::string(kMailScheme) + author.email);
  link(kAuthorHome, "个人主页：", author.homePage, std::string(kWebScheme) + author.homePage);
  // There is no program to start for the number; it shows as plain text.
  form().SetText(kAuthorIcq, "ICQ：" + author.icq);
  if (!author.icq.empty()) links_.hints[kAuthorIcq] = author.icq;
  form().SetText(kAuthorWords, author.words);
  links_.hints[kAuthorWords] = "汉化器作者的心里话";
}

void AuthorPresenter::OnCommand(int id, forms::Notification notification) {
  if (notification == forms::Notification::Clicked && links_.links.contains(id)) {
    shell_.OpenLink(links_.hints.at(id));
    return;
  }
  Presenter::OnCommand(id, notification);
}

// ---- options

// The font is written into the patched files, not drawn here, so its name comes first whether
// this machine has it or not. A family that several foundries make is listed by the toolkit with
// the foundry behind it in brackets ("Nimbus Sans [urw]"); the files get the face name alone, and
// each face is offered once.
std::vector<std::string> FaceNames(const std::vector<std::string>& families) {
  std::vector<std::string> faces = {std::string(kDefaultFace)};
  for (const std::string& family : families) {
    std::string face = family;
    if (face.ends_with(']')) {
      if (const auto open = face.rfind(" ["); open != std::string::npos) face.resize(open);
    }
    if (std::ranges::find(faces, face) == faces.end()) faces.push_back(std::move(face));
  }
  return faces;
}

void SetupPresenter::OnInit() {
  for (int id : {kSetupMenu, kSetupDialog, kSetupForm, kSetupString, kSetupIcon})
    form().SetChecked(id, true);
  form().SetChecked(kSetupChinese, true);
  form().SetItems(kSetupFontName, FaceNames(families_));
  form().Select(kSetupFontName, 0);
  std::vector<std::string> sizes;
  for (int size = kFirstFontSize; size <= kLastFontSize; ++size)
    sizes.push_back(std::to_string(size));
  form().SetItems(kSetupFontSize, std::move(sizes));
  form().Select(kSetupFontSize, kDefaultSizeItem);
}

PatchSetup SetupPresenter::Setup() const {
  PatchSetup setup;
  setup.menus = form().IsChecked(kSetupMenu);
  setup.dialogs = form().IsChecked(kSetupDialog);
  setup.forms = form().IsChecked(kSetupForm);
  setup.strings = form().IsChecked(kSetupString);
  setup.icons = form().IsChecked(kSetupIcon);
  setup.fontName = std::string(form().SelectedItem(kSetupFontName));
  const std::string_view size = form().SelectedItem(kSetupFontSize);
  // No size chosen, or one that is no number, leaves the size unset.
  setup.fontSize = platform::ParseInteger<decltype(setup.fontSize)>(size).value_or(0);
  return setup;
}

pe::SaveType SetupPresenter::Type() const {
  return form().IsChecked(kSetupChinese) ? pe::SaveType::Chinese : pe::SaveType::ChineseBeside;
}

void SetupPresenter::Continue() {
  const PatchSetup setup = Setup();
  if (setup.fontName.empty() || setup.fontSize <= 0) {
    RunPatch(chosen_, Type(), data_.list, setup, reporter_, nullptr);  // says what is missing
    return;
  }
  shell_.SetBusy(true);
  PatchProgress& progress = shell_.OpenProgress();
  const bool ran = RunPatch(chosen_, Type(), data_.list, setup, reporter_, &progress);
  shell_.SetBusy(false);
  if (ran) {
    shell_.Quit();
  } else {
    shell_.CloseProgress();  // the options form stays, for another try
  }
}

void SetupPresenter::OnCommand(int id, forms::Notification notification) {
  if (id == kSetupContinue && notification == forms::Notification::Clicked) return Continue();
  Presenter::OnCommand(id, notification);
}

// ---- progress

void ProgressPresenter::BeginModule(const std::filesystem::path& module, std::size_t lines) {
  lines_ = lines;
  form().SetText(kProgressModule, module.string());
  form().SetText(kProgressTotal, std::to_string(lines));
  if (!shown_ && painting_.show) painting_.show();
  shown_ = true;
  Paint();
}

void ProgressPresenter::Line(std::size_t number, const std::string& source,
                             const std::string& translation) {
  form().SetText(kProgressCurrent, std::to_string(number));
  form().SetText(kProgressSource, Utf8FromAnsi(source));
  form().SetText(kProgressDest, Utf8FromAnsi(translation));
  if (number == lines_ || painting_.now() - painted_ >= painting_.interval) Paint();
}

void ProgressPresenter::Paint() {
  if (painting_.repaint) painting_.repaint();
  painted_ = painting_.now();
}

}  // namespace kavolt::patch::presenters
