#include "shell/test_kind_menu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "common/number_text.h"
#include "common/run_owner.h"
#include "shell/fixed_texts.h"
#include "shell/leave_rules.h"
#include "shell/menu_art.h"
#include "shell/picture_button.h"
#include "shell/resizer.h"
#include "shell/system_services.h"
#include "shell/test_kind_menu_rules.h"


namespace evu {

namespace {

const QString kReminderTitle = QStringLiteral("EVU");
const QString kQuestionTitle = QStringLiteral("Velmo EVU");

QFont menuFont(const char* family, double points, bool bold = true) {
  QFont f(QString::fromLatin1(family));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// Raised 3-D look of the options, in the colours of the buttons' picture.
const char* const kOptionStyle =
    "QRadioButton { color: #281800; border: 2px outset #f6e6b4; border-radius: 2px; padding-left: 12px;"
    " spacing: 10px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fcecb4, stop:0.45 #debe68,"
    " stop:0.55 #c8a44a, stop:1 #ecd082); }"
    "QRadioButton:focus { border-color: #5a3c08; }"
    "QRadioButton:disabled { color: #7a7366; }"
    "QRadioButton::indicator { width: 12px; height: 12px; border-radius: 7px; border: 2px solid #5a3c08;"
    " background: #fff8e0; }"
    "QRadioButton::indicator:checked { background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,"
    " stop:0 #5a3c08, stop:0.55 #5a3c08, stop:0.65 #fff8e0, stop:1 #fff8e0); }";

// The picture of the narrow buttons: the gold of the wide ones, without their eyes.
QPixmap plainButtonPicture(QSize size) {
  QPixmap pm(size.expandedTo(QSize(1, 1)));
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, pm.height());
  g.setColorAt(0.0, QColor(252, 236, 180));
  g.setColorAt(0.45, QColor(222, 190, 104));
  g.setColorAt(0.55, QColor(200, 164, 74));
  g.setColorAt(1.0, QColor(236, 208, 130));
  p.fillRect(pm.rect(), g);
  return pm;
}

// A text shown on a button as it is, "&" included.
QString literalCaption(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

const TestKindMenuSpec& TestKindMenuSpec::forChart() {
  static const TestKindMenuSpec s{
      "mainA",
      false,
      "Velmo EVU - Plot Eye Movements (PEM)",
      10095,
      8670,
      QColor(115, 135, 172),
      {"Command3D1", 6600, 4800, 1935, 735},
      {"Command3D3", 6600, 3360, 1935, 735},
      {"Command3D2", 6600, 6240, 1935, 735},
      {"Option3D4", 1320, 3360, 3735, 735},
      {"Option3D1", 1320, 4800, 3735, 735},
      {"SSCommand4", 1320, 6240, 3720, 750},
      {"SSCommand3", 2640, 1320, 4815, 495},
  };
  return s;
}

const TestKindMenuSpec& TestKindMenuSpec::forField() {
  static const TestKindMenuSpec s{
      "mainB",
      true,
      "Velmo EVU - Field of BSV Test",
      10050,
      8910,
      QColor(172, 136, 164),
      {"Command3D1", 6210, 5160, 1935, 735},
      {"Command3D3", 6240, 3735, 1935, 735},
      {"Command3D2", 6255, 6720, 1935, 735},
      {"Option3D1", 1320, 3720, 3015, 735},
      {"Option3D5", 1320, 5280, 3015, 615},
      {"SSCommand1", 1320, 6720, 3060, 675},
      {"SSCommand3", 2565, 1560, 4260, 495},
  };
  return s;
}

TestKindMenu::TestKindMenu(AppContext& ctx, const TestKindMenuSpec& spec)
    : Form(ctx, QString::fromLatin1(spec.formName)), spec_(spec) {
  setWindowTitle(QString::fromLatin1(spec.designCaption));
  // A fixed single border with a close box, no minimise or maximise box.
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(menuFont("MS Sans Serif", 8.25, false));

  menuBar_ = new QMenuBar(this);
  menuBar_->setNativeMenuBar(false);
  QFont barFont = QApplication::font();
  barFont.setBold(false);
  menuBar_->setFont(barFont);
  QAction* backup = menuBar_->addAction(QStringLiteral("&Back-up Files"));
  backup->setObjectName(QStringLiteral("BackFiles"));
  QAction* aboutAction = menuBar_->addAction(QStringLiteral("&About"));
  aboutAction->setObjectName(QStringLiteral("aboutevu"));
  connect(backup, &QAction::triggered, this, [this]() { backupFiles(); });
  connect(aboutAction, &QAction::triggered, this, [this]() { about(); });

  // The controls sit in the client area below the menu bar; their design places count
  // from its top-left corner.
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  client_->setProperty("resizerSkip", true);
  client_->setProperty("resizerContainer", true);
  setDesignSizeTwips(spec.designWidth, spec.designHeight);
  layoutChrome();

  auto button = [&](const TestKindMenuSpec::Place& p, const QString& caption) {
    auto* b = new PictureButton(client_);
    b->setObjectName(QString::fromLatin1(p.name));
    b->setText(caption);
    b->setFont(menuFont("MS Sans Serif", 12));
    b->setTextColour(QColor(40, 24, 0));
    placeTwips(b, p.left, p.top, p.width, p.height);
    // The eyes of the wide buttons' picture need room beside the caption.
    b->setPictureMaker(p.width >= 3 * p.height ? testButtonPicture : plainButtonPicture);
    return b;
  };
  auto option = [&](const TestKindMenuSpec::Place& p, const QString& caption) {
    auto* o = new QRadioButton(caption, client_);
    o->setObjectName(QString::fromLatin1(p.name));
    o->setFont(menuFont("Georgia", 12));
    o->setStyleSheet(QString::fromLatin1(kOptionStyle));
    placeTwips(o, p.left, p.top, p.width, p.height);
    return o;
  };

  captionPanel_ = button(spec.captionPanel, QString());
  captionPanel_->setFont(menuFont("Times New Roman", 12, false));
  captionPanel_->setPictureMaker(captionPanelPicture);
  captionPanel_->setTextColour(QColor(250, 226, 150));
  captionPanel_->setDisplayOnly(true);  // shows a caption, does nothing
  oldPatients_ = button(spec.oldPatients, QStringLiteral("&Old Patients"));
  newPatient_ = button(spec.newPatient, QStringLiteral("&New Patient"));
  testData_ = button(spec.testData, QStringLiteral("&Test Data"));
  runOption_ = option(spec.runOption, runOptionCaption(QString(), spec.fieldMenu));
  viewOption_ = option(spec.viewOption, QStringLiteral("&View Tests"));
  exit_ = button(spec.exit, QStringLiteral("E&xit"));

  // The run and view options form one group: choosing one clears the other.
  options_ = new QButtonGroup(this);
  options_->setExclusive(true);
  options_->addButton(runOption_);
  options_->addButton(viewOption_);

  setTabOrder(runOption_, viewOption_);
  setTabOrder(viewOption_, exit_);
  setTabOrder(exit_, oldPatients_);
  setTabOrder(oldPatients_, newPatient_);
  setTabOrder(newPatient_, testData_);

  // One action per click: the options act on their click only.
  connect(newPatient_, &QAbstractButton::clicked, this, [this]() { newPatient(); });
  connect(oldPatients_, &QAbstractButton::clicked, this, [this]() { oldPatients(); });
  connect(testData_, &QAbstractButton::clicked, this, [this]() { testData(); });
  connect(runOption_, &QAbstractButton::clicked, this, [this]() { runOption(); });
  connect(viewOption_, &QAbstractButton::clicked, this, [this]() { viewOption(); });
  connect(exit_, &QAbstractButton::clicked, this, [this]() { GTMain(); });
  for (QWidget* w : std::initializer_list<QWidget*>{newPatient_, oldPatients_, testData_, runOption_, viewOption_,
                                                     exit_})
    w->installEventFilter(this);

  opening();
}

void TestKindMenu::layoutChrome() {
  const int mh = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), mh);
  client_->setGeometry(0, mh, width(), std::max(0, height() - mh));
}

void TestKindMenu::opening() {
  SharedState& s = state();
  AppContext& c = ctx();
  // 1. The fixed texts, as the main menu's start-up sets them; the subtitle on the panel.
  subtitle_ = storeFixedTexts(s);
  captionPanel_->setText(literalCaption(subtitle_));
  // 2.-4. Taskbar hidden, deviation results in prism dioptres, screen saver kept off.
  ShowTaskbar(c, 0);
  if (!spec_.fieldMenu) s.DeviationViewInPd = -1;
  SetScreenSaverRunning(c);
  if (spec_.fieldMenu) {
    // 5.-7. Where the field tests find the ball cursor, the ball speed, every other
    // meridian.
    s.IconFolder = c.programFolder + QLatin1Char('/');
    s.BallStepPx = readSpeedFile(c.programFolder, s.BallStepPx);
    s.EveryOtherMeridian = -1;
  }
  // 8. The run option's caption.
  runOption_->setText(runOptionCaption(s.TestKind, spec_.fieldMenu));
  if (spec_.fieldMenu) {
    // 9. The results start on the newest test that has been run.
    s.ReverseHatchedArea = 0;
    s.ShownTestIndex = fieldMenuShownTestIndex(s, s.ShownTestIndex);
  } else if (s.ScreenWidthMm > 0 && s.ScreenHeightMm > 0) {
    // 10. The longer screen side over the shorter.
    const double w = s.ScreenWidthMm, h = s.ScreenHeightMm;
    s.ScreenAspect = static_cast<float>(w >= h ? w / h : h / w);
  }
}

void TestKindMenu::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  runResizeSteps();
}

