/*
 * Registers substitute families with Qt, so that a font naming one of the listed families is drawn
 * with the first of its substitutes that is installed. Serif, sans-serif and monospaced names each
 * get their own list. Every call appends the same lists again.
 */
#include "platform/fonts.h"

#include <QFont>
#include <QStringList>

namespace evu {

void installFontSubstitutions() {
  const QStringList serif{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
  const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
  const QStringList condensed{QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans Narrow"),
                              QStringLiteral("DejaVu Sans")};
  QFont::insertSubstitutions(QStringLiteral("Times New Roman"), serif);
  QFont::insertSubstitutions(QStringLiteral("Georgia"), serif);
  QFont::insertSubstitutions(QStringLiteral("Palatino Linotype"), serif);
  QFont::insertSubstitutions(QStringLiteral("Book Antiqua"), serif);
  // This display face maps to the narrow families first, with plain DejaVu Sans as the last
  // resort.
  QFont::insertSubstitutions(QStringLiteral("Impact"), condensed);
  QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
  QFont::insertSubstitutions(QStringLiteral("Tahoma"), sans);
  QFont::insertSubstitutions(QStringLiteral("Verdana"), sans);
  QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"), sans);
  QFont::insertSubstitutions(QStringLiteral("Courier New"),
                             {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
}

}  // namespace evu
