#pragma once
// Rules of the file manager apart from its window: which files it lists, the rename
// rules and messages, and the bookkeeping of a loaded file.
#include <QString>
#include <QStringList>

#include "common/shared_state.h"

namespace evu {

// The list pattern of a test kind: "*.evu", "*.trn", "*.bsv", "*.uff"; any other kind
// (the radial chart "Velmo") keeps the chart files' "*.evu".
QString fileManagerPattern(const QString& testKind);

// The extension a new name gets in a rename: ".evu" (also for a loaded radial chart,
// "Velmo", which is listed as a chart file), ".trn", ".bsv", ".uff", or none for any
// other kind.
QString renameExtension(const QString& testKind);

// The prompt of the rename box.
QString renamePrompt(const QString& oldName);
inline constexpr const char* kRenameExistsNotice = "File already exists, use another name:";
inline constexpr int kMinimumNewNameLength = 4;

// The answer with the kind's extension appended unless it already ends in it, compared
// with case (ABCD.BSV becomes ABCD.BSV.bsv).
QString renameTarget(const QString& answer, const QString& extension);

// Two list entries name the same test file when, both in lower case, the part before
// the first "." and the last four characters are equal (abcd.x.bsv and abcd.bsv).
bool sameTestFileEntry(const QString& a, const QString& b);

// What a rename answer leads to.
struct RenameDecision {
  enum class Outcome {
    Stop,     // empty or too short (Cancel included): nothing changes
    Refused,  // not a bare file name: tell why, ask again
    Exists,   // the name is taken: "File already exists, use another name:", ask again
    Rename,   // rename to newName
  };
  Outcome outcome = Outcome::Stop;
  QString newName;
  QString problem;  // why a name was refused
};
// `listed` are the kind's files as the list shows them; `existsOnDisk` tells whether a
// file of the new name already exists in the folder (whatever its kind).
RenameDecision decideRename(const QString& answer, const QString& testKind,
                            const QStringList& listed, bool existsOnDisk);

// The notice for a file that cannot be loaded.
QString invalidTestFileNotice(const QString& fileName);
// The notice for a rename the file system refused.
QString renameFailedNotice(const QString& oldName, const QString& newName);

// The bookkeeping of a freshly loaded patient: the newest test shown, both eyes done,
// nothing unsaved, the patient marked as loaded from `fileName` (as the list shows it).
void applyLoadedFileBookkeeping(SharedState& state, const QString& fileName);

}  // namespace evu
