#pragma once
// The help texts of the chart test screens (F1).
#include <QString>

#include "chart_test/chart_scheme.h"

namespace evu {

// The eye's help text, its paragraphs joined with `lineBreak`.
QString chartHelpText(ChartEye eye, const QString& lineBreak);

}  // namespace evu
