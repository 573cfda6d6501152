/*
 * Tests the About window and the set-up help window HelpF, opened as real windows from a
 * WindowFactoryTable filled by registerPrintAndHelpWindows. About texts are kept Stretch-encoded
 * in shared state and shown decoded. Repeated opens return the one existing window, and Escape
 * unloads it. The help text is built by setupHelpText around a given line break. The help window
 * is sized from the fake screen's size and free area.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/text_codec.h"
#include "shell/about_window.h"
#include "shell/help_window.h"
#include "platform/window_registration.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

namespace evu {
}

using namespace evu;
using evu::test::FakePlatform;

namespace {
// Five texts: the first two form the panel caption, and the third, fourth and fifth go to aa2,
// Label1 and Text1.
const QStringList kAbout{QStringLiteral("Velmo Linvara"), QStringLiteral("Eye movement workstation"),
                         QStringLiteral("Version 1.0"), QStringLiteral("Orthoptics"),
                         QStringLiteral("Fixture text five, with \"quotes\"")};

// Applies Stretch to each text, giving the form EncodedAboutTexts holds.
QStringList encoded(const QStringList& plain) {
  QStringList out;
  for (const QString& t : plain) out << Stretch(t);
  return out;
}

// Counts top-level widgets with this object name that are shown; the WA_WState_Hidden check leaves
// out explicitly hidden ones.
int topLevelCount(const QString& name) {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && !w->testAttribute(Qt::WA_WState_Hidden) && w->isVisible()) ++n;
  return n;
}
}  // namespace

TEST(AboutWindow, ShowsTheDecodedTextsAndOpensOnceHoweverOftenAsked) {
  FakePlatform p;
  p.state.EncodedAboutTexts = encoded(kAbout);
  WindowFactoryTable table;
  registerPrintAndHelpWindows(table);
  p.windows.useRealWindows(p.ctx, table);
  p.ctx.windows->open(QStringLiteral("About"));
  QWidget* first = p.ctx.windows->find(QStringLiteral("About"));
  // Two further opens must return the first widget, with still only one visible About window.
  p.ctx.windows->open(QStringLiteral("About"));
  p.ctx.windows->open(QStringLiteral("About"));
  EXPECT_EQ(p.ctx.windows->find(QStringLiteral("About")), first);
  EXPECT_EQ(topLevelCount(QStringLiteral("About")), 1);

  auto* about = qobject_cast<About*>(first);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), QStringLiteral("Linvara"));
  // The caption joins the first two texts with two "\r" characters.
  EXPECT_EQ(about->panelCaption(), QStringLiteral("Velmo Linvara\r\rEye movement workstation"));
  EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("aa2"))->text(), kAbout[2]);
  EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("Label1"))->text(), kAbout[3]);
  auto* text = about->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
  EXPECT_EQ(text->toPlainText(), kAbout[4]);
  EXPECT_FALSE(text->isEnabled());
  EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("Picture1"))->size(), QSize(137, 121));
  // Centred on the 1920 x 1080 screen.
  EXPECT_EQ(about->x(), (1920 - about->frameGeometry().width()) / 2);

  // Escape closes it while its OK button has the focus.
  auto* ok = about->findChild<QPushButton*>(QStringLiteral("Command1"));
  ok->setFocus();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(ok, &esc);
  // The window is already unloaded before the deferred deletes are flushed.
  EXPECT_FALSE(p.ctx.windows->isLoaded(QStringLiteral("About")));
  // Runs pending deleteLater calls so the widget is really destroyed before the state is compared.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(p.state.EncodedAboutTexts == encoded(kAbout));  // changes nothing
}

TEST(AboutWindow, MissingOrUndecodableTextsShowEmpty) {
  // The result is padded to five entries, and an empty or undecodable text becomes an empty
  // string.
  const QStringList t = decodedAboutTexts({Stretch(QStringLiteral("One")), QString(), QStringLiteral("\x01bad")});
  EXPECT_EQ(t, (QStringList{QStringLiteral("One"), QString(), QString(), QString(), QString()}));
}

TEST(HelpWindow, FourParagraphsTheLastOnF1AndNoAdministratorRightsAsked) {
  const QString text = setupHelpText(QStringLiteral("\r\n"));
  ASSERT_TRUE(text.startsWith(QStringLiteral("\r\n")));
  // mid(2) drops the leading "\r\n", and paragraphs are split on the doubled break.
  const QStringList paragraphs = text.mid(2).split(QStringLiteral("\r\n\r\n"));
  ASSERT_EQ(paragraphs.size(), 4);
  EXPECT_EQ(paragraphs[3], QStringLiteral("Press F1 for help at different testing or display screens."));
  EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("write access")));
  EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("1107 mm")));
  EXPECT_TRUE(paragraphs[0].contains(QStringLiteral("37 cm")));
  EXPECT_FALSE(text.contains(QStringLiteral("may need to run with administrator")));
  for (const QString& p : paragraphs) EXPECT_FALSE(p.contains(QLatin1Char('\n'))) << p.toStdString();

  FakePlatform p;
  p.state.LineBreak = QStringLiteral("\r");
  HelpF help(p.ctx);
  // Constructing HelpF switches the shared LineBreak from "\r" to "\r\n".
  EXPECT_EQ(p.state.LineBreak, QStringLiteral("\r\n"));
  EXPECT_EQ(help.windowTitle(), QStringLiteral("HelpF"));
  // The window shows the text with each "\r\n" turned into "\n".
  EXPECT_EQ(help.helpText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  EXPECT_EQ(help.findChild<QPushButton*>(QStringLiteral("Command1"))->text(), QStringLiteral("E&xit"));
}

// On a screen too low for its design size, the set-up help opens fitted to the room the
// desktop's panels leave, title bar included; its text box ends above its bottom edge and
// scrolls, and the Exit button stays in view. On a large screen it keeps its design size.
TEST(HelpWindow, ALowScreenGetsTheHelpFittedAndItsTextScrolls) {
  struct Case { QSize screen; QRect free; int height; };
  // An empty free area leaves the full screen height: 875 fits 1080 but becomes 768 on 768. A free
  // area 742 high gives 742.
  const Case cases[] = {{{1920, 1080}, {}, 875}, {{1024, 768}, {}, 768}, {{1024, 768}, {0, 0, 1024, 742}, 742}};
  for (const Case& c : cases) {
    FakePlatform p;
    p.screen.size = c.screen;
    p.screen.freeArea = c.free;
    WindowFactoryTable table;
    registerPrintAndHelpWindows(table);
    p.windows.useRealWindows(p.ctx, table);
    p.ctx.windows->open(QStringLiteral("HelpF"));
    QWidget* help = p.ctx.windows->find(QStringLiteral("HelpF"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->size(), QSize(841, c.height)) << c.height;
    // Only the 875 case is centred vertically, at (1080 − 875) / 2 = 102; a fitted window sits at
    // the top.
    EXPECT_EQ(help->geometry().y(), c.height == 875 ? (1080 - 875) / 2 : 0) << c.height;
    auto* text = help->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    // The text box ends 20 pixels above the window's bottom edge, e.g. at 722 for a height of 742.
    EXPECT_EQ(text->geometry().bottom() + 1, c.height - 20) << c.height;
    const QRect exit = help->findChild<QPushButton*>(QStringLiteral("Command1"))->geometry();
    EXPECT_TRUE(help->rect().contains(exit)) << c.height;
  }
}
