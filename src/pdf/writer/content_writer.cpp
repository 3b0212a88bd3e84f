#include "pdf/writer/content_writer.h"

#include "pdf/writer/syntax.h"

namespace kavolt::pdf {

using gfx::Point;

int MatrixDecimals(const gfx::Matrix& m) {
  constexpr int kUsual = 6;
  constexpr double kSmallScale = 0.01;
  const double scale = std::min(std::hypot(m.eM11, m.eM12), std::hypot(m.eM21, m.eM22));
  return scale < kSmallScale ? SignificantDecimals(scale) : kUsual;
}

ContentWriter& ContentWriter::WriteText(std::string_view text) {
  text_ += text;
  return *this;
}

ContentWriter& ContentWriter::WriteNumber(double value, int decimals) {
  return WriteOperand(FormatReal(value, decimals));
}

ContentWriter& ContentWriter::WriteRect(const gfx::Rect& rect) {
  const auto [from, to] = rect.Normalised();
  return WritePoint(from).WritePoint(to - from);
}

ContentWriter& ContentWriter::WriteColor(ColorTranslation translation, gfx::Color color) {
  if (translation == ColorTranslation::Inverted ||
      (translation == ColorTranslation::InvertedGrays && gfx::IsGray(color))) {
    color = gfx::Inverse(color);
  }
  const double red = gfx::Red(color) / 255.0;
  const double green = gfx::Green(color) / 255.0;
  const double blue = gfx::Blue(color) / 255.0;
  if (translation < ColorTranslation::Gray) {
    return WriteNumber(red).WriteNumber(green).WriteNumber(blue);
  }
  const double gray = std::min(0.3 * red + 0.59 * green + 0.11 * blue, 1.0);
  return WriteNumber(translation == ColorTranslation::Gray ? gray : 1 - gray);
}

void ContentWriter::WriteOp(std::string_view op) {
  text_.append(op) += '\n';
  if (sink_ != nullptr && text_.size() >= IFilter::kBufferSize) Flush();
}

void ContentWriter::WriteMatrix(const gfx::Matrix& m) {
  if (m.IsIdentity()) return;
  const int decimals = MatrixDecimals(m);
  for (const double entry : {m.eM11, m.eM12, m.eM21, m.eM22, m.eDx, m.eDy}) {
    WriteNumber(entry, decimals);
  }
  WriteOp("cm");
}

void ContentWriter::WriteSegment(gfx::Segment segment, std::span<const Point> points,
                                 const gfx::Matrix& toUser) {
  for (const Point point : points) WritePoint(toUser.Apply(point));
  const char op = static_cast<char>(segment);
  WriteOp({&op, 1});
}

void ContentWriter::WritePath(const gfx::CPathList& path, const gfx::Matrix& toUser) {
  path.ReplayAll([&](gfx::Segment segment, std::span<const Point> points) {
    WriteSegment(segment, points, toUser);
  });
}

void ContentWriter::Flush() {
  sink_->Write(text_);
  text_.clear();
}

}  // namespace kavolt::pdf
