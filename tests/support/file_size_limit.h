#pragma once
// Child processes for writes the test process itself cannot make fail.
//
// Runs a write in a child process whose file-size limit is lowered (SIGXFSZ ignored, or
// left as the system sets it, which ends the process, for the code under test to
// change), so that the write fails for real part-way, as on a full disk. The child's
// text (what the body returns, typically the reason it got) comes back to the test.
#include <QString>
#include <functional>

namespace evu::test {

struct ChildOutcome {
  bool exited = false;  // the child ended normally (no crash, no signal)
  QString text;         // what the body returned
};

enum class SizeSignal { Ignored, Default };

ChildOutcome runWithFileSizeLimit(long limitBytes, const std::function<QString()>& body,
                                  SizeSignal sizeSignal = SizeSignal::Ignored);

// Runs `body` in a child process as an ordinary user: a child of the superuser becomes
// "nobody" (uid and gid 65534), anyone else stays who they are. What the child is to
// reach must be open to that user.
ChildOutcome runAsOrdinaryUser(const std::function<QString()>& body);

}  // namespace evu::test
