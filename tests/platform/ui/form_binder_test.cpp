#include "platform/ui/form_binder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/forms/dialog_template.h"
#include "platform/forms/form.h"
#include "platform/forms/presenter.h"
#include "platform/ui/application.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/screenshots.h"
#include "support/scripted_messenger.h"

namespace kavolt::platform::ui {
namespace {

using forms::ControlKind;
using forms::ControlTemplate;
using forms::Notification;

// The example: a name to type, a unit to pick, and OK only once a name is there.
enum Control : int {
  kName = 1021,
  kUnit = 1022,
  kSamples = 1023,
  kRemember = 1024,
  kAskButton = 1025,
  kPosition = 1026,
};

constexpr ControlTemplate kControls[] = {
    {-1, ControlKind::Label, "&Name:", 0, {7, 9, 30, 8}},
    {kName, ControlKind::Edit, "", forms::style::kAutoHScroll, {40, 7, 100, 12}},
    {-1, ControlKind::Label, "Unit:", 0, {7, 25, 30, 8}},
    {kUnit, ControlKind::DropList, "", 0, {40, 23, 100, 60}},
    {kSamples, ControlKind::ListBox, "", forms::style::kMultiSelect, {7, 41, 133, 40}},
    {kRemember, ControlKind::CheckBox, "Remember", 0, {7, 86, 80, 10}},
    {kAskButton, ControlKind::Button, "Ask...", 0, {90, 84, 50, 14}},
    {kPosition, ControlKind::ScrollBar, "", 0, {142, 41, 8, 40}},
    {forms::kOk, ControlKind::DefaultButton, "OK", 0, {150, 7, 50, 14}},
    {forms::kCancel, ControlKind::Button, "Cancel", 0, {150, 24, 50, 14}},
};
constexpr forms::DialogTemplate kDialog{"Example", {207, 104}, {"MS Sans Serif", 8}, kControls};

class ExamplePresenter : public forms::Presenter {
 public:
  void OnInit() override {
    form().SetItems(kUnit, {"mm", "cm", "m"});
    form().Select(kUnit, 1);
    form().SetItems(kSamples, {"first", "second", "third"});
    form().SetLimit(kName, 8);
    UpdateOk();
  }

  void OnCommand(int id, Notification notification) override {
    commands.push_back(id);
    if (id == kName && notification == Notification::Changed) UpdateOk();
    if (id == kAskButton && notification == Notification::Clicked) {
      constexpr std::string_view answers[] = {"Yes", "No"};
      answer = host().Ask({}, "Really?", answers);
    }
    if (id == forms::kOk && notification == Notification::Clicked) name = form().Text(kName);
    Presenter::OnCommand(id, notification);
  }

  std::vector<int> commands;
  std::string name;
  std::optional<int> answer;

