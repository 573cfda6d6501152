#include "app/folder_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "common/safe_file.h"

namespace evu {

namespace {

// A lock file holds five short lines; a longer one is none of the lock class's.
constexpr qint64 kMaxLockFileBytes = 4096;
// The file the lock class makes beside the lock file while it takes over a stale one.
const QLatin1String kTakeoverGuardSuffix(".rmlock");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString alreadyRunningText(const QString& folder) {
  return QStringLiteral("Velmo EVU is already running on this program folder (%1).\r\n"
                        "Only one program at a time may use the folder, so this one ends.")
      .arg(shown(folder));
}

QString runningHereText(const QString& folder, const QString& lockPath) {
  return alreadyRunningText(folder) +
         QStringLiteral("\r\nIf no Velmo EVU runs on this program folder, remove the lock file %1 and start "
                        "the program again.")
             .arg(shown(lockPath));
}

// A leftover judged so that this program cannot remove: told, and the program runs
// without the lock, as on a folder where no lock can be made. Saying that a program runs
// would send the examiner looking for one that does not.
QString unremovableText(const QString& path, int err) {
  return QStringLiteral("The lock file %1 is left over from an earlier start, but it cannot be removed: %2.")
      .arg(shown(path), QString::fromLocal8Bit(std::strerror(err)));
}

QString unusableText(const QString& path, const QString& why) {
  return QStringLiteral("The lock file %1 cannot be used: %2.\r\n"
                        "Without it a second program on this program folder would go unnoticed, so this one ends.\r\n"
                        "If no Velmo EVU runs on this program folder, remove %1 and start the program again.")
      .arg(shown(path), why);
}

struct LockOwner {
  qint64 pid = 0;
  QString host;
  QByteArray hostId;
};

// The lock class's layout: process id, program, computer name, machine id and boot id,
// one a line. Empty when there is no process id above 0 (an empty file, garbage, -1).
std::optional<LockOwner> ownerOf(const QByteArray& bytes) {
  const QList<QByteArray> lines = bytes.split('\n');
  LockOwner o;
  bool ok = false;
  o.pid = lines.value(0).toLongLong(&ok);
  if (!ok || o.pid <= 0) return std::nullopt;
  o.host = QString::fromUtf8(lines.value(2));
  o.hostId = lines.value(3);
  return o;
}

enum class Where { ThisComputer, OtherComputer, OtherComputerSameName };

// As the lock class tells computers apart: by their machine ids when both are known,
// else by their names.
Where whereOf(const LockOwner& o) {
  const QString ourName = QSysInfo::machineHostName();
  const QByteArray ourId = QSysInfo::machineUniqueId();
  if (!o.hostId.isEmpty() && !ourId.isEmpty()) {
    if (o.hostId == ourId) return Where::ThisComputer;
    return o.host == ourName ? Where::OtherComputerSameName : Where::OtherComputer;
  }
  return o.host.isEmpty() || o.host == ourName ? Where::ThisComputer : Where::OtherComputer;
}

QString otherComputerText(const QString& folder, const QString& lockPath, Where where, const QString& host) {
  const QString there = where == Where::OtherComputerSameName
                            ? QStringLiteral("It runs on another computer named %1.").arg(host)
                            : QStringLiteral("It runs on the computer %1.").arg(host);
  return alreadyRunningText(folder) + QStringLiteral("\r\n") + there +
         QStringLiteral(" If it runs there no longer, remove the lock file %1 and start the program again.")
             .arg(shown(lockPath));
}

// How long ago the file was last written, by the system's clock; negative when its time
// lies ahead (a clock set back since, as a computer whose clock battery is flat has it
// after a power cut).
qint64 ageMs(const struct stat& st) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<qint64>(now.tv_sec) - st.st_mtim.tv_sec) * 1000 + (now.tv_nsec - st.st_mtim.tv_nsec) / 1000000;
}

enum class Holder { None, Someone, Unknown };

// Whether some process holds the file's flock(), as a running program holds its lock
// file's. None leaves this one holding it, until `fd` is closed.
Holder holderOf(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Holder::None;
  return errno == EWOULDBLOCK ? Holder::Someone : Holder::Unknown;
}

// Whether the entry at `path`, looked at without following a link, is a file larger than
// any lock file: one that has no owner to read.
bool largerThanALockFile(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
         st.st_size > kMaxLockFileBytes;
}

