// Our texts are UTF-8; Qt's are QString. The one conversion each way.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kavolt::platform::ui {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace kavolt::platform::ui
