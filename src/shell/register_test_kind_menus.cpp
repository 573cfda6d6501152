/*
 * Registers the two test kind menus: one TestKindMenu class, configured by a different spec, under
 * two names.
 */
#include "platform/window_registration.h"
#include "shell/test_kind_menu.h"

namespace evu {

void registerTestKindMenus(WindowFactoryTable& table) {
  table.add(QStringLiteral("mainA"),
            [](AppContext& ctx) -> QWidget* { return new TestKindMenu(ctx, TestKindMenuSpec::forChart()); });
  // Same window class; only the spec differs.
  table.add(QStringLiteral("mainB"),
            [](AppContext& ctx) -> QWidget* { return new TestKindMenu(ctx, TestKindMenuSpec::forField()); });
}

}  // namespace evu
