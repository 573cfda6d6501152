/*
 * Writes and reads the plain text of chart, deviation, BSV and UFF test files. Each kind composes
 * straight from the shared state. Each parses into a Record of its own and refuses the whole
 * buffer on the first bad line or on trailing text. A separate commit then moves a Record into the
 * state. Chart and deviation files store each test as 26 slots: 25 points plus one quoted filler
 * item at slot 9, which parse reads and throws away. Field files write the point slots as bare
 * integers after the patient and info blocks.
 */
#include "records/testfile_formats.h"

#include "common/ball_step.h"
#include "common/number_text.h"
#include "platform/seams.h"

namespace evu {

namespace {

constexpr int kPoints = 25;   // chart and deviation points 0..24
constexpr int kSlots = 26;    // data slotCount per test; slot 9 is the filler
constexpr int kFillerSlot = 9;
constexpr int kBsvSlots = 48;
constexpr int kUffSlots = 24;

// Slots 0..8 map to points 0..8 and slots 10..25 to points 9..24; for example, slot 10 holds point
// 9. Slot 9 never reaches this function in the loops below.
int pointOfSlot(int k) { return k < kFillerSlot ? k : k - 1; }
// A negative test count writes no test blocks at all.
int testsToWrite(const SharedState& s) { return std::max(0, s.TestCount); }


// Only the patient fields are copied here; each kind's commit sets its own kind, test table and
// arrays.
void commitPatient(const PatientBlock& p, SharedState& s) {
  s.TestCount = p.TestCount;
  s.PatientName = p.PatientName;
  s.DateOfBirth = p.DateOfBirth;
  s.Sex = p.Sex;
  s.FileNumber = p.FileNumber;
}

// The ball step as field files keep it: the number text in line 5; no number gives 0.
float ballStepOf(const QString& line5) { return static_cast<float>(leadingNumber(line5)); }

// All four numbers are read before any output is written, so a short read leaves the four targets
// as they were.
bool readDeviationValues(LineReader& r, float& a, float& b, float& c, float& d) {
  double v[4];
  for (double& x : v)
    if (!r.scaledNumber(x)) return false;
  a = static_cast<float>(v[0]);
  b = static_cast<float>(v[1]);
  c = static_cast<float>(v[2]);
  d = static_cast<float>(v[3]);
  return true;
}

void redimDev(VArray2<float>& a, int n) { a.redim({{{0, kPoints - 1}, {0, n - 1}}}); }

}  // namespace

// ---- chart ---------------------------------------------------------------------------------

QByteArray QuorFile::compose(const SharedState& s, RandomSource& random) {
  const int n = testsToWrite(s);
  QByteArray out;
  out.reserve(200 + n * 1800);
  LineWriter w(out);
  const QString kind = s.TestKind == QLatin1String("Velmo") ? QStringLiteral("Velmo") : QStringLiteral("Quor");
  writePatientBlock(w, s, n, kind);
  for (int t = 0; t < n; ++t) writeChartInfoBlock(w, s.TestInfo, t);
  for (int t = 0; t < n; ++t) {
    for (int k = 0; k < kSlots; ++k) {
      if (k == kFillerSlot) {
        // The filler is made from point 8 of the test, FillerBase and the random source, so two
        // saves of the same data need not give the same bytes.
        w.quoted(FillerItem(s.RightDevX.get(8, t), s.FillerBase, random));
        continue;
      }
      const int p = pointOfSlot(k);
      w.scaledNumber(s.RightDevX.get(p, t));
      w.scaledNumber(s.RightDevY.get(p, t));
      w.scaledNumber(s.LeftDevX.get(p, t));
      w.scaledNumber(s.LeftDevY.get(p, t));
    }
  }
  return out;
}

std::optional<QuorFile::Record> QuorFile::parse(const QByteArray& plain) {
  LineReader r(plain);
  Record rec;
  if (!readPatientBlock(r, rec.patient)) return std::nullopt;
  if (rec.patient.Line5 != QLatin1String("Quor") && rec.patient.Line5 != QLatin1String("Velmo"))
    return std::nullopt;
  const int n = rec.patient.TestCount;
  // The table is sized for n tests before the info blocks are read into it.
  rec.TestInfo.reset(n);
  for (int t = 0; t < n; ++t)
    if (!readChartInfoBlock(r, rec.TestInfo, t)) return std::nullopt;
  // The arrays are sized before reading because the values are read straight into their elements
  // through at().
  for (auto* a : {&rec.RightDevX, &rec.RightDevY, &rec.LeftDevX, &rec.LeftDevY}) redimDev(*a, n);
  QByteArray filler;
  for (int t = 0; t < n; ++t) {
    for (int k = 0; k < kSlots; ++k) {
      if (k == kFillerSlot) {
        if (!r.quoted(filler)) return std::nullopt;
        continue;
      }
      const int p = pointOfSlot(k);
      if (!readDeviationValues(r, rec.RightDevX.at(p, t), rec.RightDevY.at(p, t), rec.LeftDevX.at(p, t),
                               rec.LeftDevY.at(p, t)))
        return std::nullopt;
    }
  }
  // Any text left after the last slot makes the file invalid.
  if (!r.atEnd()) return std::nullopt;
  return rec;
}

void QuorFile::commit(Record&& r, SharedState& s) {
  commitPatient(r.patient, s);
  s.TestKind = r.patient.Line5;
  s.TestInfo = std::move(r.TestInfo);
  s.RightDevX = std::move(r.RightDevX);
  s.RightDevY = std::move(r.RightDevY);
  s.LeftDevX = std::move(r.LeftDevX);
  s.LeftDevY = std::move(r.LeftDevY);
}

// ---- deviation -----------------------------------------------------------------------------

QByteArray TorsionFile::compose(const SharedState& s, RandomSource& random) {
  const int n = testsToWrite(s);
  QByteArray out;
  out.reserve(200 + n * 3500);
  LineWriter w(out);
  writePatientBlock(w, s, n, QStringLiteral("Torsion"));
  for (int t = 0; t < n; ++t) writeTestInfoBlock(w, s.TestInfo, t, TestInfoTable::kFieldCount);
  for (int t = 0; t < n; ++t) {
    for (int k = 0; k < kSlots; ++k) {
      if (k == kFillerSlot) {
        w.quoted(FillerItem(s.RightDevX.get(8, t), s.FillerBase, random));
        continue;
      }
      const int p = pointOfSlot(k);
      // For each component 1..3 the right eye's value is written before the left eye's, matching
      // the read order in parse.
      for (int j = 1; j <= 3; ++j) {
        w.scaledNumber(s.RightHvt.get(p, t, j));
        w.scaledNumber(s.LeftHvt.get(p, t, j));
      }
      w.scaledNumber(s.RightDevX.get(p, t));
      w.scaledNumber(s.RightDevY.get(p, t));
      w.scaledNumber(s.LeftDevX.get(p, t));
      w.scaledNumber(s.LeftDevY.get(p, t));
    }
  }
  return out;
}

std::optional<TorsionFile::Record> TorsionFile::parse(const QByteArray& plain) {
  LineReader r(plain);
  Record rec;
  if (!readPatientBlock(r, rec.patient)) return std::nullopt;
  if (rec.patient.Line5 != QLatin1String("Torsion")) return std::nullopt;
  const int n = rec.patient.TestCount;
  rec.TestInfo.reset(n);
  for (int t = 0; t < n; ++t)
    if (!readTestInfoBlock(r, rec.TestInfo, t, TestInfoTable::kFieldCount)) return std::nullopt;
  // One test column more than the file holds: the column a deviation test run after the
  // load records into.
  rec.RightHvt.redim({{{0, kPoints - 1}, {0, n}, {1, 3}}});
  // The left-eye array gets the same spare test column as the right-eye one.
  rec.LeftHvt.redim({{{0, kPoints - 1}, {0, n}, {1, 3}}});
  for (auto* a : {&rec.RightDevX, &rec.RightDevY, &rec.LeftDevX, &rec.LeftDevY}) redimDev(*a, n);
  QByteArray filler;
  for (int t = 0; t < n; ++t) {
    for (int k = 0; k < kSlots; ++k) {
      if (k == kFillerSlot) {
        if (!r.quoted(filler)) return std::nullopt;
        continue;
      }
      const int p = pointOfSlot(k);
      for (int j = 1; j <= 3; ++j) {
        double right = 0, left = 0;
        if (!r.scaledNumber(right) || !r.scaledNumber(left)) return std::nullopt;
        // Deviation components are kept as integers: the scaled numbers are rounded with
        // roundToInt32.
        rec.RightHvt.at(p, t, j) = roundToInt32(right);
        rec.LeftHvt.at(p, t, j) = roundToInt32(left);
      }
      if (!readDeviationValues(r, rec.RightDevX.at(p, t), rec.RightDevY.at(p, t), rec.LeftDevX.at(p, t),
                               rec.LeftDevY.at(p, t)))
        return std::nullopt;
    }
  }
  if (!r.atEnd()) return std::nullopt;
  return rec;
}

void TorsionFile::commit(Record&& r, SharedState& s) {
  commitPatient(r.patient, s);
  s.TestKind = r.patient.Line5;
  s.TestInfo = std::move(r.TestInfo);
  s.RightHvt = std::move(r.RightHvt);
  s.LeftHvt = std::move(r.LeftHvt);
  s.RightDevX = std::move(r.RightDevX);
  s.RightDevY = std::move(r.RightDevY);
  s.LeftDevX = std::move(r.LeftDevX);
  s.LeftDevY = std::move(r.LeftDevY);
}

// ---- field files ---------------------------------------------------------------------------

namespace {

QString ballStepText(float step) { return numberText(step); }

void writePoints(LineWriter& w, const VArray3<int>& a, int n, int slotCount) {
  for (int t = 0; t < n; ++t)
    for (int i = 1; i <= slotCount; ++i) {
      // Slots are 1-based, and each slot writes x (coordinate 1) and then y (coordinate 2).
      w.bareInt(a.get(i, 1, t));
      w.bareInt(a.get(i, 2, t));
    }
}

bool readPoints(LineReader& r, VArray3<int>& a, int n, int slotCount) {
  // The array is resized to slots 1..slotCount, coordinates 1..2 and tests 0..n-1 before the loop
  // fills it.
  a.redim({{{1, slotCount}, {1, 2}, {0, n - 1}}});
  double x = 0, y = 0;
  for (int t = 0; t < n; ++t)
    for (int i = 1; i <= slotCount; ++i) {
      if (!r.bareNumber(x) || !r.bareNumber(y)) return false;
      a.at(i, 1, t) = roundToInt32(x);
      a.at(i, 2, t) = roundToInt32(y);
    }
  return true;
}

}  // namespace

QByteArray BSVFile::compose(const SharedState& s, int pointCount) {
  const int n = testsToWrite(s);
  QByteArray out;
  out.reserve(200 + n * 800);
  LineWriter w(out);
  writePatientBlock(w, s, n, ballStepText(s.BallStepPx));
  // BSV tests keep 7 info fields, while deviation and UFF tests keep TestInfoTable::kFieldCount.
  for (int t = 0; t < n; ++t) writeTestInfoBlock(w, s.TestInfo, t, 7);
  // A negative point count is written as zero slots.
  writePoints(w, s.BSVPoints, n, std::max(0, pointCount));
  return out;
}

std::optional<BSVFile::Record> BSVFile::parse(const QByteArray& plain) {
  LineReader r(plain);
  Record rec;
  if (!readPatientBlock(r, rec.patient)) return std::nullopt;
  rec.BallStepPx = ballStepOf(rec.patient.Line5);
  const int n = rec.patient.TestCount;
  rec.TestInfo.reset(n);
  for (int t = 0; t < n; ++t)
    if (!readTestInfoBlock(r, rec.TestInfo, t, 7)) return std::nullopt;
  // Always 48 slots a test, whatever count was used to compose the file.
  if (!readPoints(r, rec.BSVPoints, n, kBsvSlots)) return std::nullopt;
  if (!r.atEnd()) return std::nullopt;
  return rec;
}

void BSVFile::commit(Record&& r, SharedState& s) {
  commitPatient(r.patient, s);
  // The raw step in the record is passed through validBallStep only now, as it goes into the
  // state.
  s.BallStepPx = validBallStep(r.BallStepPx);
  s.TestInfo = std::move(r.TestInfo);
  s.BSVPoints = std::move(r.BSVPoints);
}

QByteArray UFFFile::compose(const SharedState& s) {
  const int n = testsToWrite(s);
  QByteArray out;
  out.reserve(200 + n * 800);
  LineWriter w(out);
  writePatientBlock(w, s, n, ballStepText(s.BallStepPx));
  for (int t = 0; t < n; ++t) writeTestInfoBlock(w, s.TestInfo, t, TestInfoTable::kFieldCount);
  // All tests' right-eye slots come first, then all tests' left-eye slots, and parse reads them in
  // the same order.
  writePoints(w, s.UFOFRightPoints, n, kUffSlots);
  writePoints(w, s.UFOFLeftPoints, n, kUffSlots);
  return out;
}

std::optional<UFFFile::Record> UFFFile::parse(const QByteArray& plain) {
  LineReader r(plain);
  Record rec;
  if (!readPatientBlock(r, rec.patient)) return std::nullopt;
  rec.BallStepPx = ballStepOf(rec.patient.Line5);
  const int n = rec.patient.TestCount;
  rec.TestInfo.reset(n);
  for (int t = 0; t < n; ++t)
    if (!readTestInfoBlock(r, rec.TestInfo, t, TestInfoTable::kFieldCount)) return std::nullopt;
  // Right-eye points are read before left-eye points, the order compose writes them.
  if (!readPoints(r, rec.UFOFRightPoints, n, kUffSlots)) return std::nullopt;
  if (!readPoints(r, rec.UFOFLeftPoints, n, kUffSlots)) return std::nullopt;
  if (!r.atEnd()) return std::nullopt;
  return rec;
}

void UFFFile::commit(Record&& r, SharedState& s) {
  commitPatient(r.patient, s);
  s.BallStepPx = validBallStep(r.BallStepPx);
  s.TestInfo = std::move(r.TestInfo);
  s.UFOFRightPoints = std::move(r.UFOFRightPoints);
  s.UFOFLeftPoints = std::move(r.UFOFLeftPoints);
}

}  // namespace evu
