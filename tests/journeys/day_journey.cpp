// A person's day with data: a large file read in, a column computed, plotted and fitted in the
// fitter's window, the graph exported to PDF; and a query of a database imported into a sheet.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "journeys/support/colours.h"
#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {
namespace {

constexpr int kRows = 50'000;
constexpr double kCentre = 25;  // of the peak in the file, with its width, height and baseline
constexpr double kWidth = 4;
constexpr double kHeight = 10;
constexpr double kBaseline = 2;

// A Gauss peak over a baseline, sampled at x = 0.001, 0.002, ... 50, with a header line.
void WritePeak(const std::filesystem::path& file) {
  std::ofstream out(file);
  out << "x,y\n";
  for (int i = 1; i <= kRows; ++i) {
    const double x = i / 1000.0;
    out << x << ',' << kBaseline + kHeight * std::exp(-std::pow((x - kCentre) / kWidth, 2) / 2)
        << '\n';
  }
}

// A page rendered by pdftoppm, read with cairo, which knows nothing of the product.
class PagePicture {
 public:
  explicit PagePicture(const std::filesystem::path& png)
      : surface_(cairo_image_surface_create_from_png(png.c_str()), cairo_surface_destroy) {}

  bool Read() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface_.get()); }
  int Height() const { return cairo_image_surface_get_height(surface_.get()); }

  // The colour at (x, y) as 0xRRGGBB.
  std::uint32_t ColourAt(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               y * cairo_image_surface_get_stride(surface_.get());
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, 4);
    return pixel & 0xFFFFFF;
  }

 private:
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

// A part of the screen, as the person sees it.
class ScreenPicture {
 public:
  ScreenPicture(const Desktop& screen, const Box& area)
      : width_(area.width), height_(area.height), colours_(screen.ColoursIn(area)) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t ColourAt(int x, int y) const { return colours_[std::size_t(y) * width_ + x]; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> colours_;
};

// The frame of the axes, as the page shows it: the lines of dark pixels that run across most of it.
struct PageFrame {
  int left = -1, top = -1, right = -1, bottom = -1;
};

template <class Picture>
std::optional<PageFrame> FrameOf(const Picture& page, double most = 0.8,
                                 bool (*ink)(std::uint32_t) = IsDark) {
  PageFrame frame;
  for (int x = 0; x < page.Width(); ++x) {
    int dark = 0;
    for (int y = 0; y < page.Height(); ++y) dark += ink(page.ColourAt(x, y));
    if (dark > most * page.Height()) (frame.left < 0 ? frame.left : frame.right) = x;
  }
  for (int y = 0; y < page.Height(); ++y) {
    int dark = 0;
    for (int x = 0; x < page.Width(); ++x) dark += ink(page.ColourAt(x, y));
    if (dark > most * page.Width()) (frame.top < 0 ? frame.top : frame.bottom) = y;
  }
  if (frame.right <= frame.left + 1 || frame.bottom <= frame.top + 1) return std::nullopt;
  return frame;
}

// The fitted curve is red and runs over the black points of the data, which it fits: at the
// peak, in the middle, it reaches the top of the frame, and on its flanks and its tails red lies
// among the points.
void ExpectCurveOnData(const PagePicture& page, const PageFrame& frame) {
  constexpr int kNear = 4;  // pixels: the points are five wide
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  for (const double across : {0.1, 0.3, 0.45, 0.5, 0.55, 0.7, 0.9}) {
    const int x = frame.left + static_cast<int>(across * width);
    int red = -1;
    for (int y = frame.top + 2; y < frame.bottom - 1 && red < 0; ++y) {
      if (IsRed(page.ColourAt(x, y))) red = y;
    }
    ASSERT_GE(red, 0) << "no curve at " << across << " of the frame's width, x = " << x;
    bool data = false;
    for (int y = red - kNear; y <= red + kNear; ++y) data = data || IsDark(page.ColourAt(x, y));
    EXPECT_TRUE(data) << "no data beside the curve at x = " << x << ", y = " << red;
    if (across == 0.5) {
      EXPECT_LT(red - frame.top, height / 20) << "the peak is not at the top";
    } else if (across <= 0.1 || across >= 0.9) {
      EXPECT_GT(red - frame.top, height * 9 / 10) << "a tail is not at the bottom";
    }
  }
}

// Where a picture shows the plots: the cells of a grid laid over its frame, of the first plot's
// dark points and of the second plot's red ones. The window and the page are drawn at different
// sizes, so the grid is coarse enough that a point falls in the same cell or the next one.
struct PlotCells {
  static constexpr int kAcross = 20;
  static constexpr int kDown = 15;
  std::set<std::pair<int, int>> dark, red;
};

template <class Picture>
PlotCells CellsOf(const Picture& picture, const PageFrame& frame) {
  constexpr int kInside = 8;  // pixels: past the frame's lines and the ticks that reach into it
  PlotCells cells;
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  for (int y = frame.top + kInside; y <= frame.bottom - kInside; ++y) {
    for (int x = frame.left + kInside; x <= frame.right - kInside; ++x) {
      const std::uint32_t colour = picture.ColourAt(x, y);
      const std::pair cell{(x - frame.left) * PlotCells::kAcross / width,
                           (y - frame.top) * PlotCells::kDown / height};
      if (IsDark(colour)) cells.dark.insert(cell);
      if (IsRed(colour)) cells.red.insert(cell);
    }
  }
  return cells;
}

// The cells of `some` that are not in `others` nor beside one of them.
std::vector<std::pair<int, int>> Strays(const std::set<std::pair<int, int>>& some,
                                        const std::set<std::pair<int, int>>& others) {
  std::vector<std::pair<int, int>> strays;
  for (const auto& [x, y] : some) {
    bool near = false;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) near = near || others.contains({x + dx, y + dy});
    }
    if (!near) strays.emplace_back(x, y);
  }
  return strays;
}

