#pragma once
// The help text of the deviation test screen (F1).
#include <QString>

namespace evu {

// The text, its paragraphs joined with `lineBreak`.
QString radialHelpText(const QString& lineBreak);

}  // namespace evu
