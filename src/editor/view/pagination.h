// Printing a text view: the page margins kept in the settings file, the text rectangle of a page,
// and which lines each page holds. The window draws each page's lines with the view's rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ini_file.h"

namespace kavolt::editor {

// In hundredths of a millimetre.
struct PageMargins {
  static constexpr std::int32_t kDefault = 1000;
  std::int32_t left = kDefault;
  std::int32_t top = kDefault;
  std::int32_t right = kDefault;
  std::int32_t bottom = kDefault;
  friend bool operator==(const PageMargins&, const PageMargins&) = default;

  static PageMargins Load(const platform::IniFile& file);
  void Save(platform::IniFile& file) const;
};

struct PageRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

struct PageLayout {
  PageRect text;                    // inside the margins, header and footer
  std::vector<std::int32_t> pages;  // the first line of each page
  std::int32_t lastLine = 0;        // the last line printed
  std::int32_t lineHeight = 1;

  int PageCount() const { return static_cast<int>(pages.size()); }
  // The first and the last line of a page counted from 0.
  std::pair<std::int32_t, std::int32_t> LinesOf(int page) const;
  // The footer stands at the foot of the band below the text.
  PageRect FooterBand() const;
};

struct PrintJob {
  PageRect paper;  // the drawing rectangle that the printer gives, in device units
  std::int32_t dotsPerInch = 600;
  std::int32_t lineHeight = 1;  // on the printer
  bool header = false;
  bool footer = true;
  std::int32_t firstLine = 0;  // the selection's lines when only it is printed
  std::int32_t lastLine = 0;
};

PageLayout Paginate(const PrintJob& job, const PageMargins& margins);

std::string FooterText(int page, int pageCount);

}  // namespace kavolt::editor
