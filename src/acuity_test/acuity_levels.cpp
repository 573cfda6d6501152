/*
 * Builds the acuity test's level data and texts. Two fixed tables of eleven levels, one for 100 cm
 * and one for 50 cm, feed fillTables, which copies one into the state's 1-based arrays;
 * acuityLevelTable picks a table by distance for the stripe-width checks. stripeWidthPx turns a
 * level's frequency into whole pixels, levelsWithoutOwnWidth compares each level with the one
 * before it, and fineLevelNotice words that result for the examiner. The placement and keypad
 * functions work in twips, and the caption and instructions are fixed texts.
 */
#include "acuity_test/acuity_levels.h"

#include <QStringList>
#include <cmath>

#include "common/number_text.h"

namespace evu {

namespace {

// Rows ascend in frequency, coarsest grating first, and level n is row n-1; levelsWithoutOwnWidth
// depends on neighbouring rows being neighbouring levels.
const std::array<AcuityLevel, kAcuityLevelCount> kLevels100{{
    {0.56, "6/320", "20/1070"},
    {0.75, "6/240", "20/800"},
    {1.12, "6/160", "20/540"},
    {1.5, "6/120", "20/400"},
    {2.27, "6/80", "20/265"},
    {2.8, "6/65", "20/215"},
    {4.2, "6/43", "20/140"},
    {5.59, "6/32", "20/110"},
    {8.39, "6/21", "20/70"},
    {17.3, "6/11", "20/35"},
    {33.22, "6/5.5", "20/18"},
}};

// Ascends like the 100 cm table and ends on the same finest row.
const std::array<AcuityLevel, kAcuityLevelCount> kLevels50{{
    {0.38, "6/478", "20/1600"},
    {0.56, "6/320", "20/1070"},
    {0.75, "6/240", "20/800"},
    {1.14, "6/160", "20/530"},
    {1.4, "6/130", "20/430"},
    {2.8, "6/65", "20/220"},
    {4.2, "6/43", "20/140"},
    {5.68, "6/32", "20/110"},
    {8.57, "6/21", "20/70"},
    {16.61, "6/11", "20/36"},
    {33.22, "6/5.5", "20/18"},
}};

// Bounds start at 1, so level n is stored at index n. Column 1 holds the metric text and column 2
// the feet text, which is the column choice acuityLabel reads back.
void fillTables(AcuityState& s, const std::array<AcuityLevel, kAcuityLevelCount>& table) {
  s.GratingFrequencies.redim({{{1, kAcuityLevelCount}}});
  s.AcuityLabels.redim({{{1, kAcuityLevelCount}, {1, 2}}});
  for (int level = 1; level <= kAcuityLevelCount; ++level) {
    const AcuityLevel& l = table[level - 1];
    s.GratingFrequencies.set(l.frequency, level);
    s.AcuityLabels.set(QString::fromLatin1(l.metric), level, 1);
    s.AcuityLabels.set(QString::fromLatin1(l.feet), level, 2);
  }
}

}  // namespace

// Only exactly 50 selects the 50 cm table; any other value, zero or negative included, gives the
// 100 cm one.
const std::array<AcuityLevel, kAcuityLevelCount>& acuityLevelTable(int distanceCm) {
  return distanceCm == 50 ? kLevels50 : kLevels100;
}

QString distanceCaption(int distanceCm) {
  return distanceCm == 50 ? QStringLiteral("Testing Distance: 50 cm") : QStringLiteral("Testing Distance: 100 cm");
}

// Each call rewrites both state arrays from the chosen table, so switching distance replaces every
// level's frequency and label.
QString SnellenA(AcuityState& s) {
  fillTables(s, kLevels100);
  return distanceCaption(100);
}

QString SnellenB(AcuityState& s) {
  fillTables(s, kLevels50);
  return distanceCaption(50);
}

// Only -1 selects the metric column; any other value, 0 included, selects feet.
QString acuityLabel(const AcuityState& s, int level) {
  return s.AcuityLabels.get(level, s.PLMetricLabels == -1 ? 1 : 2);
}

// A frequency that is zero, negative or NaN, or a non-finite pxPerMm, gives 1. Example: pxPerMm 4
// and frequency 1.5 give a cycle of 40 / 1.5 = 26.67 px, so the stripe is floor(13.33) = 13 px.
// The cap of 1e6 keeps the int cast in range, and a negative pxPerMm gives a half below 1, so it
// also returns 1.
int stripeWidthPx(double pxPerMm, double frequency) {
  if (!(frequency > 0) || !std::isfinite(pxPerMm)) return 1;
  const double cycle = pxPerMm * 10.0 / frequency;
  const double half = std::floor(cycle / 2.0);
  return half < 1 ? 1 : static_cast<int>(std::min(half, 1e6));
}

// Starts at level 2 because each level is compared with the one before it. Example: at 1 px/mm
// with the 100 cm table, level 5 gives 2 px, while levels 6 through 11 all floor to 1 px, so the
// result is 6, 7, 8, 9, 10 and 11.
std::vector<int> levelsWithoutOwnWidth(double pxPerMm, int distanceCm) {
  const auto& table = acuityLevelTable(distanceCm);
  std::vector<int> levels;
  for (int level = 2; level <= kAcuityLevelCount; ++level)
    if (stripeWidthPx(pxPerMm, table[level - 1].frequency) == stripeWidthPx(pxPerMm, table[level - 2].frequency))
      levels.push_back(level);
  return levels;
}

// Each line names a level, its metric text, the coarser level it matches and the shared width,
// recomputed from the same table.
QString fineLevelNotice(double pxPerMm, int distanceCm) {
  const std::vector<int> levels = levelsWithoutOwnWidth(pxPerMm, distanceCm);
  if (levels.empty()) return QString();
  const auto& table = acuityLevelTable(distanceCm);
  QStringList lines;
  for (int level : levels)
    lines << QStringLiteral("Level %1 (%2) shows the stripes of level %3 (%4 px wide).")
                 .arg(level)
                 .arg(QString::fromLatin1(table[level - 1].metric))
                 .arg(level - 1)
                 .arg(stripeWidthPx(pxPerMm, table[level - 1].frequency));
  // Singular wording is used for one level; otherwise the count is put into the text.
  const QString which = levels.size() == 1 ? QStringLiteral("one level") : QStringLiteral("%1 levels").arg(levels.size());
  return QStringLiteral("At %1 cm this screen cannot show %2 at its own stripe width:").arg(distanceCm).arg(which) +
         QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") +
         QStringLiteral("A pass at such a level shows no finer acuity than the level before.");
}

// W and H are twips. Example: W = 28800 gives a left x of 1152, a right x of 21600 and a column
// left of 11520. The margin is the left x narrowed to 16 bits.
void computeGratingPlacement(AcuityState& s, double W, double H) {
  s.GratingLeftXTwips = roundToInt32(W / 25);
  s.GratingRightXTwips = roundToInt32(W - W / 4);
  s.GratingRowTopTwips = roundToInt32(H / 2.8);
  s.GratingUpYTwips = roundToInt32(H / 25);
  s.GratingDownYTwips = roundToInt32(H - H / 2.8);
  s.GratingColumnLeftTwips = roundToInt32(W / 2 - W / 10);
  s.GratingMarginTwips = roundToInt16(s.GratingLeftXTwips);
}

// Plus moves the edge right by 100 while it is below the limit: S - 1.22 w on a right display,
// five margins on a left one. Minus moves it left while it is above fifteen margins or one margin.
// The edge can pass a limit by less than 100. Example: margin 1152 on a left display with held
// 5700, which is below 5760, gives 5800.
int32_t keypadMovedEdge(int32_t held, bool rightDisplay, bool plus, int margin, double S, double w) {
  const double m = margin;
  if (plus) {
    if (rightDisplay ? held < S - 1.22 * w : held < 5 * m) return held + 100;
  } else {
    if (rightDisplay ? held > 15 * m : held > m) return held - 100;
  }
  return held;
}

// The number text comes from numberText, and a lone CR separates the finishing line.
QString grayButtonCaption(int grayLevel) {
  return QStringLiteral("Gray Scale: ") + numberText(grayLevel) +
         QStringLiteral(" / click R or L arrow on the scroll bar to change value") + QLatin1Char('\r') +
         QStringLiteral("Double click this button when finished");
}

QString acuityInstructions() {
  const QStringList lines{
      QStringLiteral("How to Perform Preferential Looking Cards Test"),
      QStringLiteral("* F3 - To toggle vertical or horizontal display position of the stripes"),
      QStringLiteral("* F4 - To adjust the gray scale of the stripes"),
      QStringLiteral("* F5 - To toggle VA levels metric or feet"),
      QStringLiteral("* F6 - To toggle testing distance 50 or 100 cm (use 50 cm for smaller display screens)"),
      QStringLiteral("* F7 - To toggle circle or square shaped gratings"),
      QStringLiteral("* F8 - To show/hide VA level"),
      QStringLiteral("* F9 - To show/hide the stripes"),
      QStringLiteral("* F12 - To start face animation for attention grapping"),
      QStringLiteral("* +/- keys (on the numeric pad) To change position of test target on the screen to a more "
                     "central or more peripheral position. This position is kept for the duration of the test"),
      QStringLiteral("* Page Up/Page Down - To move the bigger or smaller grating"),
      QStringLiteral("* Top rows number keys 1,2...to 0: select one of the 10 grating levels used in the test (1 is "
                     "the lowest grating)"),
      QStringLiteral("* Home/End keys to move to the first or the last grating"),
      QStringLiteral("* Escape to end test at any time"),
      QString(),
      QStringLiteral("Performing Test"),
      QStringLiteral("* Remove the chin rest using the appropriate hex key"),
      QStringLiteral("* The infant/child is seated 1 meter from the screen"),
      QStringLiteral("* The gratings are displayed randomly"),
      QStringLiteral("* If the stripes are too light or to dark for your display particularly at the lower VA levels") +
          QStringLiteral(" you can adjust the gray scale of stripes by pressing F4. It is best if you use lower VA "
                         "levels") +
          QStringLiteral(" for this purpose by pressing no '9' or '0' and move the horizontal scroll bar until you are "
                         "satisfied") +
          QStringLiteral(" with the contrast of the stripes contrast relating to the background. You can save this "
                         "scale for future use."),
      QStringLiteral("* The examiner stands at the side of screen, so she/he cannot see the direction of the screen "
                     "display"),
      QStringLiteral("* For horizontal test: the examiner presses the Right Arrow or letter 'R' / Left Arrow or letter "
                     "'L' to indicate child gaze to the right or left respectively"),
      QStringLiteral("* For vertical test: the examiner presses the Up Arrow or letter 'U' / Arrow Down or letter 'D' "
                     "to indicate child gaze to Up or Down respectively"),
      QStringLiteral("* The Caps Lock light will flash 3 times when a new screen is displayed."),
      QStringLiteral("* Each gratings level has 3 entries, the test then progresses to the next gratings level until "
                     "all the 10 levels are tested"),
      QStringLiteral("* Back key - To repeat the 3 attempts for the current gratings level"),
      QStringLiteral("* Page Up - To re-test previous grating & Page Down - To skip grating"),
      QStringLiteral("* Print (or grap screen) the test result, or record the outcome, and enclose it in the patient "
                     "chart."),
      QStringLiteral("* Press 'Esc' anytime to end test. You need to complete the test to show the 'Print Test' "
                     "option."),
      QString(),
      QStringLiteral("To Test one particular grating"),
      QStringLiteral("* Select grating level by pressing the top rows number keys 1,2...to 0: select one of the 10 "
                     "grating levels used in the test (1 is the lowest grating)"),
      QStringLiteral("* The examiner stands at the side of screen, so she/he cannot see the direction of the screen "
                     "display"),
      QStringLiteral("* For horizontal test: the examiner presses the Right Arrow or letter 'R' / Left Arrow or letter "
                     "'L' to indicate child gaze to the right or left respectively"),
      QStringLiteral("* For vertical test: the examiner presses the Up Arrow or letter 'U' / Arrow Down or letter 'D' "
                     "to indicate child gaze to Up or Down respectively"),
      QStringLiteral("* The Caps Lock light will flash 3 times when a new screen is displayed."),
      QStringLiteral("* You can test the selected grating up to 10 times"),
      QStringLiteral("* To end test before finishing the 10 attempts press the 'Esc' Key"),
      QStringLiteral("* You need to complete the 10 attempts to show the 'Print Test' option."),
  };
  // Blank entries become empty lines between the sections, and the final CR LF ends the last line
  // too.
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

}  // namespace evu
