// How the device context writes text: one text object for each string.

#include "pdf/device_context.h"

namespace kavolt::pdf {

void CPDFDC::DrawText(const gfx::record::Text& text, const gfx::TextRun& run) {
  Refresh();
  pdf_.PushState();
  if (text.clipped) out_.WriteRect(text.rect).WriteOp("re W* n");
  if (text.opaque) {
    pdf_.SetFillColor(State().ResolveColor(State().backgroundColor));
    FillRect(text.rect);
  }
  if (!run.characters.empty()) EmitText(run);
  pdf_.PopState();
}

void CPDFDC::EmitText(gfx::TextRun run) {
  const gfx::CExtState& state = State();
  const CFontEntry& entry = fonts_.FindFont(run);
  run.font = entry.AtSize(run.font.size);
  for (const gfx::Matrix& step : run.Placement()) pdf_.ConcatCTM(step);
  pdf_.ConcatCTM(gfx::Matrix::Translation(run.AlignTextOrigin()));
  if (state.opaqueBackground && !run.advances.empty()) {
    pdf_.SetFillColor(state.ResolveColor(state.backgroundColor));
    FillRect(run.Cell());
  }

  const gfx::Color color = state.ResolveColor(state.textColor);
  pdf_.SetLineWidth(0);
  pdf_.SetFillColor(color);
  pdf_.SetStrokeColor(color);
  ShowText(run, entry);
  for (const gfx::Rect& bar : run.Bars()) FillRect(bar);
}

// With advances each character is placed by itself; without, the font's widths place them.
void CPDFDC::ShowText(const gfx::TextRun& run, const CFontEntry& entry) {
  out_.WriteOp("BT");
  if (run.font.face->IsStroked() && settings_.strokeWidth != 0) {
    out_.WriteOperand("1 Tr")
        .WriteNumber(std::abs(1.0 * settings_.strokeWidth))
        .WriteOp("w [] 0 d");
  }
  const bool placed = !run.advances.empty();
  const CPdfObject* font = nullptr;
  for (std::size_t i = 0; i < run.characters.size(); ++i) {
    const CFontEntry::Code& code = entry.Encode(run.characters[i]);
    if (placed || code.font != font) {
      if (i > 0) out_.WriteOp(") Tj");
      if (std::exchange(font, code.font) != code.font) {
        out_.WriteOperand(NameOf(ResourceKind::Font, *code.font));
        out_.WriteNumber(run.font.size).WriteOp("Tf");
      }
      if (placed && i > 0) out_.WriteNumber(run.advances[i - 1], 1).WriteOperand("0 Td");
      out_.WriteText("(");
    }
    out_.WriteText(code.text);
  }
  out_.WriteOp(") Tj");
  out_.WriteOp("ET");
}

}  // namespace kavolt::pdf
