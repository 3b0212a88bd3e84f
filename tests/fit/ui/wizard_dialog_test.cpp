// The wizard's parameter dialog, opened and closed by a script with its own wizard sections.
#include "fit/pages/wizard_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>

#include "abi/missing.h"
#include "coreutil/number_text.h"
#include "fit/engine/state/fitter_module.h"
#include "fit/engine/state/fitter_ui.h"
#include "page_fixture.h"
#include "platform/forms/presenter.h"
#include "platform/ini_file.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/list_control.h"
#include "platform/ui/screenshots.h"
#include "support/sandbox.h"
#include "support/scripted_messenger.h"

namespace kavolt::fit::ui {
namespace {

using platform::ui::ListControl;

// Counts the runs and the ends; with wizShrink set, a run drops the fit's replica.
constexpr char kWizardScript[] =
    "[OnIterate]\n"
    "wizRuns = wizRuns + 1;\n"
    "if (wizShrink == 1) { zave.numreplica = 0 }\n"
    "\n"
    "[OnDestroyDlg]\n"
    "wizClosed = wizClosed + 1;\n";

constexpr char kGaussStart[] =
    "newsheet S A B;"
    "for (i=1; i<=20; i+=1) { S_A[i] = i/2; S_B[i] = 10*exp(-((i/2-5)/1.5)^2/2) + 0.1*sin(7*i) };"
    "zave.func$ = Gauss; zave.y1$ = S_B; zave.x1$ = S_A;"
    "zave.p1 = 0; zave.p2 = 4; zave.p3 = 2; zave.p4 = 30;";

constexpr int kName = 0, kValue = 1, kFixed = 3, kLower = 4;

class WizardDialogTest : public FitterPageTest {
 protected:
  WizardDialogTest() {
    test::WriteFile("user/zavewiz.kgs", kWizardScript);
    Run("wizRuns = 0; wizClosed = 0; wizShrink = 0;");
  }
  ~WizardDialogTest() override {
    Run("zave.closeparams()");
    Settle();
  }

  static QDialog* Dialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == "wizardParamDialog" && widget->isVisible())
        return static_cast<QDialog*>(widget);
    return nullptr;
  }
  static ListControl& List() {
    return *Dialog()->findChild<ListControl*>(platform::ui::ControlName(kWizardList));
  }
  static std::string Cell(int row, int column) {
    return std::string(List().Model().CellText(row, column));
  }
  static QString Log() {
    return Dialog()
        ->findChild<QPlainTextEdit*>(platform::ui::ControlName(kWizardLog))
        ->toPlainText();
  }
  static void Press(int id) {
    QTest::mouseClick(Dialog()->findChild<QPushButton*>(QString("c%1").arg(id)), Qt::LeftButton);
    Settle();
  }
  static QPoint CellCentre(int row, int column) {
    return List().visualRect(List().model()->index(row, column)).center();
  }
  static void Edit(int row, int column, const QString& text) {
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CellCentre(row, column));
    QLineEdit* editor = List().Editor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
  }

  void Open(std::string_view setup = std::string_view(kGaussStart)) {
    Run(setup);
    Run("zave.parameters()");
    Settle();
    ASSERT_NE(Dialog(), nullptr);
  }
};

TEST_F(WizardDialogTest, ListsTheParametersAndTakesWhatIsTypedAndClicked) {
  Open();
  EXPECT_EQ(Dialog()->windowTitle(), "Parameter");
  const platform::forms::ListModel& model = List().Model();
  ASSERT_EQ(model.ColumnCount(), 10);  // Gauss repeats its peak, so it has "Shared"
  const std::vector<std::string> titles{"Name",         "Value",       "Error",      "Fixed",
                                        "Lower Bound",  "Upper Bound", "Dependency", "LConf. Limit",
                                        "UConf. Limit", "Shared"};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(model.Column(c)->title, titles[c]);
  ASSERT_EQ(model.RowCount(), 4);
  EXPECT_EQ(Cell(1, kName), "xc");
  EXPECT_EQ(Cell(1, kValue), coreutil::FormatNumber(Number("zave.p2")));

  Edit(1, kValue, "6.5");
  EXPECT_EQ(Number("zave.p2"), 6.5);
  Edit(1, kValue, "0.0");
  EXPECT_EQ(Number("zave.p2"), 0);
  Edit(1, kValue, "abc");
  EXPECT_TRUE(IsMissing(Number("zave.p2")));
  EXPECT_EQ(Cell(1, kValue), "--");

  Edit(2, kLower, "1.5");
  EXPECT_EQ(Number("zave.lbon3"), 1);
  EXPECT_EQ(Number("zave.lb3"), 1.5);
  Edit(2, kLower, "");
  EXPECT_EQ(Number("zave.lbon3"), 0);

  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CellCentre(0, kFixed));
  Settle();
  EXPECT_EQ(Number("zave.v1"), 0);

  // Sorted by name, each row still edits the parameter it names.
  List().horizontalHeader()->sectionClicked(kName);
  Settle();
  EXPECT_EQ(Cell(0, kName), "A");
  EXPECT_EQ(Cell(3, kName), "y0");
  Edit(0, kValue, "12");
  EXPECT_EQ(Number("zave.p4"), 12);
  EXPECT_EQ(Cell(0, kName), "A");
}