std::string Listed(const std::vector<std::pair<int, int>>& cells) {
  std::string text;
  for (const auto& [x, y] : cells) text += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
  return text;
}

class Day : public Journey {
 protected:
  void Type(const Program& kavolt, std::string_view statements) {
    FocusOn(kavolt, {"text", "Statement"});
    You().Type(statements);
  }

  // The page of the exported PDF as pdftoppm renders it, at a fifth of a millimetre a pixel.
  PagePicture Exported(const Program& kavolt, const std::string& name) {
    Type(kavolt, "export pdf Graph1 " + name + ".pdf\n");
    const std::filesystem::path pdf = Folder() / (name + ".pdf");
    ExpectState([&] { return std::filesystem::exists(pdf); }, pdf.string() + " to be written");
    EXPECT_EQ(test::RunCommand("pdftoppm -r 127 -png -singlefile '" + pdf.string() + "' '" +
                               (Folder() / name).string() + "'")
                  .status,
              0);
    return PagePicture(Folder() / (name + ".png"));
  }
};

TEST_F(Day, APeakReadFittedAndExportedShowsOnThePage) {
  WritePeak(Folder() / "peak.csv");
  Program& kavolt = StartKavolt();
  Step("read the file and compute the peak above its baseline");
  Type(kavolt,
       "newsheet D X Y Z; file.newactions = 1; file.nlinemode = 1; file.open(peak.csv,0); "
       "file.lread(T); for (; file.getpos() < file.size(); ) { file.linerow(D) }; file.close(); "
       "file.open(read.txt,1); file.close()\n");
  Expect(kavolt, {"table", "D"});
  // The worksheet shows while the rows are read, which takes long on a checked build: the next
  // statement is typed once the statement has written that it is done.
  ExpectState([&] { return std::filesystem::exists(Folder() / "read.txt"); }, "the rows to be read",
              std::chrono::minutes(2));
  Type(kavolt, "for (i=1; i<=size(D_Y); i+=1) { D_Z[i] = D_Y[i] - 2 }\n");
  ASSERT_EQ(Evaluate(kavolt, "size(D_Z) * 10 + D_Z[25000]"), "500010");

  Step("plot the computed column");
  Type(kavolt, "wks.c1 = 3; wks.c2 = 3\n");
  FocusOn(kavolt, {"table", "D"});
  PickMenu(kavolt, {"Plot", "Scatter"});
  const Accessible graph = Expect(kavolt, {"", "Graph1 picture"});
  const std::optional<Box> place = graph.Place();
  ASSERT_TRUE(place);

  Step("open the fitter and choose a Gauss peak");
  PickMenu(kavolt, {"Tools", "Curve Fitter..."});
  Expect(kavolt, {"frame", "NonLinear Curve Fitting:  Select Function"});
  ClickOn(kavolt, {"list item", "Gauss"});
  ClickOn(kavolt, {"check box", "Start or continue the fitting session."});
  Step("fit the plotted column");
  Expect(kavolt, {"alert", "Attention!"});
  ClickOn(kavolt, {"push button", "Active Dataset "});
  Expect(kavolt, {"frame", "NonLinear Curve Fitting:  Fitting Session"});
  // Near the peak, as a person reads them off the graph: the baseline, centre, width and area.
  TypeInto(kavolt, {"text", "y0 Value"}, "0");
  TypeInto(kavolt, {"text", "xc Value"}, "22");
  TypeInto(kavolt, {"text", "w Value"}, "6");
  TypeInto(kavolt, {"text", "A Value"}, "80");
  ClickOn(kavolt, {"push button", "200 Iter."});
  ClickOn(kavolt, {"push button", "Done"});
  ExpectState([&] { return ShowsARedPeak(Screen(), *place); }, "the fitted curve in Graph1");
  // The file's peak: its centre, and the width and area as the function counts them.
  EXPECT_EQ(Evaluate(kavolt, "abs(zave.p2 - 25) < 1e-3"), "1");
  EXPECT_EQ(Evaluate(kavolt, "abs(zave.p3 - 2 * 4) < 1e-3"), "1");
  EXPECT_EQ(Evaluate(kavolt, "abs(zave.p4 - 10 * 2 * 4 * sqrt(pi / 2)) < 1e-2"), "1");

  Step("export the graph's picture and look at its page");
  const PagePicture page = Exported(kavolt, "day");
  ASSERT_TRUE(page.Read());
  const std::optional<PageFrame> frame = FrameOf(page);
  ASSERT_TRUE(frame) << "no frame of axes on the page";
  ExpectCurveOnData(page, *frame);
}

