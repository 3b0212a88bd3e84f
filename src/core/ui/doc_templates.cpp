#include "core/ui/doc_templates.h"

#include "core/ui/frames.h"

namespace kavolt::core::ui {

CChildFrame* CKrgMultiDocTemplate::OpenDocument(CKavoltApp& app, Window* window) const {
  std::unique_ptr<CKavoltDoc> document = classes_.document(app, window);
  if (!document || !document->OnNewDocument()) return nullptr;
  CKavoltView* view = classes_.view(*document);
  CChildFrame* frame = classes_.frame();
  frame->Attach(std::move(document), *view, *this);
  return frame;
}

CWorksheetMultiDocTemplate::CWorksheetMultiDocTemplate(int resourceId, DocClasses classes)
    : CKrgMultiDocTemplate(resourceId, std::move(classes)) {}

bool CWorksheetMultiDocTemplate::Serves(const Window* window) const {
  return dynamic_cast<const Worksheet*>(window) != nullptr;
}

DocClasses CWorksheetMultiDocTemplate::Defaults() {
  return {DocumentOf<CKUWksDoc>(), FrameOf<CChildFrame>(), ViewOf<CKUWksView>()};
}

CGraphMultiDocTemplate::CGraphMultiDocTemplate(int resourceId, DocClasses classes)
    : CKrgMultiDocTemplate(resourceId, std::move(classes)) {}

bool CGraphMultiDocTemplate::Serves(const Window* window) const {
  return dynamic_cast<const Graph*>(window) != nullptr;
}

DocClasses CGraphMultiDocTemplate::Defaults() {
  return {DocumentOf<CKUGraphDoc>(), FrameOf<CChildFrame>(), ViewOf<CKUGraphView>()};
}

CMatrixMultiDocTemplate::CMatrixMultiDocTemplate(int resourceId, DocClasses classes)
    : CKrgMultiDocTemplate(resourceId, std::move(classes)) {}

bool CMatrixMultiDocTemplate::Serves(const Window* window) const {
  return dynamic_cast<const Matrix*>(window) != nullptr;
}

DocClasses CMatrixMultiDocTemplate::Defaults() {
  return {DocumentOf<CKUMatrixDoc>(), FrameOf<CChildFrame>(), ViewOf<CKUMatrixView>()};
}

CNotesMultiDocTemplate::CNotesMultiDocTemplate(int resourceId, DocClasses classes)
    : CKrgMultiDocTemplate(resourceId, std::move(classes)) {}

DocClasses CNotesMultiDocTemplate::Defaults() {
  return {DocumentOf<CKUNotesDoc>(), FrameOf<CChildFrame>(), ViewOf<CKUNotesView>()};
}

}  // namespace kavolt::core::ui
