// The faces that dialogs and documents name, and the installed families drawn in their place.
#pragma once

#include <QFont>
#include <string_view>

#include "platform/forms/dialog_template.h"

namespace kavolt::platform::ui {

// The installed family drawn for a face; a face without a substitute is returned as it is.
QString SubstituteFamily(std::string_view face);

// Makes every QFont of the process that names one of the faces use its substitute. Idempotent.
void InstallFontSubstitutes();

// The font of a dialog template, at its point size.
QFont DialogFont(const forms::FontSpec& spec);

// The base of the dialog units of a font.
forms::CharSize DialogBase(const QFont& font);

}  // namespace kavolt::platform::ui
