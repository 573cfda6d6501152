/*
 * Turns the plain text of a test file into its stored form and back, and picks the key. cipherInto
 * is the single XOR pass behind all of it. EncipherTestFile puts the marker in front of an
 * enciphered copy. DecipherTestFile checks the marker, strips it and runs the same pass, either
 * into a new buffer or in place on a buffer it is given to move from. testFileKey picks the key
 * and records it in the shared state, so call it for every save and load.
 */
#include "records/testfile_envelope.h"

#include <algorithm>
#include <cstring>

#include "common/app_settings.h"
#include "platform/app_context.h"

namespace evu {

namespace {

// out[i] = in[i] XOR key[i mod L]: one pass, no intermediate copy. The key is laid out
// repeatedly over a block so that the inner loop has no wrap-around and vectorises.
void cipherInto(char* out, const char* in, qsizetype n, const QByteArray& key) {
  const qsizetype L = key.size();
  // With no key the output is a plain copy, and it is skipped when the pass is in place.
  if (L == 0) {
    if (out != in) std::memcpy(out, in, static_cast<size_t>(n));
    return;
  }
  // The block is a whole number of key lengths, so the key phase starts again at each block start
  // and k[i] is always key[(start + i) mod L]. With L = 27 the block is 1728 bytes; byte 1730 has
  // start 1728 and i = 2, and 1730 mod 27 is 2.
  constexpr qsizetype kRepeats = 64;
  const qsizetype block = L * kRepeats;
  QByteArray expanded = key.repeated(kRepeats);
  const unsigned char* k = reinterpret_cast<const unsigned char*>(expanded.constData());
  const unsigned char* src = reinterpret_cast<const unsigned char*>(in);
  unsigned char* dst = reinterpret_cast<unsigned char*>(out);
  for (qsizetype start = 0; start < n; start += block) {
    const qsizetype m = std::min(block, n - start);
    for (qsizetype i = 0; i < m; ++i) dst[start + i] = static_cast<unsigned char>(src[start + i] ^ k[i]);
  }
}

}  // namespace

void TestFileCipher(QByteArray& bytes, const QByteArray& key) {
  // Returns before any work when either side is empty, leaving the bytes untouched.
  if (key.isEmpty() || bytes.isEmpty()) return;
  char* d = bytes.data();
  cipherInto(d, d, bytes.size(), key);
}

QByteArray EncipherTestFile(const QByteArray& plain, const QByteArray& key) {
  QByteArray out(kTestFileMarkerSize + plain.size(), Qt::Uninitialized);
  char* d = out.data();
  std::memcpy(d, TestFileMarker, kTestFileMarkerSize);
  cipherInto(d + kTestFileMarkerSize, plain.constData(), plain.size(), key);
  return out;
}

std::optional<QByteArray> DecipherTestFile(const QByteArray& stored, const QByteArray& key) {
  if (stored.size() < kTestFileMarkerSize || std::memcmp(stored.constData(), TestFileMarker, 5) != 0)
    return std::nullopt;
  QByteArray body(stored.size() - kTestFileMarkerSize, Qt::Uninitialized);
  cipherInto(body.data(), stored.constData() + kTestFileMarkerSize, body.size(), key);
  return body;
}

std::optional<QByteArray> DecipherTestFile(QByteArray&& stored, const QByteArray& key) {
  if (stored.size() < kTestFileMarkerSize || std::memcmp(stored.constData(), TestFileMarker, 5) != 0)
    return std::nullopt;
  // Reuses the moved-in buffer: removing the marker and XORing in place need no second allocation.
  QByteArray body = std::move(stored);
  body.remove(0, kTestFileMarkerSize);
  TestFileCipher(body, key);
  return body;
}

QByteArray testFileKey(AppContext& ctx) {
  QString key = ctx.settings ? ctx.settings->testFileKey : QString();
  if (key.isEmpty()) key = AppSettings::defaultTestFileKey();
  // Recording the key here keeps state.TestFileKey equal to the key this save or load used.
  if (ctx.state) ctx.state->TestFileKey = key;
  return key.toLatin1();
}

}  // namespace evu
