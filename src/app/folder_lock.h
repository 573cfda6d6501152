#pragma once
// The program folder's lock file: one program per program folder. Two on one folder
// would write the same settings and test files, and one's start would remove the other's
// live temporary files.
//
//   FolderLock lock;
//   lock.take(programFolder);
//   if (lock.refused()) show lock.problem(), end;
//   else if (!lock.held()) show lock.problem() and run without it (a folder the user
//                          may not write, or a leftover lock file that cannot be
//                          removed there: no save can succeed there either).
//
// The lock file kProgramLockName is held (QLockFile: the owner's process id, program
// and computer written in it, and the file locked with flock()) while the program runs.
// Before the lock class touches it, it and the lock class's own guard file beside it
// are looked at without following or opening them: a link, folder, named pipe, device
// or socket in their place is refused with a message, never opened (opening a named
// pipe would wait for good). A lock file that is there is judged by what it says and by
// whether some process holds its flock():
// - another computer's (by its machine id, else its name) is never taken over;
// - one whose process has ended is taken over (by the lock class);
// - one with a readable owner on this computer that no process holds (its process id
//   now belongs to another program) is taken over;
// - one whose owner cannot be read (empty after a power cut, garbage, pid -1) is a
//   leftover once its time is kLeftoverLockAgeMs or more from now, either way (a running
//   program writes its owner at once) and no process holds it; it is taken over;
// - anything else is a running program: refused.
// A lock file or guard larger than a lock file can be has no owner to read: it is judged
// by that last rule before the lock class sees it, which would read it whole.
// Every refusal names the lock file with its full path and says to remove it if no
// program runs on the folder. A takeover removes only the very file it judged, while
// holding its flock(), so two starts that judge one leftover at once cannot both run.
// A takeover whose removal fails (a read-only file system, a folder this user may not
// write) is no refusal: problem() names the file and the system's reason, and the lock
// is not held.
#include <QLockFile>
#include <QString>
#include <memory>

namespace evu {

inline constexpr const char* kProgramLockName = "evu.lock";
// A lock file without a readable owner that is at least this old is left over.
inline constexpr qint64 kLeftoverLockAgeMs = 5000;

class FolderLock {
 public:
  // Takes the lock of `programFolder`; never waits.
  void take(const QString& programFolder);
  bool held() const { return state_ == State::Held; }
  // Another program runs on the folder, or the lock file cannot be used: this program
  // ends after telling problem().
  bool refused() const { return state_ == State::Refused; }
  // The examiner's message when not held.
  const QString& problem() const { return problem_; }

 private:
  enum class State { Held, Refused, NotMade };
  // Of an existing lock file or guard: removed (or gone meanwhile); a running program's;
  // refused with problem() set; a leftover that cannot be removed, problem() set.
  enum class Verdict { Gone, Running, Refused, Kept };
  Verdict judgeExistingLock(const QString& path);
  // Ends the start on a verdict other than Gone about `path`.
  void settle(Verdict v, const QString& path);
  void refuse(const QString& text);

  std::unique_ptr<QLockFile> lock_;
  QString folder_, path_;
  State state_ = State::NotMade;
  QString problem_;
};

}  // namespace evu
