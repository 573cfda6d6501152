// The writers the save dialogs run, by kind.
#include "records/save_dialog.h"

#include "records/testfile_io.h"

namespace evu {

// The kind is captured by value. A field save writes a UFF file only when TestKind is "UFF", and
// every other field TestKind is written as BSV. The error text is set only when a pointer is
// given.
TestFileWriter defaultTestFileWriter(SaveKind kind) {
  return [kind](AppContext& ctx, const QString& name, QString* error) {
    TestFileKind fileKind = TestFileKind::Chart;
    if (kind == SaveKind::Deviation) fileKind = TestFileKind::Deviation;
    if (kind == SaveKind::Field)
      fileKind = ctx.state->TestKind == QLatin1String("UFF") ? TestFileKind::UFF : TestFileKind::BSV;
    const TestFileResult r = saveTestFile(fileKind, ctx, name);
    if (!r.ok && error) *error = r.message;
    return r.ok;
  };
}

}  // namespace evu
