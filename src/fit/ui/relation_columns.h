// The dataset page's relation list in columns: each line's parts, split at its tabs, start at tab
// stops measured from all the lines, and the Datasets and Fitting Range headings stand over them.
#pragma once

namespace kavolt::platform::ui {
class FormPanel;
}

namespace kavolt::fit::ui {

// For the dataset page's panel, once it has started; the columns follow the lines as they change.
void ArrangeRelationColumns(platform::ui::FormPanel& page);

}  // namespace kavolt::fit::ui
