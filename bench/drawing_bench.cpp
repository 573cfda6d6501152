// Drawing speed of the screens, at 1920 x 1080, against two plain-Qt references: a whole
// 1920 x 1080 picture blitted into a widget of that size, and two 33 x 33 rectangles of
// it repainted. Every case ends when the paint has reached the window, so run it both
// ways: under a virtual X display, where painting pays what it pays on a real screen,
//   xvfb-run -s "-screen 0 1920x1080x24" build/bench/drawing_bench
// and with QT_QPA_PLATFORM=offscreen, which shows the program's own work alone.
//
// The windows are the real ones over the test fakes; the results windows show a patient
// with 99 tests. Each results window has its own BM_<Window>Redraw case here.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <memory>

#include "bsv_test/bsv_results_window.h"
#include "chart_results/results_window.h"
#include "chart_test/chart_screen.h"
#include "deviation_test/deviation_results_window.h"
#include "platform/fonts.h"
#include "records/testfile_formats.h"
#include "shell/resizer.h"
#include "support/fake_platform.h"
#include "ufof_test/ufof_results_window.h"

using namespace evu;
using namespace evu::test;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Lets every pending update reach the screen.
void paintPending() { QApplication::processEvents(); }

void waitShown(QWidget& w) {
  if (!QTest::qWaitForWindowExposed(&w)) std::abort();
  paintPending();
}

// ---- references -----------------------------------------------------------------------

class BlitWidget : public QWidget {
 public:
  BlitWidget() : picture_(kWidth, kHeight, QImage::Format_RGB32) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (int y = 0; y < kHeight; ++y) {
      auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(y));
      for (int x = 0; x < kWidth; ++x) line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    setGeometry(0, 0, kWidth, kHeight);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    for (const QRect& r : e->region()) p.drawImage(r.topLeft(), picture_, r);
  }

 private:
  QImage picture_;
};

void BM_ReferenceBlit(benchmark::State& st) {
  BlitWidget w;
  w.show();
  waitShown(w);
  for (auto _ : st) {
    w.update();
    paintPending();
  }
}
BENCHMARK(BM_ReferenceBlit)->Unit(benchmark::kMillisecond);

void BM_ReferenceTwoRects(benchmark::State& st) {
  BlitWidget w;
  w.show();
  waitShown(w);
  int shift = 0;
  for (auto _ : st) {
    shift = (shift + 40) % 400;
    w.update(QRect(700 + shift, 500, 33, 33));
    w.update(QRect(740 + shift, 500, 33, 33));
    paintPending();
  }
}
BENCHMARK(BM_ReferenceTwoRects)->Unit(benchmark::kMicrosecond);

// ---- results window -----------------------------------------------------------------

// A 530 x 300 mm screen of 1920 x 1080.
void setScreenGeometry(SharedState& s) {
  s.ScreenWidthMm = 530;
  s.ScreenHeightMm = 300;
  s.ScreenWidthPx = kWidth;
  s.ScreenHeightPx = kHeight;
  s.TwipsPerMmX = kWidth * 15.0 / 530;
  s.TwipsPerMmY = kHeight * 15.0 / 300;
  s.PxPerMmX = kWidth / 530.0;
  s.PxPerMmY = kHeight / 300.0;
  s.ScreenAspect = 1.7666f;
  s.ScreenSpanDeg = 80;
}

