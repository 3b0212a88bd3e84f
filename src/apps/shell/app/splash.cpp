#include "apps/shell/app/splash.h"

#include <fmt/format.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>

#include "apps/shell/app/dib_painting.h"
#include "apps/shell/app/splash_picture.h"

namespace kavolt::shell {
namespace {

namespace forms = platform::forms;
using forms::ControlKind;

constexpr int kVersionNumber = 75;
constexpr char kVersionSuffix[] = "E";
constexpr char kPictureClass[] = "KavoltSplashPicture";

constexpr forms::ControlTemplate kControls[] = {
    {kSplashPicture, ControlKind::Custom, "", 0, {0, 0, 295, 170}, kPictureClass},
    {-1, ControlKind::Label, "This copy is registered to:", 0, {297, 3, 99, 11}},
    {kSplashUser, ControlKind::Label, "", forms::style::kEndEllipsis, {297, 15, 99, 12}},
    {kSplashCompany, ControlKind::Label, "", 0, {297, 27, 99, 27}},
    {-1, ControlKind::Label, "Version:", 0, {297, 57, 28, 11}},
    {kSplashVersion, ControlKind::Label, "", 0, {328, 57, 67, 11}},
    {-1, ControlKind::Label, "Copyright the Kavolt developers", 0, {298, 77, 92, 19}},
    {-1,
     ControlKind::Label,
     "Graphs, fits and statistics. This program is given as it is, without any warranty; check "
     "your results before you rely on them.",
     0,
     {298, 98, 99, 69}},
};

constexpr forms::DialogTemplate kTemplate{"Kavolt", {399, 169}, {}, kControls};

// Control 1203: the "DIB" picture 138, read again and stretched to the control at every paint.
class SplashPicture : public QWidget {
 public:
  explicit SplashPicture(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    CKKDIB picture;
    picture.LoadFromResource(kSplashPictureId);  // else the grey start image
    QPainter painter(this);
    const QRect area = rect();
    DrawDib(picture, &painter, &area);
  }
};

void RegisterPictureControl() {
  static const bool registered = [] {
    RegisterSplashPicture();
    platform::ui::RegisterControlFactory(
        kPictureClass, [](const forms::ControlTemplate&, QWidget* parent) -> QWidget* {
          return new SplashPicture(parent);
        });
    return true;
  }();
  static_cast<void>(registered);
}

const forms::DialogTemplate& Registered() {
  RegisterPictureControl();
  return kTemplate;
}

}  // namespace

const forms::DialogTemplate& SplashTemplate() { return kTemplate; }

SplashPresenter::SplashPresenter(UserDetails user)
    : user_(std::move(user)), version_(fmt::format("{}{}", kVersionNumber, kVersionSuffix)) {}

void SplashPresenter::OnInit() {
  form().SetText(kSplashCompany, user_.company);
  form().SetText(kSplashUser, user_.name);
  form().SetText(kSplashVersion, version_);
}

Csplash::Csplash(UserDetails user, QWidget* parent)
    : presenter_(std::move(user)), dialog_(Registered(), form_, presenter_, parent) {
  dialog_.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  dialog_.setObjectName(QStringLiteral("splash"));
}

CAppSplash::~CAppSplash() { Close(); }

// The core goes on starting without an event loop, so the window is drawn before it returns.
void CAppSplash::Open() {
  splash_ = std::make_unique<Csplash>(user_);
  splash_->Open();
  splash_->Dialog().repaint();
  QCoreApplication::processEvents();
}

void CAppSplash::Close() {
  if (splash_) splash_->Dialog().close();
  splash_.reset();
}

}  // namespace kavolt::shell
