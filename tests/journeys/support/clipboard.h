// What a program put on the clipboard, read from the X server as any other program pastes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

typedef struct _XDisplay Display;

namespace kavolt::journey {

// The clipboard's content in the form `target` ("UTF8_STRING", "image/png", ...), or nothing
// when no program holds the clipboard or its owner cannot give that form.
std::optional<std::string> ReadClipboard(Display* display, std::string_view target);

}  // namespace kavolt::journey
