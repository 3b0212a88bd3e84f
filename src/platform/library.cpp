#include "platform/library.h"

#include <dlfcn.h>

namespace kavolt::platform {
namespace {

std::filesystem::path LocateThisLibrary() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&LocateThisLibrary), &info);
  return std::filesystem::weakly_canonical(info.dli_fname);
}

// Settled at load, since the loader's path may be relative to a folder that the program leaves.
const std::filesystem::path kLibraryFolder = LocateThisLibrary().parent_path();

#ifdef KAVOLT_KEEP_CLOSED_LIBRARIES
constexpr int kOpenMode = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#else
constexpr int kOpenMode = RTLD_NOW | RTLD_LOCAL;
#endif

}  // namespace

Library::Library(const std::filesystem::path& path)
    : handle_(dlopen(path.c_str(), kOpenMode), dlclose) {
  if (!handle_) throw LibraryError(dlerror());
}

std::unique_ptr<Library> Library::IfLoaded(const char* fileName) {
  void* handle = dlopen(fileName, kOpenMode | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  return std::unique_ptr<Library>(new Library(Handle{handle}));
}

Library::Library(Handle handle) : handle_(handle.value, dlclose) {}

void* Library::FindSymbol(const char* name) const { return dlsym(handle_.get(), name); }

const std::filesystem::path& LibraryFolder() { return kLibraryFolder; }

std::filesystem::path DataFolder() {
  return kLibraryFolder.parent_path().parent_path() / "share" / "kavolt";
}

}  // namespace kavolt::platform
