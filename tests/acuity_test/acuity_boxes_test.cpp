// The program's own boxes during an acuity run: drawn on the gray screen that covers the
// whole screen, where they answer their keys and clicks as a box does, shut out clicks on
// the gray and keys meant for the run while they wait, and give the keyboard back to the
// run afterwards. Each box is left open while the test looks at it and acts on the screen.
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "acuity_test/acuity_fixture.h"
#include "platform/qt_platform.h"

namespace evu::test {
namespace {

class AcuityBoxes : public AcuityFixture {
 protected:
  void SetUp() override {
    AcuityFixture::SetUp();
    p.ctx.dialogs = &boxes;
  }
  void TearDown() override {
    // Windows left open close without a box waiting for an answer.
    p.ctx.dialogs = &p.dialogs;
    AcuityFixture::TearDown();
  }

  // The handlers run in turn for the boxes that come up on the gray screen, each from its
  // box's own loop while the box waits; each must answer its box.
  class BoxWatcher : public QObject {
   public:
    explicit BoxWatcher(QList<std::function<void(QMessageBox*)>> handlers) : handlers_(std::move(handlers)) {
      qApp->installEventFilter(this);
    }
    ~BoxWatcher() override { EXPECT_TRUE(handlers_.isEmpty()) << handlers_.size() << " box(es) did not come"; }

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
      auto* box = qobject_cast<QMessageBox*>(watched);
      if (!box || event->type() != QEvent::Show || handlers_.isEmpty()) return false;
      // Shown: its loop starts next.
      QTimer::singleShot(0, this, [this, fn = handlers_.takeFirst(), box = QPointer<QMessageBox>(box)]() {
        ASSERT_TRUE(box && box->isVisible());
        fn(box);
        if (!box || !box->isVisible()) return;
        // An access key presses its button as a click does: the press shows, and the
        // button is clicked when the toolkit's press animation ends, in the box's loop.
        for (QAbstractButton* b : box->buttons())
          if (b->isDown()) return;
        ADD_FAILURE() << "the box was not answered";
        box->reject();
      });
      return false;
    }

   private:
    QList<std::function<void(QMessageBox*)>> handlers_;
  };
  void withBoxOpen(const std::function<void()>& opening, const std::function<void(QMessageBox*)>& whileUp) {
    BoxWatcher watcher({whileUp});
    opening();
  }
  // The run started as the examiner starts it: its notice of the fine levels (1920 px on
  // 500 mm) answered with Enter.
  void startRunAnsweringTheNotice() {
    p.windows.open(QStringLiteral("pl1"));
    settle();
    ASSERT_NE(setup(), nullptr);
    withBoxOpen([&]() { setup()->startButton()->click(); },
                [&](QMessageBox* box) {
                  EXPECT_TRUE(setup()->isAncestorOf(box)) << "not drawn on the gray screen";
                  EXPECT_TRUE(box->text().contains(QStringLiteral("Level 11")));
                  EXPECT_EQ(setup()->geometry(), QRect(0, 0, 1920, 1080)) << "the gray screen fills the screen first";
                  QTest::keyClick(window(), Qt::Key_Return);
                });
    settle();
    ASSERT_NE(grating(), nullptr);
  }
  QWindow* window() const { return setup()->windowHandle(); }