// Removes the entry at `path` only while it is still the file open as `fd`. Returns the
// system's error number when the removal fails (a read-only file system, a folder this
// user may not write); 0 when it is removed, or is no longer that file.
int removeIfStill(const QString& path, int fd) {
  const QByteArray p = QFile::encodeName(path);
  struct stat open {}, named {};
  if (::fstat(fd, &open) != 0) return errno;
  if (::lstat(p.constData(), &named) != 0) return errno == ENOENT ? 0 : errno;
  if (open.st_dev != named.st_dev || open.st_ino != named.st_ino) return 0;
  if (::unlink(p.constData()) == 0 || errno == ENOENT) return 0;
  return errno;
}

struct Closer {
  int fd;
  ~Closer() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

void FolderLock::refuse(const QString& text) {
  state_ = State::Refused;
  problem_ = text;
}

void FolderLock::take(const QString& programFolder) {
  folder_ = programFolder;
  path_ = QDir(programFolder).filePath(QString::fromLatin1(kProgramLockName));
  lock_ = std::make_unique<QLockFile>(path_);
  // To the lock class only a lock whose process has ended is stale, however long ago it
  // was taken: a program runs for a whole clinic day. What it cannot judge is judged here.
  lock_->setStaleLockTime(0);
  // A lock that ends or is taken over meanwhile is tried again; when it is gone again and
  // again, other starts run at the same time, and one of them has it.
  for (int round = 0; round < 3; ++round) {
    // The lock class opens an existing lock file, and its takeover guard, to read the
    // owner: a named pipe in their place would hold the start for good.
    const QString guard = path_ + kTakeoverGuardSuffix;
    for (const QString& p : {path_, guard})
      if (const QString why = notRegularFileReason(p); !why.isEmpty()) return refuse(unusableText(p, why));
    // The lock class reads an existing file's first line whole, however long: a lock
    // file or guard of a few GB would hold the start for a minute, or end it for want of
    // memory, and stay for the next start. One larger than a lock file can be has no
    // owner to read; it is judged here by its age and holder, and never handed over.
    for (const QString& p : {guard, path_})
      if (largerThanALockFile(p))
        if (const Verdict v = judgeExistingLock(p); v != Verdict::Gone) return settle(v, p);
    if (lock_->tryLock(0)) {
      state_ = State::Held;
      return;
    }
    switch (lock_->error()) {
      case QLockFile::LockFailedError: break;
      case QLockFile::PermissionError:
        problem_ = QStringLiteral("The lock file %1 could not be made: the program folder may not be written.")
                       .arg(shown(path_));
        return;
      default:
        problem_ = QStringLiteral("The lock file %1 could not be made.").arg(shown(path_));
        return;
    }
    if (const Verdict v = judgeExistingLock(path_); v != Verdict::Gone) return settle(v, path_);
  }
  refuse(runningHereText(folder_, path_));
}

void FolderLock::settle(Verdict v, const QString& path) {
  if (v == Verdict::Running) refuse(runningHereText(folder_, path));
  // Refused and Kept: the judge has told.
}

FolderLock::Verdict FolderLock::judgeExistingLock(const QString& path) {
  int fd = -1;
  const FileRead r = readRegularFile(path, kMaxLockFileBytes, &fd);
  const Closer closer{fd};
  if (r.status == FileReadStatus::Missing) return Verdict::Gone;
  if (fd < 0) {
    refuse(unusableText(path, r.reason));
    return Verdict::Refused;
  }
  const std::optional<LockOwner> owner = r.ok() ? ownerOf(r.bytes) : std::nullopt;
  if (owner) {
    // Another computer's program is never judged from here.
    if (const Where where = whereOf(*owner); where != Where::ThisComputer) {
      refuse(otherComputerText(folder_, path, where, owner->host));
      return Verdict::Refused;
    }
  } else {
    // A program that has just made its lock file may not have written it yet. Its time
    // is now; one that lies far ahead is as old as one far behind, as the lock class
    // judges too.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || std::abs(ageMs(st)) < kLeftoverLockAgeMs) return Verdict::Running;
  }
  switch (holderOf(fd)) {
    case Holder::Someone: return Verdict::Running;
    // Where flock() cannot tell, a readable owner is taken at its word (the lock class
    // found its process running); an unreadable one's age decides.
    case Holder::Unknown:
      if (owner) return Verdict::Running;
      break;
    case Holder::None: break;
  }
  if (const int err = removeIfStill(path, fd); err != 0) {
    problem_ = unremovableText(path, err);
    return Verdict::Kept;
  }
  return Verdict::Gone;
}

}  // namespace evu
