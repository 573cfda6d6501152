#include "shell/leave_rules.h"

#include <QDir>
#include <QWidget>

#include "common/run_owner.h"
#include "common/safe_file.h"
#include "platform/key_order.h"
#include "platform/keyboard_asks.h"
#include "platform/run_holds.h"
#include "shell/menu_test_data.h"

namespace evu {

QString unsavedTestsQuestion(const SharedState& s) {
  if (s.TestCount <= 0) return {};
  if (s.TestKind == QLatin1String("Quor") || s.TestKind == QLatin1String("Velmo")) {
    if (s.ChartUnsaved) return QStringLiteral("This will clear PEM test data");
  } else if (s.TestKind == QLatin1String("Torsion")) {
    if (s.ChartUnsaved) return QStringLiteral("This will clear Measure Deviation test data");
  } else if (s.TestKind == QLatin1String("BSV")) {
    if (s.FieldUnsaved) return QStringLiteral("This will clear BSV field test data");
  } else if (s.TestKind == QLatin1String("UFF")) {
    if (s.FieldUnsaved) return QStringLiteral("This will clear UFOF test data");
  }
  return {};
}

bool mayClearUnsavedTests(AppContext& ctx) {
  const QString question = unsavedTestsQuestion(*ctx.state);
  if (question.isEmpty()) return true;
  // OK throws the unsaved tests away: Return keeps them.
  return ctx.dialogs->askKeepingByDefault(question, QStringLiteral("Velmo EVU"), MsgButtons::OkCancel,
                                          MsgIcon::None) == MsgAnswer::Ok;
}

namespace {

const char* const kAcuityTitle = "EVU - PL Test";
const char* const kTestKindMenus[] = {"mainA", "mainB"};

struct RunWindow {
  const char* name;
  const char* title;  // the title the run's own screens give their questions
};

// In the order they are closed: the colour windows first, so that none of them brings
// its test screen back; the views before the screens they came from. The same order
// finds the window that stands in front of a run.
const RunWindow kRunWindows[] = {
    {"ColorRE", "EVU - PEM"},           {"ColorLE", "EVU - PEM"},         {"Radial", "EVU - Torsion"},
    {"dod2", "EVU - PEM"},              {"dos2", "EVU - PEM"},            {"TestRtN", "EVU - PEM"},
    {"TestLtN", "EVU - PEM"},           {"Radial9D", "EVU - Torsion"},    {"CentreDipD", "EVU - Field of BSV"},
    {"CentreBSVL", "EVU - Field of BSV"}, {"uffTestD", "EVU - UFOF"},     {"FaceCatch", kAcuityTitle},
    {"pl2", kAcuityTitle},              {"pl1", kAcuityTitle},
};

const RunWindow* firstRunWindow(const AppContext& ctx) {
  if (!ctx.windows) return nullptr;
  for (const RunWindow& w : kRunWindows)
    if (ctx.windows->isLoaded(QString::fromLatin1(w.name))) return &w;
  return nullptr;
}

}  // namespace

bool testInProgress(const AppContext& ctx) { return firstRunWindow(ctx) != nullptr; }

bool mayCancelTestInProgress(AppContext& ctx) {
  const RunWindow* w = firstRunWindow(ctx);
  if (!w) return true;
  // The run holds while the examiner decides: No finds it where it was.
  const RunHolds::Scope hold;
  if (ctx.dialogs->askKeepingByDefault(QStringLiteral("Are you sure you want to cancel testing"),
                                       QString::fromLatin1(w->title)) != MsgAnswer::Yes)
    return false;
  closeRunWindows(ctx);
  return true;
}

bool bringRunForward(AppContext& ctx) {
  const RunWindow* w = firstRunWindow(ctx);
  if (!w) return false;
  const QString name = QString::fromLatin1(w->name);
  ctx.windows->show(name);
  // Raised and activated, the window's keys go back where they were (the test area of a
  // screen); a window that has not had the focus yet takes it itself.
  if (QWidget* front = ctx.windows->find(name)) {
    // A box the window has open over itself (a field screen's colour dialog) holds its
    // keys: it comes up over the window, with the focus.
    for (QWidget* child : front->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!child->isWindow() || !child->isVisible()) continue;
      child->raise();
      askForTheKeyboard(child);
      KeyOrder::awaitKeyboard(child);
      front = child;
      break;
    }
    QWidget* target = front->focusWidget() ? front->focusWidget() : front;
    target->setFocus(Qt::ActiveWindowFocusReason);
  }
  return true;
}