  QtDialogs boxes{p.screen};
};

// The box of a run is drawn on the gray screen in a raised frame under its title, centred,
// with the keyboard on its first button; a click on the gray beside it and keys of the run
// do nothing while it waits.
TEST_F(AcuityBoxes, ABoxOnTheGrayScreenLooksLikeABoxAndShutsTheRunOut) {
  ASSERT_NO_FATAL_FAILURE(startRunAnsweringTheNotice());
  EXPECT_EQ(QApplication::focusWidget(), grating()) << "the grating has the keys back";
  const QString side = p.state.GratingSide;
  const int shows = p.windows.countOf(QStringLiteral("show"), QStringLiteral("pl2"));
  std::optional<MsgAnswer> answer;
  withBoxOpen([&]() { answer = p.ctx.dialogs->ask(QStringLiteral("Go on?"), MsgButtons::YesNoCancel, QStringLiteral("EVU - PL Test")); },
              [&](QMessageBox* box) {
                EXPECT_TRUE(setup()->isAncestorOf(box));
                QWidget* frame = box->parentWidget();
                ASSERT_NE(frame, nullptr);
                auto* title = frame->findChild<QLabel*>(QStringLiteral("BoxTitle"));
                ASSERT_NE(title, nullptr);
                EXPECT_EQ(title->text(), QStringLiteral("EVU - PL Test"));
                const QRect at(frame->mapTo(setup(), QPoint(0, 0)), frame->size());
                EXPECT_LE(std::abs(at.center().x() - 960), 1);
                EXPECT_LE(std::abs(at.center().y() - 540), 1);
                auto* yes = qobject_cast<QPushButton*>(box->button(QMessageBox::Yes));
                EXPECT_EQ(QApplication::focusWidget(), yes);
                EXPECT_TRUE(yes && yes->isDefault());
                // The gray beside it, the level's label, keys of the run: nothing.
                for (const QPoint& click : {QPoint(20, 900), setup()->levelLabel()->geometry().center()})
                  QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, click);
                EXPECT_EQ(QApplication::focusWidget(), yes);
                for (Qt::Key k : {Qt::Key_R, Qt::Key_F7, Qt::Key_F9, Qt::Key_PageDown}) QTest::keyClick(window(), k);
                EXPECT_TRUE(box->isVisible());
                QTest::keyClick(window(), Qt::Key_Return);
              });
  EXPECT_EQ(answer, MsgAnswer::Yes);
  EXPECT_EQ(p.windows.countOf(QStringLiteral("show"), QStringLiteral("pl2")), shows);
  EXPECT_EQ(p.state.GratingSide, side);
  EXPECT_EQ(p.state.GratingShape, QStringLiteral("C"));
  EXPECT_EQ(p.state.PLAttemptIndex, 1);
  EXPECT_TRUE(grating()->isVisible());
  EXPECT_EQ(setup()->findChildren<QMessageBox*>().size(), 0);
  // The run has the keys again.
  EXPECT_EQ(QApplication::focusWidget(), grating());
  QTest::keyClick(window(), p.state.GratingSide == QLatin1String("L") ? Qt::Key_Left : Qt::Key_Right);
  EXPECT_EQ(p.state.PLAttemptIndex, 2);
}

// Every way of answering a box, as on a box of its own.
TEST_F(AcuityBoxes, ABoxOnTheGrayScreenAnswersAsABoxDoes) {
  ASSERT_NO_FATAL_FAILURE(startRunAnsweringTheNotice());
  struct Case {
    const char* what;
    std::function<void(QMessageBox*)> act;
    MsgAnswer answer;
  };
  const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [this, k, m](QMessageBox*) { QTest::keyClick(window(), k, m); };
  };
  const auto click = [](QMessageBox::StandardButton b) {
    return [b](QMessageBox* box) { QTest::mouseClick(box->button(b), Qt::LeftButton); };
  };
  const auto tabThenEnter = [this](QMessageBox*) {
    QTest::keyClick(window(), Qt::Key_Tab);
    QTest::keyClick(window(), Qt::Key_Return);
  };
  const Case cases[] = {{"Enter", key(Qt::Key_Return), MsgAnswer::Yes},
                        {"Escape", key(Qt::Key_Escape), MsgAnswer::Cancel},
                        {"the access key", key(Qt::Key_N), MsgAnswer::No},
                        {"Alt and the access key", key(Qt::Key_N, Qt::AltModifier), MsgAnswer::No},
                        {"a click", click(QMessageBox::No), MsgAnswer::No},
                        {"Tab to the next button, Enter", tabThenEnter, MsgAnswer::No}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<MsgAnswer> answer;
    withBoxOpen([&]() { answer = p.ctx.dialogs->ask(QStringLiteral("Go on?"), MsgButtons::YesNoCancel); }, c.act);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(QApplication::focusWidget(), grating());
  }
  // A notice: Enter and Escape both give its only answer.
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
    std::optional<MsgAnswer> answer;
    withBoxOpen([&]() { answer = p.ctx.dialogs->notice(QStringLiteral("Noted")); }, key(k));
    EXPECT_EQ(answer, MsgAnswer::Ok);
  }
  // Tab goes round the box's own buttons, never to the gray screen's.
  withBoxOpen([&]() { p.ctx.dialogs->ask(QStringLiteral("Go on?"), MsgButtons::YesNo); },
              [&](QMessageBox* box) {
                for (int i = 0; i < 5; ++i) {
                  QTest::keyClick(window(), Qt::Key_Tab);
                  EXPECT_TRUE(box->isAncestorOf(QApplication::focusWidget())) << i;
                }
                box->button(QMessageBox::Yes)->click();
              });
}

