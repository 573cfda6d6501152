/*
 * Exercises the file helpers against a fresh QTemporaryDir per test. writeFileAtomically must
 * replace a file whole or leave it as it was, with no temporary left over. readRegularFile reads
 * only a regular, unlinked file up to a byte limit. Cleanup functions remove only the program's
 * own leftovers or a real folder's files. Tests that need another user or a file size limit run
 * the write in a child through the support helpers, which return the child's result text.
 */
#include "common/safe_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cstring>
#include <limits>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/ball_step.h"
#include "support/file_size_limit.h"

namespace evu {
namespace {

// A file that cannot be opened reads as "<missing>", which differs from any expected contents,
// empty ones included.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed ASSERT here leaves only this helper, not the calling test.
void put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Hidden and system entries are listed too, sorted by name, so a stray temporary always shows up
// in the comparison.
QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class SafeFileTest : public ::testing::Test {
 protected:
  QTemporaryDir tmp;
  QString path(const QString& name) const { return QDir(tmp.path()).filePath(name); }
};

// The mode is set to 0640 before the second write and is still 0640 after it, so the replacement
// keeps the old file's permissions. The folder then holds only a.dat.
TEST_F(SafeFileTest, WritesWholeFileReplacesAndKeepsPermissions) {
  const QString p = path(QStringLiteral("a.dat"));
  ASSERT_TRUE(writeFileAtomically(p, "first").ok);
  EXPECT_EQ(bytesOf(p), "first");
  ::chmod(QFile::encodeName(p).constData(), 0640);
  const FileWrite w = writeFileAtomically(p, QByteArray(100000, 'x'));
  ASSERT_TRUE(w.ok) << w.reason.toStdString();
  EXPECT_EQ(bytesOf(p), QByteArray(100000, 'x'));
  struct stat st {};
  ::stat(QFile::encodeName(p).constData(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("a.dat")});
}

// The limit is inclusive: 5 bytes pass a limit of 5 and fail a limit of 4 with TooLarge. An empty
// file is fine, and a missing name gets its own status.
TEST_F(SafeFileTest, ReadsOnlyBoundedRegularFiles) {
  put(path(QStringLiteral("small")), "12345");
  FileRead r = readRegularFile(path(QStringLiteral("small")), 5);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.bytes, "12345");
  EXPECT_EQ(readRegularFile(path(QStringLiteral("small")), 4).status, FileReadStatus::TooLarge);
  put(path(QStringLiteral("empty")), "");
  EXPECT_TRUE(readRegularFile(path(QStringLiteral("empty")), 4).ok());
  EXPECT_EQ(readRegularFile(path(QStringLiteral("none")), 4).status, FileReadStatus::Missing);

  QDir(tmp.path()).mkdir(QStringLiteral("folder"));
  EXPECT_EQ(readRegularFile(path(QStringLiteral("folder")), 4).status, FileReadStatus::NotRegularFile);
  // A FIFO with no writer is refused at once, never waited on.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
  EXPECT_EQ(readRegularFile(path(QStringLiteral("fifo")), 4).status, FileReadStatus::NotRegularFile);
  // A device is refused as not regular as well.
  EXPECT_EQ(readRegularFile(QStringLiteral("/dev/zero"), 4).status, FileReadStatus::NotRegularFile);

