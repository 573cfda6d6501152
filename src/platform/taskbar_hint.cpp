#include "platform/taskbar_hint.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#ifdef EVU_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <vector>

#include "platform/frame_extents.h"

namespace evu {

void keepOffTaskbar(QWidget* window) {
#ifdef EVU_HAVE_X11
  if (!window || !qGuiApp || window->isVisible()) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* d = x11 ? x11->display() : nullptr;
  if (!d) return;
  const auto w = static_cast<Window>(window->winId());
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  // The states already asked for stay: the toolkit adds its own to them when it maps the
  // window (full screen, above others, modal), and reads them back first.
  std::vector<Atom> atoms;
  if (const auto held = windowProperty32(d, w, "_NET_WM_STATE", XA_ATOM, 64))
    for (const long a : *held) atoms.push_back(static_cast<Atom>(a));
  for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    const Atom a = XInternAtom(d, name, False);
    if (std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
  }
  XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
  XFlush(d);
#else
  (void)window;
#endif
}

}  // namespace evu
