#include "app/program.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <csignal>

#include "common/safe_file.h"
#include "platform/key_order.h"
#include "platform/window_registration.h"

namespace evu {

namespace {

// Every menu bar asks the style for the picture of its overflow button ("more entries")
// when it is made. Qt's own picture is a file whose reading loads every image-format
// plugin to find its format; this one is drawn: two small chevrons.
class ProgramStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    if (which != SP_ToolBarHorizontalExtensionButton)
      return QProxyStyle::standardIcon(which, option, widget);
    QPixmap pm(8, 8);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(40, 40, 40));
    for (int x : {1, 4}) {
      p.drawLine(x, 1, x + 2, 3);
      p.drawLine(x + 2, 4, x, 6);
    }
    return QIcon(pm);
  }
};

}  // namespace

Program::Program(const QString& programFolder)
    : printers_([programFolder]() -> std::unique_ptr<PrinterService> {
        return std::make_unique<QtPrinterService>(programFolder);
      }) {
  // A write past the file-size limit (ulimit -f) fails with its reason ("File too
  // large") like any other failed write, instead of the signal ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // The menu bars stay in their windows, where the windows' layouts place them: no
  // desktop-wide menu, so the menus ask nothing of the desktop's message bus. The
  // toolkit's accessibility bridge still does at start, for screen readers: where no
  // session bus is set (no DBUS_SESSION_BUS_ADDRESS, as over ssh or in a bare X session)
  // the bus library runs `dbus-launch --autolaunch` to find or start one. It is left on
  // for the users who have a bus and may need it.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::setStyle(new ProgramStyle(QApplication::style()));
  lock_.take(programFolder);
  // Temporary files of saves that were interrupted (power cut, crash) are of no use;
  // without the lock they may be another program's saves in progress.
  if (lock_.held()) {
    removeLeftoverTempFiles(programFolder);
    removeLeftoverTempFiles(QDir(programFolder).filePath(QStringLiteral("Testfiles")));
  }
  settings_ = AppSettings::load(programFolder);
  keyboardLights_ = makeSystemKeyboardLights();

  ctx_.state = &state_;
  ctx_.dialogs = &dialogs_;
  ctx_.clock = &clock_;
  ctx_.random = &random_;
  ctx_.system = &shell_;
  ctx_.screen = &screen_;
  ctx_.app = &control_;
  ctx_.printers = &printers_;
  ctx_.keyboardLights = keyboardLights_.get();
  ctx_.settings = &settings_;
  ctx_.programFolder = programFolder;

  // Keys typed ahead of a command act after it, on what it opened.
  KeyOrder::start();
  registerAllWindows(table_);
  router_ = std::make_unique<QtWindowRouter>(ctx_, table_);
  ctx_.windows = router_.get();
}

Program::~Program() = default;

bool Program::start() {
  if (lock_.refused()) {
    ctx_.dialogs->message({lock_.problem(), QStringLiteral("Velmo EVU"), MsgButtons::Ok, MsgIcon::Exclamation});
    return false;
  }
  // A folder where no lock can be made, or where a leftover lock file cannot be removed,
  // cannot hold saves either; the program runs all the same (the tests work, saving says
  // why it fails) and says so once.
  if (!lock_.held())
    ctx_.dialogs->message({lock_.problem() + QStringLiteral("\r\nAnother program on this folder would not be noticed."),
                           QStringLiteral("Velmo EVU"), MsgButtons::Ok, MsgIcon::Exclamation});
  router_->open(QStringLiteral("mainC"));
  return true;
}

void Program::finish() { shell_.restore(); }

}  // namespace evu
