// The icon of each kind of document, drawn here: a page with the kind's mark.
#pragma once

#include <QIcon>

#include "editor/doc/doc_kinds.h"

namespace kavolt::editor::ui {

QIcon DocumentIcon(DocKind kind);

}  // namespace kavolt::editor::ui
