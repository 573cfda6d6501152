/*
 * Keeps the PL test gray level in the enciphered password file. Form3 drives PasswordFileCipher
 * over the shared CipherInput and CipherOutput, after KeyString has reset the generator:
 * enciphering XORs then stretches, and deciphering shrinks then XORs. readPasswordText deciphers
 * the file's first quoted line on a scratch state. savePLGrayLevel rewrites that line with only
 * the level changed, readSavedPLGrayLevel parses the level back, and runPLContrast asks whether to
 * keep a level changed by a finished test.
 */
#include "shell/password_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "common/app_settings.h"
#include "common/latin1.h"
#include "common/number_text.h"
#include "common/safe_file.h"
#include "common/shared_state.h"
#include "common/text_codec.h"

namespace evu {

namespace {
// The generator: a 24-bit linear congruential sequence.
constexpr uint32_t kMask24 = 0xFFFFFF;
constexpr uint32_t kStart = 0x50000;
constexpr uint32_t kMultiplier = 0x43FD43FD;
constexpr uint32_t kIncrement = 0xC39EC3;
}  // namespace

// Returns the 24-bit state as a fraction in [0, 1); callers scale it back to a byte or to 24 bits.
double PasswordFileCipher::nextFraction() {
  state_ = (state_ * kMultiplier + kIncrement) & kMask24;
  return state_ / 16777216.0;
}

void PasswordFileCipher::KeyString(const QString& key) {
  state_ = kStart;
  for (QChar ch : key) {
    // Scaling the fraction back by 2^24 gives the just-advanced state exactly, since it has only
    // 24 bits.
    const uint32_t drawn = static_cast<uint32_t>(nextFraction() * 16777216.0);
    const uint32_t code = ch.unicode() & 0xFF;
    state_ = (drawn ^ (code * 0x010101u) ^ (drawn >> 7)) & kMask24;
  }
}

void PasswordFileCipher::DoXor() {
  for (qsizetype i = 0; i < text_.size(); ++i) {
    // Each character is taken as its low byte, so every output code stays in 0-255, and a second
    // pass with the same stream restores the text.
    const int code = text_.at(i).unicode() & 0xFF;
    const int k = static_cast<int>(nextFraction() * 256.0);
    text_[i] = QChar(code ^ k);
  }
}

void PasswordFileCipher::Stretch() { text_ = evu::Stretch(text_); }

bool PasswordFileCipher::Shrink() {
  const auto plain = evu::Shrink(text_);
  if (!plain) return false;
  text_ = *plain;
  return true;
}

bool Form3(SharedState& state, const QString& key) {
  PasswordFileCipher cipher;
  cipher.KeyString(key);
  cipher.setText(state.CipherInput);
  // Deciphering undoes enciphering's steps in reverse order, so Shrink must come before DoXor.
  if (state.EncipherMode == -1) {
    cipher.DoXor();
    cipher.Stretch();
  } else {
    // The output is cleared so a failed decipher never leaves an earlier call's result behind.
    if (!cipher.Shrink()) {
      state.CipherOutput.clear();
      return false;
    }
    cipher.DoXor();
  }
  state.CipherOutput = cipher.Text();
  return true;
}

QString composePasswordText(int grayLevel, const QString& reservedA, const QString& reservedB) {
  QString a = reservedA, b = reservedB;
  a.remove(QLatin1Char('*'));
  b.remove(QLatin1Char('*'));
  // For level 150 with no reserved pieces this gives " 150**".
  return numberText(grayLevel) + a + QLatin1Char('*') + QLatin1Char('*') + b;
}

QString passwordFilePath(const AppContext& ctx) {
  // AppFolder is joined by plain concatenation, so it must end with a separator. With no state or
  // an empty AppFolder, the program folder is used.
  if (ctx.state && !ctx.state->AppFolder.isEmpty()) return ctx.state->AppFolder + QStringLiteral("proguser.dat");
  return QDir(ctx.programFolder).filePath(QStringLiteral("proguser.dat"));
}

namespace {
QString keyOf(const AppContext& ctx) {
  return ctx.settings ? ctx.settings->passwordKey : AppSettings::defaultPasswordKey();
}
}  // namespace

namespace {
// The plain record of the password file, or nullopt when there is none that deciphers
// under the current key.
std::optional<QString> readPasswordText(const AppContext& ctx) {
  const FileRead r = readRegularFile(passwordFilePath(ctx), kMaxSettingsFileBytes);
  if (!r.ok()) return std::nullopt;
  // Only the first line counts; anything after it is ignored.
  const qsizetype end = r.bytes.indexOf('\n');
  QString line = fromFileBytes(end < 0 ? r.bytes : r.bytes.left(end));
  while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
  // Both quotes and at least one character between them are needed: a line of just two quotes is
  // refused.
  if (line.size() < 3 || !line.startsWith(QLatin1Char('"')) || !line.endsWith(QLatin1Char('"')))
    return std::nullopt;
  // Deciphered on a state of its own: reading changes nothing the program holds.
  SharedState scratch;
  scratch.CipherInput = line.mid(1, line.size() - 2);
  scratch.EncipherMode = 0;
  if (!Form3(scratch, keyOf(ctx))) return std::nullopt;
  return scratch.CipherOutput;
}
}  // namespace

QString withPLGrayLevel(const QString& record, int grayLevel) {
  const qsizetype star = record.indexOf(QLatin1Char('*'));
  if (star < 0) return composePasswordText(grayLevel);
  // The leading number is blanks, an optional minus and digits. When it matches nothing, the new
  // level is put in front of the whole head.
  static const QRegularExpression numberRx(QStringLiteral("^ *-?[0-9]*"));
  const QString head = record.left(star);
  const qsizetype numberEnd = numberRx.match(head).capturedLength();
  // Trace: the record " 150ab**cd" with level 90 gives star 6, head " 150ab" and numberEnd 4, so
  // the result is numberText(90) followed by "ab**cd".
  return numberText(grayLevel) + head.mid(numberEnd) + record.mid(star);
}

bool savePLGrayLevel(AppContext& ctx, int grayLevel, QString* error) {
  SharedState& s = *ctx.state;
  // Only the level changes: the password and the reserved pieces of a file already
  // there are written back as they were.
  const std::optional<QString> kept = readPasswordText(ctx);
  // With no readable file, or one written under another key, a fresh record with empty reserved
  // pieces replaces it.
  s.CipherInput = kept ? withPLGrayLevel(*kept, grayLevel) : composePasswordText(grayLevel);
  // The encipher direction is set only for this call and put back to 0 after, so later Form3 calls
  // on the shared state decipher.
  s.EncipherMode = -1;
  Form3(s, keyOf(ctx));
  s.EncipherMode = 0;
  // The line is written quoted and ending in CR LF, the shape readPasswordText accepts.
  const QByteArray line = toFileBytes(QLatin1Char('"') + s.CipherOutput + QLatin1Char('"')) + "\r\n";

  const FileWrite w = writeFileAtomically(passwordFilePath(ctx), line);
  if (!w.ok && error) *error = w.reason;
  return w.ok;
}

std::optional<int> readSavedPLGrayLevel(const AppContext& ctx) {
  const std::optional<QString> record = readPasswordText(ctx);
  if (!record) return std::nullopt;
  // One optional blank, an optional minus and one to five digits; at least two stars must follow
  // somewhere. " 150**" gives 150, while " 300**" is refused by the range check.
  static const QRegularExpression levelRx(QStringLiteral("^ ?(-?[0-9]{1,5})\\*?"));
  const auto m = levelRx.match(*record);
  if (!m.hasMatch() || record->count(QLatin1Char('*')) < 2) return std::nullopt;
  const int level = m.captured(1).toInt();
  if (level < 0 || level > 255) return std::nullopt;
  return level;
}

void runPLContrast(AppContext& ctx) {
  SharedState& s = *ctx.state;
  // Runs only after a finished test (PLTestDone -1) that left the level different from the stored
  // one.
  if (s.PLTestDone != -1 || s.PLGrayLevel == s.PLGrayStored) return;
  const MsgAnswer a = ctx.dialogs->ask(
      QStringLiteral("The PL Test gray scale has been changed, Would you like to save it for future use"),
      MsgButtons::YesNo, QStringLiteral("Velmo EVU"));
  // Any answer but Yes discards the change and ends the run.
  if (a != MsgAnswer::Yes) {
    s.PLGrayLevel = s.PLGrayStored;
    s.PLTestDone = 0;
    return;
  }
  QString why;
  if (!savePLGrayLevel(ctx, s.PLGrayLevel, &why)) {
    ctx.dialogs->message({QStringLiteral("The PL Test gray scale could not be saved.\r\nThe file %1 could not be written.\r\n%2")
                              .arg(QDir::toNativeSeparators(passwordFilePath(ctx)), reasonSentence(why)),
                          QString(), MsgButtons::Ok, MsgIcon::Exclamation});
    // The run is over all the same: a finished flag left standing would bring the list
    // back at every later grating.
    s.PLTestDone = 0;
    return;
  }
  ctx.dialogs->notice(QStringLiteral("PL Gray contrast change has been saved"));
  s.PLGrayStored = s.PLGrayLevel;
  s.PLTestDone = 0;
}

}  // namespace evu
