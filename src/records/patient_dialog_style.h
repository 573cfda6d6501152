#pragma once
// Look shared by the patient and test data dialogs: fixed dialog frames, blue-on-white
// caption labels, dark red text in white boxes, and plain text everywhere.
#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace evu {

void styleDialogWindow(QWidget* window, const QString& caption, const QColor& back, const QString& fontFamily,
                       double fontPoints);
// A caption label: plain text, blue, shown the same whether enabled or not.
QLabel* makeDialogLabel(QWidget* parent, const char* name, const QString& text, bool whiteBack,
                        double fontPoints);
QLineEdit* makeDialogBox(QWidget* parent, const char* name, double fontPoints);
QPushButton* makeDialogButton(QWidget* parent, const char* name, const QString& caption, double fontPoints);

}  // namespace evu
