// Damaged, odd and unwritable settings files: the program starts with the defaults and
// says so once; a failing disk never loses the settings file.
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common/app_settings.h"
#include "common/safe_file.h"
#include "platform/window_registration.h"
#include "shell/main_menu.h"
#include "shell/main_menu_actions.h"
#include "shell/settings_file.h"
#include "support/fake_platform.h"
#include "support/file_size_limit.h"

using namespace evu;
using evu::test::FakePlatform;

namespace {

// Returns "<missing>" when the file cannot be opened, so a vanished file shows up as a difference
// rather than as empty contents.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The ASSERTs here return only from this helper, not from the calling test.
void put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// Gives the file its length without writing data; the "too large" cases use this.
void putLarge(const QString& path, qint64 size) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(f.resize(size));  // sparse: no real disk use
}

// A valid file whose name "Clinic" and sizes 520 by 320 let a test tell a file that was read from
// the defaults.
QByteArray goodSettings() {
  ShellState s;
  s.ScreenWidthMm = 520;
  s.ScreenHeightMm = 320;
  s.HospitalName = QStringLiteral("Clinic");
  return settingsFileBytes(s);
}

// Linear congruential generator with a fixed seed, so every run sees the same damaged bytes; bits
// 16 to 23 of each state become a byte. n must be at least 1, because b[0] is overwritten.
QByteArray noise(int n) {
  QByteArray b;
  quint32 x = 12345;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    b.append(static_cast<char>((x >> 16) & 0xFF));
  }
  b[0] = 'Q';  // not a quote: a damaged text, not a cut one
  return b;
}

// Registers the real main menu on a FakePlatform, so opening "mainC" runs the program's own start
// path, settings reading included.
struct StartFixture : ::testing::Test {
  FakePlatform p;
  WindowFactoryTable table;
  void SetUp() override {
    registerMainMenu(table);
    p.windows.useRealWindows(p.ctx, table);
  }
  // Loads the main menu as the program starts it and lets posted work run.
  void start() {
    p.windows.open(QStringLiteral("mainC"));
    // Several rounds, so that work posted by earlier posted work also runs before the checks.
    for (int i = 0; i < 3; ++i) {
      p.app.runPosted();
      QCoreApplication::processEvents();
    }
  }
  QString settingsPath() const { return p.path(QStringLiteral("Hospital.dat")); }
};

// A settings file with a screen size and the hospital name "Clinic", written in `p`'s
// program folder; its path, or an empty text when it could not be written.
QString writeClinicSettings(FakePlatform& p) {
  p.state.ScreenWidthMm = 520;
  p.state.ScreenHeightMm = 320;
  p.state.ScreenSizeEntered = -1;
  p.state.HospitalName = QStringLiteral("Clinic");
  // An empty path signals a failed write; callers stop on it with ASSERT_FALSE(path.isEmpty()).
  if (WriteSettingsFile(p.state).has_value()) return QString();
  return p.path(QStringLiteral("Hospital.dat"));
}

}  // namespace

TEST_F(StartFixture, DamagedSettingsFilesGiveOneNoticeAndTheDefaults) {
  // what labels the case, make puts the damaged Hospital.dat at the given path, and reason is a
  // phrase the notice must contain.
  struct Case { const char* what; std::function<void(const QString&)> make; const char* reason; };
  const QByteArray good = goodSettings();
  QTemporaryDir elsewhere;
  // The cut file keeps its opening quote but loses its end, while noise starts with 'Q'. That
  // difference separates the "cut short" reason from "damaged".
  const Case cases[] = {
      {"cut", [&](const QString& f) { put(f, good.left(good.size() / 2)); }, "cut short"},
      {"random bytes", [&](const QString& f) { put(f, noise(300)); }, "damaged"},
      {"empty", [&](const QString& f) { put(f, QByteArray()); }, "empty"},
      {"blank", [&](const QString& f) { put(f, "  \r\n"); }, "empty"},
      {"folder", [&](const QString& f) { QDir().mkpath(f); }, "folder"},
      {"100 MB", [&](const QString& f) { putLarge(f, 100ll * 1024 * 1024); }, "too large"},
      {"link", [&](const QString& f) {
         // The link target is a good file, yet a link in place of Hospital.dat must still be
         // refused with its own reason.
         const QString t = QDir(elsewhere.path()).filePath(QStringLiteral("h.dat"));
         put(t, good);
         QFile::link(t, f);
       }, "link"},
  };
  for (const Case& c : cases) {
    // A fresh platform and table for each case, so no case's dialogs, state or windows carry into
    // the next.
    FakePlatform fp;
    WindowFactoryTable t;
    registerMainMenu(t);
    fp.windows.useRealWindows(fp.ctx, t);
    c.make(fp.path(QStringLiteral("Hospital.dat")));
    fp.windows.open(QStringLiteral("mainC"));
    fp.app.runPosted();
    ASSERT_EQ(fp.dialogs.texts().size(), 1) << c.what;
    const QString notice = fp.dialogs.texts().first();
    EXPECT_TRUE(notice.contains(QStringLiteral("Hospital.dat"))) << c.what;
    EXPECT_TRUE(notice.contains(QString::fromLatin1(c.reason))) << c.what << ": " << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("defaults are in use"))) << c.what;
    EXPECT_EQ(fp.state.ScreenSizeEntered, 0) << c.what;
    // The name must not be read from any case. Only the link's target holds "Clinic", so this
    // shows that the link is not followed.
    EXPECT_NE(fp.state.HospitalName, QStringLiteral("Clinic")) << c.what;
    EXPECT_TRUE(fp.windows.find("mainC")->isVisible()) << c.what;
    // Loading the menu again (as the program does) tells nothing new.
    fp.windows.find("mainC")->close();
    fp.app.runPosted();
    // Reopening the menu after posted work has run must not repeat the notice: the count stays at
    // 1.
    fp.windows.open(QStringLiteral("mainC"));
    fp.app.runPosted();
    EXPECT_EQ(fp.dialogs.texts().size(), 1) << c.what;
  }
}

