// Two starts of the program on one program folder: the second tells the examiner and
// ends, and leaves the first one's files alone; a lock left by a program that died is
// taken over. What a clinic's machine can leave in the lock file's place: a named pipe
// or folder is named in a message and never waited on; a file without a readable owner
// is taken over once it is a few seconds old, and so is one whose process id now belongs
// to another program; another computer's lock never is. A lock file or guard far larger
// than a lock file is judged without being read. A leftover that cannot be removed is
// named with the system's reason, and the program starts without the lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cstring>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>

#include "app/program.h"
#include "support/fake_platform.h"
#include "support/file_size_limit.h"

using namespace evu;
using evu::test::FakeDialogs;

namespace {

void put(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write("x"), 1);
}

struct Folder {
  QTemporaryDir dir;
  Folder() { QDir(dir.path()).mkdir(QStringLiteral("Testfiles")); }
  QString path(const char* relative) const { return QDir(dir.path()).filePath(QString::fromLatin1(relative)); }
};

void put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Dates the file's last change `seconds` back, as a file left since then has it.
void age(const QString& path, int seconds) {
  timespec times[2] = {};
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

QByteArray contentsOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint64 sizeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_size : -1;
}

// A file of `bytes` zero bytes that takes no room on the disk, as a file system can
// leave a file it was writing when the power went.
void putSparse(const QString& path, qint64 bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(f.resize(bytes));
}

// Several times the largest lock file the program reads.
constexpr qint64 kOversized = 4 * 1024 * 1024;

// The lock file of a program that took it and died without giving it back (a crash, a
// power cut).
void leaveDeadProgramsLock(const QString& lockPath) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    QLockFile lock(lockPath);
    ::_exit(lock.tryLock(0) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(QFile::exists(lockPath));
}

// The program put together as main() does, its boxes recorded. A start that waits on
// something for good ends the test program instead of holding it.
struct Start {
  FakeDialogs dialogs;
  std::unique_ptr<Program> program;
  bool started = false;
  explicit Start(const QString& folder) {
    ::alarm(60);
    program = std::make_unique<Program>(folder);
    program->context().dialogs = &dialogs;
    started = program->start();
    ::alarm(0);
  }
  bool menuOpen() const { return program->context().windows->find(QStringLiteral("mainC")) != nullptr; }
};

QString shownFolder(const Folder& f) { return QDir::toNativeSeparators(f.dir.path()); }
QString shownLock(const Folder& f) { return QDir::toNativeSeparators(f.path("evu.lock")); }

QString alreadyRunning(const Folder& f) {
  return QStringLiteral("Velmo EVU is already running on this program folder (%1).\r\n"
                        "Only one program at a time may use the folder, so this one ends.")
      .arg(shownFolder(f));
}

QString runningHere(const Folder& f, const char* file = "evu.lock") {
  return alreadyRunning(f) + QStringLiteral("\r\nIf no Velmo EVU runs on this program folder, remove the lock file "
                                            "%1 and start the program again.")
                                 .arg(QDir::toNativeSeparators(f.path(file)));
}

// The start was refused with exactly `text`, and opened nothing.
void expectRefused(const Start& s, const QString& text) {
  EXPECT_FALSE(s.started);
  EXPECT_FALSE(s.menuOpen());
  ASSERT_EQ(s.dialogs.shown().size(), 1);
  EXPECT_EQ(s.dialogs.last().text(), text);
  EXPECT_EQ(s.dialogs.last().title(), QStringLiteral("Velmo EVU"));
  EXPECT_EQ(s.dialogs.last().message.icon, MsgIcon::Exclamation);
}

// The start has the folder: the main menu is open, nothing was said, and the lock file
// is this process's.
void expectTaken(const Start& s, const Folder& f) {
  EXPECT_TRUE(s.started);
  EXPECT_TRUE(s.menuOpen());
  EXPECT_TRUE(s.dialogs.shown().isEmpty()) << s.dialogs.last().text().toStdString();
  EXPECT_TRUE(contentsOf(f.path("evu.lock")).startsWith(QByteArray::number(::getpid()) + '\n'));
}

}  // namespace

