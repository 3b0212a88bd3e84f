// The examples of the manuals, as a user would copy them off the page.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace kavolt::test {

// The first block of code on the page that names no language, without its fences; empty when the
// page has none.
inline std::string FirstCodeBlock(const std::string& page) {
  std::ifstream file(page);
  std::stringstream text;
  text << file.rdbuf();
  const std::string all = text.str();
  constexpr std::string_view kFence = "```\n";
  const std::size_t start = all.find(kFence);
  const std::size_t end = all.find("\n```", start == std::string::npos ? 0 : start);
  if (start == std::string::npos || end == std::string::npos) return {};
  return all.substr(start + kFence.size(), end + 1 - (start + kFence.size()));
}

}  // namespace kavolt::test
