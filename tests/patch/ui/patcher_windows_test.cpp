#include "patch/ui/patcher_windows.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "../pack_writer.h"
#include "../patch_fixtures.h"
#include "patch/pe/pe_file.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/screenshots.h"
#include "support/sandbox.h"

namespace kavolt::patch::ui {
namespace {

namespace fs = std::filesystem;
using patch::test::RecordingReporter;
using namespace presenters;

// Runs `act` on the next modal dialog that shows, other than `besides`.
void OnNextModal(std::function<void(QDialog&)> act, QWidget* besides = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act, besides] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog == besides || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(*dialog);
  });
  timer->start();
}

template <class Widget = QWidget>
Widget& Control(QWidget& dialog, int id) {
  auto* widget = dialog.findChild<Widget*>(QStringLiteral("c%1").arg(id));
  if (widget == nullptr) throw std::runtime_error("no control " + std::to_string(id));
  return *widget;
}

std::string Text(QWidget& dialog, int id) {
  return Control<QLabel>(dialog, id).text().toStdString();
}

void Click(QWidget& dialog, int id) { Control<QPushButton>(dialog, id).click(); }

class PatcherWindowsTest : public ::testing::Test {
 protected:
  PatcherWindowsTest() : data_(*LoadPatcher(patch::test::SamplePack(), reporter_)) {}

  RecordingReporter reporter_;
  PatcherData data_;
  kavolt::test::Sandbox sandbox_;
};

TEST_F(PatcherWindowsTest, BrowseOptionsAndContinuePatchTheChosenFile) {
  REQUIRE_TOOL("i686-w64-mingw32-windres");
  patch::test::BuildPe(patch::test::FixtureScript(), "fixture.exe");
  fs::create_directory("app");
  fs::rename("fixture.exe", "app/fixture.exe");
  fs::copy_file("app/fixture.exe", "app/MSVCRT.DLL");  // a library that the program imports
  const fs::path chosen = fs::absolute("app/fixture.exe");
  const std::string original = kavolt::test::ReadFile(chosen);

  PatcherWindows windows(data_, reporter_, "https://example.org/");
  windows.chooseFile = [&] { return chosen; };
  bool sawSetup = false;
  OnNextModal([&](QDialog& main) {
    EXPECT_EQ(main.windowTitle().toStdString(), "示例程序 汉化器");
    EXPECT_EQ(Text(main, kMainAuthor),
              "本汉化器由\n青山汉化组\n张三\n用Lumbrel制作完成\n制作日期：2001年5月1日");
    EXPECT_FALSE(Control(main, kMainPatch).isEnabled());
    for (int id : {kMainBrowse, kMainAuthorButton, kMainPatch, kMainExit})
      EXPECT_FALSE(Control<QPushButton>(main, id).icon().isNull()) << id;  // each has its glyph
    platform::ui::SaveScreenshot(main, "patcher-main-offscreen");
    Click(main, kMainBrowse);
    EXPECT_EQ(Control<QLineEdit>(main, kMainFileName).text().toStdString(), chosen.string());
    EXPECT_TRUE(Control(main, kMainPatch).isEnabled());
    OnNextModal(
        [&](QDialog& setup) {
          sawSetup = true;
          auto& faces = Control<QComboBox>(setup, kSetupFontName);
          EXPECT_EQ(faces.itemText(0).toStdString(), "宋体");
          EXPECT_EQ(faces.currentIndex(), 0);
          EXPECT_EQ(faces.maxVisibleItems(), 9);
          EXPECT_EQ(Control<QComboBox>(setup, kSetupFontSize).currentText().toStdString(), "9");
          Click(setup, kSetupContinue);
        },
        &main);
    Click(main, kMainPatch);
  });
  windows.Run();

  EXPECT_TRUE(sawSetup);
  EXPECT_TRUE(windows.QuitRequested());
  EXPECT_EQ(reporter_.warnings, std::vector<std::string>{"汉化已经完成！"});
  EXPECT_EQ(kavolt::test::ReadFile("app/fixture.exe.BAK"), original);
  pe::TPE patched(reporter_);
  patched.FileName = chosen.string();
  ASSERT_TRUE(patched.OpenFile());
  EXPECT_FALSE(patched.Unmarked());
  pe::TPE library(reporter_);
  library.FileName = "app/MSVCRT.DLL";
  ASSERT_TRUE(library.OpenFile());
  EXPECT_FALSE(library.Unmarked());
  EXPECT_FALSE(fs::exists("app/MSVCRT.DLL.BAK"));
  const forms::Form* progress = windows.ProgressForm();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Text(kProgressModule), fs::absolute("app/MSVCRT.DLL").string());  // the last
  EXPECT_EQ(progress->Text(kProgressCurrent), progress->Text(kProgressTotal));
  EXPECT_EQ(progress->Text(kProgressDest), progress->Text(kProgressSource));  // "}" stays
  // The last line is painted, whatever the lines before it.
  QWidget& shown = *windows.ProgressDialog();
  for (const int id : {kProgressCurrent, kProgressTotal, kProgressSource, kProgressDest}) {
    EXPECT_EQ(Control<QLabel>(shown, id).text().toStdString(), progress->Text(id)) << id;
  }
  if (platform::ui::ScreenshotsWanted()) {
    shown.show();
    platform::ui::SaveScreenshot(shown, "patcher-progress-after-run");
  }
}

