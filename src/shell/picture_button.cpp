#include "shell/picture_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace evu {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::setPictureMaker(PictureMaker maker) {
  maker_ = std::move(maker);
  picture_ = QPixmap();
  update();
}

void PictureButton::setDisplayOnly(bool on) {
  displayOnly_ = on;
  setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents, on);
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const bool down = isDown() && !displayOnly_;
  // Making the kept picture for a new size is the one thing painting does besides
  // painting; it changes nothing anyone reads.
  if (maker_ && picture_.size() != r.size()) picture_ = maker_(r.size());
  if (!picture_.isNull()) {
    p.drawPixmap(r.topLeft(), picture_);
  } else {
    p.fillRect(r, palette().button());
  }
  // Bevel: light top and left, dark bottom and right; pressed, the other way round.
  const QColor light(255, 255, 255, 200), dark(0, 0, 0, 170), mid(0, 0, 0, 90);
  const QColor tl = down ? dark : light, br = down ? light : dark;
  p.setPen(tl);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
  p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
  p.setPen(br);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  p.setPen(down ? QColor(255, 255, 255, 90) : mid);
  p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
  p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));

  if (!text().isEmpty()) {
    const QRect tr = r.adjusted(4, 2, -4, -2).translated(down ? 1 : 0, down ? 1 : 0);
    p.setFont(font());
    // Switched off, the caption greys as the platform's own buttons do; the picture and
    // bevel stay. A display-only panel is never switched off, whatever its window is.
    const bool switchedOff = !isEnabled() && !displayOnly_;
    p.setPen(switchedOff ? palette().color(QPalette::Disabled, QPalette::ButtonText) : textColour_);
    // Captions of display-only panels are plain text: an "&" there is shown as such.
    const int mnemonic = displayOnly_ ? 0 : Qt::TextShowMnemonic;
    p.drawText(tr, Qt::AlignCenter | mnemonic | Qt::TextWordWrap, text());
  }
  if (hasFocus()) {
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    opt.rect = r.adjusted(5, 5, -5, -5);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
  }
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
  if (!displayOnly_ && !event->text().isEmpty() && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
    event->accept();
    if (!event->isAutoRepeat()) emit characterPressed();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void PictureButton::keyReleaseEvent(QKeyEvent* event) {
  // The space bar was taken as a character: it must not click as well.
  if (event->key() == Qt::Key_Space && !displayOnly_) {
    event->accept();
    return;
  }
  QAbstractButton::keyReleaseEvent(event);
}

}  // namespace evu
