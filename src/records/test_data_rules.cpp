#include "records/test_data_rules.h"

#include <cmath>
#include <optional>

#include "common/number_text.h"
#include "records/patient_rules.h"

namespace evu {

namespace {

QString countText(int n) { return numberText(n); }

// Sets every element of the per-test array whose test index (dimension `testDim`) is
// `column` to zero. Arrays that do not reach that column are left alone: the test
// screens grow them with zeros.
template <typename T, int N>
void clearColumn(VArray<T, N>& a, int testDim, int column) {
  if (a.empty() || column < a.lbound(testDim) || column > a.ubound(testDim)) return;
  std::array<int, N> idx{};
  for (int d = 0; d < N; ++d) idx[d] = a.lbound(d);
  idx[testDim] = column;
  while (true) {
    if constexpr (N == 2) a.set(T{}, idx[0], idx[1]);
    else if constexpr (N == 3) a.set(T{}, idx[0], idx[1], idx[2]);
    int d = N - 1;
    while (d >= 0) {
      if (d == testDim) { --d; continue; }
      if (++idx[d] <= a.ubound(d)) break;
      idx[d] = a.lbound(d);
      --d;
    }
    if (d < 0) return;
  }
}

}  // namespace

QString testDateText(const QDate& date) {
  return QStringLiteral("%1 - %2 - %3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString addTestRefusal(const SharedState& s) {
  const QString n = countText(s.TestCount);
  if (s.TestKind == QLatin1String("BSV") || s.TestKind == QLatin1String("UFF")) {
    const int pending = s.TestKind == QLatin1String("BSV") ? s.BSVTestPending : s.UFOFTestPending;
    if (pending == -1) return QStringLiteral("Please perform test number ") + n;
    return {};
  }
  if (s.RightEyeDone == 0 && s.LeftEyeDone == 0) return QStringLiteral("Please test both eyes for test number ") + n;
  if (s.RightEyeDone == 0) return QStringLiteral("Please test the right eye for test number ") + n;
  if (s.LeftEyeDone == 0) return QStringLiteral("Please test the left eye for test number ") + n;
  return {};
}

QString testScreenForKind(const QString& kind) {
  if (kind == QLatin1String("Quor")) return QStringLiteral("TestRtN");
  if (kind == QLatin1String("Torsion")) return QStringLiteral("Radial9D");
  if (kind == QLatin1String("BSV")) return QStringLiteral("CentreBSVL");
  if (kind == QLatin1String("UFF")) return QStringLiteral("uffTestD");
  return {};
}

std::optional<int> ipdFromTestField(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  const double mm = roundHalfEven(v);
  if (mm < 45 || mm > 85) return 0;
  return static_cast<int>(mm);
}

void clearResultColumn(SharedState& s, int column) {
  // Chart: point by test.
  clearColumn(s.RightDevX, 1, column);
  clearColumn(s.RightDevY, 1, column);
  clearColumn(s.LeftDevX, 1, column);
  clearColumn(s.LeftDevY, 1, column);
  // Deviation: point by test by component.
  clearColumn(s.RightHvt, 1, column);
  clearColumn(s.LeftHvt, 1, column);
  // Fields: slot by coordinate by test.
  clearColumn(s.BSVPoints, 2, column);
  clearColumn(s.UFOFRightPoints, 2, column);
  clearColumn(s.UFOFLeftPoints, 2, column);
  // One eye's chart results held aside for acceptance belong to an earlier test.
  s.PendingChart = PendingChartEye{};
}

}  // namespace evu
