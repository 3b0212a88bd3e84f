// Document templates: which windows of the project a kind of document shows, and the classes of
// its document, frame and view, which the application may replace by its own.
//
//   app.add_doc_template(std::make_unique<CWorksheetMultiDocTemplate>(
//       500, DocClasses{DocumentOf<MyWksDoc>(), FrameOf<MyChildFrame>(), ViewOf<MyWksView>()}));
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/ui/documents.h"

namespace kavolt::core::ui {

class CChildFrame;

using DocumentClass = std::function<std::unique_ptr<CKavoltDoc>(CKavoltApp&, Window*)>;
using FrameClass = std::function<CChildFrame*()>;
using ViewClass = std::function<CKavoltView*(CKavoltDoc&)>;

template <class T>
DocumentClass DocumentOf() {
  return [](CKavoltApp& app, Window* window) { return std::make_unique<T>(app, window); };
}
template <class T>
FrameClass FrameOf() {
  return [] { return new T; };
}
template <class T>
ViewClass ViewOf() {
  return [](CKavoltDoc& document) { return new T(document); };
}

struct DocClasses {
  DocumentClass document;
  FrameClass frame;
  ViewClass view;
};

class CKrgMultiDocTemplate {
 public:
  // The resource id names the template's menu and its document strings.
  CKrgMultiDocTemplate(int resourceId, DocClasses classes)
      : resourceId_(resourceId), classes_(std::move(classes)) {}
  virtual ~CKrgMultiDocTemplate() = default;

  int ResourceId() const { return resourceId_; }

  // Whether it shows this window of the project; null asks for a document of its own.
  virtual bool Serves(const Window* window) const = 0;

  // The name that a new document of its own gets, before its number.
  virtual QString NewName() const { return {}; }

  // The frame that shows a new document over the window, or null when the document refuses.
  CChildFrame* OpenDocument(CKavoltApp& app, Window* window) const;

 private:
  int resourceId_;
  DocClasses classes_;
};

class CWorksheetMultiDocTemplate : public CKrgMultiDocTemplate {
 public:
  explicit CWorksheetMultiDocTemplate(int resourceId, DocClasses classes = Defaults());
  bool Serves(const Window* window) const override;
  static DocClasses Defaults();
};

class CGraphMultiDocTemplate : public CKrgMultiDocTemplate {
 public:
  explicit CGraphMultiDocTemplate(int resourceId, DocClasses classes = Defaults());
  bool Serves(const Window* window) const override;
  static DocClasses Defaults();
};

class CMatrixMultiDocTemplate : public CKrgMultiDocTemplate {
 public:
  explicit CMatrixMultiDocTemplate(int resourceId, DocClasses classes = Defaults());
  bool Serves(const Window* window) const override;
  static DocClasses Defaults();
};

class CNotesMultiDocTemplate : public CKrgMultiDocTemplate {
 public:
  explicit CNotesMultiDocTemplate(int resourceId, DocClasses classes = Defaults());
  bool Serves(const Window* window) const override { return window == nullptr; }
  QString NewName() const override { return QStringLiteral("Notes"); }
  static DocClasses Defaults();
};

}  // namespace kavolt::core::ui
