#pragma once
// The "&Test Data" button of the test-kind menus: the patient dialog turns it on, the test
// data dialog's Accept turns it off on both menus, and a new test that is gone again
// (its run cancelled) turns it back as it was. The menus are reached by name; a menu that
// is not open is left alone (it starts with the button enabled when it opens).
#include <QString>
#include <optional>

#include "platform/app_context.h"

namespace evu {

// Name of the "&Test Data" button in both test-kind menus.
inline const char* const kMenuTestDataButton = "Command3D2";

void setMenuTestDataEnabled(AppContext& ctx, const QString& menuName, bool enabled);

// Whether the menu's button is enabled; nothing when the menu is not open.
std::optional<bool> menuTestDataEnabled(const AppContext& ctx, const QString& menuName);

}  // namespace evu