TEST_F(PatcherWindowsTest, ALongModulePathKeepsItsFileNameInSightOnItsLine) {
  PatcherWindows windows(data_, reporter_, "https://example.org/");
  const fs::path module = "/home/jane/Documents/Translations/My Favourite Programs/app/MSVCRT.DLL";
  windows.OpenProgress().BeginModule(module, 38);
  QWidget& form = *windows.ProgressDialog();
  const auto& label = Control<QLabel>(form, kProgressModule);
  EXPECT_TRUE(label.text().endsWith("MSVCRT.DLL")) << label.text().toStdString();
  EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width());
  EXPECT_EQ(label.toolTip().toStdString(), module.string());
  platform::ui::SaveScreenshot(form, "patcher-progress-long-path");
}

// The progress form shows once the backup is made, so a refused backup leaves the options form
// alone on the screen, with its buttons free.
TEST_F(PatcherWindowsTest, ARefusedBackupLeavesTheOptionsFormInFront) {
  REQUIRE_TOOL("i686-w64-mingw32-windres");
  patch::test::BuildPe(patch::test::FixtureScript(), "fixture.exe");
  const fs::path chosen = fs::absolute("fixture.exe");
  const std::string original = kavolt::test::ReadFile(chosen);
  PatcherWindows windows(data_, reporter_, "https://example.org/");
  windows.chooseFile = [&] { return chosen; };
  bool stillOnOptions = false;
  OnNextModal([&](QDialog& main) {
    Click(main, kMainBrowse);
    OnNextModal(
        [&](QDialog& setup) {
          // No file may grow beyond a page, as on a full disk.
          rlimit old{};
          getrlimit(RLIMIT_FSIZE, &old);
          const auto previous = std::signal(SIGXFSZ, SIG_IGN);
          rlimit small = old;
          small.rlim_cur = 4096;
          setrlimit(RLIMIT_FSIZE, &small);
          Click(setup, kSetupContinue);
          setrlimit(RLIMIT_FSIZE, &old);
          std::signal(SIGXFSZ, previous);
          stillOnOptions = setup.isVisible() && QApplication::activeModalWidget() == &setup;
          EXPECT_TRUE(windows.ProgressDialog() == nullptr ||
                      !windows.ProgressDialog()->isVisible());
          Click(setup, kSetupExit);
          main.reject();
        },
        &main);
    Click(main, kMainPatch);
  });
  windows.Run();
  EXPECT_TRUE(stillOnOptions);
  ASSERT_EQ(reporter_.errors.size(), 1u);
  EXPECT_NE(reporter_.errors[0].find("fixture.exe.BAK"), std::string::npos);
  EXPECT_EQ(kavolt::test::ReadFile(chosen), original);
}

