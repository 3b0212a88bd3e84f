#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <fstream>
#include <map>
#include <sstream>

#include "apps/shell/app/app_kavolt.h"
#include "apps/shell/app/dib_painting.h"
#include "apps/shell/app/kavolt_classes.h"
#include "apps/shell/app/shell_icons.h"
#include "apps/shell/app/shell_menus.h"
#include "apps/shell/app/shell_resources.h"
#include "apps/shell/app/splash.h"
#include "apps/shell/app/splash_picture.h"
#include "core/project/project.h"
#include "core/script/interpreter.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"
#include "support/sandbox.h"

namespace kavolt::shell {
namespace {

using core::ui::kGraphTemplate;
using core::ui::kMainFrameResourceId;
using core::ui::kMatrixTemplate;
using core::ui::kNotesTemplate;
using core::ui::kWorksheetTemplate;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

// The application's document templates, the core's and its own, in the order of registration.
constexpr int kTemplates[] = {kWorksheetTemplate, kGraphTemplate,    kLayoutTemplate,
                              kMatrixTemplate,    kWorkbookTemplate, kNotesTemplate};
// Those whose menu and document string are repeated at the next id.
constexpr int kRepeatedTemplates[] = {kWorksheetTemplate, kGraphTemplate, kMatrixTemplate};

QString LabelText(QWidget& dialog, int id) {
  auto* label = dialog.findChild<QLabel*>(QStringLiteral("c%1").arg(id));
  return label ? label->text() : QStringLiteral("(none)");
}

// Notes what start-up made and was told.
class ObservedApp : public CAppKavolt {
 public:
  using CAppKavolt::CAppKavolt;

  std::unique_ptr<core::ui::CKUOpenScreen> CreateOpenScreen() override {
    auto screen = CAppKavolt::CreateOpenScreen();
    madeSplash = dynamic_cast<CAppSplash*>(screen.get()) != nullptr;
    madeOpenScreen = screen != nullptr;
    return screen;
  }
  void OnAfterSplashScreen(bool started) override {
    afterSplash.push_back(started);
    openScreenGoneBefore = openScreen == nullptr;
    CAppKavolt::OnAfterSplashScreen(started);
  }

  bool madeSplash = false;
  bool madeOpenScreen = false;
  bool openScreenGoneBefore = false;
  std::vector<bool> afterSplash;
};

class ShellTest : public testing::Test {
 protected:
  fs::path User() const { return sandbox.Folder() / "user"; }
  fs::path Program() const { return sandbox.Folder() / "bin"; }

  std::unique_ptr<ObservedApp> Start(std::vector<std::string> words) {
    fs::create_directories(Program());
    auto line = ParseShellCommandLine(words);
    EXPECT_TRUE(line);
    auto app = std::make_unique<ObservedApp>(core::CoreOptions{.userFolder = User()},
                                             line.value_or(ShellCommandLine{}), Program());
    EXPECT_TRUE(app->InitInstance());
    return app;
  }

