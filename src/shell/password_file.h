#pragma once
// The password file "proguser.dat" in the program folder. It keeps the acuity test's
// stripe gray level, an (always empty) password slot and two reserved pieces, as one
// quoted line enciphered with PasswordFileCipher: each character XORed with a keyed
// pseudo-random stream, then encoded with the six-bit codec (Stretch).
//
// The key is the setting `passwordKey` (AppSettings); a file written under one key
// reads back only under the same key.
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/app_context.h"

namespace evu {

struct SharedState;

// The cipher's working text and keyed generator. Each KeyString starts a fresh stream,
// so every run with the same key draws the same numbers.
class PasswordFileCipher {
 public:
  // Stores the key and seeds the generator from it.
  void KeyString(const QString& key);
  void setText(const QString& text) { text_ = text; }
  QString Text() const { return text_; }
  // XORs every character (code 0-255) with the next byte of the stream; undoes itself.
  void DoXor();
  // Six-bit encoding and decoding of the working text in place. Shrink fails (and
  // leaves the text as it was) on an empty text or a character outside the alphabet.
  void Stretch();
  bool Shrink();

 private:
  double nextFraction();
  uint32_t state_ = 0;
  QString text_;
};

// Runs the cipher on the shared CipherInput in the direction EncipherMode gives
// (-1 enciphers, anything else deciphers) and leaves the result in CipherOutput. False
// when deciphering fails; CipherOutput is then empty.
bool Form3(SharedState& state, const QString& key);

// The plain text saved for a gray level: the level's number text (" 150"), the first
// reserved piece, "*", the empty password slot, "*", the second reserved piece. Any "*"
// in a reserved piece is dropped.
QString composePasswordText(int grayLevel, const QString& reservedA = QString(),
                            const QString& reservedB = QString());

// Path of the password file.
QString passwordFilePath(const AppContext& ctx);

// The plain record `record` with its gray level replaced by `grayLevel`; everything
// from the level's end on (first reserved piece, password, second piece) kept. A record
// without "*" gives the plain record of composePasswordText.
QString withPLGrayLevel(const QString& record, int grayLevel);

// Writes `grayLevel` into the password file, replacing it whole (never a half-written
// file: the old one stays until the new one is complete). Only the level changes: the
// password and reserved pieces of a file that reads under the current key are kept.
// False, with `error` set, when the file could not be written.
bool savePLGrayLevel(AppContext& ctx, int grayLevel, QString* error = nullptr);

// The gray level kept in the password file, for the acuity test to start from when it
// opens. nullopt when there is no file, it does not decipher under the current key, or
// it holds no level from 0 to 255; the test then starts from its own default.
std::optional<int> readSavedPLGrayLevel(const AppContext& ctx);

// What the acuity list does after its print question when a finished test changed the
// gray level (PLTestDone -1 and PLGrayLevel differs from PLGrayStored): asks whether to
// keep it. No: the level goes back to PLGrayStored and PLTestDone to 0. Yes: the file is
// written; only when that succeeded "PL Gray contrast change has been saved" is shown,
// PLGrayStored takes the level and PLTestDone becomes 0; a failed write is reported,
// PLTestDone becomes 0 (the run is over) and both levels stay as they were. Does
// nothing in any other state.
void runPLContrast(AppContext& ctx);

}  // namespace evu
