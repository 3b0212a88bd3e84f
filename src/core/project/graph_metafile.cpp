#include "core/project/graph_metafile.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "abi/missing.h"
#include "core/project/dataset.h"
#include "core/project/graph_layout.h"
#include "coreutil/number_text.h"
#include "platform/gfx/record_type.h"

namespace kavolt::core {
namespace {

using gfx::RecordType;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kPixelsPerMillimetre = 5;
constexpr int kHundredthsPerPixel = 100 / kPixelsPerMillimetre;
constexpr int kFontHeight = 13;     // pixels, as the window's labels
constexpr int kLabelGap = 2;        // between a tick and its label
constexpr std::uint32_t kFont = 1;  // the indices of the objects that the picture makes
constexpr std::uint32_t kPen = 2;
constexpr std::uint32_t kBrush = 3;
constexpr std::uint32_t kHandles = 4;             // those three and the metafile itself
constexpr std::uint32_t kNullBrush = 0x80000005;  // stock objects
constexpr std::uint32_t kNullPen = 0x80000008;
constexpr std::uint32_t kTransparent = 1;
constexpr std::uint32_t kCentredOnBaseline = 6 | 24;  // how a text stands on its point
constexpr std::uint32_t kRightOnBaseline = 2 | 24;

// Records as they are added, and the header that counts them once all are there.
class Records {
 public:
  void Add(RecordType type, std::initializer_list<std::int32_t> fields,
           std::string_view tail = {}) {
    std::string body;
    for (const std::int32_t field : fields) Put(body, field);
    body.append(tail);
    body.resize((body.size() + 3) / 4 * 4);
    Put(bytes_, static_cast<std::int32_t>(type));
    Put(bytes_, static_cast<std::int32_t>(body.size() + 8));
    bytes_ += body;
    ++count_;
  }

  std::string Metafile() {
    Add(RecordType::Eof, {0, 16, 20});
    constexpr std::int32_t kHeaderSize = 88;
    constexpr std::int32_t kSignature = 0x464D4520;  // " EMF"
    constexpr std::int32_t kVersion = 0x10000;
    std::string header;
    const auto put = [&](std::initializer_list<std::int32_t> fields) {
      for (const std::int32_t field : fields) Put(header, field);
    };
    put({static_cast<std::int32_t>(RecordType::Header), kHeaderSize});
    put({0, 0, kWidth - 1, kHeight - 1});  // the bounds in pixels
    put({0, 0, kWidth * kHundredthsPerPixel - 1, kHeight * kHundredthsPerPixel - 1});
    put({kSignature, kVersion, static_cast<std::int32_t>(kHeaderSize + bytes_.size())});
    put({count_ + 1, static_cast<std::int32_t>(kHandles), 0, 0, 0});  // no text, no palette
    put({kWidth, kHeight, kWidth / kPixelsPerMillimetre, kHeight / kPixelsPerMillimetre});
    return header + bytes_;
  }

  // Whether the pen and brush of the picture's own exist yet, to be deleted before the next.
  bool penMade = false;
  bool brushMade = false;

  static void Put(std::string& bytes, std::int32_t field) {
    const auto word = std::bit_cast<std::uint32_t>(field);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(word >> 8 * i));
  }

 private:
  std::string bytes_;
  std::int32_t count_ = 0;
};

std::int32_t Pixel(double coordinate) { return static_cast<std::int32_t>(std::lround(coordinate)); }

// The colour as the metafile keeps it: red in the low byte.
std::int32_t ColourRef(std::uint32_t rgb) {
  return static_cast<std::int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));
}

void UsePen(Records& out, std::uint32_t rgb, int width) {
  if (out.penMade) {
    out.Add(RecordType::SelectObject, {static_cast<std::int32_t>(kNullPen)});
    out.Add(RecordType::DeleteObject, {kPen});
  }
  out.penMade = true;
  out.Add(RecordType::CreatePen, {kPen, 0, width, 0, ColourRef(rgb)});
  out.Add(RecordType::SelectObject, {kPen});
}

void UseBrush(Records& out, std::uint32_t rgb) {
  if (out.brushMade) {
    out.Add(RecordType::SelectObject, {static_cast<std::int32_t>(kNullBrush)});
    out.Add(RecordType::DeleteObject, {kBrush});
  }
  out.brushMade = true;
  out.Add(RecordType::CreateBrushIndirect, {kBrush, 0, ColourRef(rgb), 0});
  out.Add(RecordType::SelectObject, {kBrush});
}

