/*
 * Builds the fixed-size About dialog: a pale yellow form holding two framed caption labels, an OK
 * button, a painted emblem, a title label and a read-only text box. All five texts come from
 * state().EncodedAboutTexts through decodedAboutTexts, called once by the constructor. Widgets are
 * placed in twips through placeTwips or pxX/pxY. The OK button, focused last, and Escape while it
 * has focus both close the dialog, and each resize that leaves the window in its normal state
 * recentres it.
 */
#include "shell/about_window.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/text_codec.h"

namespace evu {

namespace {

// The emblem: an eye behind the red and green halves of the test goggles.
QPixmap emblem() {
  // Drawn in code at a fixed 137 by 121 pixels on the same pale yellow as the window, so it sits
  // on the form without a visible box.
  QPixmap pm(137, 121);
  pm.fill(QColor(255, 255, 192));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 40, 40));
  p.drawRoundedRect(QRectF(6, 20, 62, 80), 18, 18);
  p.setBrush(QColor(40, 170, 70));
  p.drawRoundedRect(QRectF(69, 20, 62, 80), 18, 18);
  QPainterPath eye;
  eye.moveTo(14, 60);
  eye.quadTo(68.5, 8, 123, 60);
  eye.quadTo(68.5, 112, 14, 60);
  p.setBrush(Qt::white);
  p.setPen(QPen(Qt::black, 2.5));
  p.drawPath(eye);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 90, 170));
  p.drawEllipse(QPointF(68.5, 60), 21, 21);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(68.5, 60), 9, 9);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(74, 54), 3.5, 3.5);
  return pm;
}

void panelStyle(QLabel* l) {
  l->setFrameStyle(QFrame::Panel | QFrame::Raised);
  l->setLineWidth(2);
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
}

}  // namespace

// Always yields exactly five strings. Entries missing from the list, or that Shrink can't decode,
// become empty, so the constructor can index t[0]..t[4] without checks.
QStringList decodedAboutTexts(const QStringList& encoded) {
  QStringList out;
  for (int i = 0; i < 5; ++i) {
    const auto t = i < encoded.size() ? Shrink(encoded.at(i)) : std::nullopt;
    out << (t ? *t : QString());
  }
  return out;
}

About::About(AppContext& ctx, QWidget* parent) : Form(ctx, QStringLiteral("About"), parent) {
  setWindowTitle(QStringLiteral("Linvara"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(pxX(6975), pxY(5085));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 192));
  setPalette(pal);

  const QStringList t = decodedAboutTexts(state().EncodedAboutTexts);

  aa1_ = new QLabel(this);
  aa1_->setObjectName(QStringLiteral("aa1"));
  panelStyle(aa1_);
  placeTwips(aa1_, 480, 240, 6015, 1455);
  // The first two texts share one label, separated by two carriage returns. The stored caption
  // keeps the CRs, while the label shows them as line breaks.
  aa1Caption_ = t[0] + QStringLiteral("\r\r") + t[1];
  aa1_->setText(QString(aa1Caption_).replace(QLatin1Char('\r'), QLatin1Char('\n')));

  aa2_ = new QLabel(this);
  aa2_->setObjectName(QStringLiteral("aa2"));
  panelStyle(aa2_);
  placeTwips(aa2_, 480, 1920, 4845, 855);
  aa2_->setText(t[2]);

  Command1_ = new QPushButton(QStringLiteral("OK"), this);
  Command1_->setObjectName(QStringLiteral("Command1"));
  QFont bf(QStringLiteral("MS Sans Serif"));
  bf.setPointSizeF(12);
  bf.setBold(true);
  Command1_->setFont(bf);
  placeTwips(Command1_, 5625, 2115, 840, 480);
  connect(Command1_, &QPushButton::clicked, this, [this] { close(); });

  Picture1_ = new QLabel(this);
  Picture1_->setObjectName(QStringLiteral("Picture1"));
  const QPixmap pm = emblem();
  Picture1_->setPixmap(pm);
  // The picture box sizes itself to its picture.
  Picture1_->setGeometry(pxX(480), pxY(3000), pm.width(), pm.height());

  Label1_ = new QLabel(this);
  Label1_->setObjectName(QStringLiteral("Label1"));
  QFont lf(QStringLiteral("Tahoma"));
  lf.setPointSizeF(12);
  lf.setBold(true);
  Label1_->setFont(lf);
  Label1_->setAlignment(Qt::AlignCenter);
  placeTwips(Label1_, 2775, 3060, 3690, 420);
  Label1_->setText(t[3]);
  // A text wider than the label is shown whole in a smaller size rather than cut off.
  while (lf.pointSizeF() > 7 && QFontMetrics(lf).horizontalAdvance(t[3]) > Label1_->width() - 4) {
    // Example: a 12-point title too wide for the label steps down to 11.5, then 11 and so on,
    // stopping at the first size that fits the label width less 4 pixels, or at 7 points.
    lf.setPointSizeF(lf.pointSizeF() - 0.5);
    Label1_->setFont(lf);
  }

  Text1_ = new QPlainTextEdit(this);
  Text1_->setObjectName(QStringLiteral("Text1"));
  QFont tf(QStringLiteral("Tahoma"));
  tf.setPointSizeF(9.75);
  Text1_->setFont(tf);
  QPalette tp = Text1_->palette();
  tp.setColor(QPalette::Base, Qt::white);
  // Disabling makes the box read-only; the Disabled colours are set to the enabled ones so the
  // text does not turn grey.
  tp.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
  tp.setColor(QPalette::Text, Qt::black);
  tp.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
  Text1_->setPalette(tp);
  Text1_->setPlainText(t[4]);
  Text1_->setEnabled(false);
  placeTwips(Text1_, 2820, 3570, 3705, 1350);

  // Focus starts on OK, which lets Escape close the dialog straight away.
  Command1_->setFocus();
}

void About::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  // A minimised, maximised or full-screen window is not moved.
  if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) centreOnScreen();
}

void About::keyPressEvent(QKeyEvent* event) {
  // Any other key, or Escape while focus is elsewhere, goes to Form's handling.
  if (event->key() == Qt::Key_Escape && focusWidget() == Command1_) {
    close();
    return;
  }
  Form::keyPressEvent(event);
}

}  // namespace evu
