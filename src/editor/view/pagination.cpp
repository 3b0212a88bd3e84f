#include "editor/view/pagination.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/text.h"

namespace kavolt::editor {

namespace {

constexpr std::string_view kSection = "PageSetup";
constexpr std::string_view kKeys[] = {"MarginLeft", "MarginTop", "MarginRight", "MarginBottom"};
constexpr std::int32_t kHundredthsOfMmPerInch = 2540;

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  return c == 0 ? 0 : static_cast<std::int32_t>(static_cast<std::int64_t>(a) * b / c);
}

}  // namespace

PageMargins PageMargins::Load(const platform::IniFile& file) {
  PageMargins margins;
  std::int32_t* sides[] = {&margins.left, &margins.top, &margins.right, &margins.bottom};
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const auto text = file.Value(kSection, kKeys[i]);
    if (!text) continue;
    // A side that does not read, or is negative, keeps its default.
    const auto value = platform::ParseInteger<std::int32_t>(*text);
    if (value && *value >= 0) *sides[i] = *value;
  }
  return margins;
}

void PageMargins::Save(platform::IniFile& file) const {
  const std::int32_t sides[] = {left, top, right, bottom};
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    file.SetValue(kSection, kKeys[i], std::to_string(sides[i]));
  }
}

std::pair<std::int32_t, std::int32_t> PageLayout::LinesOf(int page) const {
  const std::int32_t first = pages[page];
  const std::int32_t last = page + 1 < PageCount() ? pages[page + 1] - 1 : lastLine;
  return {first, last};
}

PageRect PageLayout::FooterBand() const {
  return {text.left, text.bottom, text.right, text.bottom + lineHeight};
}

PageLayout Paginate(const PrintJob& job, const PageMargins& margins) {
  PageLayout layout;
  const auto toDevice = [&](std::int32_t hundredths) {
    return MulDiv(hundredths, job.dotsPerInch, kHundredthsOfMmPerInch);
  };
  PageRect paper = job.paper;
  if (paper.right < paper.left) std::swap(paper.left, paper.right);
  if (paper.bottom < paper.top) std::swap(paper.top, paper.bottom);
  const std::int32_t line = std::max(job.lineHeight, 1);
  const std::int32_t band = line + line / 2;
  layout.lineHeight = line;
  layout.text = {paper.left + toDevice(margins.left), paper.top + toDevice(margins.top),
                 paper.right - toDevice(margins.right), paper.bottom - toDevice(margins.bottom)};
  if (job.header) layout.text.top += band;
  if (job.footer) layout.text.bottom -= band;
  layout.lastLine = std::max(job.lastLine, job.firstLine);
  layout.pages.push_back(job.firstLine);
  std::int32_t bottom = layout.text.top + line;
  for (std::int32_t l = job.firstLine + 1; l <= layout.lastLine; ++l) {
    bottom += line;
    if (bottom > layout.text.bottom) {
      layout.pages.push_back(l);
      bottom = layout.text.top + line;
    }
  }
  return layout;
}

std::string FooterText(int page, int pageCount) {
  return fmt::format("Page {} of {}", page, pageCount);
}

}  // namespace kavolt::editor
