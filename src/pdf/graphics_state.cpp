#include "pdf/graphics_state.h"

namespace kavolt::pdf {
namespace {

// Whether that changed it.
template <class Tracked, class Value>
bool Update(Tracked& tracked, const Value& value) {
  if (tracked == value) return false;
  tracked = value;
  return true;
}

}  // namespace

void GraphicsState::PushState(std::string_view op) {
  levels_.push_back(Current());
  out_.WriteOp(op);
}

void GraphicsState::PopState(std::string_view op) {
  levels_.pop_back();
  out_.WriteOp(op);
}

void GraphicsState::PopAll() {
  while (levels_.size() > 1) PopState();
}

void GraphicsState::ConcatCTM(const gfx::Matrix& matrix) {
  levels_.back().ctm = matrix.Multiply(Current().ctm);
  out_.WriteMatrix(matrix);
}

void GraphicsState::SetStrokeColor(gfx::Color color) {
  if (!Update(levels_.back().strokeColor, color)) return;
  out_.WriteColor(document_.settings.colorTranslation, color).WriteOp("SC");
}

void GraphicsState::SetFillColor(gfx::Color color) {
  if (!Update(levels_.back().fillColor, color)) return;
  out_.WriteColor(document_.settings.colorTranslation, color).WriteOp("sc");
}

void GraphicsState::SetLineWidth(double width) {
  if (Update(levels_.back().lineWidth, width)) out_.WriteNumber(width).WriteOp("w");
}

void GraphicsState::SetDash(gfx::DashPattern dashes) {
  if (!Update(levels_.back().dashes, dashes)) return;
  out_.WriteText("[");
  for (const double length : dashes.lengths) out_.WriteText(FormatReal(length, 6)).WriteText("\n");
  out_.WriteOperand("]").WriteNumber(dashes.phase).WriteOp("d");
}

void GraphicsState::SetPenStyle(const gfx::CPenObject& pen, double miterLimit) {
  CPDFState& state = levels_.back();
  if (Update(state.miterLimit, miterLimit)) out_.WriteNumber(miterLimit).WriteOp("M");
  SetLineWidth(pen.width);
  SetDash(pen.GetDashes());
  if (Update(state.lineCap, pen.GetLineCap())) {
    out_.WriteNumber(static_cast<int>(state.lineCap)).WriteOp("J");
  }
  if (Update(state.lineJoin, pen.join)) out_.WriteNumber(static_cast<int>(pen.join)).WriteOp("j");
}

void GraphicsState::SelectFillColorSpace(std::string_view op) {
  out_.WriteOperand(document_.ColorSpace()).WriteOp(op);
  levels_.back().fillColor.reset();
}

}  // namespace kavolt::pdf
