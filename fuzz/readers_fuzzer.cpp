// Every reader of a file the program keeps, on arbitrary bytes, through the very
// functions the program calls: the input is put in place as each of the files (hard
// links to one file, so it is written once) and read by the test-file loads of the four
// kinds (bounded read, deciphering with the key in force, parsing), the settings file
// reader, evu.ini, speed.dat, printer.ini and proguser.dat. Input without the stored
// marker is also given to the test-file parsers as the plain text a load deciphers.
// Beyond "no crash, no undefined behaviour": a test file that a load accepts must, once
// saved again, load again; whatever the program loads, it can save and load back.
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "common/latin1.h"
#include "fuzz_support.h"
#include "platform/printer_profile.h"
#include "records/testfile_envelope.h"
#include "records/testfile_io.h"
#include "shell/password_file.h"
#include "shell/settings_file.h"
#include "shell/test_kind_menu_rules.h"

using namespace evu;

namespace {

const char* const kNames[] = {"Testfiles/input.evu", "Hospital.dat", "evu.ini", "speed.dat", "printer.ini",
                              "proguser.dat"};

struct Setup {
  fuzz::ProgramFolder program;
  QByteArray input;
  Setup() {
    input = QFile::encodeName(program.path(QStringLiteral("input")));
    const int fd = ::open(input.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    ::close(fd);
    for (const char* n : kNames)
      if (::link(input.constData(), QFile::encodeName(program.path(QString::fromLatin1(n))).constData()) != 0)
        std::abort();
  }
  void put(const uint8_t* data, size_t size) const {
    const int fd = ::open(input.constData(), O_WRONLY | O_TRUNC);
    if (fd < 0) std::abort();
    size_t at = 0;
    while (at < size) {
      const ssize_t n = ::write(fd, data + at, size - at);
      if (n <= 0) std::abort();
      at += static_cast<size_t>(n);
    }
    ::close(fd);
  }
};

void loadAndSaveBack(fuzz::ProgramFolder& p, TestFileKind kind, const QString& path) {
  SharedState fresh;
  fresh.AppFolder = p.state.AppFolder;
  p.state = fresh;
  if (!loadTestFile(kind, p.ctx, path).ok) return;
  // What was loaded composes to a text the same reader takes.
  const QByteArray again = composeTestFile(kind, p.ctx);
  SharedState other;
  AppContext ctx = p.ctx;
  ctx.state = &other;
  if (!readTestFileText(kind, again, ctx)) std::abort();
}

void parsePlain(fuzz::ProgramFolder& p, TestFileKind kind, const QByteArray& plain) {
  SharedState fresh;
  fresh.AppFolder = p.state.AppFolder;
  p.state = fresh;
  if (!readTestFileText(kind, plain, p.ctx)) return;
  const QByteArray again = composeTestFile(kind, p.ctx);
  SharedState other;
  AppContext ctx = p.ctx;
  ctx.state = &other;
  if (!readTestFileText(kind, again, ctx)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  fuzz::ProgramFolder& p = setup.program;
  setup.put(data, size);

  const QString testFile = p.path(QString::fromLatin1(kNames[0]));
  for (TestFileKind kind : {TestFileKind::Chart, TestFileKind::Deviation, TestFileKind::BSV, TestFileKind::UFF})
    loadAndSaveBack(p, kind, testFile);
  const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (!in.startsWith("[vevu"))
    for (TestFileKind kind : {TestFileKind::Chart, TestFileKind::Deviation, TestFileKind::BSV, TestFileKind::UFF})
      parsePlain(p, kind, in);

  // The settings file, as the main menu reads it.
  SharedState settings;
  settings.AppFolder = p.state.AppFolder;
  if (!ReadHN(settings) && isSingleByte(composeSettingsText(settings))) {
    // Accepted settings write back to a text that reads back the same.
    ShellState again;
    if (applySettingsFileBytes(again, settingsFileBytes(settings))) std::abort();
  }

  const AppSettings keys = AppSettings::load(p.dir.path());
  (void)keys;
  (void)readSpeedFile(p.dir.path(), 0.0f);
  ProgramPrinterProfile profile(p.dir.path(), {});
  (void)profile.readString(QStringLiteral("windows"), QStringLiteral("Device"));
  (void)readSavedPLGrayLevel(p.ctx);
  return 0;
}
