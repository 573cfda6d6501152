/*
 * Maps the grating window's keys to actions and moves an acuity run through its levels and
 * attempts in AcuityState. InitPLTest sizes both answer arrays and resets the indices and flags.
 * Each display's side comes from drawGratingSide. recordAnswer stores side and letter, then
 * advances the attempt, the level, or the single-level attempt, and sets PLTestDone to -1 when the
 * run ends. chooseSingleLevel, stepLevel and repeatLevel move the indices between answers. The
 * flags PLSingleLevelMode, GratingUpDown, PLTestDone and PLGrayAdjusting use -1 for on and 0 for
 * off.
 */
#include "acuity_test/acuity_run.h"

#include <cmath>

#include "acuity_test/acuity_levels.h"

namespace evu {

GratingKey gratingKeyAction(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  // Plus and Minus count only from the numeric keypad; the main keyboard's give None.
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  switch (key) {
    case Qt::Key_F3: return GratingKey::ToggleUpDown;
    case Qt::Key_F4: return GratingKey::GrayAdjust;
    case Qt::Key_F5: return GratingKey::ToggleNotation;
    case Qt::Key_F6: return GratingKey::ToggleDistance;
    case Qt::Key_F7: return GratingKey::ToggleShape;
    case Qt::Key_F8: return GratingKey::ToggleLabel;
    case Qt::Key_F9: return GratingKey::HideGrating;
    case Qt::Key_F12: return GratingKey::FaceCatch;
    case Qt::Key_Plus: return keypad ? GratingKey::KeypadPlus : GratingKey::None;
    case Qt::Key_Minus: return keypad ? GratingKey::KeypadMinus : GratingKey::None;
    case Qt::Key_Right:
    case Qt::Key_R: return GratingKey::AnswerRight;
    case Qt::Key_Left:
    case Qt::Key_L: return GratingKey::AnswerLeft;
    case Qt::Key_Up:
    case Qt::Key_U: return GratingKey::AnswerUp;
    case Qt::Key_Down:
    case Qt::Key_D: return GratingKey::AnswerDown;
    case Qt::Key_Backspace: return GratingKey::RepeatLevel;
    case Qt::Key_Escape: return GratingKey::Leave;
    case Qt::Key_PageUp: return GratingKey::LevelUp;
    case Qt::Key_PageDown: return GratingKey::LevelDown;
    case Qt::Key_Home: return GratingKey::FirstLevel;
    case Qt::Key_End: return GratingKey::LastLevel;
    case Qt::Key_Space: return GratingKey::NewDisplay;
    default: break;
  }
  // Keys outside the table fall through to here: a single typed character 0 to 9 becomes Digit,
  // anything else None.
  if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')) return GratingKey::Digit;
  return GratingKey::None;
}

int grayStepOfKey(const AcuityState& s, int key) {
  // Outside a gray adjustment the arrows are answers, so no step is returned.
  if (s.PLGrayAdjusting != -1) return 0;
  if (key == Qt::Key_Right) return 1;
  if (key == Qt::Key_Left) return -1;
  return 0;
}

QString answerLetter(GratingKey action) {
  switch (action) {
    case GratingKey::AnswerRight: return QStringLiteral("R");
    case GratingKey::AnswerLeft: return QStringLiteral("L");
    case GratingKey::AnswerUp: return QStringLiteral("U");
    case GratingKey::AnswerDown: return QStringLiteral("D");
    default: return QString();
  }
}

QString InitPLTest(AcuityState& s) {
  // Three attempts per level, each with four fields (side, answer, Y/N, score) as acuity_list
  // reads them.
  s.PLAnswers.redim({{{1, kAcuityLevelCount}, {1, 3}, {1, 4}}});
  s.PLSingleLevelAnswers.redim({{{1, kAcuityLevelCount}, {1, 11}, {1, 4}}});
  // 50 cm uses SnellenB's caption, every other distance SnellenA's.
  const QString caption = s.PLDistanceCm == 50 ? SnellenB(s) : SnellenA(s);
  s.PLLevelIndex = 1;
  s.PLAttemptIndex = 1;
  s.GratingShape = QStringLiteral("C");
  s.PLSingleLevelMode = 0;
  s.PLSingleAttemptIndex = 1;
  s.GratingUpDown = 0;
  // A run left finished (its list closed without clearing the flag) must not make the
  // first display of the new run open the result list.
  s.PLTestDone = 0;
  return caption;
}

QString drawGratingSide(double r, int upDown) {
  // r = 0.5 gives n = floor(500.5) = 500, even, so L (U when vertical); r = 0 gives n = 1, odd, so
  // R (D).
  const int n = static_cast<int>(std::floor(r * 999 + 1));
  const bool even = n % 2 == 0;
  if (upDown == -1) return even ? QStringLiteral("U") : QStringLiteral("D");
  return even ? QStringLiteral("L") : QStringLiteral("R");
}

namespace {
void store(VArray3<QString>& answers, int level, int attempt, const QString& side, const QString& letter) {
  answers.set(side, level, attempt, 1);
  answers.set(letter, level, attempt, 2);
}
}  // namespace

AnswerOutcome recordAnswer(AcuityState& s, const QString& letter) {
  const bool horizontal = letter == QLatin1String("R") || letter == QLatin1String("L");
  const bool vertical = letter == QLatin1String("U") || letter == QLatin1String("D");
  // Vertical mode accepts only U and D, horizontal only R and L; a letter of the other axis stores
  // nothing.
  if (s.GratingUpDown == -1 ? !vertical : !horizontal) return AnswerOutcome::Ignored;

  if (s.PLSingleLevelMode == -1) {
    store(s.PLSingleLevelAnswers, s.PLLevelIndex, s.PLSingleAttemptIndex, s.GratingSide, letter);
    // After the tenth answer the index reaches 11, so it resets to 1 and the run is complete.
    if (++s.PLSingleAttemptIndex >= 11) {
      s.PLSingleAttemptIndex = 1;
      s.PLTestDone = -1;
      return AnswerOutcome::RunComplete;
    }
    return AnswerOutcome::NextDisplay;
  }
  store(s.PLAnswers, s.PLLevelIndex, s.PLAttemptIndex, s.GratingSide, letter);
  // Attempt 3 moves on to the next level; attempt 3 of the last level completes the run.
  if (s.PLAttemptIndex < 3) {
    ++s.PLAttemptIndex;
    return AnswerOutcome::NextDisplay;
  }
  s.PLAttemptIndex = 1;
  if (s.PLLevelIndex < kAcuityLevelCount) {
    ++s.PLLevelIndex;
    return AnswerOutcome::NextDisplay;
  }
  s.PLTestDone = -1;
  return AnswerOutcome::RunComplete;
}

void chooseSingleLevel(AcuityState& s, int digit) {
  // Digit 0 selects level 10, since digits 1 to 9 map directly.
  s.PLLevelIndex = digit == 0 ? 10 : digit;
  s.PLSingleLevelMode = -1;
  s.PLSingleAttemptIndex = 1;
}

bool stepLevel(AcuityState& s, GratingKey step) {
  int level = s.PLLevelIndex;
  switch (step) {
    case GratingKey::LevelUp:
      // LevelUp lowers the index; at level 1 nothing changes and false is returned.
      if (level <= 1) return false;
      --level;
      break;
    case GratingKey::LevelDown:
      if (level >= kAcuityLevelCount) return false;
      ++level;
      break;
    case GratingKey::FirstLevel: level = 1; break;
    case GratingKey::LastLevel: level = kAcuityLevelCount; break;
    default: return false;
  }
  s.PLLevelIndex = level;
  s.PLAttemptIndex = 1;
  // Ten answers of one chosen level belong to that level alone.
  if (s.PLSingleLevelMode == -1) s.PLSingleAttemptIndex = 1;
  return true;
}

// Only the attempt index restarts; the level and the stored answers stay.
void repeatLevel(AcuityState& s) { s.PLAttemptIndex = 1; }

}  // namespace evu
