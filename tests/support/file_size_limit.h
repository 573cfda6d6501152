#pragma once
// Runs a write in a child process whose file-size limit is lowered (SIGXFSZ ignored), so
// that the write fails for real part-way, as on a full disk. The child's text (what the
// body returns, typically the reason it got) comes back to the test.
#include <QString>
#include <functional>

namespace evu::test {

struct ChildOutcome {
  bool exited = false;  // the child ended normally (no crash, no signal)
  QString text;         // what the body returned
};

ChildOutcome runWithFileSizeLimit(long limitBytes, const std::function<QString()>& body);

}  // namespace evu::test
