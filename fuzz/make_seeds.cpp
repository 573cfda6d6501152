// Writes the fuzzer's seed corpus into the folder given: files of every kind, made by the
// program's own writers (test files of the four kinds as stored and as plain text, the
// settings file, printer.ini, proguser.dat), and evu.ini and speed.dat as an
// installation lays them out (the program never writes those two).
#include <QDir>
#include <QFile>
#include <cstdio>

#include "common/safe_file.h"
#include "fuzz_support.h"
#include "platform/printer_profile.h"
#include "records/testfile_io.h"
#include "shell/password_file.h"
#include "shell/settings_file.h"

using namespace evu;

namespace {

void fail(const QString& what) {
  std::fprintf(stderr, "make_seeds: %s\n", qPrintable(what));
  std::exit(1);
}

void write(const QDir& dir, const QString& name, const QByteArray& bytes) {
  if (const FileWrite w = writeFileAtomically(dir.filePath(name), bytes); !w.ok) fail(name + ": " + w.reason);
}

void copy(const QString& from, const QDir& dir, const QString& name) {
  const FileRead r = readRegularFile(from, kMaxTestFileBytes);
  if (!r.ok()) fail(from + ": " + r.reason);
  write(dir, name, r.bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  dir.mkpath(QStringLiteral("."));
  fuzz::ProgramFolder program;
  // Small files, and files of 20 and of 99 tests (the most a file holds), so that the
  // later rounds of every reader's loops and of every drawing are fuzzed too.
  const struct { int n; const char* date; } patients[] = {{1, "13 - 12 - 2026"}, {2, "24 - 03 - 2001"},
                                                           {3, "10 - 11 - 2002"}, {20, "05 - 06 - 2003"},
                                                           {99, "17 - 09 - 2004"}};
  const struct { TestFileKind kind; const char* testKind; const char* ext; } kinds[] = {
      {TestFileKind::Chart, "Quor", "evu"}, {TestFileKind::Deviation, "Torsion", "trn"},
      {TestFileKind::BSV, "BSV", "bsv"}, {TestFileKind::UFF, "UFF", "uff"}};
  int i = 0;
  for (const auto& p : patients) {
    for (const auto& k : kinds) {
      fuzz::fillPatient(program.state, p.n, QString::fromLatin1(k.testKind), QString::fromLatin1(p.date));
      // Tests of every type the results windows draw: centre and diplopia-centre field
      // tests, full-field and Newcastle UFOF tests, curved and circular deviation grids
      // at two gaze angles.
      TestInfoTable& info = program.state.TestInfo;
      for (int t = 0; t < p.n; ++t) {
        if (k.kind == TestFileKind::BSV) info.Param[t] = t % 2 ? QStringLiteral("2") : QStringLiteral("1");
        if (k.kind == TestFileKind::UFF) info.Mode[t] = t % 2 ? QStringLiteral("NC") : QStringLiteral("FF");
        if (k.kind == TestFileKind::Deviation) {
          info.Mode[t] = t % 2 ? QStringLiteral("ZC") : QStringLiteral("ZA");
          info.Param[t] = t % 3 ? QStringLiteral("20") : QStringLiteral("30");
        }
      }
      const QString name = QStringLiteral("stored%1.%2").arg(i).arg(QLatin1String(k.ext));
      const TestFileResult r = saveTestFile(k.kind, program.ctx, name);
      if (!r.ok) fail(r.message);
      copy(program.path(QStringLiteral("Testfiles/") + name), dir, name);
      write(dir, QStringLiteral("plain%1.%2").arg(i).arg(QLatin1String(k.ext)), composeTestFile(k.kind, program.ctx));
    }
    ++i;
  }

  program.state.ScreenWidthMm = 1100;
  program.state.ScreenHeightMm = 620;
  program.state.HospitalName = QStringLiteral("General Hospital");
  if (const auto err = WriteSettingsFile(program.state)) fail(*err);
  copy(settingsFilePath(program.state), dir, QStringLiteral("Hospital.dat"));

  QString why;
  if (!savePLGrayLevel(program.ctx, 128, &why)) fail(why);
  copy(passwordFilePath(program.ctx), dir, QStringLiteral("proguser.dat"));

  ProgramPrinterProfile profile(program.dir.path(), {});
  if (!profile.writeString(QStringLiteral("windows"), QStringLiteral("Device"), QStringLiteral("Laser,driver,lp0")))
    fail(QStringLiteral("printer.ini"));
  copy(profile.filePath(), dir, QStringLiteral("printer.ini"));

  write(dir, QStringLiteral("evu.ini"), "[keys]\r\ntestfile=Kq7#Vr2m;Lp9\r\npassword=\"  Rv3n#Q;x \"\r\n");
  write(dir, QStringLiteral("speed.dat"), "0.5, 1.5\r\n0.8\r\n");
  return 0;
}