void TestKindMenu::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  layoutChrome();
  if (shownOnce_ && isVisible()) runResizeSteps();
}

void TestKindMenu::runResizeSteps() {
  // Sizing the window re-enters the handling; it runs again once the size has settled.
  if (inResize_) {
    resizeAgain_ = true;
    return;
  }
  inResize_ = true;
  int passes = 0;
  do {
    resizeAgain_ = false;
    resizeSteps();
  } while (resizeAgain_ && ++passes < 3);
  inResize_ = false;
}

void TestKindMenu::resizeSteps() {
  const SharedState& s = state();
  ResizeForm(this, true);
  centreOnScreen();
  if (s.ScreenWidthMm >= 250 && s.ScreenHeightMm >= 250 && s.TwipsPerMmX > 0 && s.TwipsPerMmY > 0) {
    const double w = s.ScreenWidthMm * 0.6 * s.TwipsPerMmX;
    const double h = s.ScreenHeightMm * 0.87 * s.TwipsPerMmY;
    if (pxX(w) != width() || pxY(h) != height()) {
      resizeTwips(w, h);
      centreOnScreen();
      update();
    }
  }
  ShowTaskbar(ctx(), 0);
  if (spec_.fieldMenu) {
    newPatient_->setEnabled(true);
    oldPatients_->setEnabled(true);
  }
  newPatient_->setFocus(Qt::OtherFocusReason);
  showKindCaptions();
}