  test::Sandbox sandbox;
};

TEST_F(ShellTest, PlainStartShowsSplashThenTips) {
  test::WriteFile(Program() / "Tips.txt", "; a comment\nFirst tip\n\nSecond tip\r\n");
  auto app = Start({});
  EXPECT_TRUE(app->madeSplash);
  EXPECT_TRUE(app->openScreenGoneBefore);
  EXPECT_THAT(app->afterSplash, ElementsAre(true));
  EXPECT_EQ(app->MainFrame()->windowTitle(), "Kavolt 1.0");
  ASSERT_NE(app->Tips(), nullptr);
  QDialog& tips = app->Tips()->Dialog();
  EXPECT_TRUE(tips.isVisible());
  EXPECT_EQ(LabelText(tips, kTipHeading), "Did you know...");
  EXPECT_EQ(LabelText(tips, kTipText), "First tip");
  platform::ui::SaveScreenshot(tips, "tip-of-the-day");
  // The focus coming to Next Tip shows no tip; a click does.
  app->Tips()->Dialog().Panel().Command(kTipNext, platform::forms::Notification::FocusGained);
  EXPECT_EQ(LabelText(tips, kTipText), "First tip");
  app->Tips()->Dialog().Panel().Command(kTipNext, platform::forms::Notification::Clicked);
  EXPECT_EQ(LabelText(tips, kTipText), "Second tip");
  app->Tips()->Dialog().Panel().Command(kTipNext, platform::forms::Notification::Clicked);
  EXPECT_EQ(LabelText(tips, kTipText), "First tip");
}

TEST_F(ShellTest, ClientsAndCustomEditionsStartWithoutTips) {
  for (const char* flag : {"/dde", "-DDE", "/Automation", "-automation", "/Embedding"}) {
    auto app = Start({flag});
    EXPECT_EQ(app->Tips(), nullptr) << flag;
    EXPECT_THAT(app->afterSplash, ElementsAre(true)) << flag;
  }
  test::WriteFile(User() / "kavolt.ini", "[Application]\nCustomModification=Lab edition\n");
  auto app = Start({});
  EXPECT_TRUE(app->madeOpenScreen);
  EXPECT_FALSE(app->madeSplash);
  EXPECT_TRUE(app->openScreenGoneBefore);
  EXPECT_NE(app->Tips(), nullptr);  // a plain start still shows tips
}

TEST_F(ShellTest, TipsTurnedOffStayOff) {
  {
    auto app = Start({});
    app->Tips()->Dialog().Panel().Command(kTipShowAtStartUp,
                                          platform::forms::Notification::Clicked);
    QTest::mouseClick(app->Tips()->Dialog().Panel().Control(kTipShowAtStartUp), Qt::LeftButton);
    app->Tips()->Dialog().Panel().Command(platform::forms::kOk,
                                          platform::forms::Notification::Clicked);
  }
  EXPECT_EQ(Start({})->Tips(), nullptr);
}

TEST_F(ShellTest, MissingOrUnreadableTipsAreSaidInWords) {
  fs::create_directories(Program());
  EXPECT_EQ(ReadTips(Program()).problem,
            "Tips.txt file does not exist in the startup directory.  ");
  auto app = Start({});
  EXPECT_EQ(LabelText(app->Tips()->Dialog(), kTipText),
            "Tips.txt file does not exist in the startup directory.  ");
  EXPECT_FALSE(app->Tips()->Form().Enabled(kTipNext));
  fs::create_directories(Program() / "Tips.txt");
  EXPECT_EQ(ReadTips(Program()).problem, "Trouble reading the tips file");
}

class FailingApp : public ObservedApp {
 public:
  using ObservedApp::ObservedApp;
  std::unique_ptr<core::ui::CMainFrame> CreateMainFrame() override { return nullptr; }
};

TEST_F(ShellTest, FailedStartStillClosesTheOpenScreen) {
  FailingApp app({.userFolder = User()}, {}, Program());
  EXPECT_FALSE(app.InitInstance());
  EXPECT_TRUE(app.madeSplash);
  EXPECT_TRUE(app.openScreenGoneBefore);
  EXPECT_THAT(app.afterSplash, ElementsAre(false));
  EXPECT_EQ(app.Tips(), nullptr);
}

TEST_F(ShellTest, RegistersSixTemplatesWithTheShellsClasses) {
  auto app = Start({"/dde"});
  std::vector<int> ids;
  for (const auto& docTemplate : app->Templates()) ids.push_back(docTemplate->ResourceId());
  EXPECT_THAT(ids, testing::ElementsAreArray(kTemplates));
  app->GetCore().Script().Run("newsheet Data1 A B; Data1_B[2] = 4");
  app->MainFrame()->SyncWindows();
  core::Window* sheet = app->GetCore().GetProject().FindWindow("Data1");
  ASSERT_NE(sheet, nullptr);
  core::ui::CChildFrame* frame = app->MainFrame()->FrameOf(*sheet);
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(dynamic_cast<CChildFrameKavolt*>(frame), nullptr);
  EXPECT_NE(dynamic_cast<CWksDocKavolt*>(&frame->Document()), nullptr);
  EXPECT_NE(dynamic_cast<CWksViewKavolt*>(&frame->View()), nullptr);
  EXPECT_EQ(app->TemplateFor(sheet)->ResourceId(), kWorksheetTemplate);
  EXPECT_NE(dynamic_cast<CMainFrameKavolt*>(app->MainFrame()), nullptr);
  EXPECT_FALSE(app->MainFrame()->windowIcon().isNull());
  EXPECT_FALSE(frame->windowIcon().isNull());
  for (QAction* action : app->MainFrame()->findChild<QToolBar*>("toolBar")->actions()) {
    if (action->isSeparator()) continue;
    EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
  }
  // The worksheet's menu, in which the core has nothing for Format.
  QStringList titles;
  for (QAction* action : app->MainFrame()->menuBar()->actions()) {
    titles << action->text().remove(u'&');
    EXPECT_EQ(action->isEnabled(), action->text() != "F&ormat") << action->text().toStdString();
  }
  EXPECT_EQ(titles, QStringList({"File", "Edit", "View", "Plot", "Column", "Analysis", "Statistics",
                                 "Tools", "Format", "Window", "Help"}));
  platform::ui::SaveScreenshot(*app->MainFrame(), "shell-worksheet");
}

TEST_F(ShellTest, MainWindowWithEveryKindOfWindow) {
  auto app = Start({"/dde"});
  app->GetCore().Script().Run(
      "newsheet Data1 A B; for (i=1; i<=20; i+=1) { Data1_A[i] = i; Data1_B[i] = 10*sin(i/3) }"
      "; wks.c1 = 2; wks.c2 = 2; worksheet -p; win -t matrix matrix M1; matrix -ps dim 4 5");
  app->MainFrame()->SyncWindows();
  ASSERT_TRUE(app->MainFrame()->RunCommand(core::ui::CommandId::NewNotes));
  app->MainFrame()->RunCommand(core::ui::CommandId::WindowTile);
  EXPECT_EQ(app->MainFrame()->Children().size(), 4u);
  // Each window shows the icon of its kind, notes too, whose frame is the core's.
  for (core::ui::CChildFrame* child : app->MainFrame()->Children()) {
    EXPECT_EQ(child->windowIcon().pixmap(16).toImage(),
              ShellIcon(child->Template().ResourceId()).pixmap(16).toImage())
        << child->windowTitle().toStdString();
  }
  app->MainFrame()->resize(1000, 700);
  platform::ui::SaveScreenshot(*app->MainFrame(), "shell-main-window");
}

// The items of the menus that show while `window` is active, by title; a title without items is
// there but disabled.
std::map<QString, std::vector<std::pair<QString, bool>>> ShownMenus(core::ui::CMainFrame& frame) {
  std::map<QString, std::vector<std::pair<QString, bool>>> menus;
  for (QAction* title : frame.menuBar()->actions()) {
    auto& items = menus[title->text().remove(u'&')];
    if (!title->isEnabled()) continue;
    emit title->menu()->aboutToShow();
    for (QAction* item : title->menu()->actions()) {
      if (!item->isSeparator()) items.emplace_back(item->text().remove(u'&'), item->isEnabled());
    }
  }
  return menus;
}

// No item of a graph's or a matrix's menus is one that those windows never enable, and the
// components' windows are in the Tools menu of every one.
TEST_F(ShellTest, MenusHoldOnlyWhatTheWindowCanDo) {
  auto app = Start({"/dde"});
  core::ui::CMainFrame& frame = *app->MainFrame();
  app->GetCore().Script().Run(
      "newsheet Data1 A B; Data1_A[1] = 1; Data1_B[1] = 2; wks.c1 = 2; wks.c2 = 2; worksheet -p");
  frame.SyncWindows();
  auto graph = ShownMenus(frame);
  EXPECT_THAT(graph["Edit"], ElementsAre(std::pair<QString, bool>("Copy", true)));
  EXPECT_THAT(graph["Analysis"], ::testing::IsEmpty());
  EXPECT_THAT(graph["Tools"],
              ::testing::Contains(std::pair<QString, bool>("Curve Fitter...", true)));
  EXPECT_THAT(graph["Tools"],
              ::testing::Contains(std::pair<QString, bool>("Code Editor...", true)));
  EXPECT_THAT(graph["Tools"],
              ::testing::Contains(std::pair<QString, bool>("Database Query...", true)));
  app->GetCore().Script().Run("win -t matrix matrix M1");
  frame.SyncWindows();
  auto matrix = ShownMenus(frame);
  EXPECT_THAT(matrix["Edit"], ::testing::IsEmpty());
  EXPECT_THAT(matrix["Plot"], ::testing::IsEmpty());
}

TEST_F(ShellTest, ToolsOpenTheComponentsWindows) {
  auto app = Start({"/dde"});
  const auto shown = [] {
    QStringList titles;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible()) titles << window->windowTitle();
    }
    return titles;
  };
  ASSERT_TRUE(app->MainFrame()->RunCommand(core::ui::CommandId::CurveFitter));
  EXPECT_TRUE(shown().join("\n").contains("NonLinear Curve Fitting"))
      << shown().join(", ").toStdString();
  app->GetCore().Script().Run("zave.control(Close)");
  ASSERT_TRUE(app->MainFrame()->RunCommand(core::ui::CommandId::CodeEditor));
  EXPECT_GT(shown().size(), 1) << shown().join(", ").toStdString();
  // The windows opened before may turn the event loop before the query dialog shows.
  bool queryShown = false;
  QTimer untilShown;
  QObject::connect(&untilShown, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    queryShown = dialog->windowTitle() == "ODBC Dialog";
    dialog->reject();
    untilShown.stop();
  });
  untilShown.start(10);
  ASSERT_TRUE(app->MainFrame()->RunCommand(core::ui::CommandId::DatabaseQuery));
  EXPECT_TRUE(queryShown);
}