  // A link to a regular file is refused even when the limit would hold its bytes, and the reason
  // names the link.
  ASSERT_TRUE(QFile::link(path(QStringLiteral("small")), path(QStringLiteral("link"))));
  const FileRead l = readRegularFile(path(QStringLiteral("link")), 100);
  EXPECT_EQ(l.status, FileReadStatus::NotRegularFile);
  EXPECT_TRUE(l.reason.contains(QStringLiteral("link")));
}

// The link's target outside the folder keeps its bytes, and the reason names the link.
TEST_F(SafeFileTest, NeverWritesThroughLinksOrOverOtherEntries) {
  QTemporaryDir outside;
  const QString target = QDir(outside.path()).filePath(QStringLiteral("target"));
  put(target, "outside");
  ASSERT_TRUE(QFile::link(target, path(QStringLiteral("link"))));
  const FileWrite w = writeFileAtomically(path(QStringLiteral("link")), "inside");
  EXPECT_FALSE(w.ok);
  EXPECT_TRUE(w.reason.contains(QStringLiteral("link")));
  EXPECT_EQ(bytesOf(target), "outside");

  // A dangling link creates nothing outside.
  const QString gone = QDir(outside.path()).filePath(QStringLiteral("gone"));
  ASSERT_TRUE(QFile::link(gone, path(QStringLiteral("dangling"))));
  EXPECT_FALSE(writeFileAtomically(path(QStringLiteral("dangling")), "x").ok);
  EXPECT_FALSE(QFile::exists(gone));

  // A folder name is refused too. The listing shows that none of the three failed writes left a
  // temporary behind.
  QDir(tmp.path()).mkdir(QStringLiteral("folder"));
  EXPECT_FALSE(writeFileAtomically(path(QStringLiteral("folder")), "x").ok);
  EXPECT_EQ(entries(tmp.path()), (QStringList{QStringLiteral("dangling"), QStringLiteral("folder"), QStringLiteral("link")}));
}

TEST_F(SafeFileTest, AFileTheUserMayNotWriteIsNotReplaced) {
  // The rename over a file needs only the folder's permission; the file's own is
  // honoured all the same. Mode 0444 is protected even from the superuser.
  const QString ro = path(QStringLiteral("ro.dat"));
  put(ro, "protected");
  ASSERT_EQ(::chmod(QFile::encodeName(ro).constData(), 0444), 0);
  const FileWrite w = writeFileAtomically(ro, "new");
  EXPECT_FALSE(w.ok);
  EXPECT_TRUE(w.reason.contains(QStringLiteral("write-protected"))) << w.reason.toStdString();
  // replaceTargetProblem gives the same reason without writing, so a caller can check before it
  // writes.
  EXPECT_EQ(replaceTargetProblem(ro), w.reason);
  EXPECT_EQ(bytesOf(ro), "protected");
  EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("ro.dat")});

  // An ordinary user (the superuser's child becomes "nobody") in a folder open to all:
  // a file of another user that only its owner may write is refused, one open to all
  // for writing is replaced.
  const bool otherOwner = ::geteuid() == 0;
  // A folder open to all lets the child create its temporary beside the target.
  ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0777), 0);
  struct Case {
    const char* name;
    mode_t mode;
    bool replaced;
  };
  const Case cases[] = {{"ro.dat", 0444, false}, {"owners.dat", 0644, !otherOwner}, {"open.dat", 0666, true}};
  for (const Case& c : cases) {
    const QString p = path(QString::fromLatin1(c.name));
    put(p, "before");
    ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), c.mode), 0);
    const auto child = test::runAsOrdinaryUser([&] {
      const FileWrite cw = writeFileAtomically(p, "after");
      return cw.ok ? QStringLiteral("ok") : cw.reason;
    });
    ASSERT_TRUE(child.exited) << c.name;
    EXPECT_EQ(child.text == QStringLiteral("ok"), c.replaced) << c.name << ": " << child.text.toStdString();
    EXPECT_EQ(bytesOf(p), c.replaced ? "after" : "before") << c.name;
    if (!c.replaced) { EXPECT_TRUE(child.text.contains(QStringLiteral("write-protected"))) << c.name; }
  }
  EXPECT_EQ(entries(tmp.path()), (QStringList{QStringLiteral("open.dat"), QStringLiteral("owners.dat"), QStringLiteral("ro.dat")}));
}

// The first letter is raised and a full stop added unless one is already there; an empty reason
// stays empty.
TEST(SafeFileReason, ReadsAsASentence) {
  EXPECT_EQ(reasonSentence(QStringLiteral("the name is not a regular file")), QStringLiteral("The name is not a regular file."));
  EXPECT_EQ(reasonSentence(QStringLiteral("No space left on device")), QStringLiteral("No space left on device."));
  EXPECT_EQ(reasonSentence(QStringLiteral("Already one.")), QStringLiteral("Already one."));
  EXPECT_EQ(reasonSentence(QString()), QString());
}

