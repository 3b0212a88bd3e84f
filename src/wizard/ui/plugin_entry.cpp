// The library's one entry: it registers the wizard with the host that loaded it.

#include <dlfcn.h>

#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "abi/app_wizard.h"
#include "abi/export.h"
#include "platform/files.h"
#include "platform/text.h"
#include "wizard/dialog_app_wiz.h"
#include "wizard/pages/step_pages.h"
#include "wizard/ui/step_panels.h"

namespace kavolt::wizard {
namespace {

constexpr const char* kWizardName = "Kavolt Dialog AppWizard";
constexpr std::int32_t kRefused = 1;
constexpr std::int32_t kNoTemplate = 1;

// The templates lie beside the library, in a folder of its name.
std::filesystem::path TemplateFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&TemplateFolder), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  const std::filesystem::path library(info.dli_fname);
  return library.parent_path() / library.stem();
}

bool IsTemplateName(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return platform::IsLetter(c) || platform::IsDigit(c) || c == '_' || c == '.';
  }) && name.front() != '.';
}

class Plugin : public WizardHost {
 public:
  explicit Plugin(const AppWizardHost& host) : host_(host) {}

  const AppWizardPlugin& Table() const { return table_; }

  void SetNumberOfSteps(int steps) override {
    if (host_.setNumberOfSteps) host_.setNumberOfSteps(host_.host, steps);
  }

 private:
  static Plugin& Of(void* wizard) { return *static_cast<Plugin*>(wizard); }

  void Start() {
    End();
    wizard_.Start();
    pages_ = std::make_unique<StepPages>(wizard_, *wizard_.Steps());
    panels_ = std::make_unique<ui::StepPanels>(*pages_);
  }

  void End() {
    panels_.reset();
    pages_.reset();
    wizard_.End();
  }

  std::int32_t Finish(char* message, std::size_t capacity) {
    const std::optional<std::string> refused = wizard_.Finish();
    if (!refused) return 0;
    if (message != nullptr) platform::CopyText(*refused, {message, capacity});
    return kRefused;
  }

  const char* Lookup(const char* key) const {
    const std::string* value = wizard_.Dictionary().Find(platform::ViewOf(key));
    return value ? value->c_str() : nullptr;
  }

  std::int32_t LoadTemplate(const char* name, TemplateSink sink, void* context) const {
    if (!IsTemplateName(platform::ViewOf(name)) || sink == nullptr) return kNoTemplate;
    const std::optional<std::string> text = platform::ReadFile(TemplateFolder() / name);
    if (!text) return kNoTemplate;
    sink(context, text->data(), text->size());
    return 0;
  }

  // Every operation keeps its exceptions: none may reach the host.
  template <class Result, class Operation>
  static Result Guarded(Result fallback, Operation operation) {
    try {
      return operation();
    } catch (...) {
      return fallback;
    }
  }

  AppWizardHost host_;
  const ui::ReportListKind reportList_;  // before the panels, which use it, and after them
  DialogAppWiz wizard_{*this};
  std::unique_ptr<StepPages> pages_;
  std::unique_ptr<ui::StepPanels> panels_;

  const AppWizardPlugin table_{
      .wizard = this,
      .name = kWizardName,
      .start = [](void* w) { Guarded(0, [&] { return Of(w).Start(), 0; }); },
      .end = [](void* w) { Guarded(0, [&] { return Of(w).End(), 0; }); },
      .nextStep = [](void* w) -> std::int32_t {
        return Guarded(0, [&] { return static_cast<int>(Of(w).wizard_.NextStep()); });
      },
      .previousStep = [](void* w) -> std::int32_t {
        return Guarded(0, [&] { return static_cast<int>(Of(w).wizard_.PreviousStep()); });
      },
      .stepPage = [](void* w, std::int32_t step, void* parent) -> void* {
        Plugin& plugin = Of(w);
        if (!plugin.panels_) return nullptr;
        return Guarded<void*>(nullptr, [&]() -> void* {
          return plugin.panels_->Panel(static_cast<StepId>(step), static_cast<QWidget*>(parent));
        });
      },
      .showStep =
          [](void* w, std::int32_t step) {
            if (Of(w).panels_) Guarded(0, [&] { return Of(w).panels_->Show(StepId(step)), 0; });
          },
      .leaveStep =
          [](void* w, std::int32_t step) {
            if (Of(w).panels_) Guarded(0, [&] { return Of(w).panels_->Leave(StepId(step)), 0; });
          },
      .finish = [](void* w, char* message, std::size_t capacity) -> std::int32_t {
        return Guarded(kRefused, [&] { return Of(w).Finish(message, capacity); });
      },
      .lookup = [](void* w, const char* key) { return Of(w).Lookup(key); },
      .loadTemplate = [](void* w, const char* name, TemplateSink sink,
                         void* context) -> std::int32_t {
        return Guarded(kNoTemplate, [&] { return Of(w).LoadTemplate(name, sink, context); });
      },
      .customizeProject =
          [](void* w, const ProjectConfigurations* configurations) {
            if (configurations != nullptr) Of(w).wizard_.CustomizeProject(*configurations);
          },
  };
};

// The library's module: the one wizard, with its steps' windows, made by the entry and alive
// while the library is loaded.
std::unique_ptr<Plugin> thePlugin;

}  // namespace
}  // namespace kavolt::wizard

KAVOLT_EXPORT std::int32_t AppWizardEntry(const AppWizardHost* host) {
  using kavolt::wizard::Plugin;
  if (host == nullptr || host->registerWizard == nullptr) return 0;
  try {
    // A host that loads the library again gets a wizard of its own; the one before ends first,
    // taking its control kind with it, so that the new one's stays.
    kavolt::wizard::thePlugin.reset();
    kavolt::wizard::thePlugin = std::make_unique<Plugin>(*host);
    host->registerWizard(host->host, &kavolt::wizard::thePlugin->Table());
    return 1;
  } catch (...) {  // no exception may leave the library
    return 0;
  }
}