// The tips that ship beside the program are tips, and none is too long for the dialog.
TEST(ShippedTips, AreReadable) {
  const TipsFile tips = ReadTips(KAVOLT_SOURCE_TIPS);
  EXPECT_TRUE(tips.problem.empty());
  EXPECT_GE(tips.tips.size(), 3u);
  for (const auto& tip : tips.tips) EXPECT_LT(tip.size(), 200u) << tip;
}

TEST(ShellMenus, EveryMenuHasItsTitlesAndTheRepeatsAreAlike) {
  const std::pair<int, std::size_t> counts[] = {{kMainFrameResourceId, 5}, {kWorksheetTemplate, 11},
                                                {kGraphTemplate, 10},      {kLayoutTemplate, 8},
                                                {kMatrixTemplate, 10},     {kWorkbookTemplate, 9},
                                                {kNotesTemplate, 7},       {511, 3}};
  for (const auto& [id, count] : counts) {
    ASSERT_NE(ShellMenus().Find(id), nullptr) << id;
    EXPECT_EQ(ShellMenus().Find(id)->size(), count) << id;
  }
  for (int id : kRepeatedTemplates) {
    EXPECT_EQ(ShellMenus().Find(id + 1)->data(), ShellMenus().Find(id)->data()) << id;
  }
  EXPECT_EQ(ShellMenus().Find(kGraphTemplate)->front().popup.size(),
            core::ui::Menus().Find(kGraphTemplate)->front().popup.size());
}

