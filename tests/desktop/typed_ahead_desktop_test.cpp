// Keys the examiner types right behind the deviation menu's run option, through the X server
// (XTEST), as fast as the server takes them: the window manager decides which window has the
// keyboard while the test screen comes up, and the keys reach whatever it gives them to. They
// act in the order typed, after the run option, on what it opened (the screen and its first
// notice, "Now testing the Right Eye"); never on the menu, before the screen or after the
// notice is answered, and once the notice is answered the screen has the keyboard. The menu holds a patient and a new test whose screen was left before
// any reading, as an examiner leaves it, so that the run option starts that test again.
//
// Every box the program shows is logged with its text and the keys it took. Once the menu
// has been reached only the examiner's keys answer a box: one that nothing answers is taken
// away after a while and fails the test, as does any box besides the notice. A program that
// stops coming back to its event loop (a loop of its own that never ends) ends the test
// program with a word on it, instead of holding the run until its time is up.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

#include "common/shared_state.h"
#include "desktop_fixture.h"
#include "shell/leave_rules.h"
#include "x_input.h"

using namespace evu;
using namespace evu::test;

namespace {

const QString kNotice = QStringLiteral("Now testing the Right Eye");
// A box that the examiner's keys left unanswered this long is taken away (a failure).
constexpr int kUnansweredMs = 3000;
// After the notice: keys wait a second and a half at most for a window or a box to be given
// the keyboard (the steps of these commands run at once), counted from when the program has
// them, so whatever the keys typed ahead would still do comes within this once they have
// reached the program.
constexpr int kAfterTheNoticeMs = 1700;
// The examiner's next key, a moment after the ones typed at once.
constexpr int kPauseMs = 150;

bool anyBoxShown() { return shownBox() != nullptr; }

QString keysText(const QList<QKeyCombination>& keys) {
  QStringList l;
  for (const QKeyCombination k : keys) l << QKeySequence(k).toString(QKeySequence::PortableText);
  return l.isEmpty() ? QStringLiteral("none") : l.join(QStringLiteral(", "));
}

// Every box the program shows, in order: its text, the keys it took and when it came and
// went. Setting up, the log answers each box with Yes (or OK); after that only the
// examiner's keys do, and a box they leave unanswered is taken away.
class BoxLog : public QObject {
 public:
  struct Entry {
    QString text;
    QList<QKeyCombination> keys;  // as the box took them, modifiers alone left out
    qint64 shownAt = -1;
    qint64 goneAt = -1;
    bool takenAway = false;
  };

  BoxLog() {
    clock_.start();
    qApp->installEventFilter(this);
  }
  void answerYes(bool on) { answerYes_ = on; }
  // `fn` runs once, from the box's own loop, when a box whose text starts with `text` is up.
  void onceShown(const QString& text, std::function<void(QMessageBox*)> fn) {
    hookText_ = text;
    hook_ = std::move(fn);
  }
  void clear() {
    entries_.clear();
    clock_.restart();
  }
  qint64 now() const { return clock_.elapsed(); }
  const QList<Entry>& entries() const { return entries_; }

  QString describe() const {
    QStringList l;
    for (const Entry& e : entries_)
      l << QStringLiteral("\"%1\" shown at %2 ms, %3 at %4 ms, keys taken: %5")
               .arg(QString(e.text).replace(QLatin1Char('\n'), QLatin1Char(' ')))
               .arg(e.shownAt)
               .arg(e.takenAway ? QStringLiteral("unanswered, taken away") : QStringLiteral("answered"))
               .arg(e.goneAt)
               .arg(keysText(e.keys));
    return l.isEmpty() ? QStringLiteral("no box") : l.join(QStringLiteral("; "));
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Show:
        if (auto* box = qobject_cast<QMessageBox*>(o)) shown(box);
        break;
      case QEvent::Hide:
        if (Entry* entry = entryOf(qobject_cast<QMessageBox*>(o)); entry && entry->goneAt < 0) entry->goneAt = now();
        break;
      case QEvent::KeyPress:
        if (o->isWidgetType()) tookKey(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e));
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static constexpr const char* kIndex = "boxLogIndex";

  Entry* entryOf(QMessageBox* box) {
    if (!box) return nullptr;
    const QVariant i = box->property(kIndex);
    return i.isValid() && i.toInt() < entries_.size() ? &entries_[i.toInt()] : nullptr;
  }