void TestKindMenu::showKindCaptions() {
  const QString& kind = state().TestKind;
  captionPanel_->setText(literalCaption(captionPanelText(kind, subtitle_)));
  setWindowTitle(menuWindowCaption(kind, QString::fromLatin1(spec_.designCaption)));
}

void TestKindMenu::refreshFromState() {
  // Shown again, perhaps for another kind: its run option, panel and caption.
  runOption_->setText(runOptionCaption(state().TestKind, spec_.fieldMenu));
  showKindCaptions();
}

void TestKindMenu::paintEvent(QPaintEvent*) {
  // The menu's background picture: its colour, lit from the top, with fine lines.
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0.0, spec_.background.lighter(135));
  g.setColorAt(0.45, spec_.background);
  g.setColorAt(1.0, spec_.background.darker(140));
  p.fillRect(rect(), g);
  p.setPen(QPen(QColor(255, 255, 255, 28), 1));
  for (int y = client_->y() + 4; y < height(); y += 5) p.drawLine(0, y, width(), y);
}

void TestKindMenu::newPatient() {
  // Another patient never takes over a test in progress without the examiner's word.
  if (!mayCancelTestInProgress(ctx())) return;
  ctx().windows->open(QStringLiteral("ptdata"));
}

void TestKindMenu::oldPatients() {
  if (!mayCancelTestInProgress(ctx())) return;
  // The file manager starts afresh each time.
  const QString fm = QStringLiteral("FileManager");
  if (ctx().windows->isLoaded(fm)) ctx().windows->close(fm);
  ctx().windows->open(fm, ShowMode::Modal);
}

