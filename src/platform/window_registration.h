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

// The groups inside the shell and records folders, each in its own file (tests register
// just the group they need).
void registerMainMenu(WindowFactoryTable& table);             // mainC
void registerTestKindMenus(WindowFactoryTable& table);        // mainA, mainB
void registerPrintAndHelpWindows(WindowFactoryTable& table);  // SPrinter, About, HelpF
void registerPatientDialogs(WindowFactoryTable& table);       // ptdata, ttdata
void registerFileDialogs(WindowFactoryTable& table);          // FileManager, Save2, SaveTorsion, SaveBSV2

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
