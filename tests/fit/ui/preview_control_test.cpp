// The preview controls, created and driven through the plug-in's entries while the fitter shows a
// built-in function, and the pictures that its files give.

#include "fit/pages/preview_control.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <filesystem>
#include <fstream>

#include "fit/pages/select_function_page.h"
#include "fit/ui/formula_display.h"
#include "fitter_ui_fixture.h"
#include "platform/ini_file.h"
#include "platform/library.h"
#include "platform/ui/form_binder.h"
#include "platform/ui/screenshots.h"

namespace kavolt::fit::ui {
namespace {

namespace fs = std::filesystem;
using Entry = void*(int, int, int, void*, const char*, const char*);

constexpr gfx::Color kBlue = gfx::Rgb(0, 0, 0xFF);

Entry* FindEntry(const char* name) {
  static const auto plugin =
      platform::Library::IfLoaded((platform::LibraryFolder() / "curvefit.so").c_str());
  return plugin ? plugin->Find<Entry>(name) : nullptr;
}

int Send(Entry* entry, void* control, const char* command) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(entry(2, 0, 0, control, command, "")));
}

void Put16(std::string& bytes, int value) {
  bytes.push_back(static_cast<char>(value & 0xFF));
  bytes.push_back(static_cast<char>(value >> 8 & 0xFF));
}

void PutRecord(std::string& bytes, int function, std::initializer_list<int> words) {
  Put16(bytes, 3 + static_cast<int>(words.size()));
  Put16(bytes, 0);
  Put16(bytes, function);
  for (const int word : words) Put16(bytes, word);
}

// A picture of `width` by `height` units, blue from the left up to `blue` units (all of it if
// none); with a font of that face if one is named.
std::string BluePicture(int width, int height, int unitsPerInch, const std::string& face = {},
                        std::optional<int> blue = {}) {
  std::string bytes;
  for (const int word : {0xCDD7, 0x9AC6, 0, 0, 0, width, height, unitsPerInch, 0, 0, 0})
    Put16(bytes, word);
  for (const int word : {1, 9, 0x300, 0, 0, 0, 0, 0, 0}) Put16(bytes, word);
  if (!face.empty()) {
    std::string record;
    for (int i = 0; i < 9; ++i) Put16(record, 0);
    record += face;
    record.resize(18 + 32, '\0');
    Put16(bytes, 3 + static_cast<int>(record.size()) / 2);
    Put16(bytes, 0);
    Put16(bytes, 0x02FB);
    bytes += record;
  }
  PutRecord(bytes, 0x02FA, {5, 0, 0, 0, 0});  // a null pen
  PutRecord(bytes, 0x012D, {face.empty() ? 0 : 1});
  PutRecord(bytes, 0x02FC, {0, 0, 0xFF, 0});  // a blue brush
  PutRecord(bytes, 0x012D, {face.empty() ? 1 : 2});
  PutRecord(bytes, 0x041B, {height + 1, blue.value_or(width) + 1, 0, 0});
  PutRecord(bytes, 0x0000, {});
  return bytes;
}

fs::path FindDefinition(const std::string& name) {
  for (const fs::path& root : {platform::DataFolder(), platform::LibraryFolder()}) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; it != end; it.increment(error)) {
      if (it->path().filename() == name + ".fdf") return it->path();
    }
  }
  return {};
}

class PreviewControls : public FitterUiTest {
 protected:
  // A copy of a shipped function in the user's folder, where its pictures are written.
  void SetUp() override {
    const fs::path shipped = FindDefinition("Lorentz");
    ASSERT_FALSE(shipped.empty());
    fs::create_directories("user/FitFunc");
    fs::copy_file(shipped, "user/FitFunc/Lorentz.fdf", fs::copy_options::overwrite_existing);
    platform::IniFile ini = platform::IniFile::Load("user/zave.ini").value();
    ini.SetValue("Category", "Mine", "FitFunc");
    ini.SetValue("Mine", "Lorentz", "Lorentz");
    ASSERT_TRUE(ini.Save("user/zave.ini"));
    Run("zave.control(Sele)");
    Choose(kCategoryList, "Mine");
    Choose(kFunctionList, "Lorentz");
    base_ = fs::absolute("user/FitFunc/Lorentz");
  }

