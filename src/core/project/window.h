#pragma once

#include <string>
#include <utility>

namespace kavolt::core {

// The numbers are those that scripts and components see.
enum class WindowKind { Worksheet = 2, Graph = 3, Matrix = 5 };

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