// A patient with 99 complete chart tests.
void fillChartPatient(SharedState& s, int count) {
  setScreenGeometry(s);
  s.ChartSpanDeg = 80;
  s.ChartViewMode = -1;
  s.TestKind = QStringLiteral("Quor");
  s.PatientName = QStringLiteral("Jane Doe");
  s.DateOfBirth = QStringLiteral("01-02-1990");
  s.Sex = QStringLiteral("F");
  s.FileNumber = QStringLiteral("12345");
  s.HospitalName = QStringLiteral("City Eye Clinic");
  s.TestCount = count;
  s.TestInfo.reset(count);
  for (VArray2<float>* a : {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY})
    a->redim({{{0, 24}, {0, count - 1}}});
  for (int t = 0; t < count; ++t) {
    s.TestInfo.Number[t] = QString::number(t + 1);
    s.TestInfo.Date[t] = QStringLiteral("13 - 12 - 2026");
    s.TestInfo.Examiner[t] = QStringLiteral("Dr. K. Lund");
    s.TestInfo.NoteA[t] = QStringLiteral("Follow-up after surgery, slight overaction");
    s.TestInfo.Minutes[t] = QStringLiteral("14");
    for (int n = 0; n < 25; ++n) {
      const int c = n % 5 - 2, r = n / 5 - 2;
      s.RightDevX.set(static_cast<float>(1.5 * c * (1 + 0.03 * t) + 0.4 * r), n, t);
      s.RightDevY.set(static_cast<float>(0.8 * r - 0.3 * c + 0.02 * t), n, t);
      s.LeftDevX.set(static_cast<float>(-1.0 * c * (1 + 0.03 * t) + 0.4 * r), n, t);
      s.LeftDevY.set(static_cast<float>(0.4 * r - 0.3 * c + 0.02 * t), n, t);
    }
  }
  s.RightEyeDone = -1;
  s.LeftEyeDone = -1;
  s.RightTested = QStringLiteral("OD");
  s.LeftTested = QStringLiteral("OS");
  s.ShownTestIndex = count - 1;
}

struct ResultsSetup {
  FakePlatform p;
  std::unique_ptr<ResultsWindow> window;
  ResultsSetup() {
    resetResizerRegistry();
    fillChartPatient(p.state, 99);
    window = std::make_unique<ResultsWindow>(p.ctx);
    window->show();
    waitShown(*window);
  }
};

void BM_ResultsRedraw(benchmark::State& st) {
  ResultsSetup r;
  for (auto _ : st) {
    r.window->redraw();
    paintPending();
  }
  r.p.shell.calls.clear();
}
BENCHMARK(BM_ResultsRedraw)->Unit(benchmark::kMillisecond);

void BM_ResultsPageDown(benchmark::State& st) {
  ResultsSetup r;
  r.p.state.ShownTestIndex = 0;
  for (auto _ : st) {
    // Back to the first test without a redraw once the last one is shown.
    if (r.p.state.ShownTestIndex >= 98) r.p.state.ShownTestIndex = 0;
    r.window->handleKey(Qt::Key_PageDown);
    paintPending();
  }
  r.p.shell.calls.clear();
}
BENCHMARK(BM_ResultsPageDown)->Unit(benchmark::kMillisecond);

// ---- UFOF results window -----------------------------------------------------------

// A patient with 99 complete full-field UFOF tests (the heavier drawing: outline and
// hatched area on both pictures).
void fillUfofPatient(SharedState& s, int count) {
  setScreenGeometry(s);
  s.TestKind = QStringLiteral("UFF");
  s.PatientName = QStringLiteral("Jane Doe");
  s.DateOfBirth = QStringLiteral("01-02-1990");
  s.Sex = QStringLiteral("F");
  s.FileNumber = QStringLiteral("12345");
  s.HospitalName = QStringLiteral("City Eye Clinic");
  s.TestFileName = QStringLiteral("12345.uff");
  s.TestCount = count;
  s.TestInfo.reset(count);
  s.UFOFRightPoints.redim({{{1, 24}, {1, 2}, {0, count - 1}}});
  s.UFOFLeftPoints.redim({{{1, 24}, {1, 2}, {0, count - 1}}});
  for (int t = 0; t < count; ++t) {
    s.TestInfo.Number[t] = QString::number(t + 1);
    s.TestInfo.Date[t] = QStringLiteral("13 - 12 - 2026");
    s.TestInfo.Examiner[t] = QStringLiteral("Dr. K. Lund");
    s.TestInfo.NoteA[t] = QStringLiteral("Full field, slight nasal loss");
    s.TestInfo.Minutes[t] = QStringLiteral("12.50");
    s.TestInfo.Param[t] = QStringLiteral("16777215");
    s.TestInfo.Mode[t] = QStringLiteral("FF");
    for (int slot = 1; slot <= 23; slot += 2) {
      const double a = (slot - 1) * 15 * 3.14159265358979 / 180;
      const double r = 380 + 60 * std::cos(3 * a) + t, l = 420 - 50 * std::sin(2 * a) - t;
      s.UFOFRightPoints.set(static_cast<int>(r * std::cos(a)), slot, 1, t);
      s.UFOFRightPoints.set(static_cast<int>(r * std::sin(a)), slot, 2, t);
      s.UFOFLeftPoints.set(static_cast<int>(l * std::cos(a)), slot, 1, t);
      s.UFOFLeftPoints.set(static_cast<int>(l * std::sin(a)), slot, 2, t);
    }
  }
  s.RightEyeDone = -1;
  s.LeftEyeDone = -1;
  s.ShownTestIndex = count - 1;
}