  void WritePreview(const std::string& extension, const std::string& bytes) {
    std::ofstream(fs::path(base_) += extension, std::ios::binary) << bytes;
  }

  fs::path base_;
};

TEST_F(PreviewControls, ShowTheFunctionsPicturesOrSayTheyAreNotThere) {
  Entry* equation = FindEntry("kEqCtrlDLLEntry");
  Entry* curve = FindEntry("kFuncCtrlDLLEntry");
  ASSERT_NE(equation, nullptr);
  ASSERT_NE(curve, nullptr);

  void* control = equation(1, 0, 0, nullptr, nullptr, nullptr);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(equation(0x11, 0, 0, nullptr, nullptr, nullptr), nullptr);  // one at a time
  EXPECT_EQ(equation(3, 0, 0, control, "Init", ""), nullptr);
  EXPECT_EQ(Send(equation, control, "Update"), 0);  // not attached yet
  EXPECT_EQ(Send(equation, control, "iNiT"), 1);
  EXPECT_EQ(Send(equation, control, "Redraw"), 0);
  auto& preview = *static_cast<PreviewControl*>(control);

  // No picture ships, and one that needs a symbol font that is not installed cannot be shown.
  for (const std::string& bytes :
       {std::string(), BluePicture(200, 100, 0), BluePicture(200, 100, 1000, "MT Extra")}) {
    if (!bytes.empty()) WritePreview(".wmf", bytes);
    EXPECT_EQ(Send(equation, control, "Update"), 1);
    EXPECT_EQ(preview.Paint({100, 100}).text, "Equation preview is not available.");
  }

  // A picture twice as wide as high fills the control's height and is cut at its width; one
  // half as wide keeps its aspect.
  WritePreview(".wmf", BluePicture(200, 100, 1000, {}, 100));
  Send(equation, control, "Update");
  PreviewPicture wide = preview.Paint({100, 100});
  ASSERT_TRUE(wide.canvas);
  EXPECT_EQ(wide.canvas->At({75, 50}), kBlue);  // squashed, the blue half would end at 50
  EXPECT_EQ(wide.canvas->At({98, 98}), kBlue);
  WritePreview(".wmf", BluePicture(50, 100, 1000));
  Send(equation, control, "Update");
  PreviewPicture narrow = preview.Paint({100, 100});
  ASSERT_TRUE(narrow.canvas);
  EXPECT_EQ(narrow.canvas->At({45, 50}), kBlue);
  EXPECT_EQ(narrow.canvas->At({55, 50}), gfx::kWhite);

  // The curve is stretched over the whole control.
  void* curveControl = curve(1, 0, 0, nullptr, nullptr, nullptr);
  ASSERT_NE(curveControl, nullptr);
  Send(curve, curveControl, "Init");
  Send(curve, curveControl, "Update");
  auto& curvePreview = *static_cast<PreviewControl*>(curveControl);
  EXPECT_EQ(curvePreview.Paint({80, 40}).text, "Function preview is not available.");
  WritePreview(".cuv", BluePicture(10, 10, 96));
  Send(curve, curveControl, "Update");
  PreviewPicture stretched = curvePreview.Paint({80, 40});
  ASSERT_TRUE(stretched.canvas);
  EXPECT_EQ(stretched.canvas->At({78, 38}), kBlue);
}

