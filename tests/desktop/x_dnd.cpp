#include "x_dnd.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QStringList>
#include <algorithm>
#include <array>
#include <atomic>
#include <initializer_list>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

// After Qt's: Xlib's macros (Bool, Status, None) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace evu::test {

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }

constexpr long kOurVersion = 5;

// The target may go at any moment of a drag: its errors are counted for the report, never fatal.
std::atomic<int> xErrors{0};
int countError(Display*, XErrorEvent*) {
  ++xErrors;
  return 0;
}

class ErrorTrap {
 public:
  explicit ErrorTrap(std::initializer_list<Display*> displays)
      : displays_(displays), previous_(XSetErrorHandler(countError)) {}
  ~ErrorTrap() {
    // The errors of what was sent come in before the handler goes.
    for (Display* d : displays_) XSync(d, False);
    // A handler set meanwhile (by the program under test) stays.
    const XErrorHandler current = XSetErrorHandler(previous_);
    if (current != countError) XSetErrorHandler(current);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

 private:
  std::vector<Display*> displays_;
  XErrorHandler previous_;
};

struct Atoms {
  explicit Atoms(Display* display) : d(display) {}
  Display* d;
  Atom get(const char* name) const { return XInternAtom(d, name, False); }
  Atom aware = get("XdndAware"), proxy = get("XdndProxy"), enter = get("XdndEnter"), position = get("XdndPosition"),
       status = get("XdndStatus"), leave = get("XdndLeave"), drop = get("XdndDrop"), finished = get("XdndFinished"),
       selection = get("XdndSelection"), typeList = get("XdndTypeList"), copy = get("XdndActionCopy"),
       targets = get("TARGETS"), utf8 = get("UTF8_STRING"), textUtf8 = get("text/plain;charset=utf-8"),
       textPlain = get("text/plain"), text = get("TEXT"), stamp = get("_EVU_TEST_DRAG_TIME");
  // What the text is offered as, the best first; a GTK entry offers much the same.
  std::array<Atom, 5> types() const { return {textUtf8, utf8, textPlain, XA_STRING, text}; }
};

QString atomName(Display* d, Atom a) {
  if (a == None) return QStringLiteral("None");
  char* raw = XGetAtomName(d, a);
  const QString name = raw ? QString::fromLatin1(raw) : QStringLiteral("atom %1").arg(a);
  if (raw) XFree(raw);
  return name;
}

QString hex(unsigned long id) { return QStringLiteral("0x") + QString::number(id, 16); }

// The one item of a window's 32-bit property of the given type, read no further.
std::optional<unsigned long> oneItem(Display* d, Window w, Atom property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<unsigned long> item;
  if (XGetWindowProperty(d, w, property, 0, 1, False, type, &actual, &format, &count, &after, &data) == Success &&
      data && actual == type && format == 32 && count == 1)
    item = static_cast<unsigned long>(reinterpret_cast<const long*>(data)[0]);
  if (data) XFree(data);
  return item;
}

struct Target {
  Window window = None;  // the window under the point that takes drops
  Window to = None;      // where the messages go: its XdndProxy, or itself
  unsigned long version = 0;
};

// As XDND finds it: down from the root through the windows under the point, the first that
// says it takes drops. A window manager's frame does not; the client it holds does.
std::optional<Target> targetAt(Display* d, const Atoms& a, const QPoint& at) {
  const Window root = DefaultRootWindow(d);
  Window w = root;
  for (int depth = 0; depth < 32; ++depth) {
    int x = 0, y = 0;
    Window child = None;
    if (!XTranslateCoordinates(d, root, w, at.x(), at.y(), &x, &y, &child) || child == None) break;
    w = child;
    Window to = w;
    // A proxy counts only when it names itself too: a stale one is left over from a gone window.
    if (const auto proxy = oneItem(d, w, a.proxy, XA_WINDOW); proxy && oneItem(d, *proxy, a.proxy, XA_WINDOW) == proxy)
      to = *proxy;
    if (const auto version = oneItem(d, to, a.aware, XA_ATOM)) return Target{w, to, *version};
  }
  return std::nullopt;
}

// The X server's time now, which the selection is owned from and the drop is stamped with:
// a property change on our own window reports it.
Time serverTime(Display* d, Window w, Atom stamp) {
  XChangeProperty(d, w, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  // The server sends its event before it answers the sync's request: it is in the queue now.
  XSync(d, False);
  Time t = CurrentTime;
  XEvent e;
  while (XCheckTypedWindowEvent(d, w, PropertyNotify, &e))
    if (e.xproperty.atom == stamp) t = e.xproperty.time;
  return t;
}

void waitForInput(Display* d, int ms) {
  pollfd p{ConnectionNumber(d), POLLIN, 0};
  poll(&p, 1, ms);
}

// The next message of `type` to our window, the target's program run by `pump` meanwhile.
std::optional<XClientMessageEvent> awaitMessage(Display* d, Window ours, Atom type, const QDeadlineTimer& deadline,
                                                const std::function<void()>& pump) {
  for (;;) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == ClientMessage && e.xclient.window == ours && e.xclient.message_type == type &&
          e.xclient.format == 32)
        return e.xclient;
    }
    if (deadline.hasExpired()) return std::nullopt;
    if (pump)
      pump();
    else
      waitForInput(d, 10);
  }
}

