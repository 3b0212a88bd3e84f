// What a person types into a cell: a cell refuses a text that it would not keep as typed, and
// says why, so that the old value stays and nothing changes in silence.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kavolt::core::ui {

enum class CellTakes { NumbersAndTexts, Numbers };

// Why the cell refuses the typed text, or nothing when it takes it.
std::optional<std::string> RefusalOf(std::string_view typed, CellTakes takes);

// Where a refusal is told: the window's status line.
using RefusalSink = std::function<void(const std::string& reason)>;

}  // namespace kavolt::core::ui
