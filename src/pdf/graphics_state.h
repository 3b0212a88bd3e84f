// The graphics state that a PDF reader has at one level of saving.
#pragma once

#include <optional>
#include <vector>

#include "pdf/document.h"
#include "pdf/writer/content_writer.h"
#include "platform/gfx/objects.h"

namespace kavolt::pdf {

// What a reader has in force at one level of "q". An empty member is not known.
struct CPDFState {
  std::optional<gfx::Color> strokeColor;
  std::optional<gfx::Color> fillColor;
  std::optional<double> lineWidth;
  gfx::LineCap lineCap = gfx::LineCap::Butt;
  gfx::LineJoin lineJoin = gfx::LineJoin::Miter;
  gfx::DashPattern dashes;
  double miterLimit = 10;
  gfx::Matrix ctm;  // from user space to page space
};

// Follows the reader's graphics state, so that an operator is written only when it changes it.
class GraphicsState {
 public:
  GraphicsState(const Document& document, ContentWriter& out) : document_(document), out_(out) {}

  const CPDFState& Current() const { return levels_.back(); }

  void PushState(std::string_view op = "q");
  void PopState(std::string_view op = "Q");
  void PopAll();

  void ConcatCTM(const gfx::Matrix& matrix);
  void SetStrokeColor(gfx::Color color);
  void SetFillColor(gfx::Color color);
  void SetLineWidth(double width);

  // All of the pen but its colour.
  void SetPenStyle(const gfx::CPenObject& pen, double miterLimit);

  // Goes back to the page's colour space for filling, in which the colour must be set anew.
  void SelectFillColorSpace(std::string_view op = "cs");

 private:
  void SetDash(gfx::DashPattern dashes);

  const Document& document_;
  ContentWriter& out_;
  std::vector<CPDFState> levels_{1};
};

}  // namespace kavolt::pdf
