#pragma once
// Shared by the fuzzer and the seed maker: a fixed random source, small patients and a
// program folder with a context over it.
#include <QDir>
#include <QTemporaryDir>

#include "common/app_settings.h"
#include "common/shared_state.h"
#include "platform/app_context.h"
#include "platform/seams.h"

namespace evu::fuzz {

class FixedRandom : public RandomSource {
 public:
  double next() override { return 0.5; }
};

// A program folder with Testfiles/ and work/, and a context over it with the built-in
// keys (the reading functions need no window seams).
struct ProgramFolder {
  QTemporaryDir dir;
  SharedState state;
  FixedRandom random;
  AppSettings settings = AppSettings::defaults();
  AppContext ctx;
  ProgramFolder() {
    QDir(dir.path()).mkpath(QStringLiteral("Testfiles"));
    QDir(dir.path()).mkpath(QStringLiteral("work"));
    ctx.state = &state;
    ctx.random = &random;
    ctx.settings = &settings;
    ctx.programFolder = dir.path();
    state.AppFolder = dir.path() + QLatin1Char('/');
  }
  QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }
};

inline void fillPatient(SharedState& s, int n, const QString& kind, const QString& date) {
  s.PatientName = QStringLiteral("Jane Doe");
  s.DateOfBirth = QStringLiteral("01 - 02 - 1990");
  s.Sex = QStringLiteral("F");
  s.FileNumber = QStringLiteral("12345");
  s.TestKind = kind;
  s.TestCount = n;
  s.BallStepPx = 0.5f;
  s.TestInfo.reset(n);
  for (int t = 0; t < n; ++t) {
    for (int f = 0; f < TestInfoTable::kFieldCount; ++f) (*s.TestInfo.field(f))[t] = QStringLiteral("f%1").arg(f);
    s.TestInfo.Date[t] = date;
  }
  for (auto* a : {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY}) {
    a->redim({{{0, 24}, {0, n - 1}}});
    for (int t = 0; t < n; ++t)
      for (int p = 0; p < 25; ++p) a->set(p * 0.75f - t * 1000.0f, p, t);
  }
  for (auto* a : {&s.RightHvt, &s.LeftHvt}) {
    a->redim({{{0, 24}, {0, n}, {1, 3}}});
    for (int t = 0; t < n; ++t)
      for (int p = 0; p < 9; ++p)
        for (int j = 1; j <= 3; ++j) a->set(p - 4 + 500 * (p == 3), p, t, j);
  }
  s.BSVPoints.redim({{{1, 48}, {1, 2}, {0, n - 1}}});
  s.UFOFRightPoints.redim({{{1, 24}, {1, 2}, {0, n - 1}}});
  s.UFOFLeftPoints.redim({{{1, 24}, {1, 2}, {0, n - 1}}});
  for (int t = 0; t < n; ++t)
    for (int i = 1; i <= 48; ++i)
      for (int c = 1; c <= 2; ++c) {
        s.BSVPoints.set(i * 10 - c * 300, i, c, t);
        s.UFOFRightPoints.set(-i * c, i, c, t);
        s.UFOFLeftPoints.set(i * c, i, c, t);
      }
}

}  // namespace evu::fuzz
