#pragma once
// The patient and test data dialogs switch the "&Test Data" button of the test-kind
// menus. The menus are reached by name; a menu that is not open is left alone (it starts
// with the button enabled when it opens).
#include <QString>

#include "platform/app_context.h"

namespace evu {

// Name of the "&Test Data" button in both test-kind menus.
inline const char* const kMenuTestDataButton = "Command3D2";

void setMenuTestDataEnabled(AppContext& ctx, const QString& menuName, bool enabled);

}  // namespace evu