TEST(OneProgramPerFolder, ASecondStartSaysTheProgramRunsAndEndsLeavingTheFirstOnesFiles) {
  Folder f;
  put(f.path("Hospital.dat.~evu.Ab12Cd"));  // left by a save that was cut off
  Start first(f.dir.path());
  ASSERT_TRUE(first.started);
  EXPECT_TRUE(first.menuOpen());
  EXPECT_TRUE(first.dialogs.shown().isEmpty());
  EXPECT_FALSE(QFile::exists(f.path("Hospital.dat.~evu.Ab12Cd")));
  EXPECT_TRUE(QFile::exists(f.path("evu.lock")));

  // The first program's saves in progress.
  put(f.path("Testfiles/smith.evu.~evu.Zz99Yy"));
  put(f.path("proguser.dat.~evu.Qq11Rr"));
  {
    Start second(f.dir.path());
    expectRefused(second, runningHere(f));
  }
  EXPECT_TRUE(QFile::exists(f.path("Testfiles/smith.evu.~evu.Zz99Yy")));
  EXPECT_TRUE(QFile::exists(f.path("proguser.dat.~evu.Qq11Rr")));
  // The second's end took nothing from the first: its lock still holds.
  EXPECT_FALSE(Start(f.dir.path()).started);

  // Once the first has ended, a start has the folder and clears what is left.
  first.program.reset();
  EXPECT_FALSE(QFile::exists(f.path("evu.lock")));
  Start third(f.dir.path());
  EXPECT_TRUE(third.started);
  EXPECT_TRUE(third.dialogs.shown().isEmpty());
  EXPECT_FALSE(QFile::exists(f.path("Testfiles/smith.evu.~evu.Zz99Yy")));
  EXPECT_FALSE(QFile::exists(f.path("proguser.dat.~evu.Qq11Rr")));
}

TEST(OneProgramPerFolder, TheLockOfAProgramThatDiedIsTakenOver) {
  Folder f;
  // A program that took the lock and died without giving it back (a crash, a power cut).
  ASSERT_NO_FATAL_FAILURE(leaveDeadProgramsLock(f.path("evu.lock")));
  put(f.path("Testfiles/smith.evu.~evu.Zz99Yy"));

  Start start(f.dir.path());
  EXPECT_TRUE(start.started);
  EXPECT_TRUE(start.menuOpen());
  EXPECT_TRUE(start.dialogs.shown().isEmpty());
  EXPECT_FALSE(QFile::exists(f.path("Testfiles/smith.evu.~evu.Zz99Yy")));
}

TEST(OneProgramPerFolder, ALockFileThatIsNoFileIsNamedAndNeverWaitedOn) {
  const auto pipe = [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0644), 0); };
  const struct {
    const char* name;
    std::function<void(const QString&)> make;
    const char* why;
  } cases[] = {
      {"evu.lock", pipe, "it is a named pipe (FIFO), not a file"},
      {"evu.lock", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, "it is a folder, not a file"},
      // To a lock that the lock class would judge through the link.
      {"evu.lock",
       [](const QString& p) {
         put(p + QStringLiteral(".elsewhere"), "1\n");
         ASSERT_TRUE(QFile::link(p + QStringLiteral(".elsewhere"), p));
       },
       "the name is a link, which this program does not follow"},
      // The file the lock class makes while it takes over a lock: opened the same way.
      {"evu.lock.rmlock", pipe, "it is a named pipe (FIFO), not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.why);
    Folder f;
    const QString path = f.path(c.name);
    c.make(path);
    age(path, 60);
    {
      Start s(f.dir.path());
      expectRefused(s, QStringLiteral("The lock file %1 cannot be used: %2.\r\n"
                                      "Without it a second program on this program folder would go unnoticed, so "
                                      "this one ends.\r\n"
                                      "If no Velmo EVU runs on this program folder, remove %1 and start the program "
                                      "again.")
                           .arg(QDir::toNativeSeparators(path), QString::fromLatin1(c.why)));
    }
    // Left as it was: the examiner decides.
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
  }
}

