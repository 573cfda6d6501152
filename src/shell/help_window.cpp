#include "shell/help_window.h"

#include <QLabel>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/shared_state.h"

namespace evu {

namespace {

const char* const kParagraphs[] = {
    "The system works best with a display screen of 50 inches or more: a 50-inch screen is 1107 mm "
    "wide and 622 mm high, which gives a testing distance of 37 cm. A smaller screen of at least "
    "250 x 250 mm serves for trying the system and for training on a PC. The width and height of "
    "the screen in millimetres must be entered before the system can be used; the \"Testing "
    "Distance\" entry of the main menu gives the testing distance for given screen dimensions. A "
    "screen resolution whose width is 1.6 times its height is best. The program needs write access "
    "to its program folder, where it keeps its settings, and to its test-file folders to save "
    "tests; it does not need administrator rights.",

    "Fix the display screen on a wall or on an adjustable or motorised table. In both cases a chin "
    "rest holds the patient's head during testing, and the chin rest and the screen are fixed so "
    "that the distance from the patient's eye to the screen equals the testing distance that "
    "belongs to the screen size. Before testing, set the height of the chin rest or of the table "
    "so that the pupils of both eyes are level with the centre of the test screen.",

    "The \"Plot Eye Movements (PEM)\" and \"Measure Deviation\" tests need red/green glasses. If a "
    "shadow of the object on the screen is seen with the other eye, press F5 to choose another "
    "display option in the tests that have more than one. Alternatively, press F3 to adjust that "
    "test's screen colours until the shadow disappears; the result can be saved for later use. If "
    "a shadow remains, the display's own brightness and contrast settings may help. Keep a copy of "
    "the settings file \"Hospital.dat\", which holds the test-screen colours in use before any "
    "change, in case new colours turn out worse.",

    "Press F1 for help at different testing or display screens.",
};

// The test set-up: the large screen on its table, the chin rest and a seated patient.
QPixmap setupPicture(QSize size) {
  QPixmap pm(size);
  const double w = size.width(), h = size.height();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient wall(0, 0, 0, h);
  wall.setColorAt(0, QColor(225, 228, 232));
  wall.setColorAt(1, QColor(200, 204, 210));
  p.fillRect(QRectF(0, 0, w, h * 0.8), wall);
  p.fillRect(QRectF(0, h * 0.8, w, h * 0.2), QColor(150, 125, 100));
  // Table and screen.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 70, 55));
  p.drawRect(QRectF(w * 0.52, h * 0.62, w * 0.44, h * 0.04));
  p.drawRect(QRectF(w * 0.56, h * 0.66, w * 0.03, h * 0.17));
  p.drawRect(QRectF(w * 0.89, h * 0.66, w * 0.03, h * 0.17));
  p.setBrush(QColor(30, 30, 30));
  p.drawRoundedRect(QRectF(w * 0.50, h * 0.10, w * 0.48, h * 0.48), 6, 6);
  p.setBrush(Qt::black);
  p.drawRect(QRectF(w * 0.52, h * 0.13, w * 0.44, h * 0.42));
  p.drawRect(QRectF(w * 0.72, h * 0.58, w * 0.04, h * 0.04));
  // Chart on the screen: red target circle and green ball.
  p.setPen(QPen(QColor(0, 160, 0), 1.5));
  for (int i = 0; i < 5; ++i) {
    const double x = w * (0.56 + 0.09 * i);
    p.drawLine(QPointF(x, h * 0.16), QPointF(x, h * 0.52));
    const double y = h * (0.16 + 0.09 * i);
    p.drawLine(QPointF(w * 0.56, y), QPointF(w * 0.92, y));
  }
  p.setPen(QPen(QColor(220, 0, 0), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(w * 0.83, h * 0.25), w * 0.02, w * 0.02);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 200, 0));
  p.drawEllipse(QPointF(w * 0.80, h * 0.28), w * 0.012, w * 0.012);
  // Chin-rest stand.
  p.setBrush(QColor(120, 120, 130));
  p.drawRect(QRectF(w * 0.36, h * 0.40, w * 0.015, h * 0.43));
  p.drawRect(QRectF(w * 0.32, h * 0.82, w * 0.10, h * 0.02));
  p.drawRoundedRect(QRectF(w * 0.33, h * 0.385, w * 0.07, h * 0.025), 3, 3);
  // Seated patient, facing the screen.
  p.setBrush(QColor(70, 90, 140));
  QPainterPath body;
  body.moveTo(w * 0.18, h * 0.80);
  body.lineTo(w * 0.22, h * 0.47);
  body.quadTo(w * 0.28, h * 0.40, w * 0.32, h * 0.47);
  body.lineTo(w * 0.30, h * 0.66);
  body.lineTo(w * 0.36, h * 0.66);
  body.lineTo(w * 0.36, h * 0.82);
  body.lineTo(w * 0.31, h * 0.82);
  body.lineTo(w * 0.31, h * 0.72);
  body.lineTo(w * 0.18, h * 0.72);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(QColor(225, 185, 150));
  p.drawEllipse(QPointF(w * 0.34, h * 0.33), w * 0.035, h * 0.06);
  // Goggles: red in front of the right eye.
  p.setBrush(QColor(220, 30, 30));
  p.drawRect(QRectF(w * 0.355, h * 0.31, w * 0.02, h * 0.02));
  // Chair.
  p.setBrush(QColor(60, 60, 60));
  p.drawRect(QRectF(w * 0.12, h * 0.72, w * 0.20, h * 0.03));
  p.drawRect(QRectF(w * 0.13, h * 0.45, w * 0.025, h * 0.30));
  p.drawRect(QRectF(w * 0.20, h * 0.75, w * 0.02, h * 0.08));
  p.end();
  return pm;
}

}  // namespace

