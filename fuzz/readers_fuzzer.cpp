// Every file reader on arbitrary bytes. The input is taken as a stored test file when it
// carries the marker (deciphered with the built-in key) and as plain text otherwise, and
// given to all four test-file readers; the raw bytes also go to the settings reader.
// Beyond "no crash, no undefined behaviour", a file that a reader accepts must, once
// committed and written again, be accepted again: whatever the program loads, it can
// save and load back.
#include <cstdint>
#include <cstdlib>

#include "common/app_settings.h"
#include "fuzz_support.h"
#include "records/testfile_envelope.h"
#include "records/testfile_formats.h"
#include "shell/settings_file.h"

using namespace evu;

namespace {

template <typename Format, typename Compose>
void check(const QByteArray& plain, Compose compose) {
  auto rec = Format::parse(plain);
  if (!rec) return;
  SharedState s;
  Format::commit(std::move(*rec), s);
  const QByteArray again = compose(s);
  if (!Format::parse(again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QByteArray key = AppSettings::defaultTestFileKey().toLatin1();
  const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::optional<QByteArray> deciphered = DecipherTestFile(in, key);
  const QByteArray& plain = deciphered ? *deciphered : in;

  fuzz::FixedRandom random;
  check<QuorFile>(plain, [&](const SharedState& s) { return QuorFile::compose(s, random); });
  check<TorsionFile>(plain, [&](const SharedState& s) { return TorsionFile::compose(s, random); });
  check<BSVFile>(plain, [](const SharedState& s) { return BSVFile::compose(s); });
  check<UFFFile>(plain, [](const SharedState& s) { return UFFFile::compose(s); });

  ShellState shell;
  applySettingsFile(shell, in);
  return 0;
}
