/*
 * Runs the command sequences every results window shares: each method reads the shared state
 * through ctx, lets the result rules decide the index, message or save permission, and shows boxes
 * or opens the save dialog by name through ctx. The window's own work comes in as callbacks
 * (`show` with a test index, `leave`, `closed`), which run only when the rules allow it. The
 * struct keeps no state between calls, only its settings.
 */
#include "chart_results/result_commands.h"

#include "common/shared_state.h"

namespace evu {

// An empty questionTitle falls back to the window title.
QString ResultCommands::askTitle() const { return questionTitle.isEmpty() ? title : questionTitle; }

void ResultCommands::help(const QStringList& lines) const {
  SharedState& s = *ctx.state;
  s.LineBreak = QStringLiteral("\r\n");
  QString text;
  // Every line, the last one too, is followed by the break, so the box text ends with CR LF.
  for (const QString& line : lines) text += line + s.LineBreak;
  ctx.dialogs->message({text, title, MsgButtons::Ok, MsgIcon::Information});
}

void ResultCommands::move(MoveKind kind, const std::function<void(int)>& show) const {
  // The rules may give a notice, an index or both; the notice comes first. For example, End while
  // the newest test waits shows the notice and then the second-newest test.
  const MoveResult r = moveAmongTests(*ctx.state, kind, newest);
  if (!r.message.isEmpty()) ctx.dialogs->notice(r.message, title);
  if (r.show) show(*r.show);
}

void ResultCommands::insert(InsertPolicy policy, const std::function<void(int)>& show) const {
  // The question repeats only when an answer names no test, which is when insertAnswer returns
  // neither a message nor an index (for example "0"). A cancelled box or an empty answer ends the
  // key.
  while (true) {
    const auto answer = ctx.dialogs->input(
        {QStringLiteral("Enter the number of the test to diplay"), askTitle(), QString(), std::nullopt});
    if (!answer || answer->isEmpty()) return;
    const InsertOutcome o = insertAnswer(*ctx.state, *answer, policy, newest);
    if (!o.message.isEmpty()) {
      ctx.dialogs->notice(o.message, title);
      return;
    }
    if (o.show) {
      show(*o.show);
      return;
    }
  }
}

void ResultCommands::save(const std::function<void()>& closed) const {
  const SharedState& s = *ctx.state;
  // With savesAnyState the complete-newest check is skipped, so F10 always reaches the dialog.
  if (!savesAnyState && !newestMaySave(s, newest)) {
    ctx.dialogs->notice(QStringLiteral("Before saving your file please complete test no  ") + countText(s.TestCount), title);
    return;
  }
  ctx.windows->open(saveDialog, ShowMode::Modal, closed);
}

void ResultCommands::leave(const std::function<void()>& leave) const {
  const SharedState& s = *ctx.state;
  // With the flag clear there is no question and the window leaves at once.
  if (unsavedFlag(s, unsaved) != 0) {
    if (savesAnyState || newestMaySave(s, newest)) {
      const MsgAnswer a = ctx.dialogs->ask(QStringLiteral("Would you like to save test no: ") + countText(s.TestCount),
                                           MsgButtons::YesNoCancel, askTitle());
      if (a == MsgAnswer::Cancel) return;
      if (a == MsgAnswer::Yes) {
        if (!leavesOnlyWhenSaved) {
          // The window goes once the dialog has closed, whether it saved or not.
          ctx.windows->open(saveDialog, ShowMode::Modal, leave);
          return;
        }
        // The state pointer and the flag are copied into the callback because it runs only after
        // the modal dialog has closed. It leaves only if that save cleared the flag.
        SharedState* state = ctx.state;
        const UnsavedFlag which = unsaved;
        ctx.windows->open(saveDialog, ShowMode::Modal, [state, which, leave]() {
          if (unsavedFlag(*state, which) == 0) leave();
        });
        return;
      }
    } else {
      // The newest test misses an eye, so the file cannot be written yet. Leaving drops
      // nothing: the changes stay in the state, still flagged unsaved, and a test that
      // goes again (its run cancelled) takes only its own column with it.
      const QString n = countText(s.TestCount);
      const MsgAnswer a = ctx.dialogs->ask(
          QStringLiteral("Test no ") + n +
              QStringLiteral(" is not complete: the changes cannot be saved yet, but they stay with the patient "
                             "and can be saved once test no ") +
              n + QStringLiteral(" is completed, or once it is gone"),
          MsgButtons::OkCancel, title, MsgIcon::Exclamation);
      if (a != MsgAnswer::Ok) return;
    }
  }
  leave();
}

}  // namespace evu
