#pragma once
// Small patients for the test-file tests: a few tests of each kind with values that
// are easy to recognise in a file (point p of test t holds p + t / 4, with a sign per
// eye and axis).
#include <QByteArray>
#include <QList>
#include <QStringList>

#include "common/shared_state.h"

namespace evu::test {

inline void fillPatient(SharedState& s, int n, const QString& kind) {
  s.PatientName = QStringLiteral("Jane O'Brien-Smith");
  s.DateOfBirth = QStringLiteral("03 - 07 - 1984");
  s.Sex = QStringLiteral("F");
  s.FileNumber = QStringLiteral("A-10234");
  s.TestKind = kind;
  s.TestCount = n;
  s.TestInfo.reset(n);
  for (int t = 0; t < n; ++t) {
    s.TestInfo.Number[t] = QString::number(t + 1);
    s.TestInfo.Date[t] = QStringLiteral("13 - 12 - 2026");
    s.TestInfo.Examiner[t] = QStringLiteral("Dr. K. Lund");
    s.TestInfo.NoteA[t] = QStringLiteral("note a, test %1").arg(t + 1);
    s.TestInfo.NoteB[t] = QStringLiteral("line one\r\nline two");
    s.TestInfo.Param[t] = QStringLiteral("param");
    s.TestInfo.Minutes[t] = QStringLiteral("12");
    s.TestInfo.Param2[t] = QStringLiteral("p2");
    s.TestInfo.Mode[t] = QStringLiteral("mode");
  }
}

inline float devValue(int p, int t, int which) {
  const float v = static_cast<float>(p) + static_cast<float>(t) / 4.0f;
  return (which % 2) ? -v : v;
}

inline void fillChart(SharedState& s, int n, const QString& kind = QStringLiteral("Quor")) {
  fillPatient(s, n, kind);
  VArray2<float>* arrays[4] = {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY};
  for (int a = 0; a < 4; ++a) {
    arrays[a]->redim({{{0, 24}, {0, n - 1}}});
    for (int t = 0; t < n; ++t)
      for (int p = 0; p < 25; ++p) arrays[a]->set(devValue(p, t, a), p, t);
  }
}

inline void fillDeviation(SharedState& s, int n) {
  fillChart(s, n, QStringLiteral("Torsion"));
  s.RightHvt.redim({{{0, 24}, {0, n}, {1, 3}}});
  s.LeftHvt.redim({{{0, 24}, {0, n}, {1, 3}}});
  for (int t = 0; t < n; ++t)
    for (int p = 0; p < 9; ++p)
      for (int j = 1; j <= 3; ++j) {
        s.RightHvt.set(p * 10 + j + t, p, t, j);
        s.LeftHvt.set(-(p * 10 + j + t), p, t, j);
      }
}

inline void fillBSV(SharedState& s, int n) {
  fillPatient(s, n, QStringLiteral("BSV"));
  s.BallStepPx = 0.5f;
  s.BSVPoints.redim({{{1, 48}, {1, 2}, {0, n - 1}}});
  for (int t = 0; t < n; ++t)
    for (int i = 1; i <= 48; ++i) {
      s.BSVPoints.set(100 * t + i, i, 1, t);
      s.BSVPoints.set(-(100 * t + i), i, 2, t);
    }
}

inline void fillUFF(SharedState& s, int n) {
  fillPatient(s, n, QStringLiteral("UFF"));
  s.BallStepPx = 2.25f;
  s.UFOFRightPoints.redim({{{1, 24}, {1, 2}, {0, n - 1}}});
  s.UFOFLeftPoints.redim({{{1, 24}, {1, 2}, {0, n - 1}}});
  for (int t = 0; t < n; ++t)
    for (int i = 1; i <= 24; ++i) {
      s.UFOFRightPoints.set(1000 + 100 * t + i, i, 1, t);
      s.UFOFRightPoints.set(-(1000 + 100 * t + i), i, 2, t);
      s.UFOFLeftPoints.set(2000 + 100 * t + i, i, 1, t);
      s.UFOFLeftPoints.set(-(2000 + 100 * t + i), i, 2, t);
    }
}

// The lines of a plain text (each without its CR LF); a last piece without CR LF is
// returned as a line too.
inline QList<QByteArray> plainLines(const QByteArray& plain) {
  QList<QByteArray> out = plain.split('\n');
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  for (QByteArray& l : out)
    if (l.endsWith('\r')) l.chop(1);
  return out;
}

inline int lineCount(const QByteArray& plain) { return static_cast<int>(plain.count("\r\n")); }

}  // namespace evu::test