TEST_F(StartFixture, FirstStartAndAGoodFileTellNothing) {
  start();
  EXPECT_TRUE(p.dialogs.texts().isEmpty());
  p.windows.find("mainC")->close();
  put(settingsPath(), goodSettings());
  // Resetting the notice counter lets the second start show a notice again, so the empty dialog
  // list proves that the good file raised none.
  p.state.StartNoticesShown = 0;
  start();
  EXPECT_TRUE(p.dialogs.texts().isEmpty());
  EXPECT_EQ(p.state.HospitalName, QStringLiteral("Clinic"));
  EXPECT_EQ(p.state.ScreenSizeEntered, -1);
}

TEST_F(StartFixture, AnEvuIniThatCannotGiveItsKeysIsNamedAtStart) {
  // The settings object reports a problem before start, and start must show it once, naming
  // evu.ini and the built-in keys.
  p.settings.problem = QStringLiteral("/x/evu.ini could not be read: it is a folder, not a file");
  start();
  ASSERT_EQ(p.dialogs.texts().size(), 1);
  EXPECT_TRUE(p.dialogs.texts().first().contains(QStringLiteral("evu.ini could not be read")));
  EXPECT_TRUE(p.dialogs.texts().first().contains(QStringLiteral("built-in keys")));
}

TEST(AppSettingsFile, KeysAreReadWholeAndProblemsNamed) {
  struct Case { const char* what; QByteArray ini; const char* testKey; const char* passKey; bool problem; };
  const QString dflt = AppSettings::defaultTestFileKey();
  // Values keep ';' and '#' and keep blanks inside quotes. The section name matches regardless of
  // case, and only the keys section counts. An empty value is a problem that falls back to the
  // default, while an absent key falls back without one.
  const Case cases[] = {
      {"semicolon and hash", "[keys]\r\ntestfile=ab;cd#ef\r\npassword = p;1 # 2\r\n", "ab;cd#ef", "p;1 # 2", false},
      {"quoted blanks", "[Keys]\ntestfile=\"  q;# \"\n", "  q;# ", nullptr, false},
      {"equals inside", "[keys]\ntestfile=a=b\n", "a=b", nullptr, false},
      {"comments and other sections", "; note\n[other]\ntestfile=no\n[keys]\n# c\ntestfile=yes\n", "yes", nullptr, false},
      {"empty key", "[keys]\ntestfile=\n", nullptr, nullptr, true},
      {"no keys", "[keys]\n", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    const AppSettings s = AppSettings::fromBytes(c.ini, QStringLiteral("evu.ini"));
    EXPECT_EQ(s.testFileKey, c.testKey ? QString::fromLatin1(c.testKey) : dflt) << c.what;
    EXPECT_EQ(s.passwordKey, c.passKey ? QString::fromLatin1(c.passKey) : AppSettings::defaultPasswordKey()) << c.what;
    EXPECT_EQ(!s.problem.isEmpty(), c.problem) << c.what;
    if (c.problem) { EXPECT_TRUE(s.problemNotice().contains(QStringLiteral("evu.ini"))) << c.what; }
  }

  QTemporaryDir dir;
  const QString ini = QDir(dir.path()).filePath(QStringLiteral("evu.ini"));
  // With no evu.ini in the folder, the defaults apply and no problem is recorded.
  EXPECT_TRUE(AppSettings::load(dir.path()).problem.isEmpty());  // none: the defaults, silently
  put(ini, "[keys]\ntestfile=k;k\n");
  EXPECT_EQ(AppSettings::load(dir.path()).testFileKey, QStringLiteral("k;k"));
  // A 100 MB evu.ini is not read: the default key stays and the problem says "too large".
  putLarge(ini, 100ll * 1024 * 1024);
  AppSettings big = AppSettings::load(dir.path());
  EXPECT_EQ(big.testFileKey, dflt);
  EXPECT_TRUE(big.problemNotice().contains(QStringLiteral("evu.ini")));
  EXPECT_TRUE(big.problem.contains(QStringLiteral("too large")));
  QFile::remove(ini);
  // The file is replaced by a folder of the same name, which must be reported as a folder.
  QDir().mkpath(ini);
  EXPECT_TRUE(AppSettings::load(dir.path()).problem.contains(QStringLiteral("folder")));
}

TEST(SettingsFileSafety, AFailingDiskKeepsTheSettingsFileAndSaysWhy) {
  FakePlatform p;
  const QString path = writeClinicSettings(p);
  ASSERT_FALSE(path.isEmpty());
  const QByteArray earlier = bytesOf(path);
  // Runs the name entry under a file-size limit of half the existing file, so writing the longer
  // name cannot complete. Its result carries exited and the dialogs' texts joined by '|'.
  const auto child = evu::test::runWithFileSizeLimit(earlier.size() / 2, [&] {
    p.dialogs.type(QStringLiteral("A Much Longer Hospital Name Than Before"));
    HospitalEntry(p.ctx);
    return p.dialogs.texts().join(QStringLiteral("|"));
  });
  ASSERT_TRUE(child.exited);
  // The failure text must include the system's message for EFBIG, not just a generic error.
  EXPECT_TRUE(child.text.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << child.text.toStdString();
  EXPECT_TRUE(child.text.contains(QStringLiteral("Hospital.dat")));
  EXPECT_FALSE(child.text.contains(QStringLiteral("Hospital Name Saved")));
  EXPECT_EQ(bytesOf(path), earlier);
  // Only the expected entries remain in the folder, so the failed write left no partial or extra
  // file beside Hospital.dat.
  EXPECT_EQ(QDir(p.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{QStringLiteral("Hospital.dat"), QStringLiteral("Testfiles"), QStringLiteral("work")}));
}

TEST(SettingsFileSafety, AWriteProtectedSettingsFileIsNotReplaced) {
  FakePlatform p;
  const QString path = writeClinicSettings(p);
  ASSERT_FALSE(path.isEmpty());
  const QByteArray earlier = bytesOf(path);
  // The program folder is open to the ordinary user below: only the file's mode stops them.
  ASSERT_EQ(::chmod(QFile::encodeName(p.folder.path()).constData(), 0777), 0);
  auto enterName = [&] {
    p.dialogs.clear();
    p.dialogs.type(QStringLiteral("Another Clinic"));
    HospitalEntry(p.ctx);
    return p.dialogs.sawText(QStringLiteral("Hospital Name Saved")) ? QStringLiteral("saved") : p.dialogs.last().text();
  };
  // The exact text both protected cases must show, built by the same function the program uses for
  // a write failure.
  const QString expected =
      settingsWriteFailureText(p.state, QStringLiteral("the file is write-protected (this user may not write it)"));
  ASSERT_TRUE(expected.contains(QStringLiteral("Hospital.dat")));

  // Mode 0444: refused to this user, the superuser too.
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
  // A 0444 file must refuse the new name with that exact text and keep its bytes.
  EXPECT_EQ(enterName(), expected);
  EXPECT_EQ(bytesOf(path), earlier);

  // Mode 0644 of another user, to an ordinary user (the superuser's child becomes
  // "nobody"); without the superuser the same 0444 file.
  if (::geteuid() == 0) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0); }
  // The entry is run as an ordinary user; its result carries exited and the last dialog text, or
  // "saved".
  const auto child = evu::test::runAsOrdinaryUser(enterName);
  ASSERT_TRUE(child.exited);
  EXPECT_EQ(child.text, expected);
  EXPECT_EQ(bytesOf(path), earlier);
  EXPECT_EQ(QDir(p.folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{QStringLiteral("Hospital.dat"), QStringLiteral("Testfiles"), QStringLiteral("work")}));
}
