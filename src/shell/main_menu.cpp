#include "shell/main_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>

#include "common/app_settings.h"
#include "shell/clear_data.h"
#include "shell/fixed_texts.h"
#include "shell/leave_rules.h"
#include "shell/main_menu_actions.h"
#include "shell/menu_art.h"
#include "shell/picture_button.h"
#include "shell/resizer.h"
#include "shell/screen_geometry.h"
#include "shell/settings_file.h"
#include "shell/test_kind_menu.h"

namespace evu {

namespace {
const char* const kCaption = "Velmo Linvara (EVU) - Main Menu";
}

MainMenu::MainMenu(AppContext& ctx) : Form(ctx, QStringLiteral("mainC")) {
  setWindowTitle(QString::fromLatin1(kCaption));
  // Fixed single border with a close box; no minimise or maximise button.
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont own(QStringLiteral("Impact"));
  own.setPointSizeF(12);
  own.setBold(true);
  setFont(own);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, mainMenuColour());
  setPalette(pal);
  setAutoFillBackground(false);

  menuBar_ = new QMenuBar(this);
  QFont menuFont = QApplication::font();
  menuFont.setFamily(menuFont.family());
  menuFont.setPointSizeF(menuFont.pointSizeF() > 0 ? menuFont.pointSizeF() : 9);
  menuFont.setBold(false);
  menuBar_->setFont(menuFont);
  addEntry(QStringLiteral("Exit"), QStringLiteral("E&xit"), &MainMenu::exitProgram);
  addEntry(QStringLiteral("ESD"), QStringLiteral("Screen &Size"), &MainMenu::screenSize);
  addEntry(QStringLiteral("Tdist"), QStringLiteral("Testing &Distance"), &MainMenu::testingDistance);
  addEntry(QStringLiteral("CPW"), QStringLiteral("Change Pass&word"), &MainMenu::changePassword);
  addEntry(QStringLiteral("HPL"), QStringLiteral("&Hospital"), &MainMenu::hospital);
  addEntry(QStringLiteral("Setup"), QStringLiteral("Se&tup"), &MainMenu::setupHelp);
  addEntry(QStringLiteral("aboutevu"), QStringLiteral("&About"), &MainMenu::about);

  // The controls sit in the client area below the menu bar; their design places count
  // from its top-left corner.
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  client_->setProperty("resizerSkip", true);
  client_->setProperty("resizerContainer", true);

  setDesignSizeTwips(kDesignWidth, kDesignHeight);
  setFixedSize(size());
  layoutChrome();

  // Loading: the start-up defaults, then the settings file.
  SharedState& s = state();
  const QString subtitle = setStartupDefaults(s, ctx.programFolder);

  title_ = addButton(QStringLiteral("SSCommand1"), 4200, 840, 4845, 735, QStringLiteral("Palatino Linotype"), 18, true,
                     s.TitleCaption);
  PictureButton* sub = addButton(QStringLiteral("SSCommand3"), 4200, 1920, 4875, 615,
                                 QStringLiteral("Times New Roman"), 15.75, false, subtitle);
  for (PictureButton* b : {title_, sub}) {
    b->setDisplayOnly(true);
    b->setTextColour(QColor(250, 226, 150));
  }

  struct TestDef { const char* name; double left, top; const char* caption; };
  const TestDef tests[] = {
      {"Command3D3", 1800, 3555, " &Plot Eye Movements (PEM)"},
      {"Command3D1", 7440, 3600, "&Field of BSV"},
      {"SSCommand2", 1800, 4920, "&Measure Deviation"},
      {"SSCommand4", 7440, 4920, "&Uniocular Field of Fixation"},
      {"SSCommand5", 4560, 6360, "Preferential &Looking"},
  };
  for (const TestDef& t : tests)
    addButton(QString::fromLatin1(t.name), t.left, t.top, 3855, 735, QStringLiteral("Georgia"), 14.25, false,
              QString::fromLatin1(t.caption));
  PictureButton* exitButton =
      addButton(QStringLiteral("Command3D4"), 5715, 8145, 1605, 1455, QStringLiteral("MS Sans Serif"), 9.75, true, QString());
  exitButton->setAccessibleName(QStringLiteral("Exit"));
  exitButton->setToolTip(QStringLiteral("Exit"));