TEST_F(WizardDialogTest, ANonReplicableFunctionHasNineColumns) {
  Open("newsheet S A B; S_A[1] = 1; S_B[1] = 2; zave.func$ = Line; zave.y1$ = S_B;");
  EXPECT_EQ(List().Model().ColumnCount(), 9);
}

TEST_F(WizardDialogTest, RunsIterationsLogsThemAndTellsTheScript) {
  Open();
  EXPECT_EQ(Cell(1, kValue), "4");
  Press(kWizardIterations);
  EXPECT_EQ(Number("wizRuns"), 1);
  EXPECT_NEAR(std::stod(Cell(1, kValue)), 5.006, 0.0005);
  EXPECT_NE(Cell(1, 2), "");  // the error
  EXPECT_TRUE(Log().contains("Levenberg-Marquardt"));
  EXPECT_TRUE(Log().contains("Successfully progressed"));
  EXPECT_TRUE(Log().contains("---------------"));
  platform::ui::SaveScreenshot(*Dialog(), "fitter-wizard-parameters-fitted");

  Press(kWizardChiSquare);
  EXPECT_TRUE(Log().contains("Chi-Square\nReduced Chi-sqr = "));
  Run("zave.v1 = 0; zave.v2 = 0; zave.v3 = 0; zave.v4 = 0; zave.updateparams()");
  Press(kWizardOneIteration);  // with nothing to vary the run stops before it computes anything
  EXPECT_TRUE(
      Log().endsWith("Levenberg-Marquardt\nAll parameters are fixed. The operation cannot "
                     "be performed.\n---------------\n"))
      << Log().toStdString();
  EXPECT_EQ(Number("wizRuns"), 3);

  Run("zave.updatechisqr(Halfway there)");
  Settle();
  EXPECT_TRUE(Log().endsWith("Halfway there\n"));
}

// A parameter that is fixed after a run keeps its half-width for scripts, but shows no limits:
// neither on the next refresh nor after a run or the results page has worked them out again.
TEST_F(WizardDialogTest, AFixedParameterShowsNoConfidenceLimits) {
  constexpr int kLowerLimit = 7, kUpperLimit = 8;
  Open();
  Press(kWizardIterations);
  ASSERT_NE(Cell(0, kLowerLimit), "");
  ASSERT_NE(Cell(0, kUpperLimit), "");
  const double halfWidth = Number("zave.c1");
  ASSERT_FALSE(IsMissing(halfWidth));
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CellCentre(0, kFixed));
  Settle();
  ASSERT_EQ(Number("zave.v1"), 0);
  for (const int button : {kWizardRefresh, kWizardOneIteration}) {
    Press(button);
    EXPECT_EQ(Cell(0, kLowerLimit), "") << button;
    EXPECT_EQ(Cell(0, kUpperLimit), "") << button;
    EXPECT_NE(Cell(1, kLowerLimit), "") << button;  // a parameter that varies keeps them
  }
  Run("zave.control(Resu)");
  Settle();
  Run("zave.updateparams()");
  Settle();
  EXPECT_EQ(Cell(0, kLowerLimit), "");
  EXPECT_EQ(Cell(0, kUpperLimit), "");
  EXPECT_EQ(Number("zave.c1"), halfWidth);
  platform::ui::SaveScreenshot(*Dialog(), "fitter-wizard-parameters-fixed");
  Run("zave.control(Clos)");
}

TEST_F(WizardDialogTest, ARunWithAValueThatIsNoNumberSaysWhyAndLogsNoChiSquare) {
  Open();
  Edit(1, kValue, "abc");
  test::ScriptedMessenger messages;
  Press(kWizardIterations);
  ASSERT_EQ(messages.asked.size(), 1U);
  EXPECT_EQ(messages.asked[0].text,
            "Error! Parameter(s) xc is(are) not properly initialized. Check their values.");
  EXPECT_TRUE(Log().contains("Levenberg-Marquardt\nError! Parameter(s) xc")) << Log().toStdString();
  EXPECT_FALSE(Log().contains("Chi-sqr")) << Log().toStdString();
}

