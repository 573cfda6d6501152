/*
 * Resolves the colour options of the chart test screens: three for the right eye and four for the
 * left. Right option 1 and left option 2 take their colours from the shared state, falling back to
 * slot defaults. The other options are fixed sets. nextChartOption cycles the options for F5, and
 * chartScheme turns one option into colours and two draw modes.
 */
#include "chart_test/chart_scheme.h"

#include "common/colour_defaults.h"
#include "common/shared_state.h"

namespace evu {

int chartOptionCount(ChartEye eye) { return eye == ChartEye::Right ? 3 : 4; }

int nextChartOption(ChartEye eye, int option) {
  // Any value outside 1 to count - 1, the last option included, goes to 1; for example, right
  // option 3 gives 1.
  return (option >= 1 && option < chartOptionCount(eye)) ? option + 1 : 1;
}

ChartScheme chartScheme(ChartEye eye, int option, const SharedState& s) {
  if (option < 1 || option > chartOptionCount(eye)) option = 1;
  ChartScheme k;
  if (eye == ChartEye::Right) {
    switch (option) {
      case 2:
        k = {QColor(38, 74, 111), QColor(103, 255, 150), QColor(103, 255, 150), QColor(248, 149, 54), 12, 12};
        break;
      case 3:
        k = {QColor(121, 80, 255), QColor(103, 255, 150), QColor(103, 255, 150), QColor(255, 187, 198), 10, 12};
        break;
      default: {
        // The saved line colour serves as both the fill and the circle. The draw modes come from
        // the shared state rather than fixed values.
        const QColor fill = colourOrDefault(s.RightLineColor, ColourSlot::RightLine);
        k = {colourOrDefault(s.RightBackColor, ColourSlot::RightBack), fill,
             colourOrDefault(s.RightBallColor, ColourSlot::RightBall), fill,
             s.MergeNotPenMode, s.MergePenMode};
        break;
      }
    }
  } else {
    switch (option) {
      case 2: {
        // This is the left eye's saved-colour option, but unlike the right eye's it uses fixed
        // draw modes.
        const QColor fill = colourOrDefault(s.LeftLineColor, ColourSlot::LeftLine);
        k = {colourOrDefault(s.LeftBackColor, ColourSlot::LeftBack), fill,
             colourOrDefault(s.LeftBallColor, ColourSlot::LeftBall), fill, 15, 13};
        break;
      }
      case 3:
        k = {QColor(121, 187, 255), QColor(103, 255, 150), QColor(103, 255, 150), QColor(255, 187, 198), 15, 13};
        break;
      case 4:
        k = {QColor(121, 80, 255), QColor(255, 187, 198), QColor(255, 187, 198), QColor(103, 255, 150), 12, 10};
        break;
      default:
        k = {QColor(150, 142, 138), QColor(122, 221, 235), QColor(122, 221, 235), QColor(170, 128, 128), 15, 12};
        break;
    }
  }
  return k;
}

}  // namespace evu