// The largest allowed name still leaves room for the temporary's suffix: a name of exactly max
// bytes is written twice, and the second write needs the temporary beside the existing file. One
// more byte is refused as too long.
TEST_F(SafeFileTest, LongestNameLeavesRoomForTheTemporarySuffix) {
  const int max = maxWritableNameBytes(tmp.path());
  ASSERT_GT(max, 200);
  const QString longest(max, QLatin1Char('n'));
  EXPECT_TRUE(fileNameLengthProblem(tmp.path(), longest).isEmpty());
  ASSERT_TRUE(writeFileAtomically(path(longest), "one").ok);
  ASSERT_TRUE(writeFileAtomically(path(longest), "two").ok);
  EXPECT_EQ(bytesOf(path(longest)), "two");
  const QString tooLong(max + 1, QLatin1Char('n'));
  EXPECT_FALSE(fileNameLengthProblem(tmp.path(), tooLong).isEmpty());
  const FileWrite w = writeFileAtomically(path(tooLong), "x");
  EXPECT_FALSE(w.ok);
  EXPECT_TRUE(w.reason.contains(QStringLiteral("too long")));
  // Bytes count as stored: a two-byte letter takes two.
  EXPECT_FALSE(fileNameLengthProblem(tmp.path(), QString(max / 2 + 1, QChar(0xE9))).isEmpty());
}

// The child runs with a 4096-byte file size limit, so both sizes fail. The reason is the system's
// EFBIG text itself, the earlier contents survive, and no temporary is left.
TEST_F(SafeFileTest, FailedWriteLeavesEarlierFileAndNoTemporary) {
  const QString p = path(QStringLiteral("big.dat"));
  put(p, "earlier contents");
  for (const qsizetype size : {qsizetype(5000), qsizetype(3 * 1024 * 1024)}) {
    const auto child = test::runWithFileSizeLimit(4096, [&] {
      const FileWrite w = writeFileAtomically(p, QByteArray(size, 'n'));
      return w.ok ? QStringLiteral("ok") : w.reason;
    });
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.text, QString::fromLocal8Bit(std::strerror(EFBIG))) << size;
    EXPECT_EQ(bytesOf(p), "earlier contents");
    EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("big.dat")});
  }
}

// A leftover is a non-empty name, then ".~evu.", then exactly six letters or digits. Five
// characters, a '!', an empty base name and a name without the marker are all kept. A folder with
// a matching name is kept as well. The return value counts the removals.
TEST_F(SafeFileTest, StartUpRemovesOnlyOwnLeftovers) {
  const QStringList ours = {QStringLiteral("a.evu.~evu.Ab12Cd"), QStringLiteral("Hospital.dat.~evu.zzzzzz")};
  const QStringList others = {QStringLiteral("a.evu"), QStringLiteral("a.evu.~evu.Ab12C"), QStringLiteral("a.evu.~evu.Ab12C!"),
                              QStringLiteral(".~evu.Ab12Cd"), QStringLiteral("b.evu.aB3dE9")};
  for (const QString& n : ours + others) put(path(n), "x");
  QDir(tmp.path()).mkdir(QStringLiteral("dir.~evu.AAAAAA"));
  EXPECT_EQ(removeLeftoverTempFiles(tmp.path()), 2);
  QStringList left = others;
  left << QStringLiteral("dir.~evu.AAAAAA");
  left.sort();
  EXPECT_EQ(entries(tmp.path()), left);
}

// These files and links live outside the folder being emptied, and they must be unchanged after
// every removal.
TEST_F(SafeFileTest, EmptiesOnlyARealFolderAndNeverWhatItsLinksPointTo) {
  QTemporaryDir outside;
  const QString o = outside.path();
  put(QDir(o).filePath(QStringLiteral("report.doc")), "keep");
  put(QDir(o).filePath(QStringLiteral(".hidden")), "keep");
  QDir(o).mkdir(QStringLiteral("sub"));
  put(QDir(o).filePath(QStringLiteral("sub/inner")), "keep");
  const QStringList outsideBefore = entries(o);

  // A real folder: its files, hidden ones too, and its links (to a file, a folder, or
  // nothing) go; a subfolder and a named pipe stay, and nothing a link points to is touched.
  QDir(tmp.path()).mkdir(QStringLiteral("work"));
  const QString work = path(QStringLiteral("work"));
  for (const char* n : {"temp.evu", ".hidden"}) put(QDir(work).filePath(QString::fromLatin1(n)), "x");
  ASSERT_TRUE(QFile::link(QDir(o).filePath(QStringLiteral("report.doc")), QDir(work).filePath(QStringLiteral("to-file"))));
  ASSERT_TRUE(QFile::link(o, QDir(work).filePath(QStringLiteral("to-folder"))));
  ASSERT_TRUE(QFile::link(QDir(o).filePath(QStringLiteral("gone")), QDir(work).filePath(QStringLiteral("dangling"))));
  QDir(work).mkdir(QStringLiteral("keep"));
  put(QDir(work).filePath(QStringLiteral("keep/inner")), "x");
  ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(work).filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
  // Five removals: temp.evu, .hidden and the three links; the subfolder with its contents and the
  // FIFO stay.
  EXPECT_EQ(removeFilesInFolder(work), 5);
  EXPECT_EQ(entries(work), (QStringList{QStringLiteral("keep"), QStringLiteral("pipe")}));
  EXPECT_EQ(entries(QDir(work).filePath(QStringLiteral("keep"))), QStringList{QStringLiteral("inner")});
  EXPECT_EQ(entries(o), outsideBefore);
  EXPECT_EQ(bytesOf(QDir(o).filePath(QStringLiteral("report.doc"))), "keep");

  // A link in the folder's place, a file and a missing name: nothing is removed anywhere.
  ASSERT_TRUE(QFile::link(o, path(QStringLiteral("linked"))));
  put(path(QStringLiteral("file")), "x");
  // A link standing in the folder's place, a plain file and a missing name each remove nothing and
  // return 0.
  for (const char* n : {"linked", "file", "none"}) EXPECT_EQ(removeFilesInFolder(path(QString::fromLatin1(n))), 0) << n;
  EXPECT_EQ(entries(o), outsideBefore);
  EXPECT_EQ(bytesOf(path(QStringLiteral("file"))), "x");
}

