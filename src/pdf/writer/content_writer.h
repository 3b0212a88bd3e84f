// The writer of a content stream's operators.
#pragma once

#include <span>
#include <string>

#include "pdf/filters/filter.h"
#include "pdf/settings.h"
#include "platform/gfx/path.h"

namespace kavolt::pdf {

// Writes the operators of a content stream. An operand is followed by a blank, and an operator
// ends its line.
class ContentWriter {
 public:
  // Collects the text, for TakeText.
  ContentWriter() = default;

  // Passes the text on in blocks; the last one with Flush.
  explicit ContentWriter(ByteSink& sink) : sink_(&sink) {}

  ContentWriter& WriteText(std::string_view text);
  ContentWriter& WriteOperand(std::string_view text) { return WriteText(text).WriteText(" "); }
  ContentWriter& WriteNumber(double value, int decimals = 2);
  ContentWriter& WritePoint(gfx::Point point) { return WriteNumber(point.x).WriteNumber(point.y); }
  ContentWriter& WriteRect(const gfx::Rect& rect);
  ContentWriter& WriteColor(ColorTranslation translation, gfx::Color color);
  void WriteOp(std::string_view op);

  // Nothing for the identity.
  void WriteMatrix(const gfx::Matrix& matrix);
  void WriteSegment(gfx::Segment segment, std::span<const gfx::Point> points,
                    const gfx::Matrix& toUser = {});
  void WritePath(const gfx::CPathList& path, const gfx::Matrix& toUser = {});

  void Flush();
  std::string TakeText() { return std::move(text_); }

 private:
  ByteSink* sink_ = nullptr;
  std::string text_;
};

// Six, or more where a scale is so small that six would lose it.
int MatrixDecimals(const gfx::Matrix& matrix);

}  // namespace kavolt::pdf
