#include "platform/ui/accessible_role.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include "platform/ui/accessible_factory.h"

namespace kavolt::platform::ui {
namespace {

constexpr const char* kRoleProperty = "kavoltAccessibleRole";

QAccessibleInterface* WithRole(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  const QVariant role = widget->property(kRoleProperty);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void SetAccessibleRole(QWidget& widget, QAccessible::Role role) {
  InstallAccessibleFactory(WithRole);
  widget.setProperty(kRoleProperty, static_cast<int>(role));
}

}  // namespace kavolt::platform::ui