struct UfofSetup {
  FakePlatform p;
  std::unique_ptr<UfofResultsWindow> window;
  UfofSetup() {
    resetResizerRegistry();
    fillUfofPatient(p.state, 99);
    window = std::make_unique<UfofResultsWindow>(p.ctx);
    window->show();
    waitShown(*window);
  }
};

// A move to another test: the pictures back to their grids, the header, the test's
// outline and hatched area, and the paint that shows it.
void BM_DUFOFRedraw(benchmark::State& st) {
  UfofSetup u;
  int t = 0;
  for (auto _ : st) {
    t = (t + 1) % 99;
    u.p.state.ShownTestIndex = t;
    u.window->RedrawTest();
    paintPending();
  }
}
BENCHMARK(BM_DUFOFRedraw)->Unit(benchmark::kMillisecond);

// ---- deviation results window ----------------------------------------------------------

// A patient with 99 deviation tests, every other one on the circular grid, as read from
// the deviation file format.
void fillDeviationPatient(FakePlatform& p, int count) {
  SharedState& s = p.state;
  fillChartPatient(s, count);
  s.TestKind = QStringLiteral("Torsion");
  s.PdPerDeg = 100.0f / 45.0f;
  s.DeviationViewInPd = -1;
  s.RightHvt.redim({{{0, 24}, {0, count - 1}, {1, 3}}});
  s.LeftHvt.redim({{{0, 24}, {0, count - 1}, {1, 3}}});
  for (int t = 0; t < count; ++t) {
    s.TestInfo.Param[t] = QStringLiteral(" 20");
    s.TestInfo.Mode[t] = t % 2 ? QStringLiteral("ZC") : QStringLiteral("KR");
    for (int i = 0; i < 9; ++i) {
      const int c = 1 - i % 3, r = i / 3 - 1;
      s.RightHvt.set(c * 6 - 2 * r + t % 5, i, t, 1);
      s.RightHvt.set(3 * r - c, i, t, 2);
      s.RightHvt.set(c + r, i, t, 3);
      s.LeftHvt.set(-c * 4 + r, i, t, 1);
      s.LeftHvt.set(i == 8 && t % 3 == 0 ? 500 : -2 * r, i, t, 2);
      s.LeftHvt.set(r - c, i, t, 3);
    }
  }
  auto record = TorsionFile::parse(TorsionFile::compose(s, p.random));
  if (!record) std::abort();
  TorsionFile::commit(std::move(*record), s);
}

struct DeviationSetup {
  FakePlatform p;
  std::unique_ptr<DeviationResultsWindow> window;
  DeviationSetup() {
    resetResizerRegistry();
    fillDeviationPatient(p, 99);
    window = std::make_unique<DeviationResultsWindow>(p.ctx);
    window->show();
    waitShown(*window);
  }
};

// The window redrawn in place, a curved-grid and a circular-grid test in turn.
void BM_DTorsion7Redraw(benchmark::State& st) {
  DeviationSetup d;
  int shown = 0;
  for (auto _ : st) {
    shown = (shown + 1) % 2;
    d.p.state.ShownTestIndex = 97 + shown;
    d.window->redrawResults();
    paintPending();
  }
}
BENCHMARK(BM_DTorsion7Redraw)->Unit(benchmark::kMillisecond);

// ---- field-of-BSV results window --------------------------------------------------

