// The Select Dataset page in the fitter's window.
#include "fit/pages/dataset_page.h"

#include <QCheckBox>
#include <QListWidget>

#include "fit/pages/fitter_commands.h"
#include "fit/pages/parameter_rows.h"
#include "page_fixture.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

class DatasetPageTest : public FitterPageTest {
 protected:
  void OpenDatasets() {
    OpenWithData("Data");
    ASSERT_EQ(OpenPage(), PageCommand::Datasets);
  }

  static QListWidget* List(int id) { return Control<QListWidget>(id); }

  static std::string Line(int row) { return List(kRelationList)->item(row)->text().toStdString(); }

  static void SelectLine(int id, int row) {
    List(id)->setCurrentRow(row);
    Settle();
  }

  static void SelectDataset(const QString& name) {
    const auto found = List(kDatasetList)->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    List(kDatasetList)->setCurrentItem(found.front());
    Settle();
  }

  void Leave() {
    MenuItem(PageCommand::Control)->trigger();
    Settle();
  }
};

TEST_F(DatasetPageTest, TypedRowsOutsideTheDatasetOrNotWholeKeepTheOldOnes) {
  OpenDatasets();
  ASSERT_EQ(List(kRelationList)->count(), 2);
  EXPECT_EQ(Line(0), "y\tDep\tS_B\t(1...20)");
  EXPECT_EQ(Line(1), "---->x\tIndep\tS_A\t(1...20)");
  EXPECT_FALSE(Control<QCheckBox>(kCurrentFolderOnly)->isChecked());  // the core keeps no folders
  platform::ui::SaveScreenshot(*Window(), "fitter-datasets");

  const struct {
    const char* first;
    const char* end;
    const char* step;
    const char* line;
  } cases[] = {
      {"3", "18", "2", "y\tDep\tS_B\t(3...18)"},
      {"2.5", "abc", "0", "y\tDep\tS_B\t(3...18)"},
      {"0", "21", "-1", "y\tDep\tS_B\t(3...18)"},
      {"1", "20", "1e30", "y\tDep\tS_B\t(1...20)"},
  };
  for (const auto& c : cases) {
    SelectLine(kRelationList, 0);
    SelectDataset("S_B");
    Type(kRangeBegin, c.first);
    Type(kRangeEnd, c.end);
    Type(kStepSize, c.step);
    Click(kAssign);
    EXPECT_EQ(Line(0), c.line) << c.first;
  }
  SelectLine(kRelationList, 0);
  EXPECT_EQ(Text(kStepSize), "1");  // a step of 0 stays 1
}

// What a script binds shows on the open page at once, and on the session page its function's rows.
TEST_F(DatasetPageTest, TheOpenPageFollowsAScriptsRebinding) {
  OpenDatasets();
  Run("newsheet T P Q; for (i=1; i<=8; i+=1) { T_P[i] = i; T_Q[i] = 2*i };");
  Run("zave.y1$ = T_Q");
  Settle();
  EXPECT_EQ(Line(0), "y\tDep\tT_Q\t(1...8)");

  MenuItem(PageCommand::Fitting)->trigger();
  Settle();
  ASSERT_EQ(OpenPage(), PageCommand::Fitting);
  EXPECT_EQ(Text(kNameStatic), "y0");
  Run("zave.func$ = ExpDecay1");
  Settle();
  EXPECT_EQ(Text(kNameStatic + 3), "t1");
  Run("zave.func$ = Gauss; zave.p2 = 3.25; zave.control(Fit)");
  Settle();
  EXPECT_EQ(Text(kValueEdit + 1), "3.25");
}

// A dependent longer than the x in use is fitted over the rows that both have; the page shows
// those, as many as the fit counts.
TEST_F(DatasetPageTest, ALongerDependentShowsTheRowsThatAreFitted) {
  OpenDatasets();
  Run("newsheet T P Q; for (i=1; i<=1000; i+=1) { T_P[i] = i; T_Q[i] = i };");
  Run("zave.y1$ = T_Q");
  Settle();
  EXPECT_EQ(Line(0), "y\tDep\tT_Q\t(1...20)");
  Run("zave.p1 = 0; zave.p2 = 4; zave.p3 = 2; zave.p4 = 30; zave.iterate(0)");
  EXPECT_EQ(Number("zave.dof + 4"), 20);  // four parameters vary
}

TEST_F(DatasetPageTest, TwoGroupsWithASharedParameterFitTogether) {
  Run("newsheet T A B; for (i=1; i<=20; i+=1) { T_A[i] = i/2; T_B[i] = 8*exp(-((i/2-5)/1.5)^2/2) "
      "+ 0.1*cos(5*i) }");
  OpenDatasets();
  Control<QCheckBox>(kMultipleDatasets)->click();
  Settle();
  Click(kAddData);
  ASSERT_EQ(List(kRelationList)->count(), 4);
  EXPECT_EQ(Line(2), "y(2)\tDep\t???    ");
  SelectLine(kRelationList, 2);
  SelectDataset("T_B");
  Click(kAssign);
  EXPECT_EQ(Line(2), "y(2)\tDep\tT_B\t(1...20)");
  EXPECT_EQ(Line(3).substr(0, 15), "---->x(2)\tIndep");
  EXPECT_EQ(Number("zave.npara"), 8);

  ASSERT_EQ(List(kSharingList)->count(), 4);
  List(kSharingList)->setCurrentRow(1);
  emit List(kSharingList)->itemDoubleClicked(List(kSharingList)->item(1));
  Settle();
  EXPECT_EQ(List(kSharingList)->item(1)->text().toStdString(), "xc\tShared");
  Control<QCheckBox>(kCurrentFolderOnly)
      ->click();  // refreshes the lists, and keeps the sharing to bind
  Settle();
  platform::ui::SaveScreenshot(*Window(), "fitter-datasets-groups");
  Leave();
  EXPECT_EQ(Number("zave.npara"), 7);

  Run("zave.p1 = 0; zave.p2 = 4; zave.p3 = 2; zave.p4 = 30; zave.p5 = 0; zave.p6 = 2; "
      "zave.p7 = 25; zave.iterate(100)");
  EXPECT_NEAR(Number("zave.p2"), 5, 0.05);
}

