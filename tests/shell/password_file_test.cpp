/*
 * Covers the password file: Form3 ciphers SharedState::CipherInput into CipherOutput with a key,
 * in the direction EncipherMode selects (the tests use -1 to encipher and 0 to decipher). The PL
 * gray level is stored as that ciphered text, wrapped in quotes and ending in CRLF, in
 * proguser.dat in the app folder. In the plain text the level comes before the first '*', and the
 * pieces after it are kept when a new level is saved. runPLContrast asks whether to keep a changed
 * level and reports any write that fails.
 */
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "common/text_codec.h"
#include "shell/password_file.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

using namespace evu;
using evu::test::FakePlatform;

namespace {
// Sets EncipherMode back to 0 after the pass, so later calls on the same state do not inherit this
// direction.
QString cipher(SharedState& s, const QString& key, const QString& input, int mode) {
  s.CipherInput = input;
  s.EncipherMode = mode;
  Form3(s, key);
  s.EncipherMode = 0;
  return s.CipherOutput;
}

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(PasswordCipher, DeterministicReversibleAndSizedByTheCodec) {
  FakePlatform p;
  const QString key = p.settings.passwordKey;
  // The key must not contain ' ' or '*', which carry meaning in the plain text the level is stored
  // in.
  ASSERT_EQ(key.size(), 41);
  EXPECT_FALSE(key.contains(QLatin1Char(' ')) || key.contains(QLatin1Char('*')));

  EXPECT_EQ(cipher(p.state, key, QString(), -1), QString());
  QString all;
  // Every Latin-1 code point, so the round trip covers every character the codec may meet.
  for (int c = 0; c < 256; ++c) all += QChar(c);
  const QString once = cipher(p.state, key, all, -1);
  EXPECT_EQ(cipher(p.state, key, all, -1), once);
  EXPECT_NE(once, Stretch(all));  // the stream really changes the text
  EXPECT_EQ(cipher(p.state, key, once, 0), all);
  // No '"' may appear in the output, because the file uses quotes to mark where the text starts
  // and ends.
  for (QChar c : once) EXPECT_FALSE(c == QLatin1Char('"'));
  // The output lengths follow ceil(4n/3): 12 characters give 16 and 13 give 18.
  EXPECT_EQ(cipher(p.state, key, QString(12, QLatin1Char('x')), -1).size(), 16);
  EXPECT_EQ(cipher(p.state, key, QString(13, QLatin1Char('x')), -1).size(), 18);
  // Another key gives another text.
  EXPECT_NE(cipher(p.state, key + QLatin1Char('x'), all, -1), once);
  // Deciphering what the codec cannot read fails.
  p.state.CipherInput = QStringLiteral("\x01");
  // Text the codec cannot read fails to decipher, and so does empty input, even though an empty
  // text enciphers to empty.
  EXPECT_FALSE(Form3(p.state, key));
  p.state.CipherInput.clear();
  EXPECT_FALSE(Form3(p.state, key));
}

TEST(PasswordFile, GrayLevel150WritesTwelveBytesReplacedBySecondSaveAndReadsBack) {
  FakePlatform p;
  // '*' is removed from the password pieces, so they cannot add separators.
  EXPECT_EQ(composePasswordText(150), QStringLiteral(" 150**"));
  EXPECT_EQ(composePasswordText(7, QStringLiteral("a*b"), QStringLiteral("c")), QStringLiteral(" 7ab**c"));
  EXPECT_EQ(readSavedPLGrayLevel(p.ctx), std::nullopt);

  const QString path = QDir(p.folder.path()).filePath(QStringLiteral("proguser.dat"));
  ASSERT_TRUE(savePLGrayLevel(p.ctx, 150));
  QByteArray bytes = fileBytes(path);
  // " 150**" is 6 characters, which encode to 8; adding the opening quote and the closing quote
  // plus CRLF gives 12 bytes.
  ASSERT_EQ(bytes.size(), 12);
  EXPECT_EQ(bytes.front(), '"');
  EXPECT_EQ(bytes.mid(9), QByteArray("\"\r\n"));
  EXPECT_EQ(bytes.count('"'), 2);
  // Saving leaves the cipher direction reset to 0.
  EXPECT_EQ(p.state.EncipherMode, 0);
  EXPECT_EQ(readSavedPLGrayLevel(p.ctx), 150);

  // The second save replaces the file rather than appending to it.
  ASSERT_TRUE(savePLGrayLevel(p.ctx, 96));
  bytes = fileBytes(path);
  EXPECT_EQ(bytes.size(), 11);  // " 96**" -> 5 characters -> 7 encoded
  EXPECT_EQ(bytes.count('\n'), 1);
  EXPECT_EQ(readSavedPLGrayLevel(p.ctx), 96);

  // A file written under another key is not taken for a level.
  AppSettings other = p.settings;
  // Text written under one key must not read back as the same level under a different key.
  other.passwordKey = QStringLiteral("Zz9yXx8wVv7uTt6sRr5qPp4oNn3mLl2kJj1iHh0gF");
  p.ctx.settings = &other;
  EXPECT_NE(readSavedPLGrayLevel(p.ctx), 96);
}

TEST(PasswordFile, SavingALevelKeepsThePasswordAndReservedPiecesOfTheFile) {
  // The text before the first '*' is replaced by a blank and the level; text with no '*' at all
  // gets "**" added after the level.
  EXPECT_EQ(withPLGrayLevel(QStringLiteral(" 128ab*secret*tail"), 150), QStringLiteral(" 150ab*secret*tail"));
  EXPECT_EQ(withPLGrayLevel(QStringLiteral("128*x*"), 96), QStringLiteral(" 96*x*"));
  EXPECT_EQ(withPLGrayLevel(QStringLiteral("no stars"), 96), QStringLiteral(" 96**"));

  FakePlatform p;
  // A file another installation wrote: a password and both reserved pieces.
  p.state.CipherInput = QStringLiteral(" 128ab*secret*tail");
  p.state.EncipherMode = -1;
  Form3(p.state, p.settings.passwordKey);
  p.state.EncipherMode = 0;
  const QString path = p.path(QStringLiteral("proguser.dat"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("\"") + p.state.CipherOutput.toLatin1() + "\"\r\n");
  f.close();
  EXPECT_EQ(readSavedPLGrayLevel(p.ctx), 128);

  ASSERT_TRUE(savePLGrayLevel(p.ctx, 150));
  EXPECT_EQ(readSavedPLGrayLevel(p.ctx), 150);
  const QByteArray bytes = fileBytes(path);
  // Drops the leading quote and the three bytes of closing quote plus CRLF (1 + 3 = 4) before
  // deciphering.
  p.state.CipherInput = QString::fromLatin1(bytes.mid(1, bytes.size() - 4));
  Form3(p.state, p.settings.passwordKey);
  EXPECT_EQ(p.state.CipherOutput, QStringLiteral(" 150ab*secret*tail"));
}

TEST(PasswordFile, KeepingAChangedGrayLevel) {
  // Yes: written, then announced, and the level counts as stored.
  {
    FakePlatform p;
    // The question comes only when the test is done (-1) and the level differs from the stored
    // one.
    p.state.PLTestDone = -1;
    p.state.PLGrayLevel = 150;
    p.state.PLGrayStored = 128;
    runPLContrast(p.ctx);
    EXPECT_EQ(p.dialogs.texts(),
              (QStringList{QStringLiteral("The PL Test gray scale has been changed, Would you like to save it for future use"),
                           QStringLiteral("PL Gray contrast change has been saved")}));
    EXPECT_EQ(p.dialogs.shown().first().title(), QStringLiteral("Velmo EVU"));
    EXPECT_EQ(p.dialogs.shown().first().message.buttons, MsgButtons::YesNo);
    EXPECT_EQ(p.state.PLGrayStored, 150);
    EXPECT_EQ(p.state.PLTestDone, 0);
    EXPECT_EQ(readSavedPLGrayLevel(p.ctx), 150);
  }
  // No: nothing written, the level goes back.
  {
    FakePlatform p;
    p.state.PLTestDone = -1;
    p.state.PLGrayLevel = 150;
    p.state.PLGrayStored = 128;
    p.dialogs.answer(MsgAnswer::No);
    runPLContrast(p.ctx);
    EXPECT_EQ(p.state.PLGrayLevel, 128);
    EXPECT_EQ(p.state.PLTestDone, 0);
    EXPECT_FALSE(QFile::exists(p.path(QStringLiteral("proguser.dat"))));
  }
  // A write that fails is reported; the run counts as over, the levels stay.
  {
    FakePlatform p;
    // A missing folder makes the write fail; the two dialogs are the question and the failure
    // report.
    p.state.AppFolder = p.path(QStringLiteral("missing/"));
    p.state.PLTestDone = -1;
    p.state.PLGrayLevel = 150;
    p.state.PLGrayStored = 128;
    runPLContrast(p.ctx);
    EXPECT_FALSE(p.dialogs.sawText(QStringLiteral("PL Gray contrast change has been saved")));
    EXPECT_EQ(p.dialogs.shown().size(), 2);
    EXPECT_EQ(p.state.PLTestDone, 0);
    EXPECT_EQ(p.state.PLGrayStored, 128);
    EXPECT_EQ(p.state.PLGrayLevel, 150);
  }
  // The failure names the file, and its reason reads as a sentence.
  for (const bool folderAtName : {false, true}) {
    FakePlatform p;
    if (folderAtName) ASSERT_TRUE(QDir().mkpath(p.path(QStringLiteral("proguser.dat"))));
    else p.state.AppFolder = p.path(QStringLiteral("missing/"));
    p.state.PLTestDone = -1;
    p.state.PLGrayLevel = 150;
    p.state.PLGrayStored = 128;
    runPLContrast(p.ctx);
    const QString file = QDir::toNativeSeparators(passwordFilePath(p.ctx));
    ASSERT_TRUE(file.endsWith(QStringLiteral("proguser.dat")));
    // The reason is the system text for a missing file followed by a period, or a fixed sentence
    // when a folder takes the file's name.
    const QString reason = folderAtName ? QStringLiteral("The name is not a regular file.")
                                        : QString::fromLocal8Bit(std::strerror(ENOENT)) + QLatin1Char('.');
    EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("The PL Test gray scale could not be saved.\r\n"
                                                      "The file %1 could not be written.\r\n%2")
                                           .arg(file, reason));
  }
  // Unchanged level or unfinished test: no question.
  {
    FakePlatform p;
    p.state.PLTestDone = -1;
    // The first call has an unchanged level and the second an unfinished test; neither may ask
    // anything.
    p.state.PLGrayLevel = p.state.PLGrayStored = 128;
    runPLContrast(p.ctx);
    p.state.PLTestDone = 0;
    p.state.PLGrayLevel = 150;
    runPLContrast(p.ctx);
    EXPECT_TRUE(p.dialogs.shown().isEmpty());
  }
}