// A patient with 99 field tests, centre tests and diplopia-centre rings with a gap in
// turn (the gap path is the heavier drawing).
void fillBsvPatient(SharedState& s, int count) {
  setScreenGeometry(s);
  s.ScreenShortLongRatio = 0.566;
  s.TestKind = QStringLiteral("BSV");
  s.PatientName = QStringLiteral("Jane Doe");
  s.FileNumber = QStringLiteral("12345");
  s.Sex = QStringLiteral("F");
  s.HospitalName = QStringLiteral("City Eye Clinic");
  s.TestFileName = QStringLiteral("12345.bsv");
  s.TestCount = count;
  s.TestInfo.reset(count);
  s.BSVPoints.redim({{{1, 48}, {1, 2}, {0, count - 1}}});
  for (int t = 0; t < count; ++t) {
    s.TestInfo.Examiner[t] = QStringLiteral("Dr. K. Lund");
    s.TestInfo.Date[t] = QStringLiteral("13 - 12 - 2026");
    s.TestInfo.Minutes[t] = QStringLiteral("9.50");
    s.TestInfo.NoteA[t] = QStringLiteral("Diplopia in the primary position");
    const bool ring = t % 2 == 1;
    s.TestInfo.Param[t] = ring ? QStringLiteral("2") : QStringLiteral("1");
    for (int k = 0; k < 24; ++k) {
      if (ring && k >= 5 && k <= 7) continue;
      const double a = 15 * k * 3.14159265358979 / 180;
      const double outer = (28 + 4 * std::cos(3 * a) + (t % 5)) * 13.5, inner = 7 * 13.5;
      s.BSVPoints.set(static_cast<int>(675 + outer * std::cos(a)), k + 1, 1, t);
      s.BSVPoints.set(static_cast<int>(540 + outer * std::sin(a)), k + 1, 2, t);
      if (!ring) continue;
      s.BSVPoints.set(static_cast<int>(675 + inner * std::cos(a)), 48 - k, 1, t);
      s.BSVPoints.set(static_cast<int>(540 + inner * std::sin(a)), 48 - k, 2, t);
    }
  }
  s.ShownTestIndex = count - 1;
}

struct BsvSetup {
  FakePlatform p;
  std::unique_ptr<BsvResultsWindow> window;
  BsvSetup() {
    resetResizerRegistry();
    fillBsvPatient(p.state, 99);
    window = std::make_unique<BsvResultsWindow>(p.ctx);
    window->show();
    waitShown(*window);
  }
};

// A move to another test: the court back to its grid, the data labels, the outline and
// the hatched area, and the paint that shows it.
void BM_BSVShow2Redraw(benchmark::State& st) {
  BsvSetup u;
  int t = 0;
  for (auto _ : st) {
    t = (t + 1) % 99;
    u.p.state.ShownTestIndex = t;
    u.window->RefreshForm();
    paintPending();
  }
}
BENCHMARK(BM_BSVShow2Redraw)->Unit(benchmark::kMillisecond);

// ---- chart test screen ----------------------------------------------------------------

struct ChartSetup {
  FakePlatform p;
  std::unique_ptr<ChartTestScreen> screen;
  ChartSetup() {
    p.state.ScreenHeightPx = kHeight;
    p.state.ScreenSpanDeg = 80;
    p.state.TestCount = 1;
    p.state.ChartLinesHidden = 0;
    p.state.RightColorOption = 1;
    screen = std::make_unique<ChartTestScreen>(p.ctx, ChartEye::Right);
    screen->show();
    waitShown(*screen);
  }
  void moveMouse(const QPoint& pos) {
    QWidget* area = screen->testArea();
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(area->mapToGlobal(pos)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &e);
  }
};

void BM_ChartBallMove(benchmark::State& st) {
  ChartSetup c;
  int shift = 0;
  for (auto _ : st) {
    // Steps of 40 pixels: the ball leaves one rectangle and enters another.
    shift = (shift + 40) % 400;
    c.moveMouse(QPoint(300 + shift, 500));
    paintPending();
  }
}
BENCHMARK(BM_ChartBallMove)->Unit(benchmark::kMicrosecond);

void BM_ChartFullRepaint(benchmark::State& st) {
  ChartSetup c;
  for (auto _ : st) {
    c.screen->testArea()->update();
    paintPending();
  }
}
BENCHMARK(BM_ChartFullRepaint)->Unit(benchmark::kMillisecond);

// The offscreen platform says once per window what it cannot do; keep the table readable.
void quietPlatformNotes(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (msg.startsWith(QLatin1String("This plugin does not support"))) return;
  if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(msg));
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(quietPlatformNotes);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  installFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
