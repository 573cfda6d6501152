#pragma once
// The ten colour slots of the settings file: what each holds by default and how a
// colour text is written and read.
//
// A colour text is "red,green,blue", each a whole number 0..255 written as a number
// text with its sign position (" 150, 142, 138"). The defaults are the colours the
// colour windows open with, so a slot that was never saved (a fresh installation, an
// empty or damaged text) shows the same colours as its colour window.
#include <QColor>
#include <QString>
#include <optional>

namespace evu {

struct SharedState;

enum class ColourSlot {
  RightBack, RightLine, RightBall,
  LeftBack, LeftLine, LeftBall,
  DeviationBack, DeviationLine, DeviationBall,
};

// The slot's default colour.
QColor defaultColour(ColourSlot slot);
// The colour text of a colour, as the colour windows write it.
QString colourText(int red, int green, int blue);
QString colourText(const QColor& c);
// Reads a colour text: three whole numbers 0..255 separated by two commas, blanks
// around a number allowed. nullopt for anything else (empty, missing parts, a part that
// is not a number, a value above 255).
std::optional<QColor> parseColourText(const QString& text);
// The colour a slot's text stands for, its default when the text is empty or malformed.
QColor colourOrDefault(const QString& text, ColourSlot slot);
// The slot's colour text in the shared state.
const QString& colourTextOf(const SharedState& state, ColourSlot slot);
QString& colourTextOf(SharedState& state, ColourSlot slot);

}  // namespace evu
