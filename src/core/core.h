// The stand-in core: the application that loads the components with dlopen and answers their
// requests. It owns the project (worksheets, datasets, matrices, windows as a plain model), the
// script interpreter, the table of script objects and the editor's services; it may include abi,
// platform, coreutil and framework, and it reaches the components through their C entries. Its
// windows are in core/ui. One library of components is linked rather than loaded: the property
// controls, whose items the property grid of core/ui shows and edits with the controls' own
// editors and dialogs. The grid (core/ui/property_grid) is the one place of the core that includes
// a component's headers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "abi/editor_loop.h"
#include "core/application_hooks.h"
#include "coreutil/host_link.h"
#include "platform/library.h"

namespace kavolt::core {

class DatasetTable;
class DebugState;
class EditorHost;
class EditorServices;
class Expression;
class Interpreter;
class ObjectTable;
class Project;
class StandardPalette;
struct FitterState;

// The code editor's entries for the application's event loop; null until its library is loaded.
struct EditorLoopEntries {
  abi::EditorPreTranslateEntry* preTranslate = nullptr;
  abi::EditorIdleEntry* idle = nullptr;
};

struct CoreOptions {
  std::filesystem::path userFolder;     // by default kavolt/ in the user's configuration folder
  std::filesystem::path libraryFolder;  // by default lib/kavolt of this installation
  std::ostream* log = &std::cout;       // the results log
};

// The application as the components see it. Components keep process-wide state and send some
// requests without a context, so only one Core can exist at a time. It must end before the process
// exits, since by then the components have ended.
class Core {
 public:
  explicit Core(CoreOptions options = {});
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
  ~Core();

  Project& GetProject() { return *project_; }
  DatasetTable& Datasets();
  Interpreter& Script() { return *interpreter_; }
  ObjectTable& Objects() { return *objects_; }
  EditorHost& Editor() { return *editorHost_; }
  EditorServices& EditorSide() { return *editorServices_; }
  const EditorLoopEntries& EditorLoop() const { return editorLoop_; }
  DebugState& Debugging() { return *debugState_; }
  // What the fitter keeps in the application between its calls.
  FitterState& Fitter() { return *fitter_; }

  // The context and callback to hand to a component.
  coreutil::HostLink Host();

  // Loads the library on first use and keeps it. Throws platform::LibraryError.
  const platform::Library& Plugin(std::string_view name);
  std::filesystem::path PluginPath(std::string_view name) const;

  const std::filesystem::path& UserFolder() const { return options_.userFolder; }

  // To the results log, or where the editor redirected it.
  void Print(std::string_view text);
  void PrintLine(std::string_view text);
  void FlushLog() { options_.log->flush(); }

  // The application around the core, where there is one.
  ApplicationHooks application;
  // The windows show the project as it is now: the next request of a component is reported again.
  void ChangesShown() { changeReported_ = false; }

 private:
  static abi::Word Answer(abi::Word context, std::int32_t request, abi::Word argument,
                          abi::Word data) noexcept;
  [[gnu::noinline]] static abi::Word AnswerOften(abi::Word context, std::int32_t request,
                                                 abi::Word argument, abi::Word data) noexcept;
  [[gnu::noinline]] static abi::Word AnswerPrepared(abi::Word context, std::int32_t request,
                                                    abi::Word argument, abi::Word data) noexcept;
  [[gnu::noinline]] static abi::Word AnswerRequest(abi::Word context, std::int32_t request,
                                                   abi::Word argument, abi::Word data) noexcept;

  void PrepareUserFolder() const;
  void ReportChange();
  std::uint16_t ReadInterfaceLanguage() const;

  // Declared in the order in which they are made; they end in the reverse order.
  CoreOptions options_;
  std::unique_ptr<StandardPalette> palette_;
  std::unique_ptr<Project> project_;
  std::unique_ptr<EditorHost> editorHost_;
  std::unique_ptr<EditorServices> editorServices_;
  EditorLoopEntries editorLoop_;
  std::unique_ptr<Interpreter> interpreter_;
  std::unique_ptr<ObjectTable> objects_;
  std::unique_ptr<DebugState> debugState_;
  std::unique_ptr<FitterState> fitter_;
  platform::NameMap<platform::Library> plugins_;
  bool changeReported_ = false;
};

}  // namespace kavolt::core
