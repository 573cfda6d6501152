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
  const struct { int n; const char* date; } patients[] = {{1, "13 - 12 - 2026"}, {2, "24 - 03 - 2001"},
                                                           {3, "10 - 11 - 2002"}};
  const struct { TestFileKind kind; const char* testKind; const char* ext; } kinds[] = {
      {TestFileKind::Chart, "Quor", "evu"}, {TestFileKind::Deviation, "Torsion", "trn"},
      {TestFileKind::BSV, "BSV", "bsv"}, {TestFileKind::UFF, "UFF", "uff"}};
  int i = 0;
  for (const auto& p : patients) {
    for (const auto& k : kinds) {
      fuzz::fillPatient(program.state, p.n, QString::fromLatin1(k.testKind), QString::fromLatin1(p.date));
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
