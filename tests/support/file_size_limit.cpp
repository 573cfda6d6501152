/*
 * Runs test bodies in forked children whose limits the parent does not share: a lowered file-size
 * limit, or a non-root user. The child writes the body's text into a pipe. The parent reads the
 * pipe until end of file, then reaps the child and reports whether it exited with status 0.
 */
#include "file_size_limit.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>

namespace evu::test {

namespace {

// Runs `body` in a forked child after `prepare` (which returns false when the child
// cannot be set up); the child's text comes back through a pipe.
ChildOutcome runInChild(const std::function<bool()>& prepare, const std::function<QString()>& body) {
  // If pipe or fork fails, the result is `exited` false with empty text.
  ChildOutcome out;
  int fds[2];
  if (::pipe(fds) != 0) return out;
  const pid_t pid = ::fork();
  if (pid < 0) return out;
  if (pid == 0) {
    ::close(fds[0]);
    // Exit code 3 means setup failed and 4 means the pipe write failed; both give `exited` false.
    if (!prepare()) ::_exit(3);
    const QByteArray text = body().toUtf8();
    qsizetype at = 0;
    while (at < text.size()) {
      // Loops because write may accept only part of the remaining bytes.
      const ssize_t n = ::write(fds[1], text.constData() + at, static_cast<size_t>(text.size() - at));
      if (n <= 0) ::_exit(4);
      at += n;
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  QByteArray got;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    // End of file comes only once every write end is closed, so the parent must close its own copy
    // first.
    if (n <= 0) break;
    got.append(buf, n);
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by SIGXFSZ, or one that exits with 3 or 4, reports false, but `text` still
  // holds whatever arrived.
  out.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  out.text = QString::fromUtf8(got);
  return out;
}

}  // namespace

ChildOutcome runWithFileSizeLimit(long limitBytes, const std::function<QString()>& body, SizeSignal sizeSignal) {
  return runInChild(
      [limitBytes, sizeSignal] {
        ::signal(SIGXFSZ, sizeSignal == SizeSignal::Ignored ? SIG_IGN : SIG_DFL);
        // Soft and hard limits are equal, so the child cannot raise the limit back.
        const rlimit lim{static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
        return ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
      },
      body);
}

ChildOutcome runAsOrdinaryUser(const std::function<QString()>& body) {
  return runInChild(
      [] {
        // A non-root child runs the body as itself.
        if (::geteuid() != 0) return true;
        // The superuser's child becomes "nobody" (65534), groups and all.
        const gid_t nogroup = 65534;
        // Groups and gid are dropped before uid because, once root is gone, setgroups and setgid
        // would fail.
        return ::setgroups(1, &nogroup) == 0 && ::setgid(nogroup) == 0 && ::setuid(65534) == 0 &&
               ::geteuid() == 65534;
      },
      body);
}

}  // namespace evu::test
