// A print from a window that keeps controls off the page, made as the examiner makes one:
// F9 (or the window's print button), a printer chosen in the print window, Print. The
// print window's word on the print ("Done Printing Test...", or "The test was not
// printed." with the reason) waits in the program's own box over the window as it was:
// every control the page left out is back under it, whether the page went or not.
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>

#include "acuity_test/acuity_fixture.h"
#include "acuity_test/result_list.h"
#include "platform/printing.h"
#include "platform/qt_platform.h"
#include "shell/run_flow_fixture.h"
#include "support/box_watch.h"

namespace evu::test {
namespace {

const QString kDone = QStringLiteral("Done Printing Test...");
const QString kNotPrinted = QStringLiteral("The test was not printed.\nOut of paper.");

QString controlName(const QWidget* w) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty()) return b->text();
  if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) return l->text();
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What the examiner had before the print and saw while the word on it waited.
struct PrintSeen {
  QStringList offPage;  // the window's controls hidden while the print window was up
  QString word;         // the box that came after Print
  QStringList missing;  // controls shown before the print and not while the word waited
  bool windowShown = false;
  QStringList missingAfter;  // the same, at once after the word was answered
};

// `window` printed through the real print window that `ask` opens: the PDF entry chosen and
// Print pressed, a print that fails with "Out of paper." when `fails`. The word on the print
// comes in the program's own box, looked at from its loop and answered OK there;
// `afterTheWord` runs at once after that answer, before anything else of the program.
PrintSeen printHoldingTheWord(FakePlatform& p, QWidget* window, bool fails, const std::function<void()>& ask,
                              const std::function<void()>& settle, const std::function<void()>& afterTheWord) {
  PrintSeen seen;
  QList<QPointer<QWidget>> shown;
  QStringList names;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisible()) {
      shown << w;
      names << controlName(w);
    }
  ask();
  settle();
  auto* printer = p.windows.find(QStringLiteral("SPrinter"));
  if (!printer) {
    ADD_FAILURE() << "no print window";
    return seen;
  }
  for (int i = 0; i < shown.size(); ++i)
    if (shown[i] && !shown[i]->isVisible()) seen.offPage << names[i];
  auto* list = printer->findChild<QListWidget*>(QStringLiteral("List1"));
  const auto pdf = list->findItems(QString::fromLatin1(kPdfPrinterName), Qt::MatchExactly);
  if (pdf.size() != 1) {
    ADD_FAILURE() << "no PDF entry in the print window";
    return seen;
  }
  list->setCurrentItem(pdf.first());
  if (fails) p.printers.failNextPrint = QStringLiteral("Out of paper.");

  QtDialogs boxes(p.screen);
  p.ctx.dialogs = &boxes;
  {
    BoxWatcher watch({[&](QMessageBox* box) {
      seen.word = box->text();
      seen.windowShown = window->isVisible();
      for (int i = 0; i < shown.size(); ++i)
        if (!shown[i] || !shown[i]->isVisible()) seen.missing << names[i];
      box->button(QMessageBox::Ok)->click();
    }});
    printer->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
    for (int i = 0; i < shown.size(); ++i)
      if (!shown[i] || !shown[i]->isVisible()) seen.missingAfter << names[i];
    if (afterTheWord) afterTheWord();
    settle();
  }
  p.ctx.dialogs = &p.dialogs;
  settle();
  return seen;
}

