/*
 * Builds the shared dialog look from Qt palettes and fonts. styleDialogWindow sets a window's
 * frame flags, caption, background colour and font. The three make functions each create a label,
 * line edit or push button under the given parent, with a bold font from dialogFont. Because each
 * widget is created with that parent, Qt's parent ownership deletes it along with the parent.
 */
#include "records/patient_dialog_style.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace evu {

namespace {

// Every dialog font is bold; only the family and the size change, and the size takes fractional
// points such as 8.25.
QFont dialogFont(const QString& family, double points) {
  QFont f(family);
  f.setPointSizeF(points);
  f.setBold(true);
  return f;
}

}  // namespace

void styleDialogWindow(QWidget* window, const QString& caption, const QColor& back, const QString& fontFamily,
                       double fontPoints) {
  window->setWindowTitle(caption);
  // A fixed dialog frame with a close box only.
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
  QPalette p = window->palette();
  p.setColor(QPalette::Window, back);
  window->setPalette(p);
  // Without autofill, the palette's Window colour would not be painted behind the window's
  // children.
  window->setAutoFillBackground(true);
  window->setFont(dialogFont(fontFamily, fontPoints));
}

QLabel* makeDialogLabel(QWidget* parent, const char* name, const QString& text, bool whiteBack, double fontPoints) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setTextFormat(Qt::PlainText);
  l->setText(text);
  l->setFont(dialogFont(QStringLiteral("MS Sans Serif"), fontPoints));
  QPalette p = l->palette();
  // The label gets the same colours in all three groups so it looks the same when disabled; it is
  // disabled below so it never takes clicks or focus.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::WindowText, QColor(0, 0, 192));
    if (whiteBack) p.setColor(group, QPalette::Window, Qt::white);
  }
  l->setPalette(p);
  // Only a white-backed label paints its own background and gets a 3-pixel text indent; any other
  // label lets the parent's colour show through.
  l->setAutoFillBackground(whiteBack);
  if (whiteBack) l->setIndent(3);
  l->setEnabled(false);
  l->setFocusPolicy(Qt::NoFocus);
  return l;
}

QLineEdit* makeDialogBox(QWidget* parent, const char* name, double fontPoints) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setFont(dialogFont(QStringLiteral("MS Sans Serif"), fontPoints));
  QPalette p = e->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Text, QColor(128, 0, 0));
    p.setColor(group, QPalette::Base, Qt::white);
  }
  // Unlike the labels, a disabled box gets its own paler text and a grey base, so the examiner can
  // see it is disabled.
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 80, 80));
  p.setColor(QPalette::Disabled, QPalette::Base, QColor(236, 236, 236));
  e->setPalette(p);
  return e;
}

QPushButton* makeDialogButton(QWidget* parent, const char* name, const QString& caption, double fontPoints) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setFont(dialogFont(QStringLiteral("MS Sans Serif"), fontPoints));
  // With auto-default off, a focused button in a dialog does not become the default button that
  // Enter presses.
  b->setAutoDefault(false);
  return b;
}

}  // namespace evu
