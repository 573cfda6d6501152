/*
 * Builds the fixed-size suggested-diagnosis dialog from twip positions: three captions, three
 * editable text boxes and an exit button. refreshFromState sets the shared line break to CR LF,
 * analyses the test in ShownTestIndex through diagnoseTest, and turns each text's CR LF into plain
 * newlines for the boxes. Escape is routed to the exit button. Each time the window is shown, it
 * is centred and the button takes focus.
 */
#include "chart_analysis/diagnose_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>

#include "chart_results/results_look.h"
#include "common/shared_state.h"

namespace evu {

namespace {

// Client area of the fixed 9855 x 6930 twip window, its border and caption taken off.
constexpr double kClientWidthTwips = 9765;
constexpr double kClientHeightTwips = 6540;

// The exit button's face colour.
void buttonFace(QPushButton* b, const QColor& face) {
  // Only the button's face colour changes; autoFillBackground makes the widget paint that palette
  // colour behind itself.
  QPalette p = b->palette();
  p.setColor(QPalette::Button, face);
  b->setPalette(p);
  b->setAutoFillBackground(true);
}

// Each CR LF pair becomes one newline; a lone CR is left as it is.
QString boxText(const QString& text) { return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

DiagnoseWindow::DiagnoseWindow(AppContext& ctx, QWidget* parent) : Form(ctx, QStringLiteral("Diagnose"), parent) {
  setWindowTitle(QStringLiteral("Velmo EVU - Diagnosis"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setDesignColours(this, Qt::black, QColor(255, 192, 192));

  // Every caption shares the bold 9.75-point Tahoma font and black text; only the place, back
  // colour and centring differ.
  auto caption = [this](const char* name, const QString& text, double l, double t, double w, double h,
                        const QColor& back, bool centred) {
    auto* lb = new QLabel(text, this);
    lb->setObjectName(QString::fromLatin1(name));
    lb->setFont(designFont("Tahoma", 9.75, true));
    setDesignColours(lb, Qt::black, back);
    if (centred) lb->setAlignment(Qt::AlignCenter);
    placeTwips(lb, l, t, w, h);
    return lb;
  };
  caption("Label1", QStringLiteral("Findings Right Eye"), 600, 540, 1995, 345, QColor(192, 255, 192), true);
  caption("Label3", QStringLiteral("Findings Left Eye"), 5130, 570, 1785, 345, QColor(192, 255, 192), false);
  caption("Label2", QStringLiteral("Possible Diagnosis based on test No:"), 660, 3930, 3675, 375,
          QColor(218, 231, 124), false);

  auto box = [this](const char* name, double l, double t, double w, double h) {
    auto* b = new QPlainTextEdit(this);
    b->setObjectName(QString::fromLatin1(name));
    // Tab moves focus instead of inserting a tab, so the tab order set below passes through the
    // boxes.
    b->setTabChangesFocus(true);
    QPalette p = b->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    b->setPalette(p);
    placeTwips(b, l, t, w, h);
    return b;
  };
  text1_ = box("Text1", 540, 990, 4185, 2475);
  text2_ = box("Text2", 5100, 1020, 4185, 2475);
  text3_ = box("Text3", 630, 4440, 4185, 2025);

  exit_ = new QPushButton(QStringLiteral("E&xit"), this);
  exit_->setObjectName(QStringLiteral("BTN_Cancel"));
  exit_->setFont(designFont("MS Sans Serif", 9.75, true));
  buttonFace(exit_, QColor(0, 255, 0));
  placeTwips(exit_, 6570, 5070, 1005, 495);
  connect(exit_, &QPushButton::clicked, this, [this] { close(); });

  // Tab goes from the exit button to the right-eye box, then the left-eye box, then the diagnosis
  // box.
  setTabOrder(exit_, text1_);
  setTabOrder(text1_, text2_);
  setTabOrder(text2_, text3_);

  // Sized once to the client area and then fixed, so the twip placements keep their relation to
  // the window.
  resizeTwips(kClientWidthTwips, kClientHeightTwips);
  setFixedSize(size());
  // Filled in the constructor, so the boxes hold their text before the window is first shown.
  refreshFromState();
}

void DiagnoseWindow::refreshFromState() {
  SharedState& s = state();
  // The shared LineBreak is set to CR LF before the analysis, which also changes it for any later
  // reader of the state.
  s.LineBreak = QStringLiteral("\r\n");
  texts_ = diagnoseTest(s, s.ShownTestIndex);
  text1_->setPlainText(boxText(texts_.rightFindings));
  text2_->setPlainText(boxText(texts_.leftFindings));
  text3_->setPlainText(boxText(texts_.statement));
  exit_->setFocus();
}

void DiagnoseWindow::keyPressEvent(QKeyEvent* event) {
  // The exit button is the window's cancel button: Escape anywhere presses it (the
  // boxes and the button leave Escape to the window).
  if (event->key() == Qt::Key_Escape) {
    exit_->click();
    return;
  }
  Form::keyPressEvent(event);
}

void DiagnoseWindow::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  // Centring comes after the base's show handling and is repeated on every show.
  centreOnScreen();
  exit_->setFocus();
}

}  // namespace evu
