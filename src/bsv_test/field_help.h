#pragma once
// The F1 help of the field-of-BSV screens.
#include <QString>

namespace evu {

// The centre test's help lines, each followed by `lineBreak` except the last.
QString centreBsvHelpText(const QString& lineBreak);

}  // namespace evu
