// The readers the file manager runs, by kind.
#include "records/file_manager.h"

#include "records/testfile_io.h"

namespace evu {

TestFileReader defaultTestFileReader() {
  return [](AppContext& ctx, const QString& path, QString* error) {
    const auto kind = kindForTestKind(ctx.state->TestKind);
    if (!kind) return false;
    const TestFileResult r = loadTestFile(*kind, ctx, path);
    if (!r.ok && error) *error = r.message;
    return r.ok;
  };
}

}  // namespace evu