void TestKindMenu::testData() {
  if (state().PatientEntered != 0) ctx().windows->open(QStringLiteral("ttdata"));
  else ctx().dialogs->notice(QStringLiteral("Please enter the patient data first"), kReminderTitle);
}

QString TestKindMenu::testScreen() const {
  const QString& kind = state().TestKind;
  if (!spec_.fieldMenu) {
    if (kind == QLatin1String("Quor")) return QStringLiteral("TestRtN");
    if (kind == QLatin1String("Torsion")) return QStringLiteral("Radial9D");
  } else {
    if (kind == QLatin1String("BSV")) return QStringLiteral("CentreBSVL");
    if (kind == QLatin1String("UFF")) return QStringLiteral("uffTestD");
  }
  return {};
}

void TestKindMenu::runOption() {
  // One run at a time: a test in progress is brought back to the front, and nothing
  // else starts beside it.
  if (bringRunForward(ctx())) return;
  const SharedState& s = state();
  Dialogs& dlg = *ctx().dialogs;
  if (s.PatientEntered != 1) {
    dlg.notice(QStringLiteral("Enter patient data first"), kReminderTitle);
    return;
  }
  if (s.TestDataEntered == 0) {
    dlg.notice(QStringLiteral("Enter test data first"), kReminderTitle);
    return;
  }
  // Running a completed newest test again replaces its points: asked first, as for the
  // chart and deviation tests.
  const bool newestDone = spec_.fieldMenu ? fieldNewestTestDone(s) : (s.RightEyeDone == -1 && s.LeftEyeDone == -1);
  if (newestDone) {
    const QString q = QStringLiteral("Would you like to repeat test no: ") + numberText(s.TestCount);
    if (dlg.ask(q, MsgButtons::YesNoCancel, kQuestionTitle, MsgIcon::None) != MsgAnswer::Yes) return;
  }
  const QString screen = testScreen();
  if (screen.isEmpty()) return;
  // A repeat that does not end leaves the test as it was before the repeat.
  beginRun(state());
  ctx().windows->open(screen, ShowMode::Modeless);
}

