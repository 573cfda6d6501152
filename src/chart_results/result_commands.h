#pragma once
// The command sequences every results window runs the same way, over the platform
// seams (boxes and windows by name) and the rules of result_rules.h: the help box, the
// moves among tests, the Insert question, F10 and leaving with the save question. The
// window keeps only what is its own: its title, the name of its save dialog, and what
// it redraws.
//
//   ResultCommands cmd{ctx, QStringLiteral("EVU - PEM"), QStringLiteral("Save2")};
//   cmd.move(MoveKind::PageDown, [this](int i) { moveTo(i); });
//   cmd.leave([this] { leaveNow(); });
#include <QString>
#include <QStringList>
#include <functional>

#include "chart_results/result_rules.h"
#include "platform/app_context.h"

namespace evu {

struct ResultCommands {
  AppContext& ctx;
  QString title;       // of every box the window shows ("EVU - PEM", "EVU - Torsion")
  QString saveDialog;  // "Save2", "SaveTorsion", "SaveBSV2"
  // The title of the save question and of the Insert box, when it is not `title`.
  QString questionTitle = QString();
  // The flag that says the window's data are unsaved.
  UnsavedFlag unsaved = UnsavedFlag::Chart;
  // Field files hold every test as it stands: F10 and the save question need no
  // complete newest test.
  bool savesAnyState = false;
  // Yes to the save question leaves only once the file was really saved (the unsaved
  // flag cleared); a cancelled or failed save keeps the window open.
  bool leavesOnlyWhenSaved = false;
  // What makes the newest test unfinished (moves, Insert, F10, the save question).
  NewestRule newest = NewestRule::BothEyes;

  // F1: the lines, each followed by the line break (set to CR LF first).
  void help(const QStringList& lines) const;
  // Page Up, Page Down, Home, End: the notice first, then `show` for a new index.
  void move(MoveKind kind, const std::function<void(int)>& show) const;
  // Insert: asks until the answer names a test (whole numbers 1 to TestCount) or is
  // empty. With `policy` RefuseIncompleteNewest, a newest test with an eye missing is
  // refused with the Page Down notice and the key ends there.
  void insert(InsertPolicy policy, const std::function<void(int)>& show) const;
  // F10: the save dialog, modal, once both eyes of the newest test are done (at once
  // with savesAnyState); `closed` runs when it has gone (saved or not).
  void save(const std::function<void()>& closed) const;
  // Exit, Escape and the close box. Unsaved changes: "Would you like to save test no: "
  // when they can be saved (Yes saves first, Cancel stays), or, when the newest test is
  // not complete, a warning that they cannot be saved yet but stay with the patient (OK
  // leaves with them still unsaved, Cancel stays). `leave` runs when the window is to go.
  void leave(const std::function<void()>& leave) const;

  QString askTitle() const;
};

}  // namespace evu
