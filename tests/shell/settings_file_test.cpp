/*
 * Checks the settings file's text form and how it is read and written. composeSettingsText joins
 * width, hospital name and height with '*' and closes them with '@', then appends the ten colour
 * slots, each also closed by '@'. settingsFileBytes wraps the whole text in one quoted item
 * followed by CRLF, and applySettingsFile parses such bytes back into a ShellState.
 * WriteSettingsFile and ReadHN take the same route through a FakePlatform's folder. Other cases
 * cover the name-only form, missing trailing slots, damaged input that resets only
 * ScreenSizeEntered, fractional sizes, failed writes that leave the old file intact, and hospital
 * names that are refused.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/text_codec.h"
#include "shell/settings_file.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

using namespace evu;
using evu::test::FakePlatform;

namespace {

// Builds settings-file bytes by hand: the text is passed through Stretch, taken as Latin-1, quoted
// and ended with CRLF, so tests can feed applySettingsFile texts that composeSettingsText would
// never produce.
QByteArray fileOf(const QString& plain) {
  return "\"" + Stretch(plain).toLatin1() + "\"\r\n";
}

// The ten slots in the order fillSlots sets them and slotsOf lists them, each closed by '@'. The
// seventh slot holds a '*', which shows that slots are split on '@' alone.
const char* const kSlots = " 0, 0, 0@ 255, 0, 0@ 0, 255, 0@ 10, 20, 30@ 40, 50, 60@ 70, 80, 90@"
                           "reserved*text@ 1, 2, 3@ 4, 5, 6@ 7, 8, 9@";

void fillSlots(ShellState& s) {
  s.RightBackColor = " 0, 0, 0";
  s.RightLineColor = " 255, 0, 0";
  s.RightBallColor = " 0, 255, 0";
  s.LeftBackColor = " 10, 20, 30";
  s.LeftLineColor = " 40, 50, 60";
  s.LeftBallColor = " 70, 80, 90";
  s.ReservedColorSlot = "reserved*text";
  s.DeviationBackColor = " 1, 2, 3";
  s.DeviationBallColor = " 4, 5, 6";
  s.DeviationLineColor = " 7, 8, 9";
}

QStringList slotsOf(const ShellState& s) {
  return {s.RightBackColor, s.RightLineColor, s.RightBallColor, s.LeftBackColor, s.LeftLineColor,
          s.LeftBallColor, s.ReservedColorSlot, s.DeviationBackColor, s.DeviationBallColor, s.DeviationLineColor};
}

}  // namespace

TEST(SettingsFile, ComposesTheDocumentedText) {
  ShellState s;
  s.ScreenWidthMm = 300;
  s.ScreenHeightMm = 250;
  s.HospitalName = "St Elsewhere";
  fillSlots(s);
  // Sizes are printed with a leading space (" 300"), and the name sits between the two sizes.
  EXPECT_EQ(composeSettingsText(s), QString(" 300*St Elsewhere* 250@") + kSlots);
  const QByteArray bytes = settingsFileBytes(s);
  EXPECT_TRUE(bytes.startsWith('"'));
  EXPECT_TRUE(bytes.endsWith("\"\r\n"));
  // There are exactly two quote characters, because the name and slots hold none and the whole
  // text is one quoted item.
  EXPECT_EQ(bytes.count('"'), 2);
}

TEST(SettingsFile, RoundTripKeepsSizeNameAndAllTenSlots) {
  FakePlatform p;
  ShellState& out = p.state;
  out.ScreenWidthMm = 1107;
  out.ScreenHeightMm = 622;
  out.HospitalName = QString::fromLatin1("H\xf4pital Saint-L\xe9on");
  fillSlots(out);
  // A control byte, a comma, quotes and 0xff must come back unchanged, so the encoding has to
  // carry bytes that a bare quoted item could not.
  out.ReservedColorSlot = QString::fromLatin1("\x01 any,\"text\" \xff");  // kept verbatim
  ASSERT_FALSE(WriteSettingsFile(out).has_value());

  SharedState in;
  in.AppFolder = p.folder.path();  // no trailing separator: ReadHN adds it
  ReadHN(in);
  EXPECT_TRUE(in.AppFolder.endsWith('/'));
  EXPECT_EQ(in.ScreenWidthMm, 1107);
  EXPECT_EQ(in.ScreenHeightMm, 622);
  // Sizes that pass the reader's checks set ScreenSizeEntered to -1. Smaller sizes, such as 200
  // wide, are stored but leave the flag at 0.
  EXPECT_EQ(in.ScreenSizeEntered, -1);
  EXPECT_EQ(in.HospitalName, out.HospitalName);
  EXPECT_EQ(slotsOf(in), slotsOf(out));
}

TEST(SettingsFile, DefaultNameFormGivesNameAndColoursButNoSize) {
  ShellState s;
  s.HospitalName = "old";
  // With no '*' before the first '@', the whole first field is taken as the name. Sizes stay 0 and
  // unflagged, and the slots after it are still read.
  ASSERT_TRUE(applySettingsFile(s, fileOf(QString("Corvane Ltd.@") + kSlots)));
  EXPECT_EQ(s.HospitalName, "Corvane Ltd.");
  EXPECT_EQ(s.ScreenWidthMm, 0);
  EXPECT_EQ(s.ScreenHeightMm, 0);
  EXPECT_EQ(s.ScreenSizeEntered, 0);
  EXPECT_EQ(s.RightBackColor, " 0, 0, 0");
  EXPECT_EQ(s.ReservedColorSlot, "reserved*text");
  EXPECT_EQ(s.DeviationLineColor, " 7, 8, 9");
}

// Colours or a name saved before any screen size was entered are written with both
// sizes 0; they must read back, not be taken for a damaged file and lost.
TEST(SettingsFile, ColoursSavedBeforeAnyScreenSizeReadBack) {
  ShellState saved;
  fillSlots(saved);
  saved.HospitalName = "Clinic";
  ShellState s;
  s.ScreenWidthMm = 400;
  // The saved file carries sizes 0 and 0, yet it is accepted. The existing width of 400 is kept
  // rather than overwritten with 0.
  ASSERT_TRUE(applySettingsFile(s, settingsFileBytes(saved)));
  EXPECT_EQ(slotsOf(s), slotsOf(saved));
  EXPECT_EQ(s.HospitalName, "Clinic");
  EXPECT_EQ(s.ScreenWidthMm, 400);
  EXPECT_EQ(s.ScreenSizeEntered, 0);
}

TEST(SettingsFile, SmallSizesAreStoredWithoutSettingTheFlag) {
  ShellState s;
  ASSERT_TRUE(applySettingsFile(s, fileOf(QString(" 200*Clinic* 250@") + kSlots)));
  EXPECT_EQ(s.ScreenWidthMm, 200);
  EXPECT_EQ(s.ScreenHeightMm, 250);
  EXPECT_EQ(s.ScreenSizeEntered, 0);
  EXPECT_EQ(s.HospitalName, "Clinic");
  EXPECT_EQ(s.DeviationBallColor, " 4, 5, 6");
}

TEST(SettingsFile, MissingSlotsKeepTheirValues) {
  ShellState s;
  s.LeftBallColor = "kept";
  s.DeviationLineColor = "kept too";
  // Only five slots are present, so they fill the first five in order. The later slots keep their
  // earlier values rather than being cleared.
  ASSERT_TRUE(applySettingsFile(s, fileOf(" 300*Clinic* 250@a@b@c@d@e@")));
  EXPECT_EQ(s.RightBackColor, "a");
  EXPECT_EQ(s.LeftLineColor, "e");
  EXPECT_EQ(s.LeftBallColor, "kept");
  EXPECT_EQ(s.DeviationLineColor, "kept too");
}

// A damaged file leaves the name and the colours as they were and the size unset.
TEST(SettingsFile, DamagedFilesChangeNothingButTheFlag) {
  // Each entry must be refused before anything is assigned. Name, slots and width keep their
  // seeded values, and only ScreenSizeEntered is reset to 0.
  const std::optional<QByteArray> damaged[] = {
      std::nullopt,                                   // missing file
      QByteArray(),                                   // empty file
      QByteArray("\"\"\r\n"),                         // empty quoted item
      QByteArray("\"abc\x7f\"\r\n"),                  // not the codec's alphabet
      QByteArray("\"") + QByteArray(1, char(48 + 70)) + QByteArray("0\"\r\n"),  // above the alphabet
      fileOf("just a name@a@b@"),                     // no sizes
      fileOf(" 0*Clinic* 250@a@"),                    // width 0
      fileOf(" 300*Clinic*@a@"),                      // height reads 0
      fileOf(" 40000*Clinic* 250@a@"),                // beyond 16 bits
  };
  for (const auto& bytes : damaged) {
    ShellState s;
    // The flag is seeded to -1 so that the test proves a failed read clears it rather than leaving
    // it alone.
    s.ScreenSizeEntered = -1;
    s.ScreenWidthMm = 400;
    s.ScreenHeightMm = 300;
    s.HospitalName = "Before";
    s.RightBackColor = "before";
    // Labels the failing case with its bytes, or with "missing" for the absent file.
    EXPECT_FALSE(applySettingsFile(s, bytes)) << (bytes ? bytes->constData() : "missing");
    EXPECT_EQ(s.ScreenSizeEntered, 0);
    EXPECT_EQ(s.HospitalName, "Before");
    EXPECT_EQ(s.RightBackColor, "before");
    EXPECT_EQ(s.ScreenWidthMm, 400);
  }
}

TEST(SettingsFile, ReadsFractionalSizesHalfToEven) {
  ShellState s;
  // 300.5 becomes 300 and 301.5 becomes 302: ties go to the even neighbour rather than always up.
  ASSERT_TRUE(applySettingsFile(s, fileOf(" 300.5*C* 301.5@")));
  EXPECT_EQ(s.ScreenWidthMm, 300);
  EXPECT_EQ(s.ScreenHeightMm, 302);
}

TEST(SettingsFile, FirstItemOfALine) {
  // Quoted text runs to its closing quote. Unquoted text is trimmed and cut at the comma. An
  // unclosed quote runs to the end, and an empty line gives no value at all.
  EXPECT_EQ(firstItemOf("\"abc\",\"def\"\r\n"), QString("abc"));
  EXPECT_EQ(firstItemOf("  plain , next\r\n"), QString("plain"));
  EXPECT_EQ(firstItemOf("\"unterminated"), QString("unterminated"));
  EXPECT_FALSE(firstItemOf("").has_value());
}

TEST(SettingsFile, FailedWriteIsReportedAndKeepsTheOldFile) {
  FakePlatform p;
  p.state.ScreenWidthMm = 300;
  p.state.ScreenHeightMm = 250;
  p.state.HospitalName = "First";
  ASSERT_FALSE(WriteSettingsFile(p.state).has_value());
  // Captures the bytes from the good write so the refused write below can be shown to leave them
  // untouched.
  const QByteArray before = [&] { QFile f(settingsFilePath(p.state)); f.open(QIODevice::ReadOnly); return f.readAll(); }();

  // A folder that does not exist cannot take the file.
  SharedState elsewhere;
  elsewhere.AppFolder = p.path("no/such/folder/");
  // The result is an empty optional on success and a non-empty message on failure.
  const auto err = WriteSettingsFile(elsewhere);
  ASSERT_TRUE(err.has_value());
  EXPECT_FALSE(err->isEmpty());

  // Characters the single-byte file cannot hold are refused, not mangled.
  p.state.HospitalName = QString::fromUtf8("\u0141\u00f3d\u017a");
  EXPECT_TRUE(WriteSettingsFile(p.state).has_value());
  QFile f(settingsFilePath(p.state));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST(SettingsFile, SaveColorsReportsSuccessOrTheFailure) {
  FakePlatform p;
  // On success SaveColors returns true and confirms the save. On failure it returns false, shows
  // no confirmation, and its message names the settings file.
  EXPECT_TRUE(SaveColors(p.ctx));
  EXPECT_EQ(p.dialogs.last().text(), "New test screen colors saved");
  EXPECT_EQ(p.dialogs.last().title(), "Velmo EVU");

  p.dialogs.clear();
  p.state.AppFolder = p.path("missing/");
  EXPECT_FALSE(SaveColors(p.ctx));
  EXPECT_FALSE(p.dialogs.sawText("New test screen colors saved"));
  EXPECT_TRUE(p.dialogs.last().text().contains("Hospital.dat"));
}

TEST(SettingsFile, HospitalNamesThatWouldCorruptTheFileAreRefused) {
  // An apostrophe, parentheses, a period and Latin-1 accents pass. The file's separators '*' and
  // '@', a tab, and characters beyond Latin-1 each yield a message.
  EXPECT_TRUE(hospitalNameProblem("St. Mary's Eye Unit (North)").isEmpty());
  EXPECT_TRUE(hospitalNameProblem(QString::fromLatin1("Clinique Saint-L\xe9on")).isEmpty());
  for (const char* bad : {"A*B", "Eye@Clinic", "Tab\there"})
    EXPECT_FALSE(hospitalNameProblem(QString::fromLatin1(bad)).isEmpty()) << bad;
  EXPECT_FALSE(hospitalNameProblem(QString::fromUtf8("\u0141\u00f3d\u017a")).isEmpty());
}