// Both outcomes of a print from `window`: a page printed, then a print that failed. Each
// time the controls kept off the page (all of `mustLeave` among them) are back under the
// word on the print, and stay; `afterTheWord(fails)` runs at once after the word.
void expectBothPrintsPutTheWindowBack(FakePlatform& p, QWidget* window, const QStringList& mustLeave,
                                      const std::function<void()>& ask, const std::function<void()>& settle,
                                      const std::function<void(bool fails)>& afterTheWord = {}) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "a print that failed" : "a page printed");
    const int pagesBefore = p.printers.pages.size();
    const PrintSeen seen = printHoldingTheWord(p, window, fails, ask, settle, [&]() {
      if (afterTheWord) afterTheWord(fails);
    });
    for (const QString& name : mustLeave) EXPECT_TRUE(seen.offPage.contains(name)) << qPrintable(name);
    EXPECT_EQ(seen.word, fails ? kNotPrinted : kDone);
    EXPECT_TRUE(seen.windowShown);
    EXPECT_EQ(seen.missing, QStringList()) << "not back under the word on the print";
    EXPECT_EQ(seen.missingAfter, QStringList()) << "not back once the word on the print was answered";
    EXPECT_EQ(p.printers.pages.size(), pagesBefore + (fails ? 0 : 1));
    for (const QString& name : seen.offPage) {
      bool back = false;
      for (QWidget* w : window->findChildren<QWidget*>()) back = back || (controlName(w) == name && w->isVisible());
      EXPECT_TRUE(back) << qPrintable(name) << " is not back once the word on the print was answered";
    }
  }
}

// ---- the results windows and the muscle graphs ---------------------------------------------

class PrintFromResults;

struct PrintedWindow {
  const char* label;
  const char* window;
  QStringList mustLeave;  // controls that never go on paper
  std::function<void(PrintFromResults&)> reach;
  std::function<void(PrintFromResults&)> ask;  // F9 or the window's print button
};

class PrintFromResults : public RealBoxesFlowFixture, public ::testing::WithParamInterface<const PrintedWindow*> {
 public:
  using ExaminationFixture::buttonByText;
  using ExaminationFixture::click;
  using ExaminationFixture::settle;
  using ExaminationFixture::window;
  using ResultsFixture::p;

  // A new patient's first test of the kind run to its end: its results window.
  void finishedTest(const FlowSpec& f) {
    ASSERT_NO_FATAL_FAILURE(newPatientsFirstTest(f, "Rae Peat", "7001"));
    ASSERT_NO_FATAL_FAILURE(wholeTest(f, 1));
  }
  // F9 on the results window's exit button, where its keys go.
  void f9(const char* results) { QTest::keyClick(buttonByText(window(results), QStringLiteral("E&xit")), Qt::Key_F9); }
};

const QStringList kFrameOffPage{QStringLiteral("E&xit"), QStringLiteral("Press F1 For Help")};

const PrintedWindow kPrintedWindows[] = {
    {"chart results", "dou2",
     kFrameOffPage + QStringList{QStringLiteral("View &Graphs"), QStringLiteral("Suggest &Diagnosis")},
     [](PrintFromResults& t) { t.finishedTest(kChartFlow); }, [](PrintFromResults& t) { t.f9("dou2"); }},
    {"deviation results", "DTorsion7", kFrameOffPage,
     [](PrintFromResults& t) { t.finishedTest(kDeviationFlow); }, [](PrintFromResults& t) { t.f9("DTorsion7"); }},
    {"UFOF results", "DUFOF", kFrameOffPage, [](PrintFromResults& t) { t.finishedTest(kUfofFlow); },
     [](PrintFromResults& t) { t.f9("DUFOF"); }},
    {"field of BSV results", "BSVShow2", kFrameOffPage, [](PrintFromResults& t) { t.finishedTest(kBsvFlow); },
     [](PrintFromResults& t) { t.f9("BSVShow2"); }},
    {"muscle graphs", "graph3", {QStringLiteral("Cancel"), QStringLiteral("Print Graphs")},
     [](PrintFromResults& t) {
       ASSERT_NO_FATAL_FAILURE(t.finishedTest(kChartFlow));
       t.click(PrintFromResults::buttonByText(t.window("dou2"), QStringLiteral("View &Graphs")));
       t.settle();
       ASSERT_NE(t.window("graph3"), nullptr);
     },
     [](PrintFromResults& t) {
       QTest::keyClick(t.window("graph3")->findChild<QPushButton*>(QStringLiteral("BTN_Cancel")), Qt::Key_F9);
     }},
};

