// The core's application: the project and its windows. An application derives from CKavoltApp and
// overrides the hooks that start-up calls: CreateOpenScreen, CreateMainFrame, RegisterDocTemplates
// and OnAfterSplashScreen.
#pragma once

#include <QIcon>
#include <QString>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/ui/doc_templates.h"
#include "core/ui/editor_loop.h"
#include "core/ui/frames.h"

namespace kavolt::core::ui {

// What shows while the application starts. This one shows nothing; an application may open a
// splash screen in its place.
class CKUOpenScreen {
 public:
  virtual ~CKUOpenScreen() = default;
  virtual void Open() {}
  virtual void Close() {}
};

// A customised edition of the application. The stand-in core has one when the settings file
// kavolt.ini of the user folder names it: [Application] CustomModification=NAME.
class CustomModification {
 public:
  explicit CustomModification(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

class CKavoltApp {
 public:
  explicit CKavoltApp(CoreOptions options = {});
  CKavoltApp(const CKavoltApp&) = delete;
  CKavoltApp& operator=(const CKavoltApp&) = delete;
  virtual ~CKavoltApp();

  // Start-up: makes and opens the open screen, makes the main frame and registers the document
  // templates, then shows the main frame. False when one of them failed.
  virtual bool InitInstance();

  virtual std::unique_ptr<CKUOpenScreen> CreateOpenScreen();
  virtual std::unique_ptr<CMainFrame> CreateMainFrame();
  // Registers the worksheet, graph, matrix and notes templates with the core's own classes.
  virtual void RegisterDocTemplates();
  // Called by the application once the open screen is gone, with the result of start-up.
  virtual void OnAfterSplashScreen(bool started);

  // Shows the tip of the day from Tips.txt of the data folder, unless the user turned the tips
  // off. The arguments are passed over.
  void OnBeforeStartupTipDialog(int, void*);

  // The menus by id: 480 with no document open, and those of the templates.
  virtual const platform::forms::ResourceTable<Menu>& MenuResources() const { return Menus(); }

  // The icon of the windows of a template's documents, by the template's resource id; none where
  // the windows take the application's.
  virtual QIcon DocumentIcon(int /*resourceId*/) const { return {}; }

  // The id of the main frame's menu, tool bar and title string.
  virtual int GetMainFrameResourceId() const { return kMainFrameResourceId; }

  // Null unless the settings name a customised edition.
  CustomModification* GetCustomModification() const { return customModification_.get(); }

  void add_doc_template(std::unique_ptr<CKrgMultiDocTemplate> docTemplate);
  const std::vector<std::unique_ptr<CKrgMultiDocTemplate>>& Templates() const { return templates_; }
  const CKrgMultiDocTemplate* TemplateFor(const Window* window) const;
  const CKrgMultiDocTemplate* TemplateById(int resourceId) const;

  Core& GetCore() { return core_; }
  // What the core prints, until the command window takes it.
  std::ostringstream& Log() { return log_; }
  CMainFrame* MainFrame() const { return mainFrame_.get(); }

  // The title of the main frame.
  static QString Title();

  // The open screen that start-up made; the application deletes it when start-up is over.
  std::unique_ptr<CKUOpenScreen> openScreen;

 private:
  std::ostringstream log_;
  Core core_;
  std::vector<std::unique_ptr<CKrgMultiDocTemplate>> templates_;
  std::unique_ptr<CMainFrame> mainFrame_;
  std::unique_ptr<CustomModification> customModification_;
  std::unique_ptr<EditorLoop> editorLoop_;  // goes before the core, whose libraries it calls
};

}  // namespace kavolt::core::ui
