#include "platform/ui/fonts.h"

#include <QFontMetrics>
#include <QString>

#include "platform/text.h"
#include "platform/ui/qt_text.h"

namespace kavolt::platform::ui {
namespace {

struct Substitute {
  std::string_view face;
  const char* family;
};

// Metric-compatible families first (Liberation), then the URW look-alikes.
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Small Fonts", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
    {"Lucida Console", "Liberation Mono"},
    {"Symbol", "Standard Symbols PS"},
    {"Wingdings", "D050000L"},
    {"Bookman Old Style", "URW Bookman"},
    {"Century Gothic", "URW Gothic"},
    {"Book Antiqua", "P052"},
    {"Palatino Linotype", "P052"},
    {"Century Schoolbook", "C059"},
};

}  // namespace

QString SubstituteFamily(std::string_view face) {
  for (const auto& substitute : kSubstitutes) {
    if (EqualsNoCase(substitute.face, face)) return QString::fromLatin1(substitute.family);
  }
  return ToQString(face);
}

void InstallFontSubstitutes() {
  for (const auto& substitute : kSubstitutes) {
    QFont::insertSubstitution(ToQString(substitute.face), QString::fromLatin1(substitute.family));
  }
}

QFont DialogFont(const forms::FontSpec& spec) {
  QFont font(SubstituteFamily(spec.face));
  font.setPointSize(spec.pointSize > 0 ? spec.pointSize : forms::FontSpec{}.pointSize);
  return font;
}

forms::CharSize DialogBase(const QFont& font) {
  const QFontMetrics metrics(font);
  return forms::AverageCharSize(metrics.horizontalAdvance(ToQString(forms::kAverageSample)),
                                metrics.height());
}

}  // namespace kavolt::platform::ui
