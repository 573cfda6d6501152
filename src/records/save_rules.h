#pragma once
#include "common/shared_state.h"
// Name rules of the save dialogs and the file manager, apart from any window: the
// proposal, the extension rule, which typed names are ignored or refused, and where a
// test file lies. Every test file lies directly in the program's "Testfiles" folder; a
// typed name is only ever a bare file name inside it.
#include <QString>
#include <QStringList>

namespace evu {

// The three save dialogs share one design; they differ in the kind they save.
enum class SaveKind {
  Chart,      // "Save2": chart test files
  Deviation,  // "SaveTorsion": deviation and torsion test files
  Field,      // "SaveBSV2": field of BSV or UFOF files, by TestKind
};

// The kind's extension in lower case: ".evu", ".trn", and for the field dialog ".bsv"
// when testKind is "BSV", ".uff" when it is "UFF" (empty for any other field kind).
QString saveExtension(SaveKind kind, const QString& testKind);

// True when the last four characters are the extension in lower case or all in upper
// case; a mixed-case ending does not count.
bool endsWithExtension(const QString& name, const QString& extension);
// The name with the lower-case extension appended unless it already ends in it.
QString withExtension(const QString& name, const QString& extension);

// What the dialog proposes on opening: the current test-file name, or the file number
// while no name is held, ending in the kind's extension.
struct SaveProposal {
  QString testFileName;  // what TestFileName holds from then on
  QString proposal;      // the text put into the name box
};
SaveProposal proposeSaveName(const QString& testFileName, const QString& fileNumber,
                             const QString& extension);

// Names the dialog drops without a word: empty, starting with "." (the extension alone
// included) or with "*.".
bool isIgnoredSaveName(const QString& name);

// A bare file name: no folder or drive part, no component "..", no control character,
// no leading "." and none of the characters file systems refuse in names
// (\ / : * ? " < > |). Empty when the name is acceptable, else the reason shown to the
// examiner.
QString bareFileNameProblem(const QString& name);

// The part of the rule above that concerns places: a folder separator, a drive colon or
// a control character. Empty when there is none.
QString pathPartProblem(const QString& name);

// Why `name` is too long to be saved in `folder` (the writer needs room for its temporary
// suffix), as the examiner is told when the name is typed; empty when it fits.
QString nameLengthProblem(const QString& folder, const QString& name);
// The notice when an existing entry of that name cannot be replaced (a link, a folder).
QString unreplaceableFileNotice(const QString& name, const QString& problem);

// The notice for a refused name.
QString refusedNameNotice(const QString& name, const QString& problem);

// The question asked before a save replaces another file.
QString replaceFileQuestion(const QString& name);

// True when `name` is the patient's own file: the held test-file name (with the kind's
// extension as the proposal gives it), compared without regard to case.
bool isOwnTestFile(const QString& name, const QString& testFileName, const QString& extension);
// Identity of the patient held now, for OwnTestFile.
QString patientFileKey(const SharedState& s);
// Records `fileName` as the file the held patient's tests live in (after a load or save).
void markOwnTestFile(SharedState& s, const QString& fileName);
// True when `existingName` is the file the held patient's tests were loaded from or saved
// to in this run: replacing it needs no question.
bool isHeldPatientsFile(const SharedState& s, const QString& existingName);

// The name under which `name` exists in `folder`, matched without regard to case (the
// exact name first); empty when there is none.
QString existingEntryName(const QString& folder, const QString& name);

// The names of the plain files (links left out) of `folder` whose names match the wildcard `pattern`
// ("*.evu") without regard to case, sorted without regard to case.
QStringList listFilesByPattern(const QString& folder, const QString& pattern);

}  // namespace evu
