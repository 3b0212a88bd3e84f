#include "patch/reporter.h"

#include <iostream>

namespace kavolt::patch {

void StderrReporter::Error(std::string_view text) { std::cerr << "错误: " << text << '\n'; }

void StderrReporter::Warning(std::string_view text) { std::cerr << "警告: " << text << '\n'; }

}  // namespace kavolt::patch