TEST_P(PrintFromResults, TheWordOnThePrintWaitsOverTheWindowAsItWas) {
  const PrintedWindow& c = *GetParam();
  ASSERT_NO_FATAL_FAILURE(c.reach(*this));
  settle();
  QWidget* printed = window(c.window);
  ASSERT_NE(printed, nullptr);
  expectBothPrintsPutTheWindowBack(p, printed, c.mustLeave, [&]() { c.ask(*this); }, [this]() { settle(); });
  EXPECT_EQ(window(c.window), printed);
}

INSTANTIATE_TEST_SUITE_P(Windows, PrintFromResults,
                         ::testing::ValuesIn([] {
                           std::vector<const PrintedWindow*> all;
                           for (const PrintedWindow& w : kPrintedWindows) all.push_back(&w);
                           return all;
                         }()),
                         [](const ::testing::TestParamInfo<const PrintedWindow*>& info) {
                           return std::string(info.param->window);
                         });

// ---- the acuity result list ------------------------------------------------------------------

class PrintFromTheAcuityList : public AcuityFixture {
 public:
  // A whole run answered, always with the side shown, and the list's boxes filled: the list.
  ResultList* theListOfARun() {
    startRun();
    if (HasFatalFailure()) return nullptr;
    for (int i = 0; i < 33 && grating(); ++i)
      key(p.state.GratingSide == QLatin1String("L") ? Qt::Key_Left : Qt::Key_Right);
    settle();
    auto* list = qobject_cast<ResultList*>(p.windows.find(QStringLiteral("VAList")));
    if (!list) return nullptr;
    const char* const data[] = {"Baby Example", "01-02-2025", "B123", "Dr Who", "13-12-2026"};
    for (int n = 1; n <= 5; ++n) list->box(n)->setText(QString::fromLatin1(data[n - 1]));
    return list;
  }
};

TEST_F(PrintFromTheAcuityList, TheWordOnThePrintWaitsOverTheListAsItWas) {
  ResultList* const list = theListOfARun();
  ASSERT_NE(list, nullptr);
  const QStringList buttons{controlName(list->printButton()), controlName(list->exitButton())};
  // The list goes on as soon as the word on the print is answered: a page printed counts
  // at once.
  expectBothPrintsPutTheWindowBack(
      p, list, buttons, [list]() { list->printButton()->click(); }, [this]() { settle(); },
      [list](bool fails) {
        if (!fails) {
          EXPECT_TRUE(list->listPrinted());
        }
      });
  EXPECT_EQ(p.windows.find(QStringLiteral("VAList")), list);
  EXPECT_TRUE(list->listPrinted());
}

// A print window left without a print gives the list's buttons back only as the list is
// ready for them: Exit, pressed as soon as it is back, leaves with the list's questions.
TEST_F(PrintFromTheAcuityList, ItsExitWorksAsSoonAsItIsBackFromACancelledPrint) {
  ResultList* const list = theListOfARun();
  ASSERT_NE(list, nullptr);
  list->printButton()->click();
  settle();
  QWidget* printer = p.windows.find(QStringLiteral("SPrinter"));
  ASSERT_NE(printer, nullptr);
  ASSERT_FALSE(list->exitButton()->isVisible());
  printer->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  // One turn of the event loop at a time, until Exit is back.
  for (int i = 0; i < 10 && !list->exitButton()->isVisible(); ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  ASSERT_TRUE(list->exitButton()->isVisible());
  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::Cancel);
  list->exitButton()->click();
  EXPECT_EQ(p.dialogs.texts(), QStringList{QStringLiteral("Would you like to print this test, if not data will be lost ")});
  EXPECT_EQ(p.windows.find(QStringLiteral("VAList")), list);
}

}  // namespace
}  // namespace evu::test
