// The application's own frame, document and view classes, which its document templates make in
// place of the core's. They keep the core's behaviour; the embedding and in-place editing that
// their bases would serve have no counterpart here.
#pragma once

#include "core/ui/app.h"
#include "core/ui/doc_templates.h"
#include "core/ui/documents.h"
#include "core/ui/frames.h"

namespace kavolt::shell {

namespace ui = core::ui;

// Shows the application's icon and the pictures of its tool bar.
class CMainFrameKavolt : public ui::CMainFrame {
 public:
  using CMainFrame::CMainFrame;
  bool OnCreate() override;
};

// Shows the icon of its document's kind.
class CChildFrameKavolt : public ui::CChildFrame {};

class CWksDocKavolt : public ui::CKUWksDoc {
 public:
  using CKUWksDoc::CKUWksDoc;
};

class CWksViewKavolt : public ui::CKUWksView {
 public:
  using CKUWksView::CKUWksView;
};

class CGraphDocKavolt : public ui::CKUGraphDoc {
 public:
  using CKUGraphDoc::CKUGraphDoc;
};

class CGraphViewKavolt : public ui::CKUGraphView {
 public:
  using CKUGraphView::CKUGraphView;
};

class CMatrixDocKavolt : public ui::CKUMatrixDoc {
 public:
  using CKUMatrixDoc::CKUMatrixDoc;
};

class CMatrixViewKavolt : public ui::CKUMatrixView {
 public:
  using CKUMatrixView::CKUMatrixView;
};

// Layouts and workbooks have no window in the stand-in's project, so these two templates serve
// none: they hold their place in the order, their menus and their document strings.
class CLayoutMultiDocTemplate : public ui::CKrgMultiDocTemplate {
 public:
  explicit CLayoutMultiDocTemplate(int resourceId) : CKrgMultiDocTemplate(resourceId, {}) {}
  bool Serves(const core::Window*) const override { return false; }
};

class CxlMultiDocTemplate : public ui::CKrgMultiDocTemplate {
 public:
  explicit CxlMultiDocTemplate(int resourceId) : CKrgMultiDocTemplate(resourceId, {}) {}
  bool Serves(const core::Window*) const override { return false; }
};

}  // namespace kavolt::shell