TEST_F(WizardDialogTest, OkKeepsThePlaceAndWidthsForTheNextOpening) {
  Open();
  Dialog()->setGeometry(40, 50, 520, 470);
  List().setColumnWidth(kName, 77);
  Settle();
  Press(platform::forms::kOk);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Number("wizClosed"), 1);
  const auto ini = platform::IniFile::Load("user/zave.ini").value();
  EXPECT_EQ(ini.Value("WinPos", "ParamDlg").value_or(""), "40 50 560 520");
  EXPECT_TRUE(ini.Value("WinPos", "ColWidths").value_or("").starts_with("77 "));
  EXPECT_FALSE(ini.Value("WinPos", "ShowState").has_value());
  // The categories are still there.
  EXPECT_FALSE(ini.Entries("Category").empty());

  Run("zave.parameters()");
  Settle();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->geometry(), QRect(40, 50, 520, 470));
  EXPECT_EQ(List().columnWidth(kName), 77);
  // The list fills the dialog below the buttons, with the margin kept.
  EXPECT_EQ(List().geometry().right() + 1 + List().x(), 520);
}

TEST_F(WizardDialogTest, TheScriptClosesItAndHearsOfIt) {
  Open();
  Run("zave.closeparams()");
  Settle();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Number("wizClosed"), 1);
  Run("zave.closeparams()");  // none open: nothing runs
  EXPECT_EQ(Number("wizClosed"), 1);
}

// A run's script drops parameters; OK then takes only the rows that still have one.
TEST_F(WizardDialogTest, ReadsBackNoMoreRowsThanThereAreParameters) {
  Open(std::string(kGaussStart) + "zave.numreplica = 1;");
  ASSERT_EQ(List().Model().RowCount(), 7);
  Run("wizShrink = 1");
  Settle();
  Press(kWizardOneIteration);
  ASSERT_EQ(Number("zave.npara"), 4);
  EXPECT_EQ(List().Model().RowCount(), 7);
  Edit(0, kValue, "0.25");
  Press(platform::forms::kOk);
  EXPECT_EQ(Number("zave.npara"), 4);
  EXPECT_EQ(Number("zave.p1"), 0.25);
}

TEST_F(WizardDialogTest, PrintsTheList) {
  Open();
  const std::filesystem::path pdf = sandbox.Folder() / "parameters.pdf";
  QTimer::singleShot(0, [pdf] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(QString::fromStdString(pdf.string()));
    dialog->done(QDialog::Accepted);
  });
  Press(kWizardPrint);
  const std::string printed = test::RunCommand("pdftotext -layout '" + pdf.string() + "' -").output;
  EXPECT_THAT(printed, testing::HasSubstr("Lower Bound"));
  EXPECT_THAT(printed, testing::HasSubstr("xc"));
  EXPECT_THAT(printed, testing::HasSubstr(Cell(3, kValue)));
}

TEST_F(WizardDialogTest, TheConstraintsDialogKeepsItsTextAndBoxAndTheFitHoldsToThem) {
  Open();
  WhenShown([](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Set General Linear Constraints");
    EXPECT_FALSE(dialog.findChild<QWidget*>(platform::ui::ControlName(kGeneralConstraintsRemove))
                     ->isVisible());
    auto* text =
        dialog.findChild<QPlainTextEdit*>(platform::ui::ControlName(kGeneralConstraintsText));
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text, "w >= 3");
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);  // a new line
    QTest::keyClicks(text, "y0 <= 1");
    QTest::mouseClick(
        dialog.findChild<QCheckBox*>(platform::ui::ControlName(kGeneralConstraintsEnable)),
        Qt::LeftButton);
    QTest::keyClick(text, Qt::Key_Return);  // ends the dialog
  });
  Press(kWizardConstraints);
  QString text;
  bool enabled = false;
  WhenShown([&](QWidget& dialog) {
    text = dialog.findChild<QPlainTextEdit*>(platform::ui::ControlName(kGeneralConstraintsText))
               ->toPlainText();
    enabled = dialog.findChild<QCheckBox*>(platform::ui::ControlName(kGeneralConstraintsEnable))
                  ->isChecked();
    QTest::mouseClick(
        dialog.findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kCancel)),
        Qt::LeftButton);
  });
  Press(kWizardConstraints);
  EXPECT_EQ(text, "w >= 3\ny0 <= 1");
  EXPECT_TRUE(enabled);
  Press(kWizardIterations);  // unconstrained, w comes to 2.93
  EXPECT_NEAR(Number("zave.p3"), 3, 1e-6);
  DiscardEditsWhenOffered();
}

