// The application's frames: the main window with its menus, tool bar, status line and command
// window, and the child frame of each document.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/commands.h"
#include "core/ui/documents.h"

class QMdiArea;
class QDockWidget;
class QToolBar;
class QAction;
class QMenu;
class QLabel;

namespace kavolt::platform::ui {
class CommandActions;
}

namespace kavolt::core::ui {

class CKavoltApp;
class CKrgMultiDocTemplate;
class CommandWindow;

class CChildFrame : public QMdiSubWindow {
 public:
  CChildFrame();
  ~CChildFrame() override;

  // Takes the document and shows its view.
  void Attach(std::unique_ptr<CKavoltDoc> document, CKavoltView& view,
              const CKrgMultiDocTemplate& docTemplate);

  // Lets go of the project's window, which is about to go: the view goes with it.
  void DetachWindow();
  void SetOwner(class CMainFrame* owner) { owner_ = owner; }

  CKavoltDoc& Document() const { return *document_; }
  CKavoltView& View() const { return *view_; }
  const CKrgMultiDocTemplate& Template() const { return *template_; }

 private:
  std::unique_ptr<CKavoltDoc> document_;
  CKavoltView* view_ = nullptr;
  const CKrgMultiDocTemplate* template_ = nullptr;
  CMainFrame* owner_ = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

class CMainFrame : public QMainWindow {
 public:
  explicit CMainFrame(CKavoltApp& app);
  ~CMainFrame() override;

  // Builds the menus, tool bar, status line and command window; false when that failed.
  virtual bool OnCreate();

  CKavoltApp& App() const { return app_; }
  CommandWindow& Commands() const { return *commandWindow_; }
  QMdiArea& Area() const { return *area_; }

  // Opens a frame for every window of the project that has none, closes those whose window is
  // gone, brings every view up to date and shows the project's active window.
  void SyncWindows();

  // Runs a command by its number, as its menu item would; false when it is not available now.
  bool RunCommand(CommandId id);
  bool CanRun(CommandId id) const;

  CChildFrame* ActiveChild() const;
  CChildFrame* FrameOf(const Window& window) const;
  std::vector<CChildFrame*> Children() const;

  // Opens a document of the template's own (a notes window).
  CChildFrame* NewOwnDocument(const CKrgMultiDocTemplate& docTemplate);

  void ShowStatus(std::string_view text);
  // A computation's progress, such as a fit's iterations, in the status line; an empty text puts
  // back what the line said before.
  void ShowProgress(std::string_view text);

  // Closing a project's window deletes it and its data, and closing notes their text, so the user
  // is asked first, unless the user agreed to it for all the windows at once.
  bool MayClose(CChildFrame& child);

  // The windows whose closing loses something: the project's windows that hold data, and notes
  // that hold text.
  std::vector<CChildFrame*> WindowsWithData() const;
  // Closes the windows, which the user agreed to lose together.
  void CloseAgreed(const std::vector<CChildFrame*>& children);

  // Ends the application as File Exit does, but asks nothing: a termination signal has nobody to
  // answer. A statement that runs is stopped first.
  void Terminate();

 protected:
  // The application ends with its main window: the windows of its plug-ins (the fitter's, the
  // editor's) are closed first, and the main window follows once none is left; one that keeps
  // itself open, as a window with unsaved text does when its user cancels, keeps it open too.
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The command window keeps the height that the person gave it: a main window made small
  // squeezes it, and given room again, it takes that height back.
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AddItems(QMenu& menu, Menu items);
  void ListWindows(QMenu& menu);
  void BuildMenus(int resourceId);
  void BuildToolBar();
  void OnChildActivated(QMdiSubWindow* child);
  void Adopt(CChildFrame& frame);
  void UpdateCommands();
  std::vector<QWidget*> OtherWindows() const;
  void FinishClosing(int turnsLeft);
  bool MayQuit();

  CKavoltApp& app_;
  QMdiArea* area_;
  QDockWidget* commandDock_ = nullptr;
  CommandWindow* commandWindow_ = nullptr;
  int commandHeight_ = 0;       // that the person gave the command window, or the first
  bool separatorHeld_ = false;  // while the person drags the edge between it and the windows
  QToolBar* toolBar_ = nullptr;
  QLabel* statusText_ = nullptr;
  std::string baseStatus_ = "Ready";  // what the status line says between progress lines
  std::unique_ptr<platform::ui::CommandActions> commands_;
  QMenu* windowMenu_ = nullptr;
  int menuId_ = 0;
  int notesMade_ = 0;
  bool closingAgreed_ = false;  // the windows close without a question each
  bool quitAgreed_ = false;     // the application ends without the question about the data
};

}  // namespace kavolt::core::ui
