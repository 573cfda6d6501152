/*
 * Keeps the interface texts in encoded form and puts them, with the filler base, into the shared
 * state. setStartupDefaults sets the main menu's defaults and calls storeFixedTexts partway
 * through, so FillerBase is written twice with the same value. Only the title and subtitle are
 * decoded here, through Shrink; a text that fails to decode becomes empty.
 */
#include "shell/fixed_texts.h"

#include "common/text_codec.h"

namespace evu {

namespace {

// Scrambler constant of the test files' filler item.
constexpr int kFillerBase = 52817;

const char* const kEncodedTitle = R"(FU\E]_PD<Y^EfQbEQP5AFED)";
const char* const kEncodedSubtitle = R"(?bdEX_`EdYSEP5h5Q]YE^QdEY_^EPE^5YdD)";
const char* const kEncodedViewLabel = R"(FU\E]_PD<Y^EfQbEQP5AFED)";
const char* const kEncodedAbout[5] = {
    R"(FU\E]_PD<Y^EfQbEQP5AFED)",
    R"(5iUEP]_5fU]EU^dE\PT1UfYEQdYE_^\DPRY5^_SEe\QEbPVAYU\ETPQA^TPDQSeEYdiEPUh5Q]YE^QdEY_^Ec@)",
    R"(FUbEcY_E^Pa@^`0)",
    R"(6_bEPec5UPRAiP_AbdXE_`dEYcdEcPQA^TPDUiUEPS\5Y^YESYQE^cD)",
    R"(DUcEdPcASbUEU^jDPQd5P\U5QcdEPbe0`P]1]PhAPbe0`P]1]\P@e`P0Y^SEXUcEP_b5P]_5bUPDbUSE_]]EU^TEUTD)",
};

}  // namespace

QString storeFixedTexts(SharedState& s) {
  s.FillerBase = kFillerBase;
  // Clearing first means a repeated call leaves five entries, not ten.
  s.EncodedAboutTexts.clear();
  for (const char* t : kEncodedAbout) s.EncodedAboutTexts << QString::fromLatin1(t);
  s.EncodedViewLabel = QString::fromLatin1(kEncodedViewLabel);
  s.EncodedSubtitle = QString::fromLatin1(kEncodedSubtitle);
  s.EncodedTitle = QString::fromLatin1(kEncodedTitle);
  s.TitleCaption = Shrink(s.EncodedTitle).value_or(QString());
  return Shrink(s.EncodedSubtitle).value_or(QString());
}

QString setStartupDefaults(SharedState& s, const QString& programFolder) {
  s.IPDMm = 0;
  s.FillerBase = kFillerBase;
  s.PLMetricLabels = -1;
  s.ChartViewMode = -1;
  const QString subtitle = storeFixedTexts(s);
  s.MergeNotPenMode = 12;
  s.CopyPenMode = 13;
  s.MergePenMode = 15;
  s.LeftColorOption = 1;
  s.RightColorOption = 1;
  s.AppFolder = programFolder;
  // For example, "/opt/evu" becomes "/opt/evu/", "/opt/evu/" stays as it is, and an empty folder
  // becomes "/".
  if (!s.AppFolder.endsWith(QLatin1Char('/'))) s.AppFolder += QLatin1Char('/');
  return subtitle;
}

}  // namespace evu
