// How a writer takes the translated lines of one resource, one text after another.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavolt::patch {

// Hands out the lines from `first` on; past the last line there are none, and the writer keeps
// the saved text.
class LineCursor {
 public:
  LineCursor(const std::vector<std::string>& lines, std::size_t first)
      : lines_(lines), next_(first) {}

  std::optional<std::string_view> Next() {
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_++];
  }
  std::optional<std::string_view> At(std::size_t index) const {
    if (index >= lines_.size()) return std::nullopt;
    return lines_[index];
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t next_;
};

// The UTF-16 text to write for a saved one: the saved text itself when there is no line or the
// line is the saved text's own listing (which keeps characters the code page lacks), else the
// line un-escaped.
std::u16string ChooseText(const std::u16string& saved, std::optional<std::string_view> line);

// The same for texts of the code page.
std::string ChooseAnsiText(const std::string& saved, std::optional<std::string_view> line);

}  // namespace kavolt::patch
