// The contract between a project wizard and the program that hosts it. The host loads the wizard's
// library, calls its one entry with its services, and the wizard registers its operations. A run
// goes: start, any moves between steps (the host leaves each step it moves away from), finish,
// the host expands the templates with the wizard's dictionary and writes the project, the wizard
// adjusts the project's configurations, end.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

struct AppWizardPlugin;

// The configurations of a new project, as the host's project model offers them.
struct ProjectConfigurations {
  void* project;
  std::int32_t (*count)(void* project);
  // Configurations count from 1. Null if there is no such configuration.
  void* (*item)(void* project, std::int32_t index);
  void (*addToolSettings)(void* project, void* configuration, const char* tool,
                          const char* setting);
  void (*release)(void* project, void* configuration);
};

// Receives the bytes of a template, in one or more pieces.
typedef void (*TemplateSink)(void* context, const char* bytes, std::size_t size);

struct AppWizardHost {
  void* host;
  void (*registerWizard)(void* host, const AppWizardPlugin* wizard);
  void (*setNumberOfSteps)(void* host, std::int32_t steps);
};

struct AppWizardPlugin {
  void* wizard;
  const char* name;
  void (*start)(void* wizard);
  void (*end)(void* wizard);
  // The dialog id of the step moved to, or 0 for the host's own first page.
  std::int32_t (*nextStep)(void* wizard);
  std::int32_t (*previousStep)(void* wizard);
  // The step's page, a widget of the host's toolkit made a child of the parent widget. It stays the
  // wizard's and lives until end.
  void* (*stepPage)(void* wizard, std::int32_t step, void* parent);
  // The host calls this for a step that it shows, and for the one that it leaves.
  void (*showStep)(void* wizard, std::int32_t step);
  void (*leaveStep)(void* wizard, std::int32_t step);
  // Before the templates are expanded. 0 to go on; otherwise the reason, in the buffer.
  std::int32_t (*finish)(void* wizard, char* message, std::size_t capacity);
  // The value of a dictionary key, or null when the key is absent. Valid until the next change.
  const char* (*lookup)(void* wizard, const char* key);
  // 0 when the wizard has the template, which it then gives to the sink.
  std::int32_t (*loadTemplate)(void* wizard, const char* name, TemplateSink sink, void* context);
  void (*customizeProject)(void* wizard, const ProjectConfigurations* configurations);
};

// The one entry of a wizard's library.
typedef std::int32_t (*AppWizardEntryFunction)(const AppWizardHost* host);
constexpr const char* kAppWizardEntryName = "AppWizardEntry";

}  // extern "C"
