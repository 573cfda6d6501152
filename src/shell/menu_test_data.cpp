/*
 * Finds the Test Data button inside a test-kind menu looked up by window name, then sets or reads
 * its enabled state. An empty name, a missing registry, a closed menu or a menu without that
 * button makes setting do nothing and reading return nullopt.
 */
#include "shell/menu_test_data.h"

#include <QWidget>

namespace evu {

namespace {

QWidget* testDataButton(const AppContext& ctx, const QString& menuName) {
  if (menuName.isEmpty() || !ctx.windows) return nullptr;
  QWidget* menu = ctx.windows->find(menuName);
  return menu ? menu->findChild<QWidget*>(QString::fromLatin1(kMenuTestDataButton)) : nullptr;
}

}  // namespace

void setMenuTestDataEnabled(AppContext& ctx, const QString& menuName, bool enabled) {
  if (QWidget* button = testDataButton(ctx, menuName)) button->setEnabled(enabled);
}

std::optional<bool> menuTestDataEnabled(const AppContext& ctx, const QString& menuName) {
  if (const QWidget* button = testDataButton(ctx, menuName)) return button->isEnabled();
  return std::nullopt;
}

}  // namespace evu
