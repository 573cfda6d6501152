/*
 * Scores a finished run's answers and turns them into tab-separated result lines. listLevel works
 * on one level of an answer array, whose fields per attempt are 1 side shown, 2 answer, 3 Y/N and
 * 4 score. It writes the scoring back into fields 1, 3 and 4, then adds one line per attempt and a
 * gap line. scorePLRun chooses between the single-level array with ten attempts and every level's
 * three attempts.
 */
#include "acuity_test/acuity_list.h"

#include "acuity_test/acuity_levels.h"
#include "common/number_text.h"

namespace evu {

namespace {

const QString kNotTested = QStringLiteral("Not Tested");
const QChar kTab = QLatin1Char('\t');

void listLevel(AcuityState& s, VArray3<QString>& answers, int level, int attempts, QStringList& lines) {
  // tested starts at the attempt count and drops once per "Not Tested" attempt; sides L, R, empty
  // with answers L, L, empty give hits 1 and tested 2.
  int hits = 0, tested = attempts;
  for (int a = 1; a <= attempts; ++a) {
    if (answers.get(level, a, 1).isEmpty()) answers.set(kNotTested, level, a, 1);
    const bool hit = answers.get(level, a, 2) == answers.get(level, a, 1);
    if (hit) ++hits;
    answers.set(hit ? QStringLiteral("Y") : QStringLiteral("N"), level, a, 3);
    if (answers.get(level, a, 1) == kNotTested) {
      answers.set(QString(), level, a, 3);
      --tested;
    }
    // Field 4 is cleared on every attempt so that only attempt 1 carries the score written below.
    answers.set(QString(), level, a, 4);
  }
  const QString score = scoreText(hits, tested);
  answers.set(score, level, 1, 4);

  for (int a = 1; a <= attempts; ++a) {
    const QString levelColumn = a == 1 ? acuityLabel(s, level) : QStringLiteral("......");
    if (answers.get(level, a, 1) == kNotTested) {
      QString line = levelColumn + kTab + kNotTested;
      // The level's score belongs on its first line even when that attempt was never
      // answered, as long as any attempt of the level was.
      if (a == 1 && tested > 0) line += kTab + QString() + kTab + QString() + kTab + score;
      lines << line;
    } else {
      lines << levelColumn + kTab + answers.get(level, a, 1) + kTab + answers.get(level, a, 2) + kTab +
                   answers.get(level, a, 3) + kTab + answers.get(level, a, 4);
    }
  }
  lines << QStringLiteral(" ");
}

}  // namespace

QString scoreText(int hits, int tested) {
  return numberText(hits) + QLatin1Char('/') + numberText(tested);
}

QStringList scorePLRun(AcuityState& s) {
  QStringList lines;
  // Any distance other than 100 or 50 cm yields an empty list and leaves the answers untouched.
  if (s.PLDistanceCm != 100 && s.PLDistanceCm != 50) return lines;
  if (s.PLSingleLevelMode == -1) {
    listLevel(s, s.PLSingleLevelAnswers, s.PLLevelIndex, 10, lines);
    // Listing one chosen level also ends single-level mode, so the next run is a normal one.
    s.PLSingleLevelMode = 0;
    return lines;
  }
  for (int level = 1; level <= kAcuityLevelCount; ++level) listLevel(s, s.PLAnswers, level, 3, lines);
  return lines;
}

}  // namespace evu