 private:
  void UpdateOk() { form().Enable(forms::kOk, !form().Text(kName).empty()); }
};

template <class Widget>
Widget* Find(QWidget& parent, int id) {
  return parent.findChild<Widget*>(QStringLiteral("c%1").arg(id));
}

// Runs the dialog modally and does `act` from inside its loop.
int RunWith(FormDialog& dialog, std::function<void()> act) {
  QTimer::singleShot(0, &dialog, std::move(act));
  return dialog.RunModal();
}

class FormBinderTest : public testing::Test {
 protected:
  forms::Form form;
  ExamplePresenter presenter;
  FormDialog dialog{kDialog, form, presenter};
};

TEST_F(FormBinderTest, BuildsEveryControlAtItsConvertedPlace) {
  const forms::CharSize base = DialogBase(DialogFont(kDialog.font));
  for (const auto& control : kControls) {
    if (control.id < 0) continue;
    QWidget* widget = Find<QWidget>(dialog, control.id);
    ASSERT_NE(widget, nullptr) << control.id;
    const auto place = forms::ToPixels(control.rect, base);
    EXPECT_EQ(widget->pos(), QPoint(place.x, place.y)) << control.id;
    if (control.kind != ControlKind::DropList) {
      EXPECT_EQ(widget->size(), QSize(place.width, place.height)) << control.id;
    }
  }
  EXPECT_EQ(dialog.size(), dialog.Panel().ToPixels({0, 0, 207, 104}).size());
  EXPECT_EQ(dialog.windowTitle(), "Example");
  // A label's marked letter leads to the control after it.
  auto* label = dialog.findChildren<QLabel*>().front();
  EXPECT_EQ(label->buddy(), Find<QLineEdit>(dialog, kName));
}

// A library takes its control kind out as its module ends; a form that uses the kind afterwards is
// refused as one of an unknown kind, and never calls code that may have gone.
TEST(ControlFactories, AKindTakenOutIsUnknownAgain) {
  static constexpr int kCustomId = 1030;
  static constexpr std::string_view kKind = "TakenOutKind";
  static constexpr ControlTemplate kCustom[] = {
      {kCustomId, ControlKind::Custom, "", 0, {7, 7, 50, 14}, kKind}};
  static constexpr forms::DialogTemplate kCustomDialog{
      "Custom", {64, 28}, {"MS Sans Serif", 8}, kCustom};
  forms::Presenter presenter;
  RegisterControlFactory(kKind, [](const ControlTemplate&, QWidget* parent) {
    return new QLabel(QStringLiteral("made"), parent);
  });
  {
    forms::Form form;
    FormDialog dialog(kCustomDialog, form, presenter);
    EXPECT_NE(Find<QLabel>(dialog, kCustomId), nullptr);
  }
  RegisterControlFactory(kKind, nullptr);
  forms::Form form;
  EXPECT_THROW(FormDialog(kCustomDialog, form, presenter), std::invalid_argument);
}

TEST_F(FormBinderTest, AControlsIdComesBackFromItsNameAlone) {
  for (const auto& control : kControls) {
    if (control.id < 0) continue;
    EXPECT_EQ(ControlIdOf(*Find<QWidget>(dialog, control.id)), control.id);
  }
  QObject other;
  for (const char* name : {"", "c", "c12x", "c 12", "c+12", "x12", "commandPane"}) {
    other.setObjectName(name);
    EXPECT_EQ(ControlIdOf(other), std::nullopt) << name;
  }
}

TEST_F(FormBinderTest, TypingReachesTheFormBeforeTheCommand) {
  const int result = RunWith(dialog, [&] {
    auto* ok = Find<QPushButton>(dialog, forms::kOk);
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClicks(Find<QLineEdit>(dialog, kName), "probe");
    EXPECT_EQ(form.Text(kName), "probe");
    EXPECT_TRUE(ok->isEnabled());  // the presenter saw the text when it got Changed
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  EXPECT_EQ(result, forms::kOk);
  EXPECT_EQ(presenter.name, "probe");
}

TEST_F(FormBinderTest, TheFormShowsInTheWidgets) {
  dialog.Panel().Start();
  form.SetText(kName, "set");
  form.SetChecked(kRemember, true);
  form.Select(kUnit, 2);
  form.SetSelections(kSamples, {0, 2});
  form.Show(kAskButton, false);
  form.SetScroll(kPosition, 5, 9);  // kept within the range
  dialog.show();
  EXPECT_EQ(Find<QLineEdit>(dialog, kName)->text(), "set");
  // A text longer than its box shows from its start.
  form.SetText(kName, "0.002083142329014337670000000000000000000001");
  EXPECT_EQ(Find<QLineEdit>(dialog, kName)->cursorPosition(), 0);
  EXPECT_TRUE(Find<QCheckBox>(dialog, kRemember)->isChecked());
  EXPECT_EQ(Find<QComboBox>(dialog, kUnit)->currentText(), "m");
  auto* list = Find<QListWidget>(dialog, kSamples);
  EXPECT_TRUE(list->item(0)->isSelected());
  EXPECT_FALSE(list->item(1)->isSelected());
  EXPECT_TRUE(list->item(2)->isSelected());
  EXPECT_FALSE(Find<QPushButton>(dialog, kAskButton)->isVisible());
  auto* bar = Find<QScrollBar>(dialog, kPosition);
  EXPECT_EQ(bar->orientation(), Qt::Vertical);
  EXPECT_EQ(bar->maximum(), 5);
  EXPECT_EQ(bar->value(), 5);
  // Setting the form does not come back as a command.
  EXPECT_TRUE(presenter.commands.empty());
}

// A form that changes faster than it is painted can hold its texts back from the widgets until
// they are shown; the form itself always has the latest, and other changes go at once.
TEST_F(FormBinderTest, HeldTextsReachTheWidgetsWhenShown) {
  dialog.Panel().Start();
  auto* name = Find<QLineEdit>(dialog, kName);
  dialog.Panel().HoldTexts(true);
  form.SetText(kName, "first");
  form.SetText(kName, "second");
  form.SetChecked(kRemember, true);
  EXPECT_EQ(form.Text(kName), "second");
  EXPECT_EQ(name->text(), "");
  EXPECT_TRUE(Find<QCheckBox>(dialog, kRemember)->isChecked());
  dialog.Panel().ShowHeldTexts();
  EXPECT_EQ(name->text(), "second");
  form.SetText(kName, "third");
  EXPECT_EQ(name->text(), "second");
  dialog.Panel().HoldTexts(false);  // shows what is held, and lets later texts through
  EXPECT_EQ(name->text(), "third");
  form.SetText(kName, "fourth");
  EXPECT_EQ(name->text(), "fourth");
}

TEST_F(FormBinderTest, PickingAndTickingUpdateTheForm) {
  dialog.Panel().Start();
  dialog.show();
  auto* unit = Find<QComboBox>(dialog, kUnit);
  unit->setFocus();
  QTest::keyClick(unit, Qt::Key_Down);
  EXPECT_EQ(form.Selection(kUnit), 2);
  EXPECT_EQ(form.Text(kUnit), "m");
  auto* remember = Find<QCheckBox>(dialog, kRemember);
  QTest::mouseClick(remember, Qt::LeftButton, {}, QPoint(4, remember->height() / 2));
  EXPECT_TRUE(form.IsChecked(kRemember));
  auto* list = Find<QListWidget>(dialog, kSamples);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(1)).center());
  EXPECT_THAT(form.Selections(kSamples), testing::ElementsAre(1));
  form.SetScroll(kPosition, 4, 2);
  Find<QScrollBar>(dialog, kPosition)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(form.ScrollPosition(kPosition), 3);
  EXPECT_EQ(form.ScrollRange(kPosition), 4);
  EXPECT_THAT(presenter.commands, testing::IsSupersetOf({kUnit, kRemember, kSamples, kPosition}));
}

TEST_F(FormBinderTest, EscapeSendsCancel) {
  const int result = RunWith(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(result, forms::kCancel);
  EXPECT_THAT(presenter.commands, testing::Contains(forms::kCancel));
}

// The limit binds typing only: a longer text set by the program is shown and read back whole.
TEST_F(FormBinderTest, TypingLimitKeepsALongerStoredText) {
  dialog.Panel().Start();
  dialog.show();
  auto* edit = Find<QLineEdit>(dialog, kName);
  QTest::keyClicks(edit, "abcdefghij");
  EXPECT_EQ(form.Text(kName), "abcdefgh");
  form.SetText(kName, "a stored text of some length");
  EXPECT_EQ(edit->text(), "a stored text of some length");
  edit->end(false);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(form.Text(kName), "a stored text of some lengt");

  // Longer than an edit box holds by default.
  const std::string longText(40000, 'x');
  form.SetText(kName, longText);
  EXPECT_EQ(edit->text().size(), 40000);
  edit->end(false);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(form.Text(kName), longText.substr(1));
}

TEST_F(FormBinderTest, QuestionsGoToTheInstalledMessenger) {
  test::ScriptedMessenger messenger({1});
  dialog.Panel().Start();
  dialog.show();
  QTest::mouseClick(Find<QPushButton>(dialog, kAskButton), Qt::LeftButton);
  EXPECT_EQ(presenter.answer, 1);
  ASSERT_EQ(messenger.asked.size(), 1u);
  EXPECT_EQ(messenger.asked[0].caption, "Example");
  EXPECT_EQ(messenger.asked[0].text, "Really?");
  EXPECT_THAT(messenger.asked[0].answers, testing::ElementsAre("Yes", "No"));
}

// A dialog of one read-only text of many lines, with `kExtraStyle` besides.
template <std::uint32_t kExtraStyle>
struct TextDialog {
  static constexpr int kText = 1031;
  static constexpr ControlTemplate kControls[] = {
      {kText,
       ControlKind::Edit,
       "",
       forms::style::kMultiline | forms::style::kReadOnly | forms::style::kVScroll | kExtraStyle,
       {0, 0, 100, 40}},
  };
  static constexpr forms::DialogTemplate kDialog{"View", {100, 40}, {}, kControls};

  QPlainTextEdit* Open() {
    dialog.Open();
    return Find<QPlainTextEdit>(dialog, kText);
  }

  forms::Form form;
  forms::Presenter presenter;
  FormDialog dialog{kDialog, form, presenter};
};

std::string NumberedLines(int count) {
  std::string text;
  for (int line = 1; line <= count; ++line) text += "line " + std::to_string(line) + "\n";
  return text;
}

// A file shown whole is read from its first line; a log that grows keeps its newest in view.
TEST(FormBinderText, AReplacedTextStartsAtTheTopAndAGrowingOneAtTheEnd) {
  TextDialog<0> shown;
  QPlainTextEdit* view = shown.Open();
  forms::Form& form = shown.form;
  constexpr int kView = TextDialog<0>::kText;
  auto bar = [&] { return view->verticalScrollBar(); };
  const std::string text = NumberedLines(200);

  form.SetText(kView, text);
  QApplication::processEvents();
  EXPECT_EQ(bar()->value(), 0) << "a file opens at its first line";
  form.SetText(kView, text + "one more\n");
  QApplication::processEvents();
  EXPECT_GT(bar()->value(), 0) << "a log shows what it was given last";
  EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect().center()));
  EXPECT_TRUE(view->textCursor().atEnd());
  form.SetText(kView, "another file\n" + text);
  QApplication::processEvents();
  EXPECT_EQ(bar()->value(), 0);
}

// A log that loses its head as it gains a tail still shows its end, and only the two ends change
// in the document: the lines in between stay the same blocks.
TEST(FormBinderText, ALogThatDropsItsHeadShowsItsEnd) {
  TextDialog<forms::style::kLog> shown;
  QPlainTextEdit* log = shown.Open();
  forms::Form& form = shown.form;
  constexpr int kLog = TextDialog<forms::style::kLog>::kText;
  const std::string text = NumberedLines(200);
  form.SetText(kLog, text);
  const QTextBlock middle = log->document()->findBlockByNumber(100);
  form.SetText(kLog, text.substr(text.find("line 3\n")) + "one more\n");
  QApplication::processEvents();
  EXPECT_EQ(log->toPlainText().toStdString(), form.Text(kLog));
  EXPECT_TRUE(log->textCursor().atEnd());
  EXPECT_TRUE(log->viewport()->rect().contains(log->cursorRect().center()));
  EXPECT_TRUE(middle.isValid()) << "the lines in between were replaced";
  EXPECT_EQ(middle.text(), "line 101");
}

// A control without text of its own is heard by the label before it, without its marked letter's
// '&' and its colon; one after another control that takes the keyboard has no label of its own.
TEST_F(FormBinderTest, AControlWithoutTextIsNamedByTheLabelBeforeIt) {
  dialog.Panel().Start();
  for (const auto& [id, name] :
       {std::pair{kName, "Name"}, std::pair{kUnit, "Unit"}, std::pair{kSamples, "c1023"}})
    EXPECT_EQ(Find<QWidget>(dialog, id)->accessibleName(), name) << id;
}

// A list's entries laid out in columns by tab stops are heard column by column, and the marks of
// a missing value as the word; an entry of plain text is heard as it shows.
TEST_F(FormBinderTest, AListsColumnsAreHeardWithoutTheirTabs) {
  dialog.Panel().Start();
  form.SetItems(kSamples, {"y\tDep\tS_B\t(1...20)", "???    \tIndep", "plain"});
  auto* list = Find<QListWidget>(dialog, kSamples);
  const char* heard[] = {"y, Dep, S_B, (1...20)", "missing, Indep", "plain"};
  for (int row = 0; row < 3; ++row) {
    const QListWidgetItem* item = list->item(row);
    const QVariant spoken = item->data(Qt::AccessibleTextRole);
    EXPECT_EQ(spoken.isValid() ? spoken.toString() : item->text(), heard[row]);
  }
}

// A name that the presenter gives a control is what a screen reader reads, in place of its label.
TEST_F(FormBinderTest, AGivenNameNamesTheControl) {
  dialog.Panel().Start();
  auto* edit = Find<QLineEdit>(dialog, kName);
  form.SetName(kName, "xc Value");
  EXPECT_EQ(edit->accessibleName(), "xc Value");
  form.SetName(kName, "");
  EXPECT_EQ(edit->accessibleName(), "Name");
}

// A label whose text its presenter sets names the box after it by what it shows now; a mark that
// the label shows as it stands is heard so too.
TEST(FormBinderNames, ALabelsTextOfTheMomentNamesTheBoxAfterIt) {
  constexpr int kPrompt = 1041;
  constexpr int kAnswer = 1042;
  constexpr int kRawPrompt = 1043;
  constexpr int kRawAnswer = 1044;
  constexpr ControlTemplate kControls[] = {
      {kPrompt, ControlKind::Label, "", 0, {0, 2, 40, 8}},
      {kAnswer, ControlKind::Edit, "", 0, {44, 0, 56, 12}},
      {kRawPrompt, ControlKind::Label, "Fish && Chips:", forms::style::kNoPrefix, {0, 16, 40, 8}},
      {kRawAnswer, ControlKind::Edit, "", 0, {44, 14, 56, 12}},
  };
  const forms::DialogTemplate kDialog{"Ask", {100, 30}, {}, kControls};
  forms::Form form;
  forms::Presenter presenter;
  FormDialog dialog{kDialog, form, presenter};
  dialog.Open();
  auto* answer = Find<QLineEdit>(dialog, kAnswer);
  EXPECT_EQ(answer->accessibleName(), QString("c%1").arg(kAnswer)) << "no label text yet";
  form.SetText(kPrompt, "Script &name:");
  EXPECT_EQ(answer->accessibleName(), "Script name");
  form.SetText(kPrompt, "C Name");
  EXPECT_EQ(answer->accessibleName(), "C Name");
  EXPECT_EQ(Find<QLineEdit>(dialog, kRawAnswer)->accessibleName(), "Fish && Chips");
}

TEST(MessageBoxes, AnswerWithTheButtonPressed) {
  MessageBoxScope scope("Kavolt");
  constexpr std::string_view answers[] = {"Retry", "Skip"};
  QTimer::singleShot(0, [] {
    QWidget* box = QApplication::activeModalWidget();
    for (auto* button : box->findChildren<QPushButton*>()) {
      if (button->text() == "Skip") QTest::mouseClick(button, Qt::LeftButton);
    }
  });
  EXPECT_EQ(AskUser("Copy", "The file is in use.", answers), 1);
  QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
  EXPECT_EQ(AskUser("Copy", "The file is in use.", answers), std::nullopt);
}

TEST(Application, WindowsAreAvailableUnderAQApplication) { EXPECT_TRUE(WindowsAvailable()); }

TEST(Fonts, TheirFacesMapToInstalledFamilies) {
  for (std::string_view face : {"MS Sans Serif", "Courier New", "Times New Roman", "Symbol"}) {
    const QString family = SubstituteFamily(face);
    EXPECT_NE(family.toStdString(), std::string(face));
    EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
  }
  EXPECT_EQ(SubstituteFamily("Liberation Sans"), "Liberation Sans");
}

TEST(Screenshots, EveryShownDialogIsSavedWhenAsked) {
  QTemporaryDir folder;
  const char* previous = std::getenv("KAVOLT_SCREENSHOTS");
  const std::string kept = previous ? previous : "";
  setenv("KAVOLT_SCREENSHOTS", folder.path().toLocal8Bit().constData(), 1);
  {
    forms::Form form;
    ExamplePresenter presenter;
    FormDialog dialog(kDialog, form, presenter);
    dialog.Open();
  }
  previous ? setenv("KAVOLT_SCREENSHOTS", kept.c_str(), 1) : unsetenv("KAVOLT_SCREENSHOTS");
  const QImage picture(QDir(folder.path()).filePath("Example.png"));
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(picture.width(), 100);
}

}  // namespace
}  // namespace kavolt::platform::ui
