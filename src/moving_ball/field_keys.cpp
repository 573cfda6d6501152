/*
 * Turns the moving-ball screens' option keys into changes of SharedState: the speed step, the ball
 * size, the court lines and the colours. Questions go to the examiner through the context's
 * dialogs, or through a window-modal colour dialog whose answer arrives later through a callback.
 * Colours travel between QColor and packed 0xRRGGBB values.
 */
#include "moving_ball/field_keys.h"

#include <QColorDialog>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <cmath>

#include "common/number_text.h"
#include "common/safe_file.h"
#include "platform/app_context.h"

namespace evu {

namespace {
// The icon file is small; anything larger is not ours.
constexpr qint64 kMaxIconBytes = 1 << 20;
}  // namespace

SpeedChange changeBallSpeed(float step, bool faster) {
  SpeedChange r;
  r.step = step;
  if (faster) {
    // At 3.0 or above, a refusal is returned with changed false and the step untouched; 2.95
    // becomes about 3.05, and the next press is refused.
    if (step >= 3.0f) {
      r.refusal = QStringLiteral("This is as fast as it goes");
      return r;
    }
    r.step = step + 0.1f;
  } else {
    // The floor works the same way: a step at or below 0.1 is refused.
    if (0.1f >= step) {
      r.refusal = QStringLiteral("This is as slow as it goes");
      return r;
    }
    r.step = step - 0.1f;
  }
  r.changed = true;
  return r;
}

std::optional<int> ballSizeFromAnswer(const QString& answer) {
  // Asked again while the leading number is below 5 or the answer, as a number, above
  // 10; an answer that is no number at all counts as above 10.
  if (leadingNumber(answer) < 5) return std::nullopt;
  bool ok = false;
  const double v = answer.trimmed().toDouble(&ok);
  // " 7.5" parses, passes both checks and rounds to 8, and 6.5 rounds to 6, halves going to even;
  // 12 fails here.
  if (!ok || !std::isfinite(v) || v > 10) return std::nullopt;
  return static_cast<int>(roundHalfEven(v));
}

std::optional<int> askBallSize(AppContext& ctx, float current) {
  InputRequest req;
  req.prompt = QStringLiteral("Please Enter ball diameter (Value between 5 and 10)");
  req.title = QString();  // no title of its own
  req.proposed = numberTextBare(current);
  while (true) {
    const std::optional<QString> answer = ctx.dialogs->input(req);
    // Cancel or an empty answer ends the loop with no change, and a rejected answer is proposed
    // again in the next box.
    if (!answer || answer->isEmpty()) return std::nullopt;
    if (const auto size = ballSizeFromAnswer(*answer)) return size;
    req.proposed = *answer;
  }
}

bool askAndKeepBallSize(AppContext& ctx) {
  const auto size = askBallSize(ctx, ctx.state->BallSizePx);
  if (size) ctx.state->BallSizePx = static_cast<float>(*size);
  return size.has_value();
}

// -1 means hidden; any other value, 0 included, becomes -1.
void toggleCourtLines(SharedState& s) { s.FieldLinesHidden = s.FieldLinesHidden == -1 ? 0 : -1; }

QColor adjustPickedColour(const QColor& c) {
  // Only the exact grey 197 is moved to 196; rebuilding from red, green and blue also drops alpha.
  if (c.red() == 197 && c.green() == 197 && c.blue() == 197) return QColor(196, 196, 196);
  return QColor(c.red(), c.green(), c.blue());
}

unsigned int rgbValue(const QColor& c) {
  // RGB(1, 2, 3) packs to 0x010203, and colourOf ignores any bits above the low 24.
  return (static_cast<unsigned>(c.red()) << 16) | (static_cast<unsigned>(c.green()) << 8) |
         static_cast<unsigned>(c.blue());
}

QColor colourOf(unsigned int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

ColourPicker qtColourPicker(QWidget* parent) {
  QPointer<QWidget> owner(parent);
  return [owner](const QColor& current, std::function<void(std::optional<QColor>)> done) {
    // If the parent window is gone, no dialog opens and `done` is never called.
    if (!owner) return;
    auto* dlg = new QColorDialog(current, owner);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowModality(Qt::WindowModal);
    // The shared flag lets finished report nullopt only when colorSelected has not already
    // answered, so `done` runs once per dialog.
    auto chosen = std::make_shared<bool>(false);
    QObject::connect(dlg, &QColorDialog::colorSelected, dlg, [done, chosen](const QColor& c) {
      *chosen = true;
      if (done) done(c);
    });
    QObject::connect(dlg, &QDialog::finished, dlg, [done, chosen](int) {
      if (!*chosen && done) done(std::nullopt);
    });
    dlg->open();  // no nested event loop: the answer comes through the signals
  };
}

std::optional<QCursor> ballCursorFrom(const QString& folder) {
  if (folder.isEmpty()) return std::nullopt;
  const FileRead r = readRegularFile(QDir(folder).filePath(QStringLiteral("uff5.ico")), kMaxIconBytes);
  if (!r.ok()) return std::nullopt;
  QPixmap pm;
  if (!pm.loadFromData(r.bytes) || pm.isNull()) return std::nullopt;
  // The hotspot is the picture's centre: a 32 by 32 icon gives (16, 16).
  return QCursor(pm, pm.width() / 2, pm.height() / 2);
}

bool sharedOptionKey(int key, SharedState& s, const std::function<void()>& reload,
                     const std::function<void()>& toggleCursor) {
  // Only F10 and F11 return true, so the caller can handle any other key itself; F10 reloads after
  // the toggle.
  switch (key) {
    case Qt::Key_F10:
      toggleCourtLines(s);
      reload();
      return true;
    case Qt::Key_F11:
      toggleCursor();
      return true;
    default:
      return false;
  }
}

}  // namespace evu
