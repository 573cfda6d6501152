#pragma once
// A text dragged in from another program, as from a GTK entry or a browser's address bar: it
// is dropped on whatever window of the screen lies under a point, through the X server's drag
// and drop protocol (XDND 5), whatever the toolkit believes. Uses connections of its own.
#include <QPoint>
#include <QString>
#include <functional>

namespace evu::test {

class XDropSource {
 public:
  XDropSource();
  ~XDropSource();
  XDropSource(const XDropSource&) = delete;
  XDropSource& operator=(const XDropSource&) = delete;

  bool connected() const { return display_ != nullptr; }

  struct Outcome {
    bool targetFound = false;       // a window that takes drops (XdndAware 3 or later) lies under the point
    bool accepted = false;          // the target's last answer (XdndStatus) took the drop
    bool dropped = false;           // the drop was let go there (XdndDrop); without `accepted` the drag left
    bool finished = false;          // the target said it was done (XdndFinished)
    bool finishedAccepted = false;  // ... and that it took the text (XDND 5 targets only)
    bool dataRequested = false;     // the target asked for the dragged text
    QString what;                   // what was said, for a failure's report
  };

  // Drags `text` (as text/plain;charset=utf-8, UTF8_STRING, text/plain, STRING and TEXT) to
  // `at` (root coordinates) and lets it go there, in at most `ms` in all. The program under
  // test runs on this thread: `pump` (e.g. `[] { QTest::qWait(10); }`) is called whenever
  // its answer is waited for.
  Outcome dropText(const QPoint& at, const QString& text, const std::function<void()>& pump, int ms = 5000);

 private:
  void* display_ = nullptr;  // the drag's messages, read between calls of `pump`
  unsigned long window_ = 0;
  // The dragged text is served on a connection of its own, from a thread of its own: the
  // target asks for it while it handles the drop, inside `pump`, and waits for the answer.
  void* server_ = nullptr;
  unsigned long serverWindow_ = 0;
};

}  // namespace evu::test
