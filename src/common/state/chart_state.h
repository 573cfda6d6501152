#pragma once
// Chart test results and the chart test screens' settings.
#include <QString>
#include <array>

#include "common/state/records_state.h"
#include "common/varray.h"

namespace evu {

// One eye's new chart results, held aside until the examiner accepts them in the
// one-eye view; Repeat and Cancel drop them, so results accepted before stay intact.
struct PendingChartEye {
  bool valid = false;
  bool rightEye = true;
  int testIndex = -1;  // the test column they belong to (TestCount - 1 when recorded)
  RunOwner owner;      // the patient and test of the run; not held: not recorded by a run
  std::array<float, 25> devX{};  // target minus measured position, chart units
  std::array<float, 25> devY{};
  bool operator==(const PendingChartEye&) const = default;
};

struct ChartState {
  // Target minus measured position, point 0..24 by test 0..TestCount-1, chart units.
  VArray2<float> RightDevX, RightDevY, LeftDevX, LeftDevY;
  // Chart target positions, 0..24, in the test screen's user scale.
  VArray1<double> TargetX, TargetY;
  int ChartViewMode = -1;
  int LeftColorOption = 1, RightColorOption = 1;
  PendingChartEye PendingChart;

  // Measured points of the run in progress, or of the chart result drawn last, 0..24.
  VArray1<float> MeasuredX, MeasuredY;
  // Extent of the chart pictures' user scale (80 in practice).
  int ChartSpanDeg = 80;
  // Set to 1 by the end of a uniocular field test; its text goes into TestInfo.Param.
  float ChartParamFlag = 0;
  // Muscle graphs: 0 three consecutive tests from GraphFirstTest (0: the default), 1 two
  // tests compared.
  int GraphCompareMode = 0;
  float GraphFirstTest = 0;
  // The two tests compared (test numbers, 1-based), and the chart points the graphs use:
  // -1 inner (15 degrees), 0 outer (30 degrees), kept for the whole run.
  int GraphCompareFirstTest = 0, GraphCompareSecondTest = 0;
  int GraphInnerPoints = 0;
  // Switches of the chart test screens that outlive them: -1 on, 0 off.
  int ChartLinesHidden = 0;
  int MouseClicksPrevented = 0;
};

}  // namespace evu
