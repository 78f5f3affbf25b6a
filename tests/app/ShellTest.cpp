// Opening targets and the folder picker on the offscreen platform. Opened links are caught by URL
// handlers that stand in for the desktop's handlers.
#include "platform/Shell.h"
#include "platform/Application.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks ShellOpen and BrowseForFolder on a real Qt application created once per suite. For each
// test ShellTest routes the http, https, file and mailto schemes through QDesktopServices to a
// UrlRecorder and removes the handlers afterward, so opened targets are recorded instead of
// reaching the desktop. Folder dialogs are answered by a zero-delay timer that finds the active
// modal dialog once its loop is running, records the folder it opened in, and accepts or rejects
// it.
class UrlRecorder : public QObject {
  Q_OBJECT
public:
  std::vector<QUrl> opened;
public slots:
  void open(const QUrl &url) { opened.push_back(url); }
};

class ShellTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Static because the application keeps using argc and argv after this function returns.
    static int argc = 1;
    static char name[] = "shell_tests";
    static char *argv[] = {name, nullptr};
    application = std::make_unique<tarvo::platform::Application>(argc, argv);
  }
  // Gone before static destruction: Qt must not outlive main.
  static void TearDownTestSuite() { application.reset(); }
  static inline std::unique_ptr<tarvo::platform::Application> application;

  UrlRecorder recorder;
  void SetUp() override {
    // setUrlHandler calls the slot by name, so open must be a real slot, hence Q_OBJECT and the
    // moc include.
    for (const char *scheme : {"http", "https", "file", "mailto"})
      QDesktopServices::setUrlHandler(scheme, &recorder, "open");
  }
  void TearDown() override {
    for (const char *scheme : {"http", "https", "file", "mailto"})
      QDesktopServices::unsetUrlHandler(scheme);
  }

  // Answers the next folder dialog: accepts it in the folder given, or cancels for "".
  void answerFolderDialog(const QString &folder, QString *shownFolder) {
    // Fires only when the event loop runs, which is inside BrowseForFolder's modal dialog.
    QTimer::singleShot(0, [=] {
      auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      *shownFolder = dialog->directory().absolutePath();
      if (folder.isEmpty()) {
        dialog->reject();
        return;
      }
      dialog->setDirectory(folder);
      QMetaObject::invokeMethod(dialog, "accept");
    });
  }
};

TEST_F(ShellTest, BlankTargetsOpenNothing) {
  // Empty and whitespace-only targets return false without reaching any handler.
  for (const char *target : {"", "   ", "\t \n"})
    EXPECT_FALSE(tarvo::platform::ShellOpen(target));
  EXPECT_TRUE(recorder.opened.empty());
}

TEST_F(ShellTest, LinksMailAndFilesGoToTheirHandlers) {
  EXPECT_TRUE(tarvo::platform::ShellOpen("  https://www.example.org/help?x=1  "));
  EXPECT_TRUE(tarvo::platform::ShellOpen("mailto: support@example.org"));
  // A path with spaces and shell characters arrives as one local-file URL, unsplit.
  EXPECT_TRUE(tarvo::platform::ShellOpen("/videos/a b;rm -rf ~.mp4"));
  ASSERT_EQ(recorder.opened.size(), 3u);
  EXPECT_EQ(recorder.opened[0].toString(), "https://www.example.org/help?x=1");
  // The space after mailto: is dropped, and the spaces around the https target are trimmed.
  EXPECT_EQ(recorder.opened[1].toString(), "mailto:support@example.org");
  EXPECT_TRUE(recorder.opened[2].isLocalFile());
  EXPECT_EQ(recorder.opened[2].toLocalFile(), "/videos/a b;rm -rf ~.mp4");
}

TEST_F(ShellTest, FolderPickerStartsAtTheRootAndReturnsTheChoice) {
  tarvo::test::TempDir start;
  tarvo::test::TempDir chosen;
  QString shown;
  answerFolderDialog(QString::fromStdString(chosen.path().string()), &shown);
  const auto result = tarvo::platform::BrowseForFolder("", start.path().string());
  // The dialog opens in the start folder given, and the chosen folder comes back with a trailing
  // slash.
  EXPECT_EQ(shown.toStdString(), start.path().string());
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, chosen.path().string() + "/");
}

TEST_F(ShellTest, CancelledFolderPickerGivesNothing) {
  QString shown;
  answerFolderDialog("", &shown);
  EXPECT_FALSE(tarvo::platform::BrowseForFolder("", "/no/such/folder"));
  // A missing start folder makes the dialog open in the home folder, and cancelling gives an empty
  // result.
  EXPECT_EQ(shown, QDir::homePath());
}

} // namespace

#include "ShellTest.moc"
