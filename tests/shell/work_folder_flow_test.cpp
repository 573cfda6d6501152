// The scratch folder "work" as the real menus empty it, on leaving a test menu and at the
// main menu's Exit: of a real folder its files and links go (a link itself, never what
// it points to); a "work" that is a link is left alone, and every file where it points
// stays.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "chart_results/examination_fixture.h"
#include "shell/main_menu.h"
#include "shell/picture_button.h"

namespace evu::test {
namespace {

void put(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write("keep"), 4);
}

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class WorkFolderFlow : public ExaminationFixture {
 protected:
  QTemporaryDir outside;

  void SetUp() override {
    ExaminationFixture::SetUp();
    writeClinicSettings();
    // A folder of someone else's files: a document, a hidden file, a folder of its own.
    put(inOutside("report.doc"));
    put(inOutside(".hidden"));
    ASSERT_TRUE(QDir(outside.path()).mkdir(QStringLiteral("sub")));
    put(inOutside("sub/inner.txt"));
    p.windows.open(QStringLiteral("mainC"));
    settle();
  }
  QString inOutside(const char* name) const { return QDir(outside.path()).filePath(QString::fromLatin1(name)); }
  QString work() const { return p.path(QStringLiteral("work")); }
  MainMenu* mainMenu() { return qobject_cast<MainMenu*>(window("mainC")); }

  // Into the test menu behind `button` of the main menu and out again by its Exit.
  void enterAndLeave(const char* button, const char* menu) {
    ASSERT_NE(mainMenu(), nullptr);
    mainMenu()->button(QString::fromLatin1(button))->click();
    settle();
    ASSERT_NE(window(menu), nullptr) << menu;
    click(buttonByText(window(menu), QStringLiteral("E&xit")));
    settle();
    ASSERT_EQ(window(menu), nullptr) << menu;
  }
  void exitProgram() {
    ASSERT_NE(mainMenu(), nullptr);
    mainMenu()->button(QStringLiteral("Command3D4"))->click();
    settle();
    EXPECT_EQ(p.app.quitCount, 1);
  }
};

TEST_F(WorkFolderFlow, AWorkThatIsALinkKeepsEveryFileWhereItPoints) {
  ASSERT_TRUE(QDir(work()).removeRecursively());
  ASSERT_TRUE(QFile::link(outside.path(), work()));
  const QStringList before = entries(outside.path());
  ASSERT_EQ(before, (QStringList{QStringLiteral(".hidden"), QStringLiteral("report.doc"), QStringLiteral("sub")}));

  enterAndLeave("Command3D3", "mainA");
  EXPECT_EQ(entries(outside.path()), before);
  enterAndLeave("Command3D1", "mainB");
  EXPECT_EQ(entries(outside.path()), before);
  exitProgram();
  EXPECT_EQ(entries(outside.path()), before);
  EXPECT_EQ(entries(inOutside("sub")), QStringList{QStringLiteral("inner.txt")});
  // Not a word about it: nothing the program keeps is there.
  EXPECT_TRUE(p.dialogs.shown().isEmpty()) << p.dialogs.last().text().toStdString();
  EXPECT_TRUE(QFileInfo(work()).isSymLink());
}

TEST_F(WorkFolderFlow, ARealWorkLosesItsFilesAndLinksButNothingTheyPointTo) {
  const QStringList before = entries(outside.path());
  // Twice over: emptied on leaving a test menu, and again at Exit.
  const auto fill = [&] {
    put(QDir(work()).filePath(QStringLiteral("temp.evu")));
    put(QDir(work()).filePath(QStringLiteral(".scratch")));
    ASSERT_TRUE(QFile::link(inOutside("report.doc"), QDir(work()).filePath(QStringLiteral("to-report"))));
    ASSERT_TRUE(QFile::link(outside.path(), QDir(work()).filePath(QStringLiteral("to-folder"))));
  };
  QDir(work()).mkdir(QStringLiteral("keep"));
  fill();
  enterAndLeave("Command3D3", "mainA");
  EXPECT_EQ(entries(work()), QStringList{QStringLiteral("keep")});
  EXPECT_EQ(entries(outside.path()), before);
  fill();
  exitProgram();
  EXPECT_EQ(entries(work()), QStringList{QStringLiteral("keep")});
  EXPECT_EQ(entries(outside.path()), before);
  EXPECT_EQ(entries(inOutside("sub")), QStringList{QStringLiteral("inner.txt")});
}

}  // namespace
}  // namespace evu::test