// F6 during the run: its notice on the gray screen, then the run's new gray screen covers
// the screen before its own notice comes.
TEST_F(AcuityBoxes, TheDistanceNoticesStandOnAGrayScreenThatCoversTheScreen) {
  ASSERT_NO_FATAL_FAILURE(startRunAnsweringTheNotice());
  QStringList seen;
  {
    const auto look = [&](QMessageBox* box) {
      seen << box->text();
      EXPECT_TRUE(setup()->isAncestorOf(box));
      EXPECT_EQ(setup()->geometry(), QRect(0, 0, 1920, 1080)) << "not on a gray screen that covers the screen";
      EXPECT_FALSE(setup()->instructions()->isVisible());
      QTest::keyClick(window(), seen.size() == 1 ? Qt::Key_Return : Qt::Key_Escape);
    };
    BoxWatcher watcher({look, look});
    key(Qt::Key_F6);
  }
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0], QStringLiteral("Testing Distance changed to 50 cm; restarting test"));
  EXPECT_TRUE(seen[1].contains(QStringLiteral("50 cm")));
  ASSERT_NE(grating(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), grating());
}

// Over the result list the boxes are windows of their own, above it; each gives the list
// the keyboard back when it is answered (with no window manager, no one else would).
TEST_F(AcuityBoxes, ABoxOverTheResultListGivesItTheKeyboardBack) {
  ASSERT_NO_FATAL_FAILURE(startRunAnsweringTheNotice());
  for (int i = 0; i < 33 && grating(); ++i)
    key(p.state.GratingSide == QLatin1String("L") ? Qt::Key_Left : Qt::Key_Right);
  settle();
  QWidget* list = p.windows.find(QStringLiteral("VAList"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(QApplication::activeWindow(), list);
  // The box has the keyboard while it waits, as the window system gives it a new window.
  const auto escape = [&](QMessageBox* box) {
    EXPECT_TRUE(box->isWindow());
    box->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), box);
    QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
  };
  // Escape on the list: the print question, Escape: Cancel; the list stays, with the keys.
  withBoxOpen([&]() { QTest::keyClick(list->windowHandle(), Qt::Key_Escape); }, escape);
  settle();
  ASSERT_EQ(p.windows.find(QStringLiteral("VAList")), list);
  EXPECT_EQ(QApplication::activeWindow(), list);
  // Print Test without the test data: the notice; the keys back on the list's button.
  auto* print = list->findChild<QPushButton*>(QStringLiteral("CmdPrint"));
  ASSERT_NE(print, nullptr);
  withBoxOpen([&]() { QTest::keyClick(print, Qt::Key_Return); }, escape);
  settle();
  EXPECT_EQ(QApplication::activeWindow(), list);
  EXPECT_EQ(QApplication::focusWidget(), print);
}

}  // namespace
}  // namespace evu::test
