// Writes the fuzzer's seed corpus into the folder given: files of every kind made by
// the writers, plain and in their stored form, and a settings file.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "common/app_settings.h"
#include "fuzz_support.h"
#include "records/testfile_envelope.h"
#include "records/testfile_formats.h"
#include "shell/settings_file.h"

using namespace evu;

namespace {

void write(const QDir& dir, const QString& name, const QByteArray& bytes) {
  QFile f(dir.filePath(name));
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  dir.mkpath(QStringLiteral("."));
  const QByteArray key = AppSettings::defaultTestFileKey().toLatin1();
  fuzz::FixedRandom random;
  const struct { int n; const char* date; } patients[] = {{1, "13 - 12 - 2026"}, {2, "24 - 03 - 2001"},
                                                           {3, "10 - 11 - 2002"}};
  int i = 0;
  for (const auto& p : patients) {
    SharedState s;
    fuzz::fillPatient(s, p.n, QStringLiteral("Quor"), QString::fromLatin1(p.date));
    const QByteArray files[] = {QuorFile::compose(s, random), TorsionFile::compose(s, random),
                                BSVFile::compose(s), UFFFile::compose(s)};
    const char* ext[] = {"evu", "trn", "bsv", "uff"};
    for (int k = 0; k < 4; ++k) {
      write(dir, QStringLiteral("plain%1.%2").arg(i).arg(QLatin1String(ext[k])), files[k]);
      write(dir, QStringLiteral("stored%1.%2").arg(i).arg(QLatin1String(ext[k])), EncipherTestFile(files[k], key));
    }
    ++i;
  }
  ShellState shell;
  shell.ScreenWidthMm = 1100;
  shell.ScreenHeightMm = 620;
  shell.HospitalName = QStringLiteral("General Hospital");
  write(dir, QStringLiteral("Hospital.dat"), settingsFileBytes(shell));
  return 0;
}
