// The base of the project's named windows.
#pragma once

#include <string>
#include <utility>

#include "abi/worksheet_records.h"

namespace kavolt::core {

using abi::WindowKind;

// A named page of the project. Nothing is ever drawn.
class Window {
 public:
  Window(std::string name, WindowKind kind) : name_(std::move(name)), kind_(kind) {}
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window() = default;

  const std::string& Name() const { return name_; }
  WindowKind Kind() const { return kind_; }

 private:
  std::string name_;
  WindowKind kind_;
};

}  // namespace kavolt::core
