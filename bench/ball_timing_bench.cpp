// Timing of the moving-ball engine under the real Qt event loop (offscreen): a full run
// over 24 meridians at 15 ms a step, each step's lateness against its target measured
// on the program's own clock in nanoseconds.
//
//   QT_QPA_PLATFORM=offscreen build/bench/ball_timing_bench [court-width court-height]
//
// The line "step_error_ms p50=<x> p99=<y> drift=<z>" gives the median and 99th
// percentile of how late a step came after its target, and how late the last step of
// the run came (a drift would show as a growing lateness). Then one UFOF meridian runs
// on the same engine under the UFOF test's own policy (its pause first) and the last
// line gives the same figures for it: "ufof step_error_ms p50=<x> p99=<y> drift=<z>".
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/shared_state.h"
#include "moving_ball/ball_engine.h"
#include "platform/qt_platform.h"
#include "ufof_test/uff_backgrounds.h"
#include "ufof_test/uff_run.h"

using namespace evu;

namespace {

// Every meridian at once after the last, no pause, nothing recorded: only the steps.
class TimingRun : public BallRunPolicy {
 public:
  int pauseBeforeRun(const BallEngine&) const override { return 0; }
  void runEnded(BallEngine&) override {}
  Next afterRun(BallEngine& e) override {
    ++e.MeridianIndex;
    return e.MeridianIndex >= 24 ? Next::EndTest : Next::NextMeridian;
  }
  void testEnded(BallEngine&) override { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int w = argc > 2 ? std::max(100, atoi(argv[1])) : 400;
  const int h = argc > 2 ? std::max(80, atoi(argv[2])) : 320;

  SharedState state;
  state.BallStepPx = 3.0f;
  state.BallSizePx = 5;
  QtClock clock;
  QtAppControl control;
  AppContext ctx;
  ctx.state = &state;
  ctx.clock = &clock;
  ctx.app = &control;

  TimingRun policy;
  BallEngine engine(ctx, policy);
  engine.setCourt(QSizeF(w, h), static_cast<float>(w - 1), static_cast<float>(h - 1));
  std::vector<double> errorsMs;
  double lastErrorMs = 0;
  int runs = 0;
  engine.onStep = [&](int step, qint64 target) {
    if (step == 1) ++runs;
    lastErrorMs = (clock.nsecsElapsed() - target * 1000000) / 1e6;
    errorsMs.push_back(lastErrorMs);
  };
  QTimer::singleShot(0, &app, [&]() { engine.startTest(); });
  app.exec();

  // Reference: a bare precise Qt timer asked for the same number of 15 ms ticks, anchored
  // the same way, and measured the same way: what the machine itself gives.
  std::vector<double> referenceMs;
  {
    const size_t wanted = errorsMs.size();
    const qint64 startNs = clock.nsecsElapsed();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &app, [&]() {
      const qint64 n = static_cast<qint64>(referenceMs.size()) + 1;
      referenceMs.push_back((clock.nsecsElapsed() - startNs - n * kBallStepPeriodMs * 1000000) / 1e6);
      if (referenceMs.size() >= wanted) {
        app.quit();
        return;
      }
      const qint64 nextNs = startNs + (n + 1) * kBallStepPeriodMs * 1000000;
      timer.start(static_cast<int>(std::max<qint64>(0, (nextNs - clock.nsecsElapsed()) / 1000000)));
    });
    timer.start(kBallStepPeriodMs);
    if (wanted > 0) app.exec();
  }

  std::printf("court %dx%d, %d meridians, %zu steps of %d ms\n", w, h, runs, errorsMs.size(), kBallStepPeriodMs);
  std::printf("late steps (>1 ms): %ld, earliest %.3f ms, latest %.3f ms\n",
              static_cast<long>(std::count_if(errorsMs.begin(), errorsMs.end(), [](double e) { return e > 1.0; })),
              errorsMs.empty() ? 0.0 : *std::min_element(errorsMs.begin(), errorsMs.end()),
              errorsMs.empty() ? 0.0 : *std::max_element(errorsMs.begin(), errorsMs.end()));
  std::printf("reference (bare Qt precise timer): p50=%.3f p99=%.3f\n", percentile(referenceMs, 0.5),
              percentile(referenceMs, 0.99));
  std::printf("step_error_ms p50=%.3f p99=%.3f drift=%.3f\n", percentile(errorsMs, 0.5), percentile(errorsMs, 0.99),
              lastErrorMs);

  // One full-field meridian of the UFOF test on a court as high as the field court:
  // the run ends when the next meridian's pause begins.
  state.UFOFMode = QStringLiteral("FF");
  state.UFOFEye = QStringLiteral("OD");
  state.IPDMm = 60;
  state.TestCount = 1;
  UffRun ufof(ctx);
  ufof.load();
  ufof.setCourt(h, NewcastleAngles(true));
  std::vector<double> ufofErrorsMs;
  double ufofLastMs = 0;
  ufof.engine().onStep = [&](int, qint64 target) {
    ufofLastMs = (clock.nsecsElapsed() - target * 1000000) / 1e6;
    ufofErrorsMs.push_back(ufofLastMs);
  };
  ufof.engine().onStateChanged = [&]() {
    if (ufof.engine().state() == BallEngineState::Pause && !ufofErrorsMs.empty()) {
      ufof.engine().shutDown();
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
  };
  QTimer::singleShot(0, &app, [&]() { ufof.start(); });
  app.exec();
  std::printf("ufof meridian: %zu steps of %d ms after a %d ms pause\n", ufofErrorsMs.size(), kBallStepPeriodMs,
              BallPause::kUfofMs);
  std::printf("ufof step_error_ms p50=%.3f p99=%.3f drift=%.3f\n", percentile(ufofErrorsMs, 0.5),
              percentile(ufofErrorsMs, 0.99), ufofLastMs);
  return 0;
}
