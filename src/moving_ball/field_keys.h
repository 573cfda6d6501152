#pragma once
// Option and speed rules the moving-ball screens share (centre BSV, diplopia centre,
// UFOF): the speed keys, the ball-size answer, the colour choice and the ball cursor.
#include <QColor>
#include <QCursor>
#include <QString>
#include <functional>
#include <optional>

namespace evu {

struct AppContext;
struct SharedState;

// Up (faster) or Down (slower): BallStepPx changes by 0.1 in single precision, up to
// 3.0 (the last press may pass it by less than 0.1) and down to 0.1.
struct SpeedChange {
  bool changed = false;
  float step = 0;
  QString refusal;  // "This is as fast as it goes" / "This is as slow as it goes"
};
SpeedChange changeBallSpeed(float step, bool faster);

// The answer to "Please Enter ball diameter (Value between 5 and 10)": the size to
// store (made whole, halves to even), or nullopt when the box must be shown again.
std::optional<int> ballSizeFromAnswer(const QString& answer);
// Asks for the ball size until an answer in range or an empty one; nullopt: unchanged.
std::optional<int> askBallSize(AppContext& ctx, float current);
// F3 before the test: asks, and keeps an answer as BallSizePx; true when one was kept
// (the screen reloads).
bool askAndKeepBallSize(AppContext& ctx);

// F10 before the test: the court's lines hidden or shown again (the screen reloads).
void toggleCourtLines(SharedState& s);

// The option keys every moving-ball screen has alike: F10 the court's lines (then
// `reload`), F11 the ball cursor (`toggleCursor`). False for any other key.
bool sharedOptionKey(int key, SharedState& s, const std::function<void()>& reload,
                     const std::function<void()>& toggleCursor);

// The chosen colour as the screens keep it: RGB(197, 197, 197) becomes
// RGB(196, 196, 196).
QColor adjustPickedColour(const QColor& chosen);
// 0xRRGGBB of a colour, and back.
unsigned int rgbValue(const QColor& c);
QColor colourOf(unsigned int rgb);

// Opens the colour dialog (non-blocking) and calls `done` with the choice, or with
// nullopt when it was cancelled.
using ColourPicker = std::function<void(const QColor& current, std::function<void(std::optional<QColor>)> done)>;
ColourPicker qtColourPicker(class QWidget* parent);

// The ball cursor from "uff5.ico" in `folder`; nullopt when the file is missing or no
// picture.
std::optional<QCursor> ballCursorFrom(const QString& folder);

}  // namespace evu