TEST(OneProgramPerFolder, ALockFileWithoutAReadableOwnerIsTakenOverOnceAFewSecondsOld) {
  const int old = static_cast<int>(kLeftoverLockAgeMs / 1000) + 1;
  const struct {
    const char* label;
    QByteArray bytes;
    int secondsAgo;
  } cases[] = {
      {"empty, as a power cut right after a start leaves it", "", old},
      {"empty, dated ahead by a clock set back since", "", -3600},
      {"zeros, as a file system can leave it after a crash", QByteArray(64, '\0'), old},
      {"garbage", "\x7f" "ELF\x02\x01 not a lock\n\n", old},
      {"process id -1", "-1\nvelmo-evu\n\n\n\n", old},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Folder f;
    const QString lock = f.path("evu.lock");
    put(lock, c.bytes);
    // Just made, it may be a start that has not written its owner yet.
    {
      Start young(f.dir.path());
      expectRefused(young, runningHere(f));
    }
    EXPECT_EQ(contentsOf(lock), c.bytes);
    age(lock, c.secondsAgo);
    Start s(f.dir.path());
    expectTaken(s, f);
    // Held again: the next start is refused, and a normal end leaves no lock behind.
    expectRefused(Start(f.dir.path()), runningHere(f));
    s.program.reset();
    EXPECT_FALSE(QFile::exists(lock));
  }
}

TEST(OneProgramPerFolder, ALockFileAProcessStillHoldsIsNeverTakenOver) {
  // A running program's lock whose owner cannot be read (emptied by hand, say): the
  // running program still holds the file.
  Folder f;
  const QString lock = f.path("evu.lock");
  put(lock, "");
  age(lock, 60);
  const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  expectRefused(Start(f.dir.path()), runningHere(f));
  EXPECT_TRUE(QFile::exists(lock));
  ::close(fd);
  Start s(f.dir.path());
  expectTaken(s, f);
}

TEST(OneProgramPerFolder, ALockWhoseProcessIdNowBelongsToAnotherFoldersProgramIsTakenOver) {
  // This folder's program died, and its process id went to the program of another
  // folder: the lock names a running Velmo EVU that does not hold it.
  Folder other, f;
  Start elsewhere(other.dir.path());
  ASSERT_TRUE(elsewhere.started);
  put(f.path("evu.lock"), contentsOf(other.path("evu.lock")));
  Start s(f.dir.path());
  expectTaken(s, f);
  expectRefused(Start(f.dir.path()), runningHere(f));
  // The other folder's program keeps its own.
  expectRefused(Start(other.dir.path()), runningHere(other));
}

TEST(OneProgramPerFolder, AnotherComputersLockIsNeverTakenOverAndTheMessageNamesItAndTheFile) {
  const QString ourName = QSysInfo::machineHostName();
  struct Case {
    QByteArray bytes;
    QString there;
  };
  QList<Case> cases = {{"4242\nvelmo-evu\nward-3-pc\n\n\n", QStringLiteral("It runs on the computer ward-3-pc.")}};
  // A computer of the same name is told apart by its machine id, when this one has one.
  if (!QSysInfo::machineUniqueId().isEmpty())
    cases.append({"4242\nvelmo-evu\n" + ourName.toUtf8() + "\n0123456789abcdef0123456789abcdef\n\n",
                  QStringLiteral("It runs on another computer named %1.").arg(ourName)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.there.toStdString());
    Folder f;
    put(f.path("evu.lock"), c.bytes);
    age(f.path("evu.lock"), 3600);
    expectRefused(Start(f.dir.path()),
                  alreadyRunning(f) + QStringLiteral("\r\n") + c.there +
                      QStringLiteral(" If it runs there no longer, remove the lock file %1 and start the program again.")
                          .arg(shownLock(f)));
    EXPECT_EQ(contentsOf(f.path("evu.lock")), c.bytes);
  }
}

