// Libraries loaded by name, and the error of a failed load.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace kavolt::platform {

class LibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A library loaded by name. Its symbols stay private to it.
class Library {
 public:
  // Throws LibraryError with the loader's reason.
  explicit Library(const std::filesystem::path& path);

  // The library of that file name if the process has loaded it already; nothing is loaded.
  static std::unique_ptr<Library> IfLoaded(const char* fileName);

  // Null if the library has no such export.
  template <class Signature>
  Signature* Find(const char* name) const {
    return reinterpret_cast<Signature*>(FindSymbol(name));
  }

 private:
  struct Handle {
    void* value;
  };
  explicit Library(Handle handle);
  void* FindSymbol(const char* name) const;

  std::unique_ptr<void, int (*)(void*)> handle_;
};

// lib/kavolt and share/kavolt of the installation from which this code was loaded.
const std::filesystem::path& LibraryFolder();
std::filesystem::path DataFolder();

}  // namespace kavolt::platform
