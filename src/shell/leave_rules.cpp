#include "shell/leave_rules.h"

#include <QDir>
#include <QFile>

namespace evu {

QString unsavedTestsQuestion(const SharedState& s) {
  if (s.TestCount <= 0) return {};
  if (s.TestKind == QLatin1String("Quor") || s.TestKind == QLatin1String("Velmo")) {
    if (s.ChartUnsaved) return QStringLiteral("This will clear PEM test data");
  } else if (s.TestKind == QLatin1String("Torsion")) {
    if (s.ChartUnsaved) return QStringLiteral("This will clear Measure Deviation test data");
  } else if (s.TestKind == QLatin1String("BSV")) {
    if (s.FieldUnsaved) return QStringLiteral("This will clear BSV field test data");
  } else if (s.TestKind == QLatin1String("UFF")) {
    if (s.FieldUnsaved) return QStringLiteral("This will clear UFOF test data");
  }
  return {};
}

bool mayClearUnsavedTests(AppContext& ctx) {
  const QString question = unsavedTestsQuestion(*ctx.state);
  if (question.isEmpty()) return true;
  return ctx.dialogs->ask(question, MsgButtons::OkCancel, QStringLiteral("Velmo EVU"), MsgIcon::None) ==
         MsgAnswer::Ok;
}

void emptyWorkFolder(const QString& appFolder) {
  QDir work(QDir(appFolder).filePath(QStringLiteral("work")));
  if (!work.exists()) return;
  const QStringList files = work.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& f : files) QFile::remove(work.filePath(f));
}

}  // namespace evu
