/*
 * Builds the radial deviation test's help as one string. It has four paragraphs of fixed
 * instructions joined with the caller's line break, then a list of keys, one per line, ending with
 * the exit key.
 */
#include "deviation_test/radial_help.h"

#include <QStringList>

namespace evu {

// lb is inserted verbatim wherever a break is wanted, so the same text serves any display that
// takes its own break sequence.
QString radialHelpText(const QString& lb) {
  // The text opens with one break, before the first paragraph.
  QString t = lb;
  t += QStringLiteral("This screen is to measure torsion, horizontal & vertical deviations in manifest/latent ");
  t += QStringLiteral("deviations when patient has no suppression. The patient is seated and the chin is ");
  t += QStringLiteral("placed on the chin-rest. The level of the eyes should be adjusted to the level of ");
  t += QStringLiteral("the mark on the chin rest side bar, which should be at the level of the ");
  t += QStringLiteral("middle of the screen. Testing is best performed in a dimly illuminated room. ");
  t += QStringLiteral("The patient wears the R/G goggles with the RED in front of Right eye. ");
  t += QStringLiteral("Make sure the goggles are fitting well and the patient does not see around them.");
  // Two breaks end each paragraph, leaving a blank line between paragraphs.
  t += lb + lb;
  // The second paragraph gives the order in which the eyes are tested and the choice of angle from
  // the primary position.
  t += QStringLiteral("The EVU tests deviations in the 9 positions of gaze first for the right eye, fixing OS, ");
  t += QStringLiteral("then for the left eye, fixing OD. There is NO need to switch the goggles, i.e. testing ");
  t += QStringLiteral("of both eyes should be done with RED in front of the RIGHT eye. Press F6 to select the ");
  t += QStringLiteral("degrees away from the primary position (ppn) at which the deviations are measured. ");
  t += QStringLiteral("This is can be at 15, 20, 25 or 30 degrees from the ppn, the default is 20.");
  t += lb + lb;
  // The third paragraph explains moving the mobile line with the keyboard and entering a point.
  t += QStringLiteral("The test screen has 2 lines, one line is fixed and the other can be moved by the patient. ");
  t += QStringLiteral("At the start position the 2 lines are slightly separated so the patient appreciates ");
  t += QStringLiteral("that there are 2 lines. The patient/operator uses the cursor keys to move the mobile line ");
  t += QStringLiteral("horizontally or vertically until the 2 lines are on top of each other. ");
  t += QStringLiteral("If there is torsion use Page up & Page down to rotate the line until the two are parallel. ");
  t += QStringLiteral("Pressing the space bar to toggle the mobile line direction, can sometimes help. ");
  t += QStringLiteral("The operator clicks the mouse/press the \u2018Enter\u2019 key to enter a point.");
  t += lb + lb;
  // The fourth paragraph repeats the line movement for the mouse.
  t += QStringLiteral("The mouse buttons can also be used instead of the keyboard to move the line. ");
  t += QStringLiteral("The right & left buttons are used to move the line horizontally and the wheel for up & dwon. ");
  t += QStringLiteral("If there is torsion then the mouse wheel can be changed to rotate the line by pressing F4. ");
  t += QStringLiteral("The keyboard can still be used to move the line as above. If the patients is using ");
  t += QStringLiteral("the mouse to move the line, the operator presses the \u2018Enter\u2019 key to enter a point. ");
  t += QStringLiteral("This is repeated until all the 9 points of gaze are tested.");
  t += lb + lb;
  // The keys are kept as a list and written one per line below; each entry begins with an asterisk
  // and a blank.
  const QStringList keys = {
      QStringLiteral("* BACK ARROW: retest the previous point"),
      QStringLiteral("* SPACE BAR: toggle the mobile line to horizontal or vertical direction"),
      QStringLiteral("* F3: to adjust testing screen colours"),
      QStringLiteral("* F4: to toggle using mouse wheel to rotate the line or move it up & down"),
      QStringLiteral("* F5: use Helmholtz versus circular coordinates"),
      QStringLiteral("* F6: Enter the degrees of measurements away from the primary position"),
      QStringLiteral("* F7: toggle the patient uses the mouse or keyboard to move lines"),
      QStringLiteral("* R & L buttons to move line R & L"),
      QStringLiteral("* U & D buttons to move line Up & Down"),
      QStringLiteral("* Page up & Page down to rotate the line"),
      QStringLiteral("* F8: skip a point"),
      QStringLiteral("* F9: toggle Horizontal & Vertical measurements in degs/pds - Torsion stays in degs"),
      QStringLiteral("* F10: show/hide background lines"),
      QStringLiteral("* F11: show/hide deviation measurements"),
      QStringLiteral("* F12: re-start the test"),
  };
  // Each key is followed by one break, so the list ends with a break and the extra lb below leaves
  // a blank line before the exit line.
  for (const QString& k : keys) t += k + lb;
  t += lb;
  t += QStringLiteral("ESCAPE: to exit");
  // The text ends with a break after the exit line.
  t += lb;
  return t;
}

}  // namespace evu
