#include "app/program.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QSysInfo>
#include <csignal>

#include "common/safe_file.h"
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
  // desktop-wide menu, and so no question to the desktop's message bus at start.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    QApplication::setStyle(new ProgramStyle(QApplication::style()));
  takeFolderLock(programFolder);
  // Temporary files of saves that were interrupted (power cut, crash) are of no use;
  // without the lock they may be another program's saves in progress.
  if (lockHeld_) {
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

  registerAllWindows(table_);
  router_ = std::make_unique<QtWindowRouter>(ctx_, table_);
  ctx_.windows = router_.get();
}

Program::~Program() = default;

void Program::takeFolderLock(const QString& programFolder) {
  const QString path = QDir(programFolder).filePath(QString::fromLatin1(kProgramLockName));
  lock_ = std::make_unique<QLockFile>(path);
  // Only a lock whose process has ended is stale, however long ago it was taken: a
  // program runs for a whole clinic day.
  lock_->setStaleLockTime(0);
  lockHeld_ = lock_->tryLock(0);
  if (lockHeld_) return;
  const QString shown = QDir::toNativeSeparators(path);
  switch (lock_->error()) {
    case QLockFile::LockFailedError: {
      lockProblem_ = QStringLiteral("Velmo EVU is already running on this program folder (%1).\r\n"
                                    "Only one program at a time may use the folder, so this one ends.")
                         .arg(QDir::toNativeSeparators(programFolder));
      // A lock of another computer is never taken over: this one cannot tell whether
      // that program still runs.
      qint64 pid = 0;
      QString host, app;
      if (lock_->getLockInfo(&pid, &host, &app) && !host.isEmpty() && host != QSysInfo::machineHostName())
        lockProblem_ += QStringLiteral("\r\nIt runs on the computer %1. If it runs there no longer, remove the file %2.")
                            .arg(host, shown);
      break;
    }
    case QLockFile::PermissionError:
      lockProblem_ = QStringLiteral("The lock file %1 could not be made: the program folder may not be written.").arg(shown);
      break;
    default:
      lockProblem_ = QStringLiteral("The lock file %1 could not be made.").arg(shown);
      break;
  }
}

bool Program::start() {
  if (!lockHeld_ && lock_->error() == QLockFile::LockFailedError) {
    ctx_.dialogs->message({lockProblem_, QStringLiteral("Velmo EVU"), MsgButtons::Ok, MsgIcon::Exclamation});
    return false;
  }
  // A folder where no lock can be made cannot hold saves either; the program runs all
  // the same (the tests work, saving says why it fails) and says so once.
  if (!lockHeld_)
    ctx_.dialogs->message({lockProblem_ + QStringLiteral("\r\nAnother program on this folder would not be noticed."),
                           QStringLiteral("Velmo EVU"), MsgButtons::Ok, MsgIcon::Exclamation});
  router_->open(QStringLiteral("mainC"));
  return true;
}

void Program::finish() { shell_.restore(); }

}  // namespace evu
