/*
 * Holds the fixed help lines of the centre BSV test and joins them with the caller's line break,
 * so one list of lines serves whatever box shows it.
 */
#include "bsv_test/field_help.h"

#include <QStringList>

namespace evu {

QString centreBsvHelpText(const QString& lineBreak) {
  // 23 lines, two of them empty to leave blank lines between the key list, the instructions and
  // the exit hint. Unlike the diplopia help, there is no F9 line and no line is removed.
  const QStringList lines = {
      QStringLiteral("Adjust the ball speed at start by pressing UP & Down arrow and press Enter"),
      QStringLiteral("If the patient reports diplopia in PP, then press 'Diplopia in PP' button"),
      QStringLiteral("To start test (When patient sees single in PP), press 'Start Test' button"),
      QStringLiteral("F3=change ball diameter"),
      QStringLiteral("F4=change ball color"),
      QStringLiteral("F5=toggles pause/re-start test"),
      QStringLiteral("F6=change the background color"),
      QStringLiteral("F7=skip meridian = BSV all along the meridian"),
      QStringLiteral("F8=test every other meridian"),
      QStringLiteral("F10=toggles background lines ON/OFF"),
      QStringLiteral("F11=toggle cursor as a ball ON/OFF"),
      QStringLiteral("F12=restart test from beginning"),
      QStringLiteral("'Back Arrow'=back one step at a time"),
      QStringLiteral("'Space Bar'=retest the same meridian"),
      QString(),
      QStringLiteral("The patient should be seated and chin on the chin-rest."),
      QStringLiteral("The patients follows the ball as it moves along a meridian. Once he sees"),
      QStringLiteral("the ball DOUBLE, as it is moving along a particular meridian, the operator"),
      QStringLiteral("should press 'ENTER' to enter a point, or the patient clicks the mouse."),
      QStringLiteral("All the 360 degrees must be tested either every meridian or"),
      QStringLiteral("every other meridian if F8 is pressed (before starting the test)."),
      QString(),
      QStringLiteral("ESCAPE to exit"),
  };
  // join places lineBreak only between lines: with "\r\n", the 23 lines give 22 breaks and none at
  // the end.
  return lines.join(lineBreak);
}

}  // namespace evu
