// The splash window that shows while the application starts: the picture, the user and company
// that the copy is registered to, and the version.
#pragma once

#include <memory>
#include <string>

#include "apps/shell/app/shell_settings.h"
#include "core/ui/app.h"
#include "platform/forms/dialog_template.h"
#include "platform/forms/form.h"
#include "platform/forms/presenter.h"
#include "platform/ui/form_binder.h"

namespace kavolt::shell {

enum SplashControl : int {
  kSplashPicture = 1203,
  kSplashUser = 1005,
  kSplashCompany = 1006,
  kSplashVersion = 1007,
};

inline constexpr int kSplashDialogId = 136;

const platform::forms::DialogTemplate& SplashTemplate();

// The three texts that the dialog shows; the version is "%d%s" of 75 and "E".
class SplashPresenter : public platform::forms::Presenter {
 public:
  explicit SplashPresenter(UserDetails user);
  void OnInit() override;

  const std::string& Version() const { return version_; }

 private:
  UserDetails user_;
  std::string version_;
};

// The dialog; its picture is loaded anew at every paint.
class Csplash {
 public:
  explicit Csplash(UserDetails user, QWidget* parent = nullptr);
  void Open() { dialog_.Open(); }
  QDialog& Dialog() { return dialog_; }

 private:
  platform::forms::Form form_;
  SplashPresenter presenter_;
  platform::ui::FormDialog dialog_;
};

class CAppSplash : public core::ui::CKUOpenScreen {
 public:
  explicit CAppSplash(UserDetails user) : user_(std::move(user)) {}
  ~CAppSplash() override;

  void Open() override;
  void Close() override;
  Csplash* Dialog() const { return splash_.get(); }

 private:
  UserDetails user_;
  std::unique_ptr<Csplash> splash_;
};

}  // namespace kavolt::shell
