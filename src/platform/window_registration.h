#pragma once
// Each source folder adds its windows to the program's table in its own
// register_windows.cpp; the program calls them all at start.
#include "platform/window_router.h"

namespace evu {

void registerShellWindows(WindowFactoryTable& table);
void registerRecordsWindows(WindowFactoryTable& table);
void registerChartTestWindows(WindowFactoryTable& table);
void registerChartResultsWindows(WindowFactoryTable& table);
void registerChartAnalysisWindows(WindowFactoryTable& table);
void registerDeviationTestWindows(WindowFactoryTable& table);
void registerBsvTestWindows(WindowFactoryTable& table);
void registerUfofTestWindows(WindowFactoryTable& table);
void registerAcuityTestWindows(WindowFactoryTable& table);
void registerColourSettingsWindows(WindowFactoryTable& table);

inline void registerAllWindows(WindowFactoryTable& table) {
  registerShellWindows(table);
  registerRecordsWindows(table);
  registerChartTestWindows(table);
  registerChartResultsWindows(table);
  registerChartAnalysisWindows(table);
  registerDeviationTestWindows(table);
  registerBsvTestWindows(table);
  registerUfofTestWindows(table);
  registerAcuityTestWindows(table);
  registerColourSettingsWindows(table);
}

}  // namespace evu