TEST(OneProgramPerFolder, ALockFileOrGuardLargerThanALockFileIsTakenOverUnreadOnceAFewSecondsOld) {
  // The guard matters only where the lock class would take over: beside a dead
  // program's lock.
  const struct {
    const char* name;
    bool besideDeadProgramsLock;
  } cases[] = {{"evu.lock", false}, {"evu.lock.rmlock", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    if (c.besideDeadProgramsLock) { ASSERT_NO_FATAL_FAILURE(leaveDeadProgramsLock(f.path("evu.lock"))); }
    const QString big = f.path(c.name);
    ASSERT_NO_FATAL_FAILURE(putSparse(big, kOversized));
    // Just made, it may be a program's that has not written its owner yet: refused,
    // naming that very file.
    expectRefused(Start(f.dir.path()), runningHere(f, c.name));
    EXPECT_EQ(sizeOf(big), kOversized);
    age(big, 60);
    Start s(f.dir.path());
    expectTaken(s, f);
    EXPECT_FALSE(QFile::exists(f.path("evu.lock.rmlock")));
    expectRefused(Start(f.dir.path()), runningHere(f));
  }
}

TEST(OneProgramPerFolder, ALeftoverThatCannotBeRemovedIsNamedWithTheReasonAndTheProgramStartsWithoutTheLock) {
  // The start runs as an ordinary user on a folder it may read but not write, as on
  // another user's folder or a disk the system remounted read-only: the superuser's
  // child becomes "nobody", anyone else stays who they are.
  const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
  const struct {
    const char* label;
    const char* name;  // the leftover the start judges
    std::function<void(const Folder&)> make;
  } cases[] = {
      {"garbage", "evu.lock", [](const Folder& f) { put(f.path("evu.lock"), "\x7f" "ELF not a lock\n"); }},
      {"a dead program's lock", "evu.lock", [](const Folder& f) { leaveDeadProgramsLock(f.path("evu.lock")); }},
      {"a lock larger than a lock file", "evu.lock", [](const Folder& f) { putSparse(f.path("evu.lock"), kOversized); }},
      {"a guard larger than a lock file", "evu.lock.rmlock",
       [](const Folder& f) {
         leaveDeadProgramsLock(f.path("evu.lock"));
         putSparse(f.path("evu.lock.rmlock"), kOversized);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Folder f;
    ASSERT_NO_FATAL_FAILURE(c.make(f));
    const QStringList names = QDir(f.dir.path()).entryList({QStringLiteral("evu.lock*")}, QDir::Files);
    for (const QString& n : names) {
      const QString p = f.path(n.toLatin1().constData());
      age(p, 60);
      ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0644), 0);
    }
    const QByteArray folder = QFile::encodeName(f.dir.path());
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    const test::ChildOutcome child = test::runAsOrdinaryUser([&] {
      Start s(f.dir.path());
      return QStringLiteral("started %1, menu %2: ").arg(s.started).arg(s.menuOpen()) +
             s.dialogs.texts().join(QStringLiteral(" | "));
    });
    ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
    ASSERT_TRUE(child.exited) << child.text.toStdString();
    EXPECT_EQ(child.text,
              QStringLiteral("started 1, menu 1: The lock file %1 is left over from an earlier start, but it cannot be "
                             "removed: %2.\r\nAnother program on this folder would not be noticed.")
                  .arg(QDir::toNativeSeparators(f.path(c.name)), denied))
        << child.text.toStdString();
    EXPECT_FALSE(child.text.contains(QStringLiteral("already running")));
    EXPECT_EQ(QDir(f.dir.path()).entryList({QStringLiteral("evu.lock*")}, QDir::Files), names);
  }
}