TEST(PatcherMessages, FailuresAndWarningsShowTheirCaptionAndIcon) {
  struct Case {
    bool error;
    const char* caption;
    QMessageBox::Icon icon;
  };
  for (const Case c :
       {Case{true, "错误", QMessageBox::Critical}, Case{false, "警告", QMessageBox::Warning}}) {
    const platform::ui::MessageBoxScope boxes(QString{});
    MessageBoxReporter reporter;
    std::string seen;
    OnNextModal([&](QDialog& dialog) {
      auto& box = static_cast<QMessageBox&>(dialog);
      seen = box.windowTitle().toStdString() + "|" + box.text().toStdString();
      EXPECT_EQ(box.icon(), c.icon);
      box.accept();
    });
    if (c.error) {
      reporter.Error("汉化器数据有错误，可能影响汉化结果！");
    } else {
      reporter.Warning("汉化已经完成！");
    }
    EXPECT_EQ(seen, std::string(c.caption) + "|" +
                        (c.error ? "汉化器数据有错误，可能影响汉化结果！" : "汉化已经完成！"));
  }
}

TEST_F(PatcherWindowsTest, TheAuthorFormShowsTheRecordAndOpensItsLinks) {
  data_.author.fax.clear();
  data_.author.company.clear();
  PatcherWindows windows(data_, reporter_, "https://example.org/");
  std::vector<std::string> opened;
  windows.openLink = [&](const std::string& address) { opened.push_back(address); };
  OnNextModal([&](QDialog& main) {
    QTest::mouseClick(&Control(main, kMainProgName), Qt::LeftButton);
    OnNextModal(
        [&](QDialog& author) {
          EXPECT_EQ(author.windowTitle().toStdString(), "汉化器作者详细信息");
          EXPECT_EQ(Text(author, kAuthorProgName), "示例程序 汉化器");
          EXPECT_EQ(Text(author, kAuthorAddress), "地址：北京市海淀区  100080");
          EXPECT_EQ(Text(author, kAuthorFax), "传真：");
          EXPECT_FALSE(Control(author, kAuthorCompany).isVisible());  // the line collapses
          EXPECT_TRUE(Control(author, kAuthorName).isVisible());
          EXPECT_EQ(Text(author, kAuthorIcq), "ICQ：123456");
          for (int id : {kAuthorEmail, kAuthorHome, kAuthorIcq, kAuthorFax})
            QTest::mouseClick(&Control(author, id), Qt::LeftButton);
          Click(author, kAuthorOk);
        },
        &main);
    Click(main, kMainAuthorButton);
    Click(main, kMainExit);
  });
  windows.Run();
  EXPECT_TRUE(windows.QuitRequested());
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/", "mailto:zhang@example.org",
                                              "http://www.example.org"}));
}

TEST(PatcherFileDialog, ShowsExecutablesInAnyLetterCase) {
  kavolt::test::Sandbox sandbox;
  for (const char* name : {"UPPER.EXE", "lower.exe", "notes.txt", "Library.DLL"})
    kavolt::test::WriteFile(name, "MZ");
  QStringList shown;
  OnNextModal([&](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    EXPECT_EQ(files.windowTitle().toStdString(), "打开需要汉化的文件");
    EXPECT_EQ(files.nameFilters(), (QStringList{QStringLiteral("可执行文件(*.exe)"),
                                                QStringLiteral("动态连接库(*.dll)")}));
    auto* view = files.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }, 5000));
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
      shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
    dialog.reject();
  });
  EXPECT_FALSE(ChooseExecutable(nullptr));
  shown.sort();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("UPPER.EXE"), QStringLiteral("lower.exe")}));
}

// The program reads its pack from its own file: the built program has none, a packed copy has.
TEST(PatcherProgram, ReadsThePackAppendedToItsOwnFile) {
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "respatch";
  ASSERT_TRUE(fs::exists(program));
  EXPECT_FALSE(ReadPackOf(program));
  kavolt::test::Sandbox sandbox;
  kavolt::test::WriteFile("respatch", kavolt::test::ReadFile(program) +
                                          patch::test::PackBytes(patch::test::SamplePack()));
  const auto pack = ReadPackOf("respatch");
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->title, "示例程序");
}

}  // namespace
}  // namespace kavolt::patch::ui