  // The pictures are drawn at the size they are shown at, on the first paint: the window
  // is scaled to the screen only once it is shown.
  for (const TestDef& t : tests) button(QString::fromLatin1(t.name))->setPictureMaker(testButtonPicture);
  title_->setPictureMaker(captionPanelPicture);
  sub->setPictureMaker(captionPanelPicture);
  exitButton->setPictureMaker(exitButtonPicture);

  auto connectTest = [this](const char* name, TestButton which) {
    PictureButton* b = button(QString::fromLatin1(name));
    connect(b, &QAbstractButton::clicked, this, [this, which]() { chooseTest(which, true); });
    connect(b, &PictureButton::characterPressed, this, [this, which]() { chooseTest(which, false); });
  };
  connectTest("Command3D3", TestButton::Chart);
  connectTest("SSCommand2", TestButton::Deviation);
  connectTest("Command3D1", TestButton::Bsv);
  connectTest("SSCommand4", TestButton::Ufof);
  PictureButton* acuity = button(QStringLiteral("SSCommand5"));
  connect(acuity, &QAbstractButton::clicked, this, &MainMenu::chooseAcuity);
  connect(acuity, &PictureButton::characterPressed, this, &MainMenu::chooseAcuity);
  connect(exitButton, &QAbstractButton::clicked, this, &MainMenu::exitProgram);

  const std::optional<QString> settingsProblem = ReadHN(s);
  if (s.StartNoticesShown == 0) {
    s.StartNoticesShown = -1;
    QStringList notices;
    if (settingsProblem) notices << settingsReadFailureText(s, *settingsProblem);
    if (ctx.settings && !ctx.settings->problem.isEmpty()) notices << ctx.settings->problemNotice();
    // Shown over the menu once it is up, not before it.
    if (!notices.isEmpty() && ctx.app)
      ctx.app->post([c = &ctx, notices]() {
        for (const QString& n : notices)
          c->dialogs->message({n, QStringLiteral("Velmo EVU"), MsgButtons::Ok, MsgIcon::Exclamation});
      });
  }
}

PictureButton* MainMenu::addButton(const QString& name, double left, double top, double width, double height,
                                   const QString& family, double points, bool bold, const QString& caption) {
  auto* b = new PictureButton(client_);
  b->setObjectName(name);
  QFont f(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  b->setFont(f);
  b->setText(caption);
  placeTwips(b, left, top, width, height);
  return b;
}

QAction* MainMenu::addEntry(const QString& name, const QString& caption, void (MainMenu::*handler)()) {
  QAction* a = menuBar_->addAction(caption);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, handler);
  return a;
}

PictureButton* MainMenu::button(const QString& name) const {
  return client_->findChild<PictureButton*>(name, Qt::FindDirectChildrenOnly);
}

QAction* MainMenu::menuEntry(const QString& name) const {
  for (QAction* a : menuBar_->actions())
    if (a->objectName() == name) return a;
  return nullptr;
}

void MainMenu::layoutChrome() {
  const int mh = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), mh);
  client_->setGeometry(0, mh, width(), std::max(0, height() - mh));
}

void MainMenu::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    resizeHandler();
  }
}

void MainMenu::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  layoutChrome();
  if (isVisible()) resizeHandler();
}

void MainMenu::resizeHandler() {
  ResizeForm(this, true);
  title_->setText(state().TitleCaption);
  centreOnScreen();
  const SharedState& s = state();
  if (s.ScreenWidthMm >= kMinScreenMm && s.ScreenHeightMm >= kMinScreenMm && ctx().screen) {
    const QSizeF twips = RSZForm(state(), *ctx().screen);
    // Sizing the window runs this handler once more, which scales the controls to the
    // new size and centres the window again.
    sizeToTwips(twips.width(), twips.height());
    update();
  }
}

void MainMenu::sizeToTwips(double width, double height) {
  // A fixed border: the examiner cannot drag the size, only the program sets it.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resizeTwips(width, height);
  setFixedSize(size());
}