// A dataset chosen in the list shows its own range, which Assign then takes: a longer dependent is
// fitted over the rows that its x has too, which its line shows, and a dataset that is a
// relation's own shows that relation's range.
TEST_F(DatasetPageTest, AChosenDatasetShowsItsRangeForTheAssignment) {
  Run("newsheet L A B; for (i=1; i<=30; i+=1) { L_A[i] = i/3; L_B[i] = i }");
  OpenDatasets();
  SelectLine(kRelationList, 0);
  Type(kRangeBegin, "3");
  Type(kRangeEnd, "18");
  Click(kAssign);
  ASSERT_EQ(Line(0), "y\tDep\tS_B\t(3...18)");

  const struct {
    int line;
    const char* dataset;
    const char* first;
    const char* end;
    const char* assigned;
  } cases[] = {
      {0, "L_B", "1", "30", "y\tDep\tL_B\t(1...20)"},  // the x is S_A's 20 rows
      {0, "S_B", "1", "20", "y\tDep\tS_B\t(1...20)"},
      {1, "L_A", "1", "30", "---->x\tIndep\tL_A\t(1...30)"},
  };
  for (const auto& c : cases) {
    SelectLine(kRelationList, c.line);
    SelectDataset(c.dataset);
    EXPECT_EQ(Text(kRangeBegin), c.first) << c.dataset;
    EXPECT_EQ(Text(kRangeEnd), c.end) << c.dataset;
    Click(kAssign);
    EXPECT_EQ(Line(c.line), c.assigned) << c.dataset;
  }
  // A range by x offers the values of the chosen dataset.
  SelectLine(kRelationList, 1);
  Click(kRangeToggle);
  SelectDataset("S_A");
  EXPECT_EQ(Text(kRangeBegin), "0.5");
  EXPECT_EQ(Text(kRangeEnd), "10");

  // Back on the data it has, a relation shows its own rows.
  SelectLine(kRelationList, 0);
  Type(kRangeBegin, "2");
  Type(kRangeEnd, "9");
  Click(kAssign);
  SelectDataset("L_B");
  SelectDataset("S_B");
  EXPECT_EQ(Text(kRangeBegin), "2");
  EXPECT_EQ(Text(kRangeEnd), "9");
}

// The graph shows each dependent against the x that the page gives it: the dataset takes the
// assigned x as its own, and gives it back when the old x is assigned again.
TEST_F(DatasetPageTest, AnAssignedXBecomesTheXOfTheDependentsPlot) {
  Run("newsheet T P; for (i=1; i<=20; i+=1) { T_P[i] = i }");
  OpenDatasets();
  for (const char* x : {"T_P", "S_A"}) {
    SelectLine(kRelationList, 1);
    SelectDataset(x);
    Click(kAssign);
    ASSERT_NE(Data("S_B").XDataset(), nullptr) << x;
    EXPECT_EQ(Data("S_B").XDataset(), &Data(x)) << x;
  }
}

// The names, datasets and ranges of the relation lines stand in columns under their headings.
TEST_F(DatasetPageTest, TheRelationColumnsStandUnderTheirHeadings) {
  Run("newsheet LongerSheetName A B; LongerSheetName_A[1] = 1; LongerSheetName_B[1] = 2;");
  OpenDatasets();
  QListWidget* list = List(kRelationList);
  ASSERT_GE(list->count(), 2);
  const QFontMetrics metrics(list->font());
  int widestName = 0;
  int widestDataset = 0;
  for (int i = 0; i < list->count(); ++i) {
    const QStringList parts = list->item(i)->text().split('\t');
    ASSERT_GE(parts.size(), 4) << Line(i);
    widestName = std::max(widestName, metrics.horizontalAdvance(parts[0]));
    widestDataset = std::max(widestDataset, metrics.horizontalAdvance(parts[2]));
  }
  const int datasets = Control(kDatasetsHeading)->x() - list->x();
  const int ranges = Control(kRangeHeading)->x() - list->x();
  EXPECT_GT(datasets, widestName + metrics.horizontalAdvance("Indep"));
  EXPECT_GT(ranges - datasets, widestDataset);
  EXPECT_LT(ranges, list->width() / 2);  // short names leave the range room
  // Over short names too, the headings stand apart.
  auto* datasetsHeading = Control<QLabel>(kDatasetsHeading);
  EXPECT_GT(Control(kRangeHeading)->x(),
            datasetsHeading->x() +
                datasetsHeading->fontMetrics().horizontalAdvance(datasetsHeading->text()));

  // A longer dataset name moves the range heading on.
  SelectLine(kRelationList, 0);
  SelectDataset("LongerSheetName_B");
  Click(kAssign);
  EXPECT_GT(Control(kRangeHeading)->x() - list->x(), ranges);
  platform::ui::SaveScreenshot(*Window(), "fitter-datasets-columns");
}

}  // namespace
}  // namespace kavolt::fit::ui