  void shown(QMessageBox* box) {
    box->setProperty(kIndex, int(entries_.size()));
    entries_.append({box->text(), {}, now(), -1, false});
    QPointer<QMessageBox> alive(box);
    if (hook_ && box->text().startsWith(hookText_)) {
      // Shown now; its loop starts next.
      QTimer::singleShot(0, box, [fn = std::exchange(hook_, nullptr), alive] {
        if (alive) fn(alive);
      });
    }
    if (answerYes_) {
      QTimer::singleShot(0, box, [alive] {
        if (!alive || !alive->isVisible()) return;
        if (QAbstractButton* yes = alive->button(QMessageBox::Yes)) yes->click();
        else if (QAbstractButton* ok = alive->button(QMessageBox::Ok)) ok->click();
        else alive->accept();
      });
    }
    QTimer::singleShot(kUnansweredMs, box, [this, alive] {
      if (!alive || !alive->isVisible()) return;
      if (Entry* entry = entryOf(alive)) entry->takenAway = true;
      alive->reject();
    });
  }

  // A key press that the box, or a control in it, takes: the first widget it goes to.
  void tookKey(QWidget* w, QKeyEvent* k) {
    QWidget* receiver = w->window()->focusWidget() ? w->window()->focusWidget() : w->window();
    if (w != receiver) return;
    QWidget* b = w;
    while (b && !qobject_cast<QMessageBox*>(b)) b = b->parentWidget();
    Entry* entry = entryOf(qobject_cast<QMessageBox*>(b));
    if (!entry || !b->isVisible()) return;
    switch (k->key()) {
      case Qt::Key_Alt:
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Meta:
        return;
      default:
        entry->keys.append(k->keyCombination());
    }
  }

  QElapsedTimer clock_;
  QList<Entry> entries_;
  bool answerYes_ = false;
  QString hookText_;
  std::function<void(QMessageBox*)> hook_;
};

// Ends the test program when its event loop has not run for a while: the program is stuck
// in a loop of its own, and no wait of the test can end. Says which test and what it was
// doing, as a failure would.
class Watchdog {
 public:
  Watchdog() : beat_(std::make_unique<QTimer>()) {
    lastBeat_ = nowMs();
    QObject::connect(beat_.get(), &QTimer::timeout, [this] { lastBeat_ = nowMs(); });
    beat_->start(100);
    thread_ = std::thread([this] { watch(); });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  // What the test does now, for the word on a stuck program.
  void doing(const char* what) { doing_ = what; }

 private:
  static constexpr qint64 kStuckMs = 10000;
  static qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  void watch() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::unique_lock<std::mutex> l(m_);
    while (!cv_.wait_for(l, std::chrono::milliseconds(200), [this] { return stop_; })) {
      if (nowMs() - lastBeat_ < kStuckMs) continue;
      std::fprintf(stderr, "%s:%d: Failure\n%s.%s: the program has not come back to its event loop for %lld ms "
                   "(stuck in a loop of its own) while %s; the test program ends here\n",
                   __FILE__, __LINE__, test ? test->test_suite_name() : "?", test ? test->name() : "?",
                   static_cast<long long>(kStuckMs), doing_.load());
      std::fflush(stderr);
      std::_Exit(3);
    }
  }
  std::unique_ptr<QTimer> beat_;
  std::atomic<qint64> lastBeat_{0};
  std::atomic<const char*> doing_{"setting up"};
  std::mutex m_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::thread thread_;
};

// One key as the examiner types it: by its X keysym name, with Alt held or not, and when.
struct Stroke {
  enum When { AtOnce, AfterAPause, OnceTheNoticeIsUp };
  const char* key;
  bool alt = false;
  When when = AtOnce;
};

struct TypedAhead {
  const char* label;
  std::vector<Stroke> strokes;
  Qt::Key answeredBy;  // the key that answers the notice
};

void PrintTo(const TypedAhead& c, std::ostream* os) { *os << c.label; }

class KeysTypedAheadDesktop : public AtTheDesktop, public ::testing::WithParamInterface<TypedAhead> {
 protected:
  QString boxesNow() const override { return QStringLiteral("boxes: ") + log.describe(); }