void closeRunWindows(AppContext& ctx) {
  SharedState& s = *ctx.state;
  ++s.RunsCancelled;
  bool acuityClosed = false;
  for (const RunWindow& w : kRunWindows) {
    const QString name = QString::fromLatin1(w.name);
    if (!ctx.windows->isLoaded(name)) continue;
    ctx.windows->close(name);
    if (QLatin1String(w.title) == QLatin1String(kAcuityTitle)) acuityClosed = true;
  }
  if (acuityClosed && !ctx.windows->isLoaded(QStringLiteral("mainC")))
    ctx.windows->open(QStringLiteral("mainC"), ShowMode::Modeless);
  // Results that wait in a one-eye view are not stored.
  s.PendingChart = PendingChartEye{};
  s.RightEyePending = 0;
  s.LeftEyePending = 0;
  s.ChartRunOwner = RunOwner{};
  undoUnfinishedRun(ctx);
}

void beginNewTestRun(AppContext& ctx) {
  SharedState& s = *ctx.state;
  beginRun(s, RunStart::NewTest);
  for (const char* menu : kTestKindMenus) {
    const QString name = QString::fromLatin1(menu);
    if (const std::optional<bool> enabled = menuTestDataEnabled(ctx, name))
      s.TestsBeforeRun->testDataButtons.insert(name, *enabled);
  }
}

void undoUnfinishedRun(AppContext& ctx) {
  const std::optional<TestsAtRunStart> undone = undoRun(*ctx.state);
  if (!undone) return;
  // The new test is gone: the menus offer its test data again as before it was entered.
  if (undone->newTest)
    for (auto it = undone->testDataButtons.cbegin(); it != undone->testDataButtons.cend(); ++it)
      setMenuTestDataEnabled(ctx, it.key(), it.value());
  ctx.windows->refreshWindows();
}

void dropOrphanedRun(AppContext& ctx) {
  const RunWindow* w = firstRunWindow(ctx);
  const QString title = w ? QString::fromLatin1(w->title) : QStringLiteral("Velmo EVU");
  ctx.dialogs->message({droppedRunText(), title, MsgButtons::Ok, MsgIcon::Exclamation});
  closeRunWindows(ctx);
  QString menu = menuOfKind(ctx.state->TestKind);
  if (menu.isEmpty() || !ctx.windows->isLoaded(menu)) menu = QStringLiteral("mainC");
  AppContext* c = &ctx;
  ctx.app->post([c, menu]() { c->windows->open(menu, ShowMode::Modeless); });
}

void showWayOn(AppContext& ctx) {
  const QString home = QStringLiteral("mainC");
  if (ctx.windows->isLoaded(home)) ctx.windows->show(home);
  else ctx.windows->open(home, ShowMode::Modeless);
  for (const char* menu : kTestKindMenus)
    if (ctx.windows->isLoaded(QString::fromLatin1(menu))) ctx.windows->show(QString::fromLatin1(menu));
}

QString menuOfKind(const QString& kind) {
  if (kind == QLatin1String("Quor") || kind == QLatin1String("Velmo") || kind == QLatin1String("Torsion"))
    return QStringLiteral("mainA");
  if (kind == QLatin1String("BSV") || kind == QLatin1String("UFF")) return QStringLiteral("mainB");
  return {};
}

QString menuAfterResults(const SharedState& s, bool fieldMenu) {
  const QString own = fieldMenu ? QStringLiteral("mainB") : QStringLiteral("mainA");
  const QString held = menuOfKind(s.TestKind);
  return held.isEmpty() || held == own ? own : QStringLiteral("mainC");
}

void emptyWorkFolder(const QString& appFolder) {
  // Without a program folder the name would be taken from the working folder.
  if (appFolder.isEmpty()) return;
  removeFilesInFolder(QDir(appFolder).filePath(QStringLiteral("work")));
}

}  // namespace evu
