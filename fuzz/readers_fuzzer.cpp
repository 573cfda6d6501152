// Every reader of a file the program keeps, on arbitrary bytes, through the very
// functions the program calls: the input is put in place as each of the files (hard
// links to one file, so it is written once) and read by the test-file loads of the four
// kinds (bounded read, deciphering with the key in force, parsing), the settings file
// reader, evu.ini, speed.dat, printer.ini and proguser.dat. Input without the stored
// marker is also given to the test-file parsers as the plain text a load deciphers.
// Beyond "no crash, no undefined behaviour": a test file that a load accepts must, once
// saved again, load again; whatever the program loads, it can save and load back. And
// whatever a load accepts is drawn as the results windows draw it (every test, both
// eyes), so that no file's numbers reach a drawing unchecked.
//
// Half the mutations of a plain test file keep its shape: a few of its numbers are
// replaced by others, hostile ones among them (the int range's ends, 1E+30, ...), so
// that files of many tests still load and their drawings see those numbers. The other
// half are libFuzzer's own.
//
// At exit the fuzzer tells how many inputs it loaded and drew with more than 20 tests.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "common/latin1.h"
#include "fuzz_support.h"
#include "platform/printer_profile.h"
#include "records/testfile_envelope.h"
#include "result_drawings.h"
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

// Inputs loaded (as a file or as plain text) holding more than 20 tests.
long largeInputs = 0;

// What one input loaded: whether it held more than 20 tests, and which kinds were
// drawn from a load of the file (the same text parsed as plain text draws the same);
// `turn` chooses what of a file of many tests is drawn (see drawLoadedTests).
struct Loaded {
  unsigned turn = 0;
  bool large = false;
  bool drawn[4] = {};
};

void drawLoaded(TestFileKind kind, SharedState& state, Loaded& loaded) {
  if (state.TestCount > 20) loaded.large = true;
  bool& drawn = loaded.drawn[static_cast<int>(kind)];
  if (drawn) return;
  drawn = true;
  fuzz::drawLoadedTests(kind, state, loaded.turn);
}

void loadAndSaveBack(fuzz::ProgramFolder& p, TestFileKind kind, const QString& path, Loaded& loaded) {
  SharedState fresh;
  fresh.AppFolder = p.state.AppFolder;
  p.state = fresh;
  if (!loadTestFile(kind, p.ctx, path).ok) return;
  drawLoaded(kind, p.state, loaded);
  // What was loaded composes to a text the same reader takes.
  const QByteArray again = composeTestFile(kind, p.ctx);
  SharedState other;
  AppContext ctx = p.ctx;
  ctx.state = &other;
  if (!readTestFileText(kind, again, ctx)) std::abort();
}

void parsePlain(fuzz::ProgramFolder& p, TestFileKind kind, const QByteArray& plain, Loaded& loaded) {
  SharedState fresh;
  fresh.AppFolder = p.state.AppFolder;
  p.state = fresh;
  if (!readTestFileText(kind, plain, p.ctx)) return;
  drawLoaded(kind, p.state, loaded);
  const QByteArray again = composeTestFile(kind, p.ctx);
  SharedState other;
  AppContext ctx = p.ctx;
  ctx.state = &other;
  if (!readTestFileText(kind, again, ctx)) std::abort();
}

void reportLargeInputs() { std::fprintf(stderr, "inputs drawn with more than 20 tests: %ld\n", largeInputs); }

// Replaces one to eight numbers of the text by others; 0 when the text holds none or
// the result would not fit.
size_t replaceNumbers(uint8_t* data, size_t size, size_t maxSize, std::minstd_rand& rng) {
  static const char* const kNumbers[] = {"0", "1", "-1", "2", "-5", "540", "2147483647", "-2147483648",
                                         "2147483648", "4294967296", "99999999999", "100000", "-100000",
                                         "1E+30", "-1E+30", "1E+300", "1E-30", "3.5", "-0", "500", "1000",
                                         "-1000", "32768", "-32769"};
  const auto isDigit = [](uint8_t c) { return c >= '0' && c <= '9'; };
  std::string text(reinterpret_cast<const char*>(data), size);
  const int count = 1 + static_cast<int>(rng() % 8);
  bool changed = false;
  for (int k = 0; k < count && !text.empty(); ++k) {
    // The first number at or after a random place.
    size_t at = rng() % text.size();
    while (at < text.size() && !isDigit(static_cast<uint8_t>(text[at]))) ++at;
    if (at == text.size()) continue;
    size_t begin = at, end = at;
    while (begin > 0 && (isDigit(static_cast<uint8_t>(text[begin - 1])) || text[begin - 1] == '.')) --begin;
    if (begin > 0 && text[begin - 1] == '-') --begin;
    while (end < text.size() && (isDigit(static_cast<uint8_t>(text[end])) || text[end] == '.')) ++end;
    std::string number;
    if (rng() % 4 == 0) number = std::to_string(static_cast<int>(rng() % 4001) - 2000);
    else number = kNumbers[rng() % (sizeof kNumbers / sizeof *kNumbers)];
    text.replace(begin, end - begin, number);
    changed = true;
  }
  if (!changed || text.size() > maxSize) return 0;
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace

// Fontconfig keeps a few blocks of its own to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The drawings need a QApplication: offscreen, made once.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Made once and kept to the end: the pictures drawn on outlive any exit order.
  static QApplication* app = new QApplication(*argc, *argv);
  (void)app;
  std::atexit(reportLargeInputs);
  return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::minstd_rand rng(seed);
  // Stored files are enciphered: their numbers are not to be seen.
  if (size > 0 && data[0] != '[' && rng() % 2 == 0)
    if (const size_t n = replaceNumbers(data, size, maxSize, rng)) return n;
  return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  fuzz::ProgramFolder& p = setup.program;
  setup.put(data, size);

  const QString testFile = p.path(QString::fromLatin1(kNames[0]));
  Loaded loaded;
  // Any change of the input (a mutation that keeps its length too) turns what is drawn.
  loaded.turn = static_cast<unsigned>(std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(data), size)));
  for (TestFileKind kind : {TestFileKind::Chart, TestFileKind::Deviation, TestFileKind::BSV, TestFileKind::UFF})
    loadAndSaveBack(p, kind, testFile, loaded);
  const QByteArray in(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (!in.startsWith("[vevu"))
    for (TestFileKind kind : {TestFileKind::Chart, TestFileKind::Deviation, TestFileKind::BSV, TestFileKind::UFF})
      parsePlain(p, kind, in, loaded);
  if (loaded.large) ++largeInputs;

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
