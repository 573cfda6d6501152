#include "records/patient_menu_links.h"

#include <QWidget>

namespace evu {

void setMenuTestDataEnabled(AppContext& ctx, const QString& menuName, bool enabled) {
  if (menuName.isEmpty() || !ctx.windows) return;
  QWidget* menu = ctx.windows->find(menuName);
  if (!menu) return;
  if (auto* button = menu->findChild<QWidget*>(QString::fromLatin1(kMenuTestDataButton))) button->setEnabled(enabled);
}

}  // namespace evu
