#pragma once
// Shared by the fuzzer and the seed maker: a fixed random source, small patients and a
// program folder with a context over it.
#include <QDir>
#include <QTemporaryDir>
#include <cmath>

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
  // Field outlines as the tests record them: slot k + 1 the outer edge on meridian k
  // (15 degrees apart) about the court's centre, slot 48 - k the inner edge; the UFOF
  // points about the court's centre. Each test a little larger than the one before.
  for (int t = 0; t < n; ++t)
    for (int i = 1; i <= 48; ++i) {
      const int meridian = i <= 24 ? i - 1 : 48 - i;
      const double a = meridian * 3.14159265358979 / 12;
      const double outer = 300 + 2 * t, inner = 120 + t;
      const double r = i <= 24 ? outer : inner;
      s.BSVPoints.set(static_cast<int>(std::lround(680 + r * std::cos(a))), i, 1, t);
      s.BSVPoints.set(static_cast<int>(std::lround(540 - r * std::sin(a))), i, 2, t);
      if (i > 24) continue;
      s.UFOFRightPoints.set(static_cast<int>(std::lround(-outer * std::cos(a))), i, 1, t);
      s.UFOFRightPoints.set(static_cast<int>(std::lround(outer * std::sin(a))), i, 2, t);
      s.UFOFLeftPoints.set(static_cast<int>(std::lround(outer * std::cos(a))), i, 1, t);
      s.UFOFLeftPoints.set(static_cast<int>(std::lround(-inner * std::sin(a))), i, 2, t);
    }
}

}  // namespace evu::fuzz