// notRegularFileReason returns an empty text for a regular file and for a missing name. For each
// other kind of entry it names that kind, and a link is reported as a link, not followed.
TEST_F(SafeFileTest, SaysWhatAnEntryIsThatIsNoRegularFileWithoutOpeningIt) {
  put(path(QStringLiteral("file")), "x");
  QDir(tmp.path()).mkdir(QStringLiteral("folder"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(path(QStringLiteral("file")), path(QStringLiteral("link"))));
  const struct {
    QString name;
    const char* reason;
  } cases[] = {
      {path(QStringLiteral("file")), ""},
      {path(QStringLiteral("none")), ""},
      {path(QStringLiteral("folder")), "it is a folder, not a file"},
      {path(QStringLiteral("fifo")), "it is a named pipe (FIFO), not a file"},
      {path(QStringLiteral("link")), "the name is a link, which this program does not follow"},
      {QStringLiteral("/dev/null"), "it is a device, not a file"},
  };
  for (const auto& c : cases) EXPECT_EQ(notRegularFileReason(c.name), QString::fromLatin1(c.reason)) << c.name.toStdString();
  // A reader is refused with the same words.
  EXPECT_EQ(readRegularFile(path(QStringLiteral("fifo")), 4).reason, QStringLiteral("it is a named pipe (FIFO), not a file"));
}

// When an fd pointer is passed, the descriptor stays open even when the read fails as TooLarge. It
// refers to the same inode as the name, and the caller must close it. A missing name leaves the
// descriptor at -1.
TEST_F(SafeFileTest, AReaderMayKeepTheFileItReadOpen) {
  put(path(QStringLiteral("file")), "12345");
  int fd = -1;
  const FileRead r = readRegularFile(path(QStringLiteral("file")), 4, &fd);
  EXPECT_EQ(r.status, FileReadStatus::TooLarge);
  ASSERT_GE(fd, 0);
  struct stat open {}, named {};
  ASSERT_EQ(::fstat(fd, &open), 0);
  ASSERT_EQ(::stat(QFile::encodeName(path(QStringLiteral("file"))).constData(), &named), 0);
  EXPECT_EQ(open.st_ino, named.st_ino);
  ::close(fd);
  fd = -1;
  EXPECT_EQ(readRegularFile(path(QStringLiteral("none")), 4, &fd).status, FileReadStatus::Missing);
  EXPECT_EQ(fd, -1);
}

// A finite positive step up to 3.1 is returned as a float. 3.2, zero, negatives, 1e-300, 1e30,
// infinity and NaN all fall back to 0.2.
TEST(BallStep, UsedOnlyWhenFinitePositiveAndAtMostTheLargestKey) {
  const struct { double in; float out; } cases[] = {
      {0.5, 0.5f}, {3.0999992, 3.0999992f}, {3.1, 3.1f}, {3.2, 0.2f}, {0, 0.2f}, {-3, 0.2f},
      {1e-300, 0.2f}, {1e30, 0.2f}, {std::numeric_limits<double>::infinity(), 0.2f},
      {std::numeric_limits<double>::quiet_NaN(), 0.2f}};
  for (const auto& c : cases) EXPECT_EQ(validBallStep(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace evu
