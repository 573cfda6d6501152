/*
 * Maps each colour slot to its default colour and to its text field in the shared state, and
 * converts between QColor and the comma-separated colour text. colourOrDefault joins the parser to
 * the defaults, so a slot whose text fails to parse shows its default colour.
 */
#include "common/colour_defaults.h"

#include <QStringList>

#include "common/number_text.h"
#include "common/shared_state.h"

namespace evu {

QColor defaultColour(ColourSlot slot) {
  switch (slot) {
    case ColourSlot::RightBack: return QColor(150, 142, 138);
    case ColourSlot::RightLine: return QColor(122, 221, 235);
    case ColourSlot::RightBall: return QColor(170, 128, 128);
    case ColourSlot::LeftBack: return QColor(164, 85, 255);
    case ColourSlot::LeftLine: return QColor(255, 81, 0);
    case ColourSlot::LeftBall: return QColor(150, 217, 0);
    case ColourSlot::DeviationBack: return QColor(121, 187, 255);
    case ColourSlot::DeviationLine: return QColor(255, 187, 198);
    case ColourSlot::DeviationBall: return QColor(103, 255, 150);
  }
  // Reached only for a value outside the enumeration, which gives black.
  return QColor(0, 0, 0);
}

QString colourText(int red, int green, int blue) {
  // numberText puts a blank before each non-negative part, so (150, 142, 138) becomes " 150, 142,
  // 138".
  return numberText(red) + QLatin1Char(',') + numberText(green) + QLatin1Char(',') + numberText(blue);
}

QString colourText(const QColor& c) { return colourText(c.red(), c.green(), c.blue()); }

std::optional<QColor> parseColourText(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 3) return std::nullopt;
  int v[3];
  for (int i = 0; i < 3; ++i) {
    const QString p = parts[i].trimmed();
    // Digits only, at most three: signs, "-1", "0255" and "1.5" are all refused, so toInt cannot
    // fail here.
    if (p.isEmpty() || p.size() > 3) return std::nullopt;
    for (QChar ch : p)
      if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    v[i] = p.toInt();
    if (v[i] > 255) return std::nullopt;
  }
  return QColor(v[0], v[1], v[2]);
}

QColor colourOrDefault(const QString& text, ColourSlot slot) {
  if (auto c = parseColourText(text)) return *c;
  return defaultColour(slot);
}

const QString& colourTextOf(const SharedState& s, ColourSlot slot) {
  switch (slot) {
    case ColourSlot::RightBack: return s.RightBackColor;
    case ColourSlot::RightLine: return s.RightLineColor;
    case ColourSlot::RightBall: return s.RightBallColor;
    case ColourSlot::LeftBack: return s.LeftBackColor;
    case ColourSlot::LeftLine: return s.LeftLineColor;
    case ColourSlot::LeftBall: return s.LeftBallColor;
    case ColourSlot::DeviationBack: return s.DeviationBackColor;
    case ColourSlot::DeviationLine: return s.DeviationLineColor;
    case ColourSlot::DeviationBall: return s.DeviationBallColor;
  }
  // Fallback for an out-of-range slot value, so every path returns a reference.
  return s.RightBackColor;
}

QString& colourTextOf(SharedState& s, ColourSlot slot) {
  // The const overload returns a reference into the non-const state passed in. Casting away const
  // therefore names that member itself, and one switch serves both overloads.
  return const_cast<QString&>(colourTextOf(static_cast<const SharedState&>(s), slot));
}

}  // namespace evu