void TestKindMenu::viewOption() {
  const SharedState& s = state();
  Dialogs& dlg = *ctx().dialogs;
  QString window;
  if (!spec_.fieldMenu) {
    const bool right = s.RightTested == QLatin1String("OD");
    const bool left = s.LeftTested == QLatin1String("OS");
    if (!right && !left) {
      dlg.notice(QStringLiteral("Test both eyes first"), kReminderTitle);
      return;
    }
    if (!right) {
      dlg.notice(QStringLiteral("Test right eye first"), kReminderTitle);
      return;
    }
    if (!left) {
      dlg.notice(QStringLiteral("Test left eye first"), kReminderTitle);
      return;
    }
    // A loaded radial chart shows in the chart results like the chart test.
    if (s.TestKind == QLatin1String("Quor") || s.TestKind == QLatin1String("Velmo")) window = QStringLiteral("dou2");
    else if (s.TestKind == QLatin1String("Torsion")) window = QStringLiteral("DTorsion7");
  } else {
    const QString first = QStringLiteral("First perform test");
    if (s.FileLoaded == 0 && s.TestCount == 0) {
      dlg.notice(first, kQuestionTitle);
      return;
    }
    if (s.TestKind == QLatin1String("BSV") && s.BSVTestPending == -1 && s.TestCount == 1) {
      dlg.notice(first, kQuestionTitle);
      return;
    }
    if (s.TestKind == QLatin1String("UFF") && s.UFOFTestPending == -1) {
      const QString n = numberText(s.TestCount);
      const QString ufofTitle = QStringLiteral("EVU - UFOF");
      if (s.TestCount == 1) dlg.notice(first, kQuestionTitle);
      else if (s.RightEyeDone == 0 && s.LeftEyeDone == 0)
        dlg.notice(QStringLiteral("Please perform both eyes test no  ") + n, ufofTitle);
      else if (s.RightEyeDone == 0)
        dlg.notice(QStringLiteral("Please perform right test no  ") + n, ufofTitle);
      else if (s.LeftEyeDone == 0)
        dlg.notice(QStringLiteral("Please perform left test no  ") + n, ufofTitle);
      return;
    }
    window = s.TestKind == QLatin1String("BSV") ? QStringLiteral("BSVShow2") : QStringLiteral("DUFOF");
  }
  if (!window.isEmpty()) ctx().windows->open(window, ShowMode::Modal);
}

void TestKindMenu::backupFiles() { ctx().dialogs->notice(QStringLiteral("No external backup allowed")); }

void TestKindMenu::about() { ctx().windows->open(QStringLiteral("About")); }

bool TestKindMenu::leaveSteps() {
  SharedState& s = state();
  if (!mayCancelTestInProgress(ctx())) return false;
  if (!mayClearUnsavedTests(ctx())) return false;
  emptyWorkFolder(s.AppFolder.isEmpty() ? ctx().programFolder : s.AppFolder);
  ClearData();
  // The dialogs opened from the menu go with it: left open, they would go on for a
  // patient no longer held, and lead to windows that no menu stands behind.
  for (const char* dialog : {"ptdata", "ttdata", "FileManager"})
    if (auto* f = qobject_cast<Form*>(ctx().windows->find(QString::fromLatin1(dialog)))) f->dismiss();
  ctx().windows->refreshWindows();
  return true;
}

void TestKindMenu::ClearData() { clearTestKindMenuData(state(), spec_.fieldMenu); }

void TestKindMenu::GTMain() {
  if (leaving_ || !leaveSteps()) return;
  leaving_ = true;
  handOver(this, QStringLiteral("mainC"));
}

bool TestKindMenu::leaveForAnotherTest() {
  if (leaving_) return true;
  if (!leaveSteps()) return false;
  leaving_ = true;
  close();
  return true;
}

bool TestKindMenu::queryClose() {
  if (leaving_) return true;
  // The close box leaves the menu as "Exit" does; Cancel on the question keeps it.
  if (!leaveSteps()) return false;
  leaving_ = true;
  AppContext& c = ctx();
  c.app->post([&c]() { c.windows->open(QStringLiteral("mainC")); });
  return true;
}

bool TestKindMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(event)->key();
    if (k == Qt::Key_Escape) {
      GTMain();
      return true;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      if (watched == runOption_) {
        runOption_->setChecked(true);
        runOption();
      } else if (watched == viewOption_) {
        viewOption_->setChecked(true);
        viewOption();
      } else if (auto* b = qobject_cast<QAbstractButton*>(watched)) {
        b->click();
      }
      return true;
    }
    // The space bar presses a button as a click does.
    if (k == Qt::Key_Space && !static_cast<QKeyEvent*>(event)->isAutoRepeat() && qobject_cast<PictureButton*>(watched)) {
      static_cast<PictureButton*>(watched)->click();
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

}  // namespace evu
