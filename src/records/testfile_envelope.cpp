#include "records/testfile_envelope.h"

#include <cstring>

#include "common/app_settings.h"
#include "platform/app_context.h"

namespace evu {

void TestFileCipher(QByteArray& bytes, const QByteArray& key) {
  const int L = static_cast<int>(key.size());
  if (L == 0 || bytes.isEmpty()) return;
  char* d = bytes.data();
  const char* k = key.constData();
  const int n = static_cast<int>(bytes.size());
  for (int i = 0, j = 0; i < n; ++i) {
    d[i] = static_cast<char>(d[i] ^ k[j]);
    if (++j == L) j = 0;
  }
}

QByteArray EncipherTestFile(const QByteArray& plain, const QByteArray& key) {
  QByteArray body = plain;
  TestFileCipher(body, key);
  QByteArray out;
  out.reserve(kTestFileMarkerSize + body.size());
  out.append(TestFileMarker, kTestFileMarkerSize);
  out.append(body);
  return out;
}

std::optional<QByteArray> DecipherTestFile(const QByteArray& stored, const QByteArray& key) {
  if (stored.size() < kTestFileMarkerSize || std::memcmp(stored.constData(), TestFileMarker, 5) != 0)
    return std::nullopt;
  QByteArray body = stored.mid(kTestFileMarkerSize);
  TestFileCipher(body, key);
  return body;
}

QByteArray testFileKey(AppContext& ctx) {
  QString key = ctx.settings ? ctx.settings->testFileKey : QString();
  if (key.isEmpty()) key = AppSettings::defaultTestFileKey();
  if (ctx.state) ctx.state->TestFileKey = key;
  return key.toLatin1();
}

}  // namespace evu
