// Saving and loading a patient with 99 tests: the whole round through the disk (compose,
// encipher, atomic write; read, decipher, parse, commit) and the in-memory part alone.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "common/app_settings.h"
#include "platform/app_context.h"
#include "records/testfile_envelope.h"
#include "records/testfile_formats.h"
#include "records/testfile_io.h"

using namespace evu;

namespace {

// A deterministic random source: each call returns the next count modulo 9973 divided by 9973, so
// the values run 1/9973, 2/9973, … up to 9972/9973, then 0, and stay in [0, 1). Each Setup owns a
// fresh one, so every benchmark starts from the same sequence.
class CountingRandom : public RandomSource {
 public:
  double next() override { return (++n_ % 9973) / 9973.0; }
 private:
  int n_ = 0;
};

// A patient with 99 tests of every kind, values with several digits as real tests give.
void fill(SharedState& s, const QString& kind) {
  // Both file kinds get the same patient. Only TestKind differs, so the chart and deviation
  // figures come from equal amounts of data.
  const int n = 99;
  s.PatientName = QStringLiteral("Jane Doe");
  s.DateOfBirth = QStringLiteral("01 - 02 - 1990");
  s.Sex = QStringLiteral("F");
  s.FileNumber = QStringLiteral("12345");
  s.TestKind = kind;
  s.TestCount = n;
  s.TestInfo.reset(n);
  for (int t = 0; t < n; ++t) {
    s.TestInfo.Number[t] = QString::number(t + 1);
    s.TestInfo.Date[t] = QStringLiteral("13 - 12 - 2026");
    s.TestInfo.Examiner[t] = QStringLiteral("Dr. K. Lund");
    s.TestInfo.NoteA[t] = QStringLiteral("Follow-up after surgery, slight overaction");
    s.TestInfo.Minutes[t] = QStringLiteral("14");
  }
  // Each array holds 25 points × 99 tests. A value is (p*37 + t*11) % 601 / 17 - 15, which lies
  // between -15 and about 20.29. For example, p=2, t=3 gives 107/17 - 15 ≈ -8.71. The result has
  // several decimal digits, as the fill comment asks.
  for (auto* a : {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY}) {
    a->redim({{{0, 24}, {0, n - 1}}});
    for (int t = 0; t < n; ++t)
      for (int p = 0; p < 25; ++p) a->set(static_cast<float>((p * 37 + t * 11) % 601) / 17.0f - 15.0f, p, t);
  }
  for (auto* a : {&s.RightHvt, &s.LeftHvt}) {
    // The test index runs 0..n, one slot more than TestCount, but only tests 0..98 and points 0..8
    // are filled. Each value is (p*7 + t + j) % 41 - 20, which lies in -20..20.
    a->redim({{{0, 24}, {0, n}, {1, 3}}});
    for (int t = 0; t < n; ++t)
      for (int p = 0; p < 9; ++p)
        for (int j = 1; j <= 3; ++j) a->set((p * 7 + t + j) % 41 - 20, p, t, j);
  }
}

// ctx holds pointers to this object's own members, so a Setup must stay where it was built. Each
// benchmark constructs it in place.
struct Setup {
  QTemporaryDir dir;
  SharedState state;
  CountingRandom random;
  AppSettings settings = AppSettings::defaults();
  AppContext ctx;
  explicit Setup(const QString& kind) {
    // Saved files are looked up under Testfiles in the program folder (testFilePath resolves the
    // name against ctx), so the folder is made before any save.
    QDir(dir.path()).mkpath(QStringLiteral("Testfiles"));
    ctx.state = &state;
    ctx.random = &random;
    ctx.settings = &settings;
    ctx.programFolder = dir.path();
    fill(state, kind);
  }
};

// Each iteration writes the file and then reads the same file back. The path is resolved once,
// outside the timed loop.
void saveAndLoad(benchmark::State& st, TestFileKind kind, const char* testKind) {
  Setup s{QString::fromLatin1(testKind)};
  const QString name = QStringLiteral("bench") + testFileExtension(kind);
  const QString path = testFilePath(s.ctx, name);
  for (auto _ : st) {
    if (!saveTestFile(kind, s.ctx, name).ok) st.SkipWithError("save failed");
    if (!loadTestFile(kind, s.ctx, path).ok) st.SkipWithError("load failed");
  }
}

void saveOnly(benchmark::State& st, TestFileKind kind, const char* testKind) {
  Setup s{QString::fromLatin1(testKind)};
  const QString name = QStringLiteral("bench") + testFileExtension(kind);
  for (auto _ : st)
    if (!saveTestFile(kind, s.ctx, name).ok) st.SkipWithError("save failed");
}

void loadOnly(benchmark::State& st, TestFileKind kind, const char* testKind) {
  Setup s{QString::fromLatin1(testKind)};
  const QString name = QStringLiteral("bench") + testFileExtension(kind);
  // The single save happens before the loop, so the timings cover reading, deciphering, parsing
  // and committing only.
  if (!saveTestFile(kind, s.ctx, name).ok) st.SkipWithError("save failed");
  const QString path = testFilePath(s.ctx, name);
  for (auto _ : st)
    if (!loadTestFile(kind, s.ctx, path).ok) st.SkipWithError("load failed");
}

// The disk is left out: each iteration composes the text, enciphers it, deciphers it and parses it
// back into the context.
void composeAndParse(benchmark::State& st, TestFileKind kind, const char* testKind) {
  Setup s{QString::fromLatin1(testKind)};
  const QByteArray key = testFileKey(s.ctx);
  qint64 bytes = 0;
  for (auto _ : st) {
    const QByteArray stored = EncipherTestFile(composeTestFile(kind, s.ctx), key);
    bytes = stored.size();
    if (!readTestFileText(kind, *DecipherTestFile(stored, key), s.ctx)) st.SkipWithError("parse failed");
  }
  // Reports the enciphered size from the last iteration.
  st.counters["file_bytes"] = static_cast<double>(bytes);
}

// The test-kind string becomes SharedState::TestKind through fill. Deviation files have only the
// round-trip and in-memory cases.
void BM_ChartFile99_SaveLoadDisk(benchmark::State& st) { saveAndLoad(st, TestFileKind::Chart, "Quor"); }
void BM_ChartFile99_SaveDisk(benchmark::State& st) { saveOnly(st, TestFileKind::Chart, "Quor"); }
void BM_ChartFile99_LoadDisk(benchmark::State& st) { loadOnly(st, TestFileKind::Chart, "Quor"); }
void BM_ChartFile99_InMemory(benchmark::State& st) { composeAndParse(st, TestFileKind::Chart, "Quor"); }
void BM_DeviationFile99_SaveLoadDisk(benchmark::State& st) { saveAndLoad(st, TestFileKind::Deviation, "Torsion"); }
void BM_DeviationFile99_InMemory(benchmark::State& st) { composeAndParse(st, TestFileKind::Deviation, "Torsion"); }

BENCHMARK(BM_ChartFile99_SaveLoadDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChartFile99_SaveDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChartFile99_LoadDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChartFile99_InMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeviationFile99_SaveLoadDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeviationFile99_InMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