TEST_F(ShellTest, CarriesTheQdaImportForTheCore) {
  auto app = Start({"/dde"});
  app->GetCore().Script().Run("newsheet Data1 A; run.section(qdaread, Main)");
  EXPECT_EQ(app->GetCore().Script().Evaluate("ImportResult"), 1);  // no file picked
}

TEST(ShellCommandLine, TakesFlagsAndOneScript) {
  const auto parse = [](std::vector<std::string> words) { return ParseShellCommandLine(words); };
  EXPECT_EQ(parse({})->shellCommand, ShellCommand::FileNew);
  EXPECT_TRUE(parse({"/dde"})->showSplash);
  EXPECT_FALSE(parse({"-Embedding"})->showSplash);
  EXPECT_EQ(parse({"/home/me/run.kgs"})->fileName, "/home/me/run.kgs");
  EXPECT_EQ(parse({"run.kgs"})->shellCommand, ShellCommand::FileOpen);
  EXPECT_FALSE(parse({"-nosuch"}));
  EXPECT_FALSE(parse({"a.kgs", "b.kgs"}));
}

TEST(KavoltProgram, SaysItsFlagsAndRefusesOthers) {
  const std::string program = test::ProgramPath("kavolt").string();
  const test::CommandResult help = test::RunCommand(program + " --help");
  EXPECT_EQ(help.status, 0);
  for (const char* flag : {"/dde", "/Automation", "/Embedding", "--user-dir"}) {
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
  }
  const test::CommandResult version = test::RunCommand(program + " --version");
  EXPECT_NE(version.output.find("Kavolt 1.0 (file version 1.0001, R1 B001)"), std::string::npos);
  EXPECT_EQ(
      test::RunCommand("QT_QPA_PLATFORM=offscreen " + program + " -nosuch 2>/dev/null").status, 2);
}

TEST(Splash, ShowsUserCompanyVersionAndStretchedPicture) {
  CAppSplash splash({"Ada Lovelace", "Analytical Engines"});
  splash.Open();
  QDialog& dialog = splash.Dialog()->Dialog();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(LabelText(dialog, kSplashUser), "Ada Lovelace");
  EXPECT_EQ(LabelText(dialog, kSplashCompany), "Analytical Engines");
  EXPECT_EQ(LabelText(dialog, kSplashVersion), "75E");
  QWidget* picture = dialog.findChild<QWidget*>(platform::ui::ControlName(kSplashPicture));
  ASSERT_NE(picture, nullptr);
  const QImage drawn = picture->grab().toImage();
  CKKDIB bitmap;
  ASSERT_TRUE(bitmap.LoadFromResource(kSplashPictureId));
  // The picture fills the control, whatever its aspect: its corners show the picture's corners.
  const PaletteEntry corner = bitmap.Color(*bitmap.PixelAddress(0, 0));
  EXPECT_EQ(drawn.pixelColor(1, 1), QColor(corner.red, corner.green, corner.blue));
  const PaletteEntry far = bitmap.Color(*bitmap.PixelAddress(440, 271));
  EXPECT_EQ(drawn.pixelColor(drawn.width() - 2, drawn.height() - 2),
            QColor(far.red, far.green, far.blue));
  platform::ui::SaveScreenshot(dialog, "splash");
  splash.Close();
  EXPECT_EQ(splash.Dialog(), nullptr);
}