struct Served {
  const Atoms& atoms;
  Window owner;
  QByteArray utf8, latin1;
  std::atomic<bool> asked{false};
  QStringList log;  // the serving thread's until it is joined
};

// Answers a request for the dragged text in the form asked for, as ICCCM says; a form not
// offered is refused with no property.
void answer(Display* d, const XSelectionRequestEvent& r, Served& s) {
  const Atoms& a = s.atoms;
  XEvent n{};
  n.xselection.type = SelectionNotify;
  n.xselection.display = d;
  n.xselection.requestor = r.requestor;
  n.xselection.selection = r.selection;
  n.xselection.target = r.target;
  n.xselection.property = None;
  n.xselection.time = r.time;
  // Requestors of before ICCCM name no property: the target names it.
  const Atom property = r.property != None ? r.property : r.target;
  const long room = XMaxRequestSize(d) * 4 - 64;  // no INCR: a test's text is short
  if (r.selection == a.selection && r.owner == s.owner) {
    if (r.target == a.targets) {
      const auto types = a.types();
      std::array<long, types.size() + 1> list{static_cast<long>(a.targets)};
      std::copy(types.begin(), types.end(), list.begin() + 1);
      XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
      n.xselection.property = property;
    } else {
      s.asked = true;
      const bool unicode = r.target == a.utf8 || r.target == a.textUtf8;
      const bool latin1 = r.target == XA_STRING || r.target == a.textPlain || r.target == a.text;
      const QByteArray& bytes = unicode ? s.utf8 : s.latin1;
      if ((unicode || latin1) && bytes.size() < room) {
        // TEXT asks for any encoding: it gets STRING's.
        const Atom type = r.target == a.text ? XA_STRING : r.target;
        XChangeProperty(d, r.requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<int>(bytes.size()));
        n.xselection.property = property;
      }
    }
  }
  s.log << QStringLiteral("asked for %1%2")
               .arg(atomName(d, r.target), n.xselection.property ? QString() : QStringLiteral(" (refused)"));
  XSendEvent(d, r.requestor, False, NoEventMask, &n);
  XFlush(d);
}

void serve(std::stop_token stop, Display* d, Served& s) {
  while (!stop.stop_requested()) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == SelectionRequest) answer(d, e.xselectionrequest, s);
    }
    waitForInput(d, 20);
  }
}

void sendMessage(Display* d, const Target& t, Atom type, const std::array<long, 5>& l) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = d;
  e.xclient.window = t.window;  // the window under the point, also when a proxy takes the message
  e.xclient.message_type = type;
  e.xclient.format = 32;
  std::copy(l.begin(), l.end(), e.xclient.data.l);
  XSendEvent(d, t.to, False, NoEventMask, &e);
  XFlush(d);
}
}  // namespace

XDropSource::XDropSource() {
  Display* d = XOpenDisplay(nullptr);
  Display* s = d ? XOpenDisplay(nullptr) : nullptr;
  if (!s) {
    if (d) XCloseDisplay(d);
    return;
  }
  // Never shown: XDND talks to windows, not to the pointer.
  const auto hidden = [](Display* x) {
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.event_mask = PropertyChangeMask;
    return XCreateWindow(x, DefaultRootWindow(x), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                         CWOverrideRedirect | CWEventMask, &attrs);
  };
  window_ = hidden(d);
  serverWindow_ = hidden(s);
  XSync(d, False);
  XSync(s, False);
  display_ = d;
  server_ = s;
}

XDropSource::~XDropSource() {
  if (!display_) return;
  XDestroyWindow(dpy(display_), window_);
  XDestroyWindow(dpy(server_), serverWindow_);
  XCloseDisplay(dpy(display_));
  XCloseDisplay(dpy(server_));
}

