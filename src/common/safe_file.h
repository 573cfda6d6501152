#pragma once
// The one way this program writes and reads the files it keeps (test files, the
// settings file, printer.ini, proguser.dat, speed.dat, evu.ini).
//
//   FileWrite w = writeFileAtomically(path, bytes);
//   if (!w.ok) show the file name and w.reason ("No space left on device", ...).
//
//   FileRead r = readRegularFile(path, kMaxSettingsFileBytes);
//   if (r.status == FileReadStatus::Missing) first start; else if (!r.ok()) r.reason.
//
// Writing: the bytes go to a temporary file beside the target (the target's name and
// kAtomicTempMarker plus six random characters), every write is checked, the file is
// flushed to the disk and closed (checked) and only then renamed over the target; the
// folder is synced after the rename. Whatever fails, the temporary file is removed and
// the earlier file is left byte for byte as it was. The target may not be a link (even a
// dangling one), anything but a regular file, or a file the user may not write (see
// replaceTargetProblem), and its name must leave room for the temporary suffix in the
// folder. A replaced file keeps its permissions; a new one gets the usual ones (0666
// less the umask).
//
// Reading: only a regular file, reached without following a link in its last part, of at
// most `maxBytes` bytes, is read, whole. A FIFO or device is never waited on.
//
// Start-up: removeLeftoverTempFiles() removes the temporary files of interrupted writes
// (names that writeFileAtomically makes, and nothing else); only the program that holds
// the program folder's lock calls it, since another's may be saves in progress.
#include <QByteArray>
#include <QString>

namespace evu {

// Limits by kind of file: test files are far below 16 MB even with 99 tests and long
// notes; the small settings files hold a line or a few dozen.
inline constexpr qint64 kMaxTestFileBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMaxSettingsFileBytes = 64 * 1024;

// Temporary files are "<name>" + kAtomicTempMarker + 6 characters of [A-Za-z0-9].
inline constexpr const char* kAtomicTempMarker = ".~evu.";
inline constexpr int kAtomicTempSuffixBytes = 6 + 6;

struct FileWrite {
  bool ok = false;
  QString reason;  // the system's reason when !ok
};

FileWrite writeFileAtomically(const QString& path, const QByteArray& bytes);

enum class FileReadStatus { Ok, Missing, NotRegularFile, TooLarge, Unreadable };

struct FileRead {
  FileReadStatus status = FileReadStatus::Unreadable;
  QByteArray bytes;  // the whole file when ok
  QString reason;    // why not, for the examiner (empty when ok)
  bool ok() const { return status == FileReadStatus::Ok; }
};

// With `keptFd`, a file that proved to be the regular file looked at (status Ok,
// TooLarge, or Unreadable from a failed read) stays open: its descriptor (read-only,
// non-blocking, the caller's to close) goes to *keptFd, which is left as it was when
// the file was never opened.
FileRead readRegularFile(const QString& path, qint64 maxBytes, int* keptFd = nullptr);

// Why a file named `name` cannot be written in `folder` (empty when it can): the name is
// too long to leave room for the temporary suffix. Bytes are counted as the file system
// stores the name.
QString fileNameLengthProblem(const QString& folder, const QString& name);
// The longest name, in bytes as stored, that the writer accepts in `folder`.
int maxWritableNameBytes(const QString& folder);

// Why the existing entry at `path` cannot be replaced (empty when it can, or when there
// is none): it is a link, not a regular file, or a file this user may not write. "May
// not write" is the system's answer for the effective user and groups; the superuser,
// whom the system lets write anything, may not replace a file that has no write
// permission bit at all (mode 0444 and the like): it was protected on purpose.
QString replaceTargetProblem(const QString& path);

// A reason from these functions (or the system's) as a sentence of its own: first
// letter capitalised, closed with a full stop. For messages that give it a line.
QString reasonSentence(const QString& reason);

// Why the entry at `path`, looked at without following a link, is not a regular file:
// "the name is a link, ...", "it is a folder, not a file", "it is a named pipe (FIFO),
// not a file", a device, a socket; or the system's reason when it cannot be looked at.
// Empty when it is a regular file or there is none. Nothing is opened.
QString notRegularFileReason(const QString& path);

// Removes the regular files and the links directly in `folder` (a link itself, never
// what it points to); subfolders and other entries stay. Only a real folder is emptied:
// when `folder` is a link (to a folder or not), missing or not a folder, nothing is
// removed. Returns how many entries were removed; those that cannot be are left.
int removeFilesInFolder(const QString& folder);

// True when `name` is a temporary file of writeFileAtomically.
bool isAtomicTempName(const QString& name);
// Removes the leftover temporary files (regular files only) in `folder`; returns how many.
int removeLeftoverTempFiles(const QString& folder);

}  // namespace evu
