/*
 * Assembles the F1 help text of a chart test screen for one eye as a single string. Four
 * paragraphs cover seating, goggles, lighting and the pointing task, each followed by two copies
 * of the break string. A key list follows, with one break after each line. The caller's break
 * string alone decides how lines separate.
 */
#include "chart_test/chart_help.h"

#include <QStringList>

namespace evu {

QString chartHelpText(ChartEye eye, const QString& lb) {
  const bool right = eye == ChartEye::Right;
  // The text opens with one break before the first paragraph.
  QString t = lb;
  t += right ? QStringLiteral("This screen is for testing the RIGHT EYE. ")
             : QStringLiteral("This screen is for testing the LEFT EYE. ");
  t += QStringLiteral("The patient is seated and the chin is placed on the chin-rest. ");
  t += QStringLiteral("The level of the eyes should be adjusted to the level of the mark on the ");
  // The two eyes' sentences differ only by a comma.
  t += right ? QStringLiteral("chin rest side bar, which should be at the level of the middle of the screen.")
             : QStringLiteral("chin rest side bar which should be at the level of the middle of the screen.");
  t += lb + lb;

  t += QStringLiteral("The patient should be wearing red/green goggles with the RED ");
  // Both eyes get the same goggle arrangement, red before the right eye. The left eye's text only
  // adds that the goggles need not be switched.
  if (right) {
    t += QStringLiteral("in front of the RIGHT eye and the GREEN in front of the LEFT eye. ");
  } else {
    t += QStringLiteral("in front of the RIGHT eye and the GREEN in front of the LEFT eye, ");
    t += QStringLiteral("i.e. there is no need to switch the goggles. ");
  }
  t += QStringLiteral("Make sure the goggles are fitting well and the patient does not see around them. ");
  t += right ? QStringLiteral("The patient sees the ball with the right eye and the circle with the left eye.")
             : QStringLiteral("The patient sees the ball with the left eye and the circle with the right eye.");
  t += lb + lb;

  t += QStringLiteral("Testing is best performed in a dimly illuminated room. ");
  t += QStringLiteral("If there is any shadow of either ball or the circle seen with the ");
  t += QStringLiteral("other eye, Press F5 to select another option, or press F3 try to ");
  t += QStringLiteral("adjust the test screen colors. If there is still a shadow try to adjust ");
  t += QStringLiteral("the display screen brightness, contrast etc.");
  t += lb + lb;

  t += QStringLiteral("The patient is asked to place the ball in ");
  t += QStringLiteral("the middle of the circle, by moving the mouse. ");
  t += QStringLiteral("When the patient has done this, he/she should press R or L ");
  t += QStringLiteral("mouse button, or the operator presses the 'Enter' button. ");
  t += QStringLiteral("If the patient is old or shaky pressing F7 will only allow the examiner ");
  t += QStringLiteral("to enter the point once the patient placed the ball in the circle. ");
  t += QStringLiteral("A beep is heard when the mouse button is pressed. ");
  t += QStringLiteral("This should be repeated until all the points are tested. ");
  t += QStringLiteral("The cursor movement is limited to the test area. ");
  t += QStringLiteral("Press skip key (F8) to record skip a point.");
  t += lb + lb;

  // Only the F5 line differs between the eyes.
  const QStringList keys = {
      QStringLiteral("BACK ARROW: to retest the previous point"),
      QStringLiteral("F3: to adjust testing screen colours"),
      right ? QStringLiteral("F5: change option for testing screen colours")
            : QStringLiteral("F5: change option for the testing screen colours"),
      QStringLiteral("F7: to toggles prevent/allows mouse clicks"),
      QStringLiteral("F8: to skip a point"),
      QStringLiteral("F10: toggles clear/draw background lines"),
      QStringLiteral("F12: to start the test again"),
      QStringLiteral("ESCAPE: to exit the testing screen."),
  };
  // Each key line, the last included, ends with the break string, so the text itself ends with a
  // break.
  for (const QString& k : keys) t += k + lb;
  return t;
}

}  // namespace evu