QString setupHelpText(const QString& lineBreak) {
  QString text = lineBreak;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) text += lineBreak + lineBreak;
    text += QString::fromLatin1(kParagraphs[i]);
  }
  return text;
}

namespace {
constexpr double kDesignWidthTwips = 12615, kDesignHeightTwips = 13125;
constexpr double kTextTopTwips = 6000, kTextBottomGapTwips = 300;
// The smallest the window is made to fit a screen: the picture, the Exit button and the text box's width
// stay in view, and the text box keeps a dozen lines.
constexpr double kMinimumWidthTwips = 11900, kMinimumHeightTwips = 9900;
}  // namespace

HelpF::HelpF(AppContext& ctx, QWidget* parent) : Form(ctx, QStringLiteral("HelpF"), parent) {
  setWindowTitle(QStringLiteral("HelpF"));
  resizeTwips(kDesignWidthTwips, kDesignHeightTwips);

  // Help boxes of other windows that join lines with LineBreak without setting it use
  // the value set here.
  state().LineBreak = QStringLiteral("\r\n");

  Picture1_ = new QLabel(this);
  Picture1_->setObjectName(QStringLiteral("Picture1"));
  placeTwips(Picture1_, 2130, 90, 7725, 5805);
  Picture1_->setFrameStyle(QFrame::Box | QFrame::Plain);
  Picture1_->setPixmap(setupPicture(Picture1_->size()));

  Text1_ = new QPlainTextEdit(this);
  Text1_->setObjectName(QStringLiteral("Text1"));
  Text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont tf = Text1_->font();
  tf.setPointSizeF(12);
  Text1_->setFont(tf);
  placeTwips(Text1_, 2130, kTextTopTwips, 7725, kDesignHeightTwips - kTextTopTwips - kTextBottomGapTwips);
  // The text box shows line feeds; the text itself is built with the shared line break.
  Text1_->setPlainText(setupHelpText(state().LineBreak).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

  Command1_ = new QPushButton(QStringLiteral("E&xit"), this);
  Command1_->setObjectName(QStringLiteral("Command1"));
  QFont bf(QStringLiteral("MS Sans Serif"));
  bf.setPointSizeF(13.5);
  Command1_->setFont(bf);
  placeTwips(Command1_, 10680, 8790, 1065, 765);
  connect(Command1_, &QPushButton::clicked, this, [this] { close(); });

  // On a screen too low for it, the window is made lower when it is centred, down to where
  // the text box keeps a few lines, which it scrolls; its title bar stays on the screen.
  fitToScreenWhenCentred(QSize(pxX(kMinimumWidthTwips), pxY(kMinimumHeightTwips)));
}

QString HelpF::helpText() const { return Text1_->toPlainText(); }

void HelpF::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) centreOnScreen();
  // The text box reaches down to its gap above the window's bottom edge, at the height the
  // centring left (it may have fitted the window to the screen).
  Text1_->resize(Text1_->width(), std::max(0, height() - pxY(kTextTopTwips) - pxY(kTextBottomGapTwips)));
}

}  // namespace evu
