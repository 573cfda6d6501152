/*
 * Window-free rules for the two test-kind menus: reading the ball step from the speed file,
 * picking captions by test kind, choosing which field test the results open on, telling whether
 * the newest field test is done, and clearing a patient's tests when a menu is left. The caption
 * functions test the known kinds in order and otherwise return the caller's text. The field
 * functions read TestKind, TestCount and the BSV or UFOF pending flag, where -1 marks a newest
 * test still pending. clearTestKindMenuData is the only function here that writes SharedState.
 */
#include "shell/test_kind_menu_rules.h"

#include "shell/clear_data.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "common/ball_step.h"
#include "common/latin1.h"
#include "common/safe_file.h"

namespace evu {

// Items are split on comma, blank, tab, CR and LF; each item that parses replaces `step` through
// validBallStep, so the last number wins, e.g. "3,x,7.5" gives validBallStep(7.5). Empty items
// from doubled separators are passed over by take's isEmpty check.
float ballStepFromSpeedFile(const QByteArray& content, float current) {
  const QString text = fromFileBytes(content);
  QString item;
  float step = current;
  auto take = [&]() {
    if (item.isEmpty()) return;
    bool ok = false;
    const double v = item.toDouble(&ok);  // C locale: "." is the decimal point
    if (ok) step = validBallStep(v);
    item.clear();
  };
  for (QChar c : text) {
    if (c == QLatin1Char(',') || c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
        c == QLatin1Char('\n'))
      take();
    else
      item += c;
  }
  // The last item has no separator after it; without this call a file holding just "4.5" would
  // give `current`.
  take();
  return step;
}

float readSpeedFile(const QString& programFolder, float current) {
  // The read is capped at kMaxSettingsFileBytes.
  const FileRead r = readRegularFile(QDir(programFolder).filePath(QStringLiteral("speed.dat")), kMaxSettingsFileBytes);
  if (!r.ok()) return current;
  return ballStepFromSpeedFile(r.bytes, current);
}

QString runOptionCaption(const QString& kind, bool fieldMenu) {
  if (kind == QLatin1String("Quor")) return QStringLiteral("&Plot Eye Movements (PEM)");
  if (kind == QLatin1String("Torsion")) return QStringLiteral("&Measure Deviation");
  if (kind == QLatin1String("BSV")) return QStringLiteral("Test Field of &BSV");
  if (kind == QLatin1String("UFF")) return QStringLiteral("Test &UFOF");
  return fieldMenu ? QStringLiteral("Field of &BSV Test") : QStringLiteral("&Plot Eye Movements (PEM)");
}

QString captionPanelText(const QString& kind, const QString& subtitle) {
  if (kind == QLatin1String("Torsion")) return QStringLiteral("EVU - Measure Deviation");
  if (kind == QLatin1String("BSV")) return QStringLiteral("EVU - BSV Test");
  if (kind == QLatin1String("UFF")) return QStringLiteral("EVU - UFOF Test");
  return subtitle;
}

QString menuWindowCaption(const QString& kind, const QString& designCaption) {
  if (kind == QLatin1String("Torsion")) return QStringLiteral("Velmo EVU - Measure Deviation - Velmo Test");
  if (kind == QLatin1String("BSV")) return QStringLiteral("Velmo EVU - Field of BSV Test");
  if (kind == QLatin1String("UFF")) return QStringLiteral("Velmo EVU - Uniocular Field of Fixation (UFOF) Test");
  return designCaption;
}

int fieldMenuShownTestIndex(const SharedState& s, int current) {
  int pending = 0;
  if (s.TestKind == QLatin1String("BSV")) pending = s.BSVTestPending;
  else if (s.TestKind == QLatin1String("UFF")) pending = s.UFOFTestPending;
  else return current;
  // Example: TestCount 3 with the newest pending gives index 1, and gives 2 when it is not
  // pending; TestCount 1 gives 0 either way; TestCount 0 gives -1.
  return (pending == -1 && s.TestCount > 1) ? s.TestCount - 2 : s.TestCount - 1;
}

bool fieldNewestTestDone(const SharedState& s) {
  // With no tests, or with a kind that is neither BSV nor UFF, nothing counts as done.
  if (s.TestCount <= 0) return false;
  if (s.TestKind == QLatin1String("BSV")) return s.BSVTestPending != -1;
  if (s.TestKind == QLatin1String("UFF")) return s.UFOFTestPending != -1;
  return false;
}

void clearTestKindMenuData(SharedState& s, bool fieldMenu) {
  s.RightTested.clear();
  s.LeftTested.clear();
  // The loop stops at columns(), so a LastTestIndex past the table's end clears only the columns
  // that exist.
  for (int i = 0; i <= s.LastTestIndex && i < s.TestInfo.columns(); ++i)
    for (int f = 0; f < TestInfoTable::kFieldCount; ++f) (*s.TestInfo.field(f))[i].clear();
  // Only the field menu puts the kind back to "Quor".
  if (fieldMenu) s.TestKind = QStringLiteral("Quor");
  clearTestBookkeeping(s);
  // This is set after clearTestBookkeeping, so the patient stays held whatever that call leaves in
  // PatientEntered.
  s.PatientEntered = 1;
  if (fieldMenu) {
    s.FieldUnsaved = 0;
    s.IPDMm = 0;
    s.UFOFEye.clear();
  } else {
    s.ChartUnsaved = 0;
  }
}

}  // namespace evu