// The display over the preview area shows the equation at 124 pixels per inch, with bars when it
// is larger than the area; a header that cannot place it leaves the definition text in view.
TEST_F(PreviewControls, TheFormulaDisplayDrawsThePictureAtItsScale) {
  const auto display = [] {
    return Window()->findChild<QAbstractScrollArea*>(platform::ui::ControlName(kFormulaDisplay));
  };
  const auto show = [&](const std::string& bytes) {
    WritePreview(".wmf", bytes);
    Choose(kCategoryList, "Peak Functions");
    Choose(kCategoryList, "Mine");
    QTest::mouseClick(Control<QRadioButton>(kEquationRadio), Qt::LeftButton);
    Settle();
  };

  show(BluePicture(500, 250, 1000));
  ASSERT_NE(display(), nullptr);
  ASSERT_TRUE(display()->isVisible());
  const QImage small = FormulaDisplayPicture(*display());
  EXPECT_EQ(small.size(), QSize(62, 31));
  EXPECT_EQ(small.pixel(30, 15), qRgb(0, 0, 0xFF));
  EXPECT_FALSE(display()->horizontalScrollBar()->isVisible());
  platform::ui::SaveScreenshot(*Window(), "fitter-formula-display");

  show(BluePicture(3000, 3000, 100));
  ASSERT_TRUE(display()->isVisible());
  EXPECT_EQ(FormulaDisplayPicture(*display()).size(), QSize(3720, 3720));
  EXPECT_TRUE(display()->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(display()->verticalScrollBar()->isVisible());

  show(BluePicture(8000, 8000, 124));  // too large to draw: the text is shown
  EXPECT_FALSE(display()->isVisible());

  show(BluePicture(500, 250, 0));
  EXPECT_FALSE(display()->isVisible());
  EXPECT_TRUE(Control<QRadioButton>(kFileRadio)->isChecked());
}

// A category without functions leaves no function current: the display is plain cyan.
TEST_F(PreviewControls, WithoutAFunctionTheDisplayIsCyan) {
  Run("zave.control(Clos)");
  Settle();
  platform::IniFile ini = platform::IniFile::Load("user/zave.ini").value();
  ini.SetValue("Category", "Empty", "FitFunc");
  ASSERT_TRUE(ini.Save("user/zave.ini"));
  Run("zave.control(Sele)");
  Choose(kCategoryList, "Empty");
  Settle();
  auto* display =
      Window()->findChild<QAbstractScrollArea*>(platform::ui::ControlName(kFormulaDisplay));
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(display->isVisible());
  const QImage shown = display->viewport()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(0, 255, 255));
}

// The bars count lines of the display's font and its character widths, and the picture moves
// when the thumb is let go, not while it is dragged.
TEST_F(PreviewControls, TheFormulaDisplayScrollsByLinesAndOnReleasingTheThumb) {
  WritePreview(".wmf", BluePicture(3000, 3000, 100));  // 3720 pixels square
  Choose(kCategoryList, "Peak Functions");
  Choose(kCategoryList, "Mine");
  QTest::mouseClick(Control<QRadioButton>(kEquationRadio), Qt::LeftButton);
  Settle();
  auto* display =
      Window()->findChild<QAbstractScrollArea*>(platform::ui::ControlName(kFormulaDisplay));
  ASSERT_NE(display, nullptr);
  QScrollBar* down = display->verticalScrollBar();
  QScrollBar* across = display->horizontalScrollBar();
  const QFontMetrics metrics = display->fontMetrics();
  const QSize client = display->viewport()->size();
  EXPECT_EQ(down->maximum(),
            3720 / metrics.lineSpacing() - client.height() / metrics.lineSpacing());
  EXPECT_EQ(across->maximum(),
            3720 / metrics.averageCharWidth() - client.width() / metrics.averageCharWidth());
  EXPECT_EQ(down->pageStep(), client.height() / metrics.lineSpacing());

  down->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(down->value(), 1);
  down->setSliderDown(true);
  down->setSliderPosition(7);
  EXPECT_EQ(down->value(), 1);  // dragging moves nothing
  down->setSliderDown(false);
  EXPECT_EQ(down->value(), 7);
  down->triggerAction(QAbstractSlider::SliderToMaximum);
  across->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(across->value(), client.width() / metrics.averageCharWidth());
  platform::ui::SaveScreenshot(*Window(), "fitter-formula-display-scrolled");

  // A new function starts at the top left again.
  Choose(kCategoryList, "Peak Functions");
  Choose(kCategoryList, "Mine");
  QTest::mouseClick(Control<QRadioButton>(kEquationRadio), Qt::LeftButton);
  Settle();
  EXPECT_EQ(down->value(), 0);
  EXPECT_EQ(across->value(), 0);
}

}  // namespace
}  // namespace kavolt::fit::ui