// After the data of a graph change, by text typed into the x cells of its plots, a column count
// refused and cells set far beyond the rows, the window shows what the exported page shows: the
// same points in the same places, and no others.
TEST_F(Day, TheGraphWindowDrawsWhatItsExportDrawsAfterItsDataChange) {
  Program& kavolt = StartKavoltWith(
      "newsheet L X Y Z; for (i=1; i<=41; i+=1) { L_X[i] = i; L_Y[i] = i; L_Z[i] = 42 - i }; "
      "wks.c1 = 2; wks.c2 = 3; worksheet -p\n");
  // The frame of the window's axes leaves less room around it than the page's, and its lines are
  // smoothed to grey.
  constexpr double kMostOfTheWindow = 0.6;
  const auto grey = [](std::uint32_t colour) {
    const int red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
    return red < 200 && green < 200 && blue < 200;
  };
  const Accessible graph = Expect(kavolt, {"", "Graph1 picture"});
  const std::optional<Box> place = graph.Place();
  ASSERT_TRUE(place);
  const auto compare = [&](const std::string& name) {
    Step("compare the window with the page of " + name);
    const PagePicture page = Exported(kavolt, name);
    ASSERT_TRUE(page.Read());
    const std::optional<PageFrame> pageFrame = FrameOf(page);
    ASSERT_TRUE(pageFrame) << "no frame of axes on the page";
    const PlotCells onPage = CellsOf(page, *pageFrame);
    // The window may still be catching up with the statements: it is given the time to.
    std::string differences = "no frame of axes in the window";
    const auto same = [&] {
      const ScreenPicture window(Screen(), *place);
      const std::optional<PageFrame> frame = FrameOf(window, kMostOfTheWindow, grey);
      if (!frame) return false;
      const PlotCells inWindow = CellsOf(window, *frame);
      differences = "dark only in the window:" + Listed(Strays(inWindow.dark, onPage.dark)) +
                    "; red only in the window:" + Listed(Strays(inWindow.red, onPage.red)) +
                    "; dark only on the page:" + Listed(Strays(onPage.dark, inWindow.dark)) +
                    "; red only on the page:" + Listed(Strays(onPage.red, inWindow.red));
      return Strays(inWindow.dark, onPage.dark).empty() &&
             Strays(inWindow.red, onPage.red).empty() &&
             Strays(onPage.dark, inWindow.dark).empty() && Strays(onPage.red, inWindow.red).empty();
    };
    try {
      ExpectState(same, "the window to show what the page shows");
    } catch (...) {
      ADD_FAILURE() << differences;
      throw;
    }
  };
  compare("plotted");
  Step("type texts into x cells, ask for too many columns, and set cells far beyond the rows");
  Type(kavolt, "L_X[5]$ = abc; L_X[30]$ = none\n");
  Type(kavolt, "win -a L; wks.ncols = 1000000000\n");
  Type(kavolt, "L_X[400] = 400; L_Y[400] = 20; L_Z[400] = 30; win -a Graph1; layer -a\n");
  compare("changed");
}

}  // namespace
}  // namespace kavolt::journey