  // The deviation menu with a patient and a new test held, its screen left with Escape
  // before any reading: the menu's run option starts that test again. The menu has the
  // keyboard.
  void holdATestOnTheDeviationMenu() {
    program = std::make_unique<Program>(folder.dir.path());
    ASSERT_TRUE(program->start());
    QWidget* mainMenu = waitForWindow(*program, QStringLiteral("mainC"));
    ASSERT_NE(mainMenu, nullptr);
    ASSERT_TRUE(settled(x, mainMenu));
    log.answerYes(true);
    buttonOf(mainMenu, "SSCommand2")->click();  // Measure Deviation
    menu = waitForWindow(*program, QStringLiteral("mainA"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(enterNewPatientAndTestData(*program, menu)) << qPrintable(screenNow());
    QPointer<QWidget> screen = waitForWindow(*program, QStringLiteral("Radial9D"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(within([&] { return log.entries().size() == 3 && !anyBoxShown(); }, "the first run's notice"));
    ASSERT_TRUE(within([&] { return keysGoTo(screen); }, "the deviation screen has the keyboard"));
    log.answerYes(false);
    ASSERT_TRUE(user.tap("Escape"));
    ASSERT_TRUE(within([&] { return !screen || !screen->isVisible(); }, "Escape leaves the screen before any reading"));
    ASSERT_TRUE(holdsFor([&] { return keysGoTo(menu) && !anyBoxShown(); }, "the menu has the keyboard"));
    const QStringList asked{QStringLiteral("Is your data correct?"), QStringLiteral("Is the test data correct?")};
    ASSERT_EQ(log.entries().size(), 3) << qPrintable(log.describe());
    EXPECT_EQ(log.entries()[0].text, asked[0]);
    EXPECT_EQ(log.entries()[1].text, asked[1]);
    EXPECT_TRUE(log.entries()[2].text.startsWith(kNotice)) << qPrintable(log.describe());
    const SharedState& s = *program->context().state;
    ASSERT_EQ(s.PatientEntered, 1);
    ASSERT_NE(s.TestDataEntered, 0) << "leaving the screen unrun dropped the test data";
    ASSERT_FALSE(testInProgress(program->context()));
    ASSERT_FALSE(shownWindow("ptdata") || shownWindow("ttdata"));
  }

  // Types the strokes from `from` on: those typed at once straight away, the rest when their
  // moment comes (from whatever loop the program is in then, a box's own included).
  void typeFrom(std::size_t from) {
    const std::vector<Stroke>& strokes = GetParam().strokes;
    for (std::size_t i = from; i < strokes.size(); ++i) {
      const Stroke& s = strokes[i];
      if (i > from && s.when == Stroke::AfterAPause) {
        QTimer::singleShot(kPauseMs, &typist, [this, i] { typeFrom(i); });
        return;
      }
      if (i > from && s.when == Stroke::OnceTheNoticeIsUp) {
        log.onceShown(kNotice, [this, i](QMessageBox* box) { onceOnTheScreen(box, [this, i] { typeFrom(i); }); });
        return;
      }
      const bool ok = s.alt ? user.tap(s.key, {"Alt_L"}) : user.tap(s.key);
      EXPECT_TRUE(ok) << "no key " << s.key << " on the keyboard";
      typedAt.push_back(log.now());
    }
  }

  // Runs `then` once the X server shows the window the box stands in (a box of its own or
  // the window it is drawn on): the examiner sees it. Whether the window manager has given it
  // the keyboard yet is its own affair. Looked at every few milliseconds, from the box's loop.
  void onceOnTheScreen(QMessageBox* box, std::function<void()> then) {
    auto* look = new QTimer(&typist);
    QElapsedTimer since;
    since.start();
    QObject::connect(look, &QTimer::timeout, [this, look, since, then, box = QPointer<QMessageBox>(box)] {
      const std::optional<XFrame> f = box ? x.frameOf(box->window()->winId()) : std::nullopt;
      const bool seen = box && box->isVisible() && f && f->viewable;
      if (!seen && box && since.elapsed() < 3000) return;
      look->deleteLater();
      look->stop();
      if (seen) then();
    });
    look->start(2);
  }

  BoxLog log;
  Watchdog watchdog;
  QObject typist;  // the moments still to come go with the test
  std::vector<qint64> typedAt;
  QPointer<QWidget> menu;
};

}  // namespace

// The run option (Alt+M) and the keys typed behind it, as fast as the X server takes them:
// the screen starts and asks its notice, the keys act on that notice in the order typed
// and on nothing else, no other box comes ("cancel testing" from a menu button typed
// ahead), the screen stays with its test in progress and the menu stays behind it. The
// screen then takes the examiner's keys: Escape leaves it for the menu.
TEST_P(KeysTypedAheadDesktop, ActAfterTheRunOptionOnTheScreensFirstNotice) {
  const TypedAhead& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(holdATestOnTheDeviationMenu());
  log.clear();
  watchdog.doing("the keys typed behind the run option act");
  typeFrom(0);
  ASSERT_TRUE(within([&] { return typedAt.size() == c.strokes.size(); }, "every key typed"));
  ASSERT_TRUE(within([&] { return !log.entries().isEmpty() && !anyBoxShown(); }, "a box came and went"));
  // Whatever the keys typed ahead would still do, and any box it asks, comes meanwhile.
  ASSERT_TRUE(keysReachedTheProgram());
  QTest::qWait(kAfterTheNoticeMs);
  ASSERT_TRUE(within([&] { return !anyBoxShown(); }, "no box left"));
  RecordProperty("keys_typed_ms", typedAt.back());
  RecordProperty("notice_shown_ms", int(log.entries().first().shownAt));
  RecordProperty("notice_answered_ms", int(log.entries().first().goneAt));

  EXPECT_EQ(log.entries().size(), 1) << "one box only, the notice: " << qPrintable(log.describe());
  const BoxLog::Entry& notice = log.entries().first();
  EXPECT_TRUE(notice.text.startsWith(kNotice)) << qPrintable(log.describe());
  EXPECT_TRUE(!notice.takenAway && !notice.keys.isEmpty() && notice.keys.last() == QKeyCombination(c.answeredBy))
      << "the notice answered by " << qPrintable(QKeySequence(c.answeredBy).toString()) << "; "
      << qPrintable(screenNow());
  QPointer<QWidget> screen = find("Radial9D");
  ASSERT_TRUE(screen && screen->isVisible()) << "the test screen is gone; " << qPrintable(screenNow());
  EXPECT_TRUE(testInProgress(program->context())) << "the test is not in progress";
  EXPECT_TRUE(menu && menu->isVisible() && find("mainA") == menu.data()) << "the menu was left; "
                                                                         << qPrintable(screenNow());
  EXPECT_FALSE(shownWindow("ptdata")) << "the patient dialog opened";
  EXPECT_FALSE(shownWindow("FileManager")) << "the file manager opened";

  ASSERT_TRUE(holdsFor([&] { return keysGoTo(screen); }, "the screen has the keyboard"));
  watchdog.doing("Escape leaves the screen");
  ASSERT_TRUE(user.tap("Escape"));
  ASSERT_TRUE(within([&] { return !screen || !screen->isVisible(); }, "Escape leaves the screen"));
  EXPECT_TRUE(holdsFor([&] { return hasKeyboard(menu) && !anyBoxShown(); }, "the menu has the keyboard again"));
  EXPECT_FALSE(testInProgress(program->context()));
  EXPECT_EQ(log.entries().size(), 1) << qPrintable(log.describe());
}

INSTANTIATE_TEST_SUITE_P(
    RunOption, KeysTypedAheadDesktop,
    ::testing::Values(
        // Escape right behind the run option answers the notice; it does not leave the menu
        // before the test starts.
        TypedAhead{"Escape", {{"m", true}, {"Escape"}}, Qt::Key_Escape},
        // New Patient typed ahead reaches the notice, which has no such button; the
        // examiner's Return a moment later answers the notice, not a "cancel testing"
        // question whose default would throw the test away.
        TypedAhead{"NewPatientThenReturn", {{"m", true}, {"n", true}, {"Return", false, Stroke::AfterAPause}},
                   Qt::Key_Return},
        // Exit typed once the notice is up, which the window system may still hand to the
        // menu, goes to the notice; Return answers it.
        TypedAhead{"ExitOverTheNoticeThenReturn",
                   {{"m", true}, {"x", true, Stroke::OnceTheNoticeIsUp}, {"Return"}},
                   Qt::Key_Return}),
    [](const ::testing::TestParamInfo<TypedAhead>& info) { return std::string(info.param.label); });