// A user name longer than its line ends in "..." within the line, not cut off at the label's
// edge; the whole name is the label's text and its tip.
TEST(Splash, ALongUserNameEndsInAnEllipsisAndIsWholeInItsTip) {
  const std::string name =
      "Augusta Ada King, Countess of Lovelace, Baroness Wentworth of Nettlestead";
  CAppSplash splash({name, "Analytical Engines"});
  splash.Open();
  QDialog& dialog = splash.Dialog()->Dialog();
  auto* label = dialog.findChild<QLabel*>(QString("c%1").arg(kSplashUser));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), name);
  const QImage drawn = label->grab().toImage();
  EXPECT_EQ(label->toolTip().toStdString(), name);
  // No ink in the label's last column or its last row: nothing runs past its edges.
  const QColor ground = drawn.pixelColor(0, drawn.height() - 1);
  for (int y = 0; y < drawn.height(); ++y)
    EXPECT_EQ(drawn.pixelColor(drawn.width() - 1, y), ground) << y;
  for (int x = 0; x < drawn.width(); ++x)
    EXPECT_EQ(drawn.pixelColor(x, drawn.height() - 1), ground) << x;
  platform::ui::SaveScreenshot(dialog, "splash-long-name");
  splash.Close();
}

TEST(SplashPicture, IsAnEightBitFileOfTheGivenLayout) {
  const std::vector<std::uint8_t> file = DrawSplashPicture();
  QImage image;
  ASSERT_TRUE(image.loadFromData(file.data(), static_cast<int>(file.size()), "BMP"));
  EXPECT_EQ(image.size(), QSize(441, 272));
  EXPECT_EQ(image.format(), QImage::Format_Indexed8);
  EXPECT_EQ(file[10] | file[11] << 8, 1078);
  EXPECT_EQ(file.size(), 1078u + 444u * 272u);
}

TEST(DibPainting, WrittenBitmapIsReadByQtAndDrawnAlike) {
  test::Sandbox sandbox;
  CKKDIB bitmap;
  ASSERT_TRUE(bitmap.Create(7, 3));
  bitmap.SetColor(5, {200, 10, 30});
  *bitmap.PixelAddress(6, 0) = 5;
  ASSERT_TRUE(bitmap.SaveToFile("seven.bmp"));
  QImageReader reader(QStringLiteral("seven.bmp"));
  const QImage read = reader.read();
  ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(read.size(), QSize(7, 3));
  EXPECT_EQ(read.pixelColor(6, 0), QColor(200, 10, 30));
  EXPECT_EQ(read.pixelColor(0, 2), QColor(0, 0, 0));
  EXPECT_EQ(ToImage(bitmap),
            read.convertToFormat(QImage::Format_Indexed8, ToImage(bitmap).colorTable()));
  EXPECT_EQ(DrawDib(bitmap, nullptr, nullptr), 0);
}

TEST(ShellResources, DocumentStringsAndTheirRepeats) {
  EXPECT_EQ(DocumentString(kWorksheetTemplate, DocField::DocName), "Data");
  EXPECT_EQ(DocumentString(kWorksheetTemplate, DocField::FilterName), "Kavolt Worksheet (*.kgw)");
  EXPECT_EQ(DocumentString(kNotesTemplate, DocField::RegFileTypeId), "notes.txt");
  EXPECT_EQ(DocumentString(kWorkbookTemplate, DocField::RegFileTypeName), "Excel Workbook");
  for (int id : kTemplates) EXPECT_EQ(DocumentString(id, DocField::WindowTitle), "");
  for (int id : kRepeatedTemplates) EXPECT_EQ(LoadString(id + 1), LoadString(id));
  EXPECT_EQ(LoadString(kMainFrameString), "Kavolt 1.0");
  EXPECT_EQ(LoadString(kApplicationTitleString), "Kavolt 1.0");
  EXPECT_EQ(LoadString(kTipsFileString), "Tips.txt");
}

}  // namespace
}  // namespace kavolt::shell