// F1 from a control of either dialog asks for the help of that dialog.
TEST_F(WizardDialogTest, EachDialogAnswersF1WithItsHelp) {
  Open();
  test::ScriptedMessenger messages;
  QTest::keyClick(&List(), Qt::Key_F1);
  WhenShown([](QWidget& dialog) {
    QTest::keyClick(
        dialog.findChild<QPlainTextEdit*>(platform::ui::ControlName(kGeneralConstraintsText)),
        Qt::Key_F1);
    QTest::mouseClick(
        dialog.findChild<QPushButton*>(platform::ui::ControlName(platform::forms::kCancel)),
        Qt::LeftButton);
  });
  Press(kWizardConstraints);
  ASSERT_EQ(messages.asked.size(), 2U);
  EXPECT_EQ(messages.asked[0].text, "There is no help installed for topic 23406.");
  EXPECT_EQ(messages.asked[1].text, "There is no help installed for topic 23409.");
}

TEST_F(WizardDialogTest, WithoutDataNoIterationRuns) {
  Open("zave.func$ = Gauss;");
  test::ScriptedMessenger messages;
  Press(kWizardOneIteration);
  ASSERT_FALSE(messages.asked.empty());
  EXPECT_EQ(messages.asked.back().text, "No data set selceted");
  EXPECT_EQ(Number("wizRuns"), 0);
}

// A run's choice of datasets asks over the dialog, which stands in for the fitter's page; the
// fitter's window is not open at all.
TEST_F(WizardDialogTest, TheDatasetQuestionsOfARunComeOverTheDialog) {
  Open();
  Run("newsheet T A C; for (i=1; i<=20; i+=1) { T_A[i] = i/2; T_C[i] = 2*i };"
      "wks.c1 = 2; wks.c2 = 2;");  // another column is selected in the active worksheet
  ASSERT_EQ(Window(), nullptr);
  QWidget* parent = nullptr;
  QString question;
  WhenShown([&](QWidget& asking) {
    parent = asking.parentWidget();
    for (auto* text : asking.findChildren<QTextEdit*>()) question += text->toPlainText();
    for (auto* button : asking.findChildren<QAbstractButton*>())
      if (button->text().remove('&') == "Cancel") QTest::mouseClick(button, Qt::LeftButton);
  });
  test::ScriptedMessenger messages;
  Press(kWizardOneIteration);
  EXPECT_EQ(parent, Dialog());
  EXPECT_TRUE(question.contains("column(s): C of worksheet T")) << question.toStdString();
  EXPECT_EQ(Number("wizRuns"), 0);  // cancelled: no run
  ASSERT_FALSE(messages.asked.empty());
  EXPECT_EQ(messages.asked.back().text, "No data set selceted");
}

TEST_F(WizardDialogTest, EscapeStopsTheIterationsAndLeavesTheDialogOpen) {
  Open();
  QWidget* button = Dialog()->findChild<QPushButton*>(platform::ui::ControlName(kWizardIterations));
  // The key waits in the queue until the run's first stop check takes it.
  QCoreApplication::postEvent(button,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  Press(kWizardIterations);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Number("wizClosed"), 0);
  EXPECT_TRUE(Log().contains("Chi-sqr is not reduced.")) << Log().toStdString();
  EXPECT_EQ(Cell(1, kValue), "4");
}

}  // namespace
}  // namespace kavolt::fit::ui

namespace kavolt::fit::ui {
namespace {

// Whether a dialog of the wizard's parameter list can be built now; a kind that nobody holds is
// refused.
bool ParamListKindKnown() {
  static constexpr platform::forms::ControlTemplate kList[] = {
      {kWizardList, platform::forms::ControlKind::Custom, "", 0, {5, 5, 100, 50}, kParamListClass}};
  static constexpr platform::forms::DialogTemplate kDialog{
      "List", {110, 60}, {"MS Sans Serif", 8}, kList};
  platform::forms::Presenter presenter;
  platform::forms::Form form;
  try {
    platform::ui::FormDialog dialog(kDialog, form, presenter);
    return dialog.findChild<ListControl*>(platform::ui::ControlName(kWizardList)) != nullptr;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

// The fitter's windows put the parameter list's kind into the binder's table when the module is
// given them, and take it out as they end with the module: no maker is left whose code may go.
TEST(WizardListKind, LivesAsLongAsTheFittersWindows) {
  ASSERT_FALSE(ParamListKindKnown());
  FitterModule::Get().SetWindows(MakeFitterWindows());
  EXPECT_TRUE(ParamListKindKnown());
  FitterModule::Get().SetWindows(nullptr);
  EXPECT_FALSE(ParamListKindKnown());
}

}  // namespace
}  // namespace kavolt::fit::ui
