// Two starts of the program on one program folder: the second tells the examiner and
// ends, and leaves the first one's files alone; a lock left by a program that died is
// taken over.
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/program.h"
#include "support/fake_platform.h"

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

// The program put together as main() does, its boxes recorded.
struct Start {
  FakeDialogs dialogs;
  std::unique_ptr<Program> program;
  bool started = false;
  explicit Start(const QString& folder) : program(std::make_unique<Program>(folder)) {
    program->context().dialogs = &dialogs;
    started = program->start();
  }
  bool menuOpen() const { return program->context().windows->find(QStringLiteral("mainC")) != nullptr; }
};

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
    EXPECT_FALSE(second.started);
    EXPECT_FALSE(second.menuOpen());
    ASSERT_EQ(second.dialogs.shown().size(), 1);
    EXPECT_EQ(second.dialogs.last().text(),
              QStringLiteral("Velmo EVU is already running on this program folder (%1).\r\n"
                             "Only one program at a time may use the folder, so this one ends.")
                  .arg(QDir::toNativeSeparators(f.dir.path())));
    EXPECT_EQ(second.dialogs.last().message.icon, MsgIcon::Exclamation);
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
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    QLockFile lock(f.path("evu.lock"));
    ::_exit(lock.tryLock(0) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(QFile::exists(f.path("evu.lock")));
  put(f.path("Testfiles/smith.evu.~evu.Zz99Yy"));

  Start start(f.dir.path());
  EXPECT_TRUE(start.started);
  EXPECT_TRUE(start.menuOpen());
  EXPECT_TRUE(start.dialogs.shown().isEmpty());
  EXPECT_FALSE(QFile::exists(f.path("Testfiles/smith.evu.~evu.Zz99Yy")));
}
