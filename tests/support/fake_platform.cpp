#include "fake_platform.h"

#include "platform/box_wait.h"
#include "platform/key_order.h"
#include "shell/settings_file.h"

#include <QDir>

namespace evu::test {

MsgAnswer FakeDialogs::message(const MessageRequest& r) {
  Shown s;
  s.message = r;
  shown_.append(s);
  {
    // Waiting for its answer, as a real box does: the program waits with it.
    const BoxWait::Scope wait;
    if (whileOpen) whileOpen(s);
  }
  if (!answers_.empty()) {
    const MsgAnswer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  switch (r.buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    default: return MsgAnswer::Ok;
  }
}

std::optional<QString> FakeDialogs::input(const InputRequest& r) {
  Shown s;
  s.isInput = true;
  s.input = r;
  shown_.append(s);
  {
    const BoxWait::Scope wait;
    if (whileOpen) whileOpen(s);
  }
  if (inputs_.empty()) return std::nullopt;
  // Taken apart rather than copied whole: gcc cannot see through the copy of an optional
  // text and warns that it may be used uninitialised.
  const bool typed = inputs_.front().has_value();
  const QString text = typed ? *inputs_.front() : QString();
  inputs_.pop_front();
  if (!typed) return std::nullopt;
  return text;
}

QStringList FakeDialogs::texts() const {
  QStringList l;
  for (const auto& s : shown_) l << s.text();
  return l;
}

void RecordingRouter::open(const QString& name, ShowMode mode, std::function<void()> onClosed) {
  record("open", name, mode);
  if (real_) {
    real_->open(name, mode, std::move(onClosed));
  } else if (onClosed) {
    pending_[name].append(std::move(onClosed));
  }
}

void RecordingRouter::useRealWindows(AppContext& ctx, const WindowFactoryTable& table) {
  real_ = std::make_unique<QtWindowRouter>(ctx, table);
}

bool RecordingRouter::opened(const QString& name) const { return countOf("open", name) > 0; }

bool RecordingRouter::openedModal(const QString& name) const {
  for (const auto& c : calls_)
    if (c.op == QLatin1String("open") && c.name == name && c.mode == ShowMode::Modal) return true;
  return false;
}

int RecordingRouter::countOf(const QString& op, const QString& name) const {
  int n = 0;
  for (const auto& c : calls_)
    if (c.op == op && c.name == name) ++n;
  return n;
}

void RecordingRouter::finish(const QString& name) {
  const auto cbs = pending_.take(name);
  for (const auto& cb : cbs) cb();
}

int FakeClock::callAt(qint64 targetTick, std::function<void()> fn) {
  const int id = nextId_++;
  jobs_[id] = Job{targetTick, 0, std::move(fn)};
  return id;
}

int FakeClock::callAtDuringBoxes(qint64 targetTick, std::function<void()> fn) {
  const int id = nextId_++;
  jobs_[id] = Job{targetTick, 0, std::move(fn), true};
  return id;
}

int FakeClock::every(int intervalMs, std::function<void()> fn) {
  const int id = nextId_++;
  jobs_[id] = Job{tick_ + intervalMs, intervalMs, std::move(fn)};
  return id;
}

void FakeClock::advance(qint64 ms) {
  const qint64 end = tick_ + ms;
  // While a box waits, as the program's clock does: a call due meanwhile waits for the
  // answer (it comes at the next advance after it), a repeating one misses its turns.
  const bool boxWaits = BoxWait::waiting() && !runDuringBoxes;
  while (true) {
    int bestId = -1;
    qint64 bestDue = 0;
    for (const auto& [id, job] : jobs_) {
      if (job.due > end || (boxWaits && !job.duringBoxes)) continue;
      if (bestId < 0 || job.due < bestDue) { bestId = id; bestDue = job.due; }
    }
    if (bestId < 0) break;
    tick_ = std::max(tick_, bestDue);
    Job job = jobs_[bestId];
    if (job.interval > 0) jobs_[bestId].due += job.interval;
    else jobs_.erase(bestId);
    // A timer's call, as the program's clock makes it: no command of the examiner's.
    const KeyOrder::Upkeep timed;
    job.fn();
  }
  if (boxWaits)
    for (auto& [id, job] : jobs_)
      if (job.interval > 0)
        while (job.due <= end) job.due += job.interval;
  // A job may have moved the clock on further (a box open inside it).
  tick_ = std::max(tick_, end);
}

void FakeApp::runPosted() {
  // Posted work waits for a box that waits.
  while (!posted.empty() && (runDuringBoxes || !BoxWait::waiting())) {
    auto fn = std::move(posted.front());
    posted.pop_front();
    if (fn) fn();
  }
}

FakePlatform::FakePlatform() {
  QDir(folder.path()).mkpath(QStringLiteral("Testfiles"));
  QDir(folder.path()).mkpath(QStringLiteral("work"));
  ctx.state = &state;
  ctx.dialogs = &dialogs;
  ctx.windows = &windows;
  ctx.clock = &clock;
  ctx.random = &random;
  ctx.system = &shell;
  ctx.screen = &screen;
  ctx.app = &app;
  ctx.printers = &printers;
  ctx.keyboardLights = &lights;
  ctx.settings = &settings;
  ctx.programFolder = folder.path();
  state.AppFolder = folder.path() + QLatin1Char('/');
}

std::optional<QString> writeInstalledSettings(const FakePlatform& p, int screenWidthMm, int screenHeightMm,
                                              const QString& hospital) {
  ShellState installed;
  installed.AppFolder = p.state.AppFolder;
  installed.ScreenWidthMm = screenWidthMm;
  installed.ScreenHeightMm = screenHeightMm;
  installed.HospitalName = hospital;
  return WriteSettingsFile(installed);
}

}  // namespace evu::test