void MainMenu::paintEvent(QPaintEvent*) {
  // Drawn straight into the window, at its size and only where asked: a kept copy would
  // cost a window's worth of memory for a picture that is painted once.
  QPainter p(this);
  p.fillRect(rect(), mainMenuColour());
  p.translate(client_->pos());
  paintMainMenuBackground(p, QSizeF(client_->size()));
}

bool MainMenu::leaveOpenTestKindMenu() {
  for (const char* name : {"mainA", "mainB"})
    if (auto* menu = qobject_cast<TestKindMenu*>(ctx().windows->find(QString::fromLatin1(name))))
      if (!menu->leaveForAnotherTest()) return false;
  return true;
}

void MainMenu::chooseTest(TestButton which, bool byClick) {
  SharedState& s = state();
  if (s.ScreenSizeEntered == 0) {
    ctx().dialogs->notice(QStringLiteral("You must enter the screen size first"));
    return;
  }
  // A test in progress belongs to its patient: it is cancelled only when the examiner
  // says so, and its windows go before another test starts.
  if (!mayCancelTestInProgress(ctx())) return;
  if (!leaveOpenTestKindMenu()) return;
  if (s.PatientEntered == 1) {
    ClearData(s);
    ctx().windows->refreshWindows();
  }
  QString menu;
  switch (which) {
    case TestButton::Chart:
      s.TestKind = QStringLiteral("Quor");
      menu = QStringLiteral("mainA");
      break;
    case TestButton::Deviation:
      s.TestKind = QStringLiteral("Torsion");
      if (byClick) s.DeviationLineVertical = 0;
      menu = QStringLiteral("mainA");
      break;
    case TestButton::Bsv:
      s.TestKind = QStringLiteral("BSV");
      menu = QStringLiteral("mainB");
      break;
    case TestButton::Ufof:
      s.TestKind = QStringLiteral("UFF");
      if (byClick) s.UFOFEye = QStringLiteral("OD");
      menu = QStringLiteral("mainB");
      break;
  }
  ctx().windows->open(menu, ShowMode::Modeless);
}

void MainMenu::chooseAcuity() {
  if (state().ScreenSizeEntered == 0) {
    ctx().dialogs->notice(QStringLiteral("You must enter the screen size first"));
    return;
  }
  if (!mayCancelTestInProgress(ctx())) return;
  if (!leaveOpenTestKindMenu()) return;
  // The menu unloads; the acuity test shows it afresh when it ends. Should the acuity
  // set-up not open, the menu comes back rather than leaving no window at all.
  unloading_ = true;
  if (!close()) {
    unloading_ = false;
    return;
  }
  AppContext* c = &ctx();
  c->app->post([c]() {
    c->windows->open(QStringLiteral("pl1"), ShowMode::Modeless);
    if (!c->windows->isLoaded(QStringLiteral("pl1"))) c->windows->open(QStringLiteral("mainC"), ShowMode::Modeless);
  });
}

void MainMenu::screenSize() {
  switch (ScreenSizeEntry(ctx())) {
    case ScreenSizeResult::Unchanged:
      break;
    case ScreenSizeResult::Saved:
      // Load afresh: defaults, settings file and the size that follows from them.
      unloading_ = true;
      ctx().windows->reload(formName());
      break;
    case ScreenSizeResult::KeptUnsaved:
      // The new size holds for this run: size the menu to it in place.
      resizeHandler();
      break;
  }
}

void MainMenu::hospital() { HospitalEntry(ctx()); }
void MainMenu::testingDistance() { TestingDistance(ctx()); }
void MainMenu::changePassword() { ChangePassword(ctx()); }
void MainMenu::setupHelp() { ctx().windows->open(QStringLiteral("HelpF"), ShowMode::Modeless); }
void MainMenu::about() { ctx().windows->open(QStringLiteral("About"), ShowMode::Modeless); }

void MainMenu::exitProgram() {
  if (leaving_) return;
  if (RunExitSteps(ctx())) leaving_ = true;
}

bool MainMenu::queryClose() {
  if (unloading_ || leaving_) return true;
  // The close box leaves the program like E&xit.
  if (RunExitSteps(ctx())) {
    leaving_ = true;
    return true;
  }
  return false;
}

}  // namespace evu