void AddPolyline(Records& out, const std::vector<PlotPoint>& points) {
  if (points.size() < 2) return;
  std::string tail;
  for (const PlotPoint& at : points) {
    Records::Put(tail, Pixel(at.x));
    Records::Put(tail, Pixel(at.y));
  }
  out.Add(RecordType::Polyline, {0, 0, -1, -1, static_cast<std::int32_t>(points.size())}, tail);
}

void AddText(Records& out, PlotPoint at, std::string_view text) {
  constexpr int kFixedPart = 76;  // up to the string: the fixed fields of the record
  std::string units;
  for (const char c : text) {  // number labels are plain ASCII
    units.push_back(c);
    units.push_back('\0');
  }
  out.Add(RecordType::ExtTextOutW,
          {0, 0, -1, -1, 1, 0, 0, Pixel(at.x), Pixel(at.y), static_cast<std::int32_t>(text.size()),
           kFixedPart, 0, 0, 0, -1, -1, 0},
          units);
}

void AddFont(Records& out) {
  std::string face;
  for (const char c : std::string_view("Arial")) {
    face.push_back(c);
    face.push_back('\0');
  }
  face.resize(64, '\0');
  // Height, width, escapement, orientation, weight; then italic to pitch, eight bytes.
  out.Add(RecordType::ExtCreateFontIndirect, {kFont, -kFontHeight, 0, 0, 0, 400, 0, 0}, face);
  out.Add(RecordType::SelectObject, {kFont});
}

void AddPlot(Records& out, const PlotMapping& map, const Dataset& data, abi::PlotKind kind,
             std::uint32_t rgb) {
  const bool line = kind != abi::PlotKind::Data;
  UsePen(out, rgb, line ? 2 : 1);
  if (!line) UseBrush(out, rgb);
  std::vector<PlotPoint> run;
  ForEachPoint(data, [&](double x, double y) {
    if (IsMissing(x) || IsMissing(y)) {
      AddPolyline(out, run);
      run.clear();
      return;
    }
    const PlotPoint at = map.At(x, y);
    if (line) {
      run.push_back(at);
      return;
    }
    const double half = kPointSize / 2.0;
    out.Add(RecordType::Rectangle,
            {Pixel(at.x - half), Pixel(at.y - half), Pixel(at.x + half), Pixel(at.y + half)});
  });
  AddPolyline(out, run);
}

std::string TickLabel(double value) { return coreutil::FormatNumber(value, "*6"); }

void AddFrame(Records& out, const PlotMapping& map, const PlotRange& range, const PlotBox& frame) {
  UsePen(out, 0x000000, 1);
  out.Add(RecordType::SelectObject, {static_cast<std::int32_t>(kNullBrush)});
  out.Add(RecordType::Rectangle, {frame.left, frame.top, frame.right + 1, frame.bottom + 1});
  out.Add(RecordType::SetTextAlign, {static_cast<std::int32_t>(kCentredOnBaseline)});
  for (double x : TickValues(range.x.from, range.x.to)) {
    const PlotPoint at = map.At(x, range.y.from);
    AddPolyline(out, {at, {at.x, at.y + kTickLength}});
    AddText(out, {at.x, static_cast<double>(frame.bottom + kTickLength + kLabelGap + kFontHeight)},
            TickLabel(x));
  }
  out.Add(RecordType::SetTextAlign, {static_cast<std::int32_t>(kRightOnBaseline)});
  for (double y : TickValues(range.y.from, range.y.to)) {
    const PlotPoint at = map.At(range.x.from, y);
    AddPolyline(out, {at, {at.x - kTickLength, at.y}});
    AddText(
        out,
        {static_cast<double>(frame.left - kTickLength - kLabelGap - 1), at.y + kFontHeight / 2.0},
        TickLabel(y));
  }
}

}  // namespace

std::string GraphMetafile(const Graph& graph, const DatasetTable& datasets) {
  Records out;
  const PlotBox frame = FrameIn(kWidth, kHeight);
  const PlotRange range = RangeOf(graph.layer);
  const PlotMapping map(range, frame);
  out.Add(RecordType::SetBkMode, {static_cast<std::int32_t>(kTransparent)});
  AddFont(out);
  out.Add(RecordType::SaveDC, {});
  // Points outside the axes' ranges stay inside the frame.
  out.Add(RecordType::IntersectClipRect,
          {frame.left, frame.top, frame.right + 1, frame.bottom + 1});
  std::size_t number = 0;
  for (const Layer::Plot& plot : graph.layer.Plots()) {
    const std::uint32_t rgb = PlotColour(number++);
    if (const Dataset* data = datasets.FromHandle(plot.dataset)) {
      AddPlot(out, map, *data, plot.kind, rgb);
    }
  }
  out.Add(RecordType::RestoreDC, {-1});
  AddFrame(out, map, range, frame);
  return out.Metafile();
}

}  // namespace kavolt::core
