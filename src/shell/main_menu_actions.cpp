/*
 * Carries out the main menu's screen size, hospital name, testing distance, password and exit
 * entries through the context's dialog seams. Each size is asked one side at a time with askSize
 * and checked against the accepted range by sizesAccepted. ScreenSizeEntry then stores the rounded
 * sizes in the shared state and writes the settings file; TestingDistance asks the same questions
 * but only reports the distance. HospitalEntry and TestingDistance first require a held screen
 * size. RunExitSteps asks all its keep-running questions before any step that cannot be undone,
 * then runs the closing steps in a fixed order that ends with the application quitting.
 */
#include "shell/main_menu_actions.h"

#include <QPoint>

#include "common/number_text.h"
#include "platform/app_context.h"
#include "shell/leave_rules.h"
#include "shell/screen_geometry.h"
#include "shell/settings_file.h"
#include "shell/system_services.h"

namespace evu {

namespace {

// Title of the main menu's questions and settings prompts.
const QString kTitle = QStringLiteral("Velmo EVU");
// The same corner is passed with every input box, so the size and hospital prompts open at one
// place.
const QPoint kInputCorner(7500, 5000);

QString horizontalPrompt() { return QStringLiteral("Please Enter the Horizontal Screen Size in mm"); }
QString verticalPrompt() { return QStringLiteral("Please Enter the Vertical Screen Size in mm"); }
QString minimumText() { return QStringLiteral("minimum screen dimensions required are 250mm x 250mm"); }

// One size prompt; the answer's leading number, 0 for Cancel or an empty answer.
double askSize(AppContext& ctx, const QString& prompt) {
  // A typed 0 also reads as 0, so callers cannot tell it from Cancel and stop either way.
  const std::optional<QString> a = ctx.dialogs->input({prompt, kTitle, QStringLiteral(" 100"), kInputCorner});
  return a ? leadingNumber(*a) : 0.0;
}

// Refuses sizes outside the accepted range with the matching notice.
bool sizesAccepted(AppContext& ctx, double w, double h) {
  // The minimum is checked on the raw answers and the maximum on the rounded ones. So 249.6 is
  // refused even though it rounds to 250, and 32767.5 rounds half to even to 32768 and is refused.
  if (w < kMinScreenMm || h < kMinScreenMm) {
    ctx.dialogs->notice(minimumText());
    return false;
  }
  if (roundHalfEven(w) > kMaxScreenMm || roundHalfEven(h) > kMaxScreenMm) {
    ctx.dialogs->notice(maximumScreenSizeText());
    return false;
  }
  return true;
}

// Both stored sides must reach the minimum; a state still holding zeros counts as no size.
bool sizeHeld(const SharedState& s) { return s.ScreenWidthMm >= kMinScreenMm && s.ScreenHeightMm >= kMinScreenMm; }

void reportWriteFailure(AppContext& ctx, const QString& reason) {
  ctx.dialogs->message({settingsWriteFailureText(*ctx.state, reason), kTitle, MsgButtons::Ok, MsgIcon::Exclamation});
}

}  // namespace

QString maximumScreenSizeText() {
  return QStringLiteral("maximum screen dimensions allowed are 32767mm x 32767mm");
}

ScreenSizeResult ScreenSizeEntry(AppContext& ctx) {
  SharedState& s = *ctx.state;
  // LineBreak is reset in the shared state on every call, so the question is built with CR LF
  // whatever another screen left there.
  s.LineBreak = QStringLiteral("\r\n");
  const QString& lb = s.LineBreak;
  if (sizeHeld(s)) {
    const QString q = QStringLiteral("The current screen dimensions are: ") + numberText(s.ScreenWidthMm) +
                      QStringLiteral("mm") + QStringLiteral(" horizontal & ") + numberText(s.ScreenHeightMm) +
                      QStringLiteral("mm") + QStringLiteral(" vertical.") + lb + lb +
                      QStringLiteral("Do you want to enter new screen dimensions?") + lb;
    // No and Cancel both keep the stored size; only Yes goes on to the prompts. With no size held,
    // the question is skipped and the prompts come at once.
    if (ctx.dialogs->ask(q, MsgButtons::YesNoCancel, kTitle) != MsgAnswer::Yes) return ScreenSizeResult::Unchanged;
  }
  const double w = askSize(ctx, horizontalPrompt());
  // Each side is checked as soon as it is answered, so Cancel on the horizontal prompt never shows
  // the vertical one.
  if (w == 0) return ScreenSizeResult::Unchanged;
  const double h = askSize(ctx, verticalPrompt());
  if (h == 0) return ScreenSizeResult::Unchanged;
  if (!sizesAccepted(ctx, w, h)) return ScreenSizeResult::Unchanged;

  // Rounded half to even before the cast: 300.5 becomes 300 and 301.5 becomes 302.
  s.ScreenWidthMm = static_cast<int>(roundHalfEven(w));
  s.ScreenHeightMm = static_cast<int>(roundHalfEven(h));
  const auto err = WriteSettingsFile(s);
  // Set whether or not the write succeeds, so the size counts as entered for this run even in the
  // KeptUnsaved case.
  s.ScreenSizeEntered = -1;
  if (err) {
    reportWriteFailure(ctx, *err);
    return ScreenSizeResult::KeptUnsaved;
  }
  ctx.dialogs->notice(QStringLiteral("Sceen Dimensions Saved"));
  return ScreenSizeResult::Saved;
}

void HospitalEntry(AppContext& ctx) {
  SharedState& s = *ctx.state;
  if (!sizeHeld(s)) {
    ctx.dialogs->notice(QStringLiteral("Please first enter testing screen dimensions in mm"));
    return;
  }
  // The default replaces an empty name before the prompt, so the prompt always shows a name, and
  // the default stays in memory even when the entry is then cancelled.
  if (s.HospitalName.isEmpty()) s.HospitalName = QString::fromLatin1(kDefaultHospitalName);
  const QString prompt = QStringLiteral("Current Hospital Name:") + QLatin1Char('\r') + s.HospitalName +
                         QStringLiteral("\r\r") + QStringLiteral("Please Enter Hospital Name:");
  const std::optional<QString> a = ctx.dialogs->input({prompt, kTitle, QString(), kInputCorner});
  if (!a) return;
  // Only an empty answer (or Cancel) ends the entry. An answer of blanks stores an empty
  // name, which the patient dialog then refuses until a name is entered again.
  if (a->isEmpty()) return;
  // Surrounding blanks are dropped before the name is checked and stored.
  const QString name = a->trimmed();
  // The name is checked before anything is stored, so a refused name leaves both memory and file
  // with the old one.
  if (const QString problem = hospitalNameProblem(name); !problem.isEmpty()) {
    ctx.dialogs->message({problem + QStringLiteral("\r\n\r\nThe hospital name was not changed."), kTitle,
                          MsgButtons::Ok, MsgIcon::Exclamation});
    return;
  }
  s.HospitalName = name;
  // A failed write leaves the new name in memory; only the confirmation is skipped.
  if (const auto err = WriteSettingsFile(s)) {
    reportWriteFailure(ctx, *err);
    return;
  }
  ctx.dialogs->notice(QStringLiteral("Hospital Name Saved"), kTitle);
}

void TestingDistance(AppContext& ctx) {
  SharedState& s = *ctx.state;
  if (!sizeHeld(s)) {
    ctx.dialogs->notice(QStringLiteral("Please first enter testing screen dimensions in mm"));
    return;
  }
  s.LineBreak = QStringLiteral("\r\n");
  const QString& lb = s.LineBreak;
  const QString cr = QStringLiteral("\r");
  // The distance follows the shorter side: for 400 x 300 mm, testingDistanceCm gets 300.
  const double shortSide = std::min(s.ScreenWidthMm, s.ScreenHeightMm);
  const QString intro =
      QStringLiteral("The EVU (apart from PL test) divides the testing screen") + lb +
      QStringLiteral("into 80 degrees in the horizantal & vertical directions.") + lb + lb +
      QStringLiteral("The current screen dimensions are: ") + lb + numberText(s.ScreenWidthMm) +
      QStringLiteral("mm") + QStringLiteral(" horizontal & ") + numberText(s.ScreenHeightMm) + QStringLiteral("mm") +
      QStringLiteral(" vertical.") + lb + lb + QStringLiteral("Testing distance should be:") +
      numberText(testingDistanceCm(shortSide)) + QStringLiteral("  Centimeters") + cr + cr +
      QStringLiteral("Do you want to see testing distance for a different screen dimensions?") + lb;
  if (ctx.dialogs->ask(intro, MsgButtons::YesNoCancel, kTitle) != MsgAnswer::Yes) return;
  // Repeats until a prompt is cancelled, a size is refused or the last question is not answered
  // Yes. A refused size ends the loop rather than asking again, and nothing is written to the
  // shared state.
  while (true) {
    const double w = askSize(ctx, horizontalPrompt());
    if (w == 0) return;
    const double h = askSize(ctx, verticalPrompt());
    if (h == 0) return;
    if (!sizesAccepted(ctx, w, h)) return;
    const QString shown = QStringLiteral("The entered screen dimensions are: ") + numberText(w) +
                          QStringLiteral("mm") + QStringLiteral(" horizontal & ") + numberText(h) +
                          QStringLiteral("mm") + QStringLiteral(" vertical.") + cr + cr +
                          QStringLiteral("Testing distance should be:") + numberText(testingDistanceCm(std::min(w, h))) +
                          QStringLiteral("  Centimeters") + cr + cr;
    ctx.dialogs->notice(shown, kTitle);
    if (ctx.dialogs->ask(QStringLiteral("Do you want to enter a different screen dimensions?") + lb,
                         MsgButtons::YesNoCancel, kTitle) != MsgAnswer::Yes)
      return;
  }
}

void ChangePassword(AppContext& ctx) {
  // The entry only shows this notice; no password is asked for or changed.
  ctx.dialogs->notice(QStringLiteral("You have no authority to use this program"));
}

bool RunExitSteps(AppContext& ctx) {
  SharedState& s = *ctx.state;
  // Declining to cancel a running test stops here, before the unsaved-tests or colour questions.
  if (!mayCancelTestInProgress(ctx)) return false;
  // The test-kind menus are looked up by the names mainA and mainB; without a window registry
  // neither counts as open.
  const bool testMenuOpen = ctx.windows && (ctx.windows->isLoaded(QStringLiteral("mainA")) ||
                                            ctx.windows->isLoaded(QStringLiteral("mainB")));
  if (testMenuOpen && !mayClearUnsavedTests(ctx)) return false;
  // Any answer other than No saves the colours, not only Yes.
  if (s.ColorsChanged != 0) {
    if (ctx.dialogs->ask(QStringLiteral("Before exiting would you like to save changed test screen colors"),
                         MsgButtons::YesNo, kTitle) != MsgAnswer::No)
      SaveColors(ctx);
  }
  ShowTaskbar(ctx, -1);
  // From here on failures are ignored and the next step runs.
  emptyWorkFolder(s.AppFolder);
  ShowTaskbar(ctx, -1);
  if (ctx.system) ctx.system->restore();
  // Quitting comes last, after the work folder is emptied and the desktop restored.
  ctx.app->quit();
  return true;
}

}  // namespace evu