XDropSource::Outcome XDropSource::dropText(const QPoint& at, const QString& text, const std::function<void()>& pump,
                                           int ms) {
  Outcome o;
  QStringList log;
  const auto report = [&] {
    o.what = log.join(QStringLiteral("; "));
    return o;
  };
  if (!display_) {
    log << QStringLiteral("no X connection");
    return report();
  }
  Display* d = dpy(display_);
  Display* s = dpy(server_);
  const QDeadlineTimer deadline(ms);
  const int errorsBefore = xErrors;
  ErrorTrap trap({d, s});
  const Atoms a(d);
  // What a target said too late to an earlier drag is no answer to this one.
  XSync(d, True);
  const QString where = QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
  // XdndPosition carries the point in two 16-bit halves.
  const bool onScreen = at.x() >= 0 && at.y() >= 0 && at.x() < DisplayWidth(d, DefaultScreen(d)) &&
                        at.y() < DisplayHeight(d, DefaultScreen(d));
  const std::optional<Target> target = onScreen ? targetAt(d, a, at) : std::nullopt;
  if (!target) {
    log << QStringLiteral("no window taking drops at %1").arg(where);
    return report();
  }
  log << QStringLiteral("%1 at %2 takes drops (XDND %3)").arg(hex(target->window), where).arg(target->version);
  if (target->to != target->window) log << QStringLiteral("through its proxy %1").arg(hex(target->to));
  if (target->version < 3) return report();
  o.targetFound = true;
  const long version = std::min(static_cast<long>(target->version), kOurVersion);

  const Time t = serverTime(s, serverWindow_, a.stamp);
  XSetSelectionOwner(s, a.selection, serverWindow_, t);
  if (XGetSelectionOwner(s, a.selection) != serverWindow_) {
    log << QStringLiteral("could not own XdndSelection");
    return report();
  }
  const auto types = a.types();
  std::array<long, types.size()> typeList{};
  std::copy(types.begin(), types.end(), typeList.begin());
  XChangeProperty(d, window_, a.typeList, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(typeList.data()), static_cast<int>(typeList.size()));
  XSync(d, False);

  Served served{a, serverWindow_, text.toUtf8(), text.toLatin1(), {}, {}};
  {
    const std::jthread server(serve, s, std::ref(served));
    const long source = static_cast<long>(window_);
    // Bit 0: more types than the three here, in XdndTypeList.
    sendMessage(d, *target, a.enter, {source, (version << 24) | 1, typeList[0], typeList[1], typeList[2]});
    // Some targets make up their mind only at a later position: the last answer counts. A
    // position is sent only once the last one is answered.
    bool answered = false;
    for (int i = 0; i < 3; ++i) {
      sendMessage(
          d, *target, a.position,
          {source, 0, (static_cast<long>(at.x()) << 16) | at.y(), static_cast<long>(t), static_cast<long>(a.copy)});
      const auto status = awaitMessage(d, window_, a.status, deadline, pump);
      if (!status) break;
      answered = true;
      o.accepted = (status->data.l[1] & 1) != 0;
      log << (o.accepted ? QStringLiteral("accepted (%1)").arg(atomName(d, static_cast<Atom>(status->data.l[4])))
                         : QStringLiteral("refused"));
    }
    if (!answered) log << QStringLiteral("no XdndStatus in %1 ms").arg(ms);
    if (o.accepted) {
      sendMessage(d, *target, a.drop, {source, 0, static_cast<long>(t), 0, 0});
      o.dropped = true;
      if (const auto done = awaitMessage(d, window_, a.finished, deadline, pump)) {
        o.finished = true;
        o.finishedAccepted = version >= 5 && (done->data.l[1] & 1) != 0;
        log << (version < 5 ? QStringLiteral("finished")
                : o.finishedAccepted
                    ? QStringLiteral("finished, took it (%1)").arg(atomName(d, static_cast<Atom>(done->data.l[2])))
                    : QStringLiteral("finished, did not take it"));
      } else {
        log << QStringLiteral("dropped, no XdndFinished in %1 ms").arg(ms);
      }
    } else {
      sendMessage(d, *target, a.leave, {source, 0, 0, 0, 0});
      log << QStringLiteral("left");
    }
  }
  o.dataRequested = served.asked;
  log << served.log;
  XSetSelectionOwner(s, a.selection, None, t);
  XDeleteProperty(d, window_, a.typeList);
  XSync(d, False);
  XSync(s, False);
  if (xErrors != errorsBefore) log << QStringLiteral("%1 X errors").arg(xErrors - errorsBefore);
  return report();
}

}  // namespace evu::test
