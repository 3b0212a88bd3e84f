// The documents and views of the application's windows. A document stands for one window of the
// project (a worksheet, graph or matrix) or for a notes window, which holds only its text. Its view
// shows it; views re-read what they show when the document says so.
#pragma once

#include <QPlainTextEdit>
#include <QTableView>
#include <QWidget>
#include <string>
#include <vector>

#include "core/project/graph.h"
#include "core/project/matrix.h"
#include "core/project/worksheet.h"
#include "core/ui/graph_view.h"
#include "core/ui/matrix_model.h"
#include "core/ui/worksheet_model.h"

namespace kavolt::core::ui {

class CKavoltApp;
class CKavoltView;

class CKavoltDoc {
 public:
  CKavoltDoc(CKavoltApp& app, Window* window) : app_(app), window_(window) {}
  CKavoltDoc(const CKavoltDoc&) = delete;
  CKavoltDoc& operator=(const CKavoltDoc&) = delete;
  virtual ~CKavoltDoc() = default;

  // Called once the document exists; false refuses it.
  virtual bool OnNewDocument() { return true; }

  // The project's window, or null for a document of its own.
  Window* GetWindow() const { return window_; }
  virtual QString Title() const;

  CKavoltApp& App() const { return app_; }

  // Tells the views that the data changed.
  void UpdateAllViews();
  void AddView(CKavoltView& view) { view_ = &view; }

  // The project's window is gone; so is the view.
  void ForgetWindow() {
    window_ = nullptr;
    view_ = nullptr;
  }

 private:
  CKavoltApp& app_;
  Window* window_;
  CKavoltView* view_ = nullptr;
};

class CKUWksDoc : public CKavoltDoc {
 public:
  CKUWksDoc(CKavoltApp& app, Window* window) : CKavoltDoc(app, window) {}
  Worksheet& Sheet() const { return static_cast<Worksheet&>(*GetWindow()); }
};

class CKUGraphDoc : public CKavoltDoc {
 public:
  CKUGraphDoc(CKavoltApp& app, Window* window) : CKavoltDoc(app, window) {}
  Graph& GetGraph() const { return static_cast<Graph&>(*GetWindow()); }
};

class CKUMatrixDoc : public CKavoltDoc {
 public:
  CKUMatrixDoc(CKavoltApp& app, Window* window) : CKavoltDoc(app, window) {}
  Matrix& GetMatrix() const { return static_cast<Matrix&>(*GetWindow()); }
};

class CKUNotesDoc : public CKavoltDoc {
 public:
  CKUNotesDoc(CKavoltApp& app, Window*) : CKavoltDoc(app, nullptr) {}
  QString Title() const override { return title; }

  QString title;
  std::string text;
};

class CKavoltView {
 public:
  virtual ~CKavoltView() = default;
  // Re-reads what the document shows.
  virtual void OnUpdate() = 0;
  virtual QWidget& Widget() = 0;
};

class CKUWksView : public QTableView, public CKavoltView {
 public:
  explicit CKUWksView(CKavoltDoc& document);
  void OnUpdate() override { model_.Refresh(); }
  QWidget& Widget() override { return *this; }
  WorksheetModel& Model() { return model_; }

  // Puts the selected cells on the clipboard, as lines of tab-separated texts.
  void CopySelection() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) override;

 private:
  // The cells that show, and what a screen reader was told of each.
  struct Heard {
    int firstRow = 0;
    int firstColumn = 0;
    int columns = 0;
    std::vector<QString> names;
  };

  void KeepSelection();
  Heard Shown() const;
  // Tells screen readers of each showing cell whose name has changed since it was drawn.
  void AnnounceChanges();

  CKUWksDoc& document_;
  WorksheetModel model_;
  Heard heard_;
};

// Makes a worksheet's open cell editor a part of its table for screen readers; a worksheet's view
// calls it before it is first heard of.
void InstallSheetAccessibility();

class CKUMatrixView : public QTableView, public CKavoltView {
 public:
  explicit CKUMatrixView(CKavoltDoc& document);
  void OnUpdate() override { model_.Refresh(); }
  QWidget& Widget() override { return *this; }

 private:
  MatrixModel model_;
};

class CKUGraphView : public GraphView, public CKavoltView {
 public:
  explicit CKUGraphView(CKavoltDoc& document);
  void OnUpdate() override { Refresh(); }
  QWidget& Widget() override { return *this; }
};

class CKUNotesView : public QPlainTextEdit, public CKavoltView {
 public:
  explicit CKUNotesView(CKavoltDoc& document);
  void OnUpdate() override {}
  QWidget& Widget() override { return *this; }
};

}  // namespace kavolt::core::ui
