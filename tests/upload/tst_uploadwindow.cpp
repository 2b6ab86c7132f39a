// The upload window and its connect dialog, driven like a user would, against a real
// FTP server (pyftpdlib on 127.0.0.1). Ends with a screenshot of the connected window.

#include "DialogDriver.h"
#include "FTPNames.h"
#include "Form1.h"
#include "FtpTestServer.h"
#include "Launcher.h"
#include "MyFtp.h"
#include "RemoteList.h"
#include "StartFolder.h"
#include "TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace tav::upload;
using tav::test::FtpTestServer;

namespace
{
// Finds a named descendant control of type T. A missing control ends the whole run through qFatal,
// so a renamed control fails at once rather than through a null pointer.
template <typename T> T *child(QWidget *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

QStringList itemTexts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Selects exactly the named entries of the local file list.
void selectLocal(Form1 &w, const QStringList &names)
{
    // The selection is cleared first so that exactly the listed names end up selected. Names
    // absent from the list are ignored.
    auto *files = child<QListWidget>(&w, "flbFileList");
    files->clearSelection();
    for (int i = 0; i < files->count(); ++i)
        if (names.contains(files->item(i)->text()))
            files->item(i)->setSelected(true);
}

// The remote list item whose entry has this exact name.
QListWidgetItem *remoteItem(Form1 &w, const QString &name)
{
    // Works like lineFor, but on the window's remote list and its own session. It returns nullptr
    // when no entry matches, and tests verify that result directly.
    auto *list = child<QListWidget>(&w, "ListBox1");
    for (int i = 0; i < list->count(); ++i) {
        // A copy, because CustomToFileName overwrites its argument with the name.
        QString line = list->item(i)->text();
        if (w.ftp()->CustomToFileName(line) == name)
            return list->item(i);
    }
    return nullptr;
}

// Sets the edit text of the combo boxes, so the host and user need not already be among their
// history items.
void fillConnectDialog(TFTPNames *d, const QString &host, const QString &user,
                       const QString &password)
{
    child<QComboBox>(d, "edtHostName")->setEditText(host);
    child<QComboBox>(d, "edtUserName")->setEditText(user);
    child<QLineEdit>(d, "edtPass")->setText(password);
}
} // namespace

class TestUploadWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsInTheGivenFolder_data();
    void startsInTheGivenFolder();
    void connectFillsTheRemoteList();
    void remoteNavigation();
    void uploadAndDownloadSelectedFiles();
    void failedUploadShowsErrorMessages();
    void wrongPasswordShowsConnectionFailed();
    void disconnectClearsTheListButUploadStillWorks();
    void previewAndView();
    void historyWritesEachPairOnce();
    void connectDialogOffersTheUsersOfAHost();
    void connectDialogKeys();
    void helpOpensTheShippedHelp();
    void screenshotOfTheConnectedWindow();

private:
    // Opens the connect dialog through bbConnectClick and answers it with the given login. The
    // defaults are the fixture's valid user and password.
    void connectWindow(Form1 &w,
                       const QString &password = QString::fromLatin1(FtpTestServer::Password),
                       const QString &user = QString::fromLatin1(FtpTestServer::User));
    QString history() const;

    // Started once for all tests. Each test builds its own window and session.
    FtpTestServer m_server;
    // A new environment for each test. It provides the data folder that holds hist.tvx and the
    // message-box answers and records used below.
    std::unique_ptr<tav::test::TestEnvironment> m_env;
    QString m_local;
    // Paths the window asked the launcher to open, collected by the opener set in init.
    QStringList m_opened;
};

// The remote root gets exactly two entries, "locked" and "pub", which connectFillsTheRemoteList
// expects as the whole listing.
void TestUploadWindow::initTestCase()
{
    const QString root = m_server.root();
    QVERIFY(QDir(root).mkpath("pub/site/images"));
    QVERIFY(QDir(root).mkpath("locked"));
    QVERIFY(FtpTestServer::writeFile(root + "/pub/index.html", "<html>site</html>"));
    QVERIFY(FtpTestServer::writeFile(root + "/pub/site/index.html", "<html>home</html>"));
    QVERIFY(FtpTestServer::writeFile(root + "/pub/site/people.txt", QByteArray(2048, 'p')));
    QVERIFY(FtpTestServer::writeFile(root + "/pub/site/a photo of the team.jpg",
                                     QByteArray(5120, 'j')));
    // Only the owner may read and enter "locked", and nobody may write to it, so uploads into it
    // fail.
    QVERIFY(QFile::setPermissions(root + "/locked", QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(m_server.start());
}

void TestUploadWindow::init()
{
    m_env = std::make_unique<tav::test::TestEnvironment>();
    m_local = m_env->path("local");
    QVERIFY(QDir().mkpath(m_local));
    // Four files in the local start folder. notes.md is left out by the default file mask, as
    // startsInTheGivenFolder shows.
    for (const char *name : {"a.txt", "b.html", "c.dat", "notes.md"})
        QVERIFY(FtpTestServer::writeFile(m_local + '/' + name, QByteArray("content of ") + name));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // A real JPEG, so the preview can decode it. previewAndView checks its size of 40 by 30.
    QVERIFY(picture.save(m_local + "/pic.jpg", "JPG"));
    m_opened.clear();
    // The window's open requests are recorded and reported as successful. Tests can then compare
    // the paths the window asked to open.
    tav::Launcher::setUrlOpener([this](const QString &path) {
        m_opened << path;
        return true;
    });
}

void TestUploadWindow::cleanup()
{
    // The opener set in init is cleared, and the environment is verified before it is released.
    tav::Launcher::setUrlOpener({});
    m_env->verify();
    m_env.reset();
}

void TestUploadWindow::connectWindow(Form1 &w, const QString &password, const QString &user)
{
    const QString host = m_server.host();
    // The handler is registered for the next TFTPNames dialog before bbConnectClick opens it.
    // host, user and password are captured by value for that later call.
    tav::test::onModal<TFTPNames>([=](TFTPNames *d) {
        fillConnectDialog(d, host, user, password);
        child<QPushButton>(d, "btnConnect")->click();
    });
    w.bbConnectClick();
}

QString TestUploadWindow::history() const
{
    // The history file lives in the environment's data folder and is read as UTF-8.
    return QString::fromUtf8(FtpTestServer::readFile(m_env->path("hist.tvx")));
}

void TestUploadWindow::startsInTheGivenFolder_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected"); // "home", "data" or "local"
    QTest::newRow("c: is the home folder") << "c:"
                                           << "home";
    QTest::newRow("no argument: the folder started in") << ""
                                                        << "local";
    QTest::newRow("missing folder") << "/no/such/folder"
                                    << "data";
    QTest::newRow("a folder") << "local"
                              << "local";
    QTest::newRow("a relative folder") << "."
                                       << "local";
}

// The window opens what the program makes of its argument when it was started in the
// folder "local" and has made the data folder its working directory.
void TestUploadWindow::startsInTheGivenFolder()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    // Precondition for every row: the working directory is the data folder. That is why a missing
    // folder ends up there in the "data" row.
    QCOMPARE(QDir::current().canonicalPath(), QFileInfo(m_env->dataDir()).canonicalFilePath());
    // The "local" row stands for the real local path. Every other argument is passed as written,
    // together with m_local as the folder started in.
    Form1 w(localStartFolder(argument == QLatin1String("local") ? m_local : argument, m_local));
    const QString want = expected == QLatin1String("home")   ? QDir::homePath()
                         : expected == QLatin1String("data") ? m_env->dataDir()
                                                             : m_local;
    // The directory tree keeps each item's path in Qt::UserRole. Both sides are compared as
    // canonical paths, so "." and symlinks match.
    QCOMPARE(
        child<QTreeWidget>(&w, "dlbDirectory")->currentItem()->data(0, Qt::UserRole).toString(),
        QFileInfo(want).canonicalFilePath());
    // The window creates hist.tvx even before any connection is made.
    QVERIFY(QFile::exists(m_env->path("hist.tvx")));
    if (expected != QLatin1String("local"))
        return;
    // The default mask, everything selected, nothing previewed yet.
    auto *files = child<QListWidget>(&w, "flbFileList");
    QCOMPARE(itemTexts(files), QStringList({"a.txt", "b.html", "c.dat", "pic.jpg"}));
    QCOMPARE(files->selectedItems().size(), 4);
    QVERIFY(!child<QPushButton>(&w, "bShow")->isEnabled());
    QVERIFY(!child<QPushButton>(&w, "BToSite")->isEnabled());
    child<QComboBox>(&w, "FilterComboBox1")->setCurrentIndex(1); // "All files"
    // With "All files", notes.md is listed too, which makes five entries.
    QCOMPARE(files->count(), 5);
}

void TestUploadWindow::connectFillsTheRemoteList()
{
    Form1 w(m_local);
    connectWindow(w);
    // The title shows the current remote folder after "->>".
    QCOMPARE(w.windowTitle(), QStringLiteral("Tavrionex FTP ->> /"));
    // Sorted by line text: the read-only folder's "17" first, then folders, then files.
    const QStringList lines = itemTexts(child<QListWidget>(&w, "ListBox1"));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith("17   locked "));
    QVERIFY(lines.at(1).startsWith("D    pub "));
    for (const char *name : {"BToSite", "BFromSite"})
        QVERIFY(child<QPushButton>(&w, name)->isEnabled());
    QVERIFY(child<QToolButton>(&w, "spbBackOneDir")->isEnabled());
    // One history line per host and user, separated by a tab, with no password.
    QCOMPARE(history(), m_server.host() + "\ttester\n");
}

void TestUploadWindow::remoteNavigation()
{
    Form1 w(m_local);
    connectWindow(w);
    auto *list = child<QListWidget>(&w, "ListBox1");
    list->setCurrentItem(remoteItem(w, "pub"));
    // ListBox1DblClick opens the list's current item, here the folder "pub".
    w.ListBox1DblClick();
    QCOMPARE(w.windowTitle(), QStringLiteral("Tavrionex FTP ->> /pub"));
    list->setCurrentItem(remoteItem(w, "site"));
    QTest::keyClick(list, Qt::Key_Return); // Enter opens like a double-click
    QCOMPARE(w.windowTitle(), QStringLiteral("Tavrionex FTP ->> /pub/site"));
    QVERIFY(remoteItem(w, "a photo of the team.jpg"));

    // The OK answer is queued before the message box appears. Opening a file as a folder shows the
    // session's "Could not change to" text.
    m_env->messages().answer(tav::MsgOk);
    list->setCurrentItem(remoteItem(w, "people.txt"));
    w.ListBox1DblClick();
    QCOMPARE(m_env->messages().lastText(), QStringLiteral("Could not change to: people.txt"));

    // Each click goes up one level and updates the title, from /pub/site to /pub and then to /.
    child<QToolButton>(&w, "spbBackOneDir")->click();
    QCOMPARE(w.windowTitle(), QStringLiteral("Tavrionex FTP ->> /pub"));
    child<QToolButton>(&w, "spbBackOneDir")->click();
    QCOMPARE(w.windowTitle(), QStringLiteral("Tavrionex FTP ->> /"));
}

void TestUploadWindow::uploadAndDownloadSelectedFiles()
{
    Form1 w(m_local);
    connectWindow(w);
    // The folder is changed on the window's session directly. The remote list follows, because the
    // uploaded files are found in it afterwards.
    QVERIFY(w.ftp()->ChangeDir("/pub"));
    selectLocal(w, {"a.txt", "c.dat"});
    child<QPushButton>(&w, "BToSite")->click();
    QVERIFY(remoteItem(w, "a.txt"));
    QVERIFY(remoteItem(w, "c.dat"));
    QCOMPARE(FtpTestServer::readFile(m_server.rootPath("pub/a.txt")),
             QByteArray("content of a.txt"));

    // Download over a changed local copy, and one file that is new locally.
    QVERIFY(FtpTestServer::writeFile(m_local + "/a.txt", "changed locally"));
    auto *list = child<QListWidget>(&w, "ListBox1");
    list->clearSelection();
    remoteItem(w, "a.txt")->setSelected(true);
    remoteItem(w, "index.html")->setSelected(true);
    child<QPushButton>(&w, "BFromSite")->click();
    QCOMPARE(FtpTestServer::readFile(m_local + "/a.txt"), QByteArray("content of a.txt"));
    QCOMPARE(FtpTestServer::readFile(m_local + "/index.html"), QByteArray("<html>site</html>"));
    // After the download, the local file list is re-read and shows the new index.html.
    QVERIFY(itemTexts(child<QListWidget>(&w, "flbFileList")).contains("index.html"));

    // A folder cannot be downloaded: said so, and the loop goes on.
    m_env->messages().answer(tav::MsgOk);
    list->clearSelection();
    remoteItem(w, "site")->setSelected(true);
    child<QPushButton>(&w, "BFromSite")->click();
    QCOMPARE(m_env->messages().lastText(), QStringLiteral("Could not download: site"));
}

void TestUploadWindow::failedUploadShowsErrorMessages()
{
    Form1 w(m_local);
    connectWindow(w);
    QVERIFY(w.ftp()->ChangeDir("/locked"));
    selectLocal(w, {"a.txt", "b.html"});
    // Four OK answers: each failed upload shows two messages, the transfer error and then the
    // server's reply, and the loop goes on to the second file.
    for (int i = 0; i < 4; ++i)
        m_env->messages().answer(tav::MsgOk);
    child<QPushButton>(&w, "BToSite")->click();
    const QStringList texts = m_env->messages().texts();
    QCOMPARE(texts.size(), 4); // two per file, and the second file was tried too
    for (const QString &text : texts)
        QVERIFY2(text.startsWith("Error Number: "), qPrintable(text));
    // The second message carries the server's 550 reply for the first file.
    QVERIFY(texts.at(1).contains("Info: 550"));
    // Neither file reached the read-only folder.
    QVERIFY(QDir(m_server.rootPath("locked")).entryList(QDir::Files).isEmpty());
}

void TestUploadWindow::wrongPasswordShowsConnectionFailed()
{
    Form1 w(m_local);
    // One OK answer for the "Connection failed" box.
    m_env->messages().answer(tav::MsgOk);
    connectWindow(w, "not-the-password");
    const tav::MessageRequest shown = m_env->messages().shown().last();
    QVERIFY2(
        shown.text.startsWith("Connection failed\nServer: " + m_server.host() + "\nUserID: tester"),
        qPrintable(shown.text));
    // The server's reply repeats the password: shown masked.
    QVERIFY2(shown.text.contains("password ******** refused"), qPrintable(shown.text));
    QVERIFY(!shown.text.contains("not-the-password"));
    // The failure is shown with the critical icon. The title keeps no folder, uploading stays
    // disabled and the session is unconnected.
    QCOMPARE(shown.icon, tav::MsgIcon::Critical);
    QCOMPARE(w.windowTitle(), QStringLiteral("Tavrionex FTP"));
    QVERIFY(!child<QPushButton>(&w, "BToSite")->isEnabled());
    QVERIFY(!w.ftp()->isConnected());
}

void TestUploadWindow::disconnectClearsTheListButUploadStillWorks()
{
    Form1 w(m_local);
    connectWindow(w);
    QVERIFY(w.ftp()->ChangeDir("/pub/site/images"));
    // After disconnecting, the remote list is empty and the back button is disabled, but uploading
    // stays enabled.
    child<QPushButton>(&w, "bbDiconnect")->click();
    QCOMPARE(child<QListWidget>(&w, "ListBox1")->count(), 0);
    QVERIFY(!child<QToolButton>(&w, "spbBackOneDir")->isEnabled());
    QVERIFY(child<QPushButton>(&w, "BToSite")->isEnabled());
    selectLocal(w, {"pic.jpg"});
    child<QPushButton>(&w, "BToSite")->click();
    // The upload lands in the folder the session was in before disconnecting, and the remote list
    // shows it again.
    QVERIFY(QFile::exists(m_server.rootPath("pub/site/images/pic.jpg")));
    QVERIFY(remoteItem(w, "pic.jpg"));
}

void TestUploadWindow::previewAndView()
{
    Form1 w(m_local);
    w.show();
    auto *preview = child<PicturePreview>(&w, "Image1");
    // The preview stays hidden until a picture is among the selected local files.
    QVERIFY(preview->isHidden());
    // A text file and a picture selected: the picture is shown.
    selectLocal(w, {"a.txt", "pic.jpg"});
    QVERIFY(child<QPushButton>(&w, "bShow")->isEnabled());
    QVERIFY(preview->isVisible());
    QCOMPARE(preview->image().size(), QSize(40, 30));
    selectLocal(w, {"a.txt"});
    QVERIFY(preview->isHidden());

    selectLocal(w, {"a.txt", "b.html"});
    // bShow asks the launcher to open each selected file, in list order.
    child<QPushButton>(&w, "bShow")->click();
    QCOMPARE(m_opened, QStringList({m_local + "/a.txt", m_local + "/b.html"}));
}

void TestUploadWindow::historyWritesEachPairOnce()
{
    Form1 w(m_local);
    connectWindow(w);
    // The same host and user twice still give a single history line.
    connectWindow(w);
    QCOMPARE(history(), m_server.host() + "\ttester\n");
    // A new user for a known host is remembered even when its login fails.
    m_env->messages().answer(tav::MsgOk);
    // The failed login with a new user still adds that user for the host. The queued answer closes
    // its error box.
    connectWindow(w, "whatever", "webmaster");
    QCOMPARE(history(), m_server.host() + "\ttester\n" + m_server.host() + "\twebmaster\n");
    // The dialog's lsite and luser are parallel lists with one entry per history line, so a host
    // appears once per user.
    QCOMPARE(w.connectDialog()->lsite(), QStringList({m_server.host(), m_server.host()}));
    QCOMPARE(w.connectDialog()->luser(), QStringList({"tester", "webmaster"}));
    QVERIFY(!history().contains("whatever"));
    QVERIFY(!history().contains(QString::fromLatin1(FtpTestServer::Password)));
}

void TestUploadWindow::connectDialogOffersTheUsersOfAHost()
{
    // The history holds a CR LF line end, a host with no tab and a second user for ftp.a.org.
    QVERIFY(FtpTestServer::writeFile(m_env->path("hist.tvx"),
                                     "ftp.a.org\tanna\r\nno-tab-host.org\nftp.a.org\tbert\n"));
    Form1 w(m_local);
    QStringList hosts, users;
    QString password, user;
    bool sawDialog = false;
    tav::test::onModal<TFTPNames>([&](TFTPNames *d) {
        sawDialog = true;
        auto *host = child<QComboBox>(d, "edtHostName");
        // The host box lists each host once, although lsite keeps the duplicate.
        for (int i = 0; i < host->count(); ++i)
            hosts << host->itemText(i);
        // The password is typed before a host is chosen. The empty password read back below shows
        // that choosing a host clears it.
        child<QLineEdit>(d, "edtPass")->setText("typed before");
        // Choosing a host fills the user box with that host's users and selects the first, "anna".
        host->setCurrentIndex(host->findText("ftp.a.org"));
        auto *userBox = child<QComboBox>(d, "edtUserName");
        for (int i = 0; i < userBox->count(); ++i)
            users << userBox->itemText(i);
        user = userBox->currentText();
        password = child<QLineEdit>(d, "edtPass")->text();
        QCOMPARE(d->lsite(), QStringList({"ftp.a.org", "no-tab-host.org", "ftp.a.org"}));
        // A line without a tab gives an empty user for its host.
        QCOMPARE(d->luser(), QStringList({"anna", "", "bert"}));
        // Rejected, so no connection is made and nothing is written to the history.
        d->reject();
    });
    w.bbConnectClick();
    QVERIFY(sawDialog);
    QCOMPARE(hosts, QStringList({"ftp.a.org", "no-tab-host.org"}));
    QCOMPARE(users, QStringList({"anna", "bert"}));
    QCOMPARE(user, QStringLiteral("anna"));
    QCOMPARE(password, QString());
    QVERIFY(!w.ftp()->isConnected());
}

void TestUploadWindow::connectDialogKeys()
{
    Form1 w(m_local);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Escape cancels: nothing is connected or remembered.
    tav::test::onModal<TFTPNames>([this](TFTPNames *d) {
        fillConnectDialog(d, m_server.host(), "tester", "x");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    w.bbConnectClick();
    QVERIFY(!w.ftp()->isConnected());
    // Cancelling leaves the history empty.
    QCOMPARE(history(), QString());

    // Enter in the host box accepts the dialog.
    const QString password = QString::fromLatin1(FtpTestServer::Password);
    tav::test::onModal<TFTPNames>([this, password](TFTPNames *d) {
        fillConnectDialog(d, m_server.host(), "tester", password);
        auto *host = child<QComboBox>(d, "edtHostName");
        host->setFocus();
        // Return is sent to the host combo's line edit, the field the user types in.
        QTest::keyClick(host->lineEdit(), Qt::Key_Return);
    });
    w.bbConnectClick();
    QVERIFY(w.ftp()->isConnected());
    QCOMPARE(w.windowTitle(), QStringLiteral("Tavrionex FTP ->> /"));
}

void TestUploadWindow::helpOpensTheShippedHelp()
{
    Form1 w(m_local);
    // The Help action hands the shipped help page to the launcher, which records it in m_opened.
    w.findChild<QAction *>("Help1")->trigger();
    QCOMPARE(m_opened.size(), 1);
    QVERIFY(m_opened.first().endsWith("/help/index.html"));
    QVERIFY(QFile::exists(m_opened.first()));
}

void TestUploadWindow::screenshotOfTheConnectedWindow()
{
    Form1 w(m_local);
    // A fixed size, so the screenshot always has the same layout.
    w.resize(900, 560);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    connectWindow(w);
    QVERIFY(w.ftp()->ChangeDir("/pub/site"));
    selectLocal(w, {"a.txt", "pic.jpg"});
    auto *list = child<QListWidget>(&w, "ListBox1");
    list->setCurrentItem(remoteItem(w, "index.html"));
    // A short wait lets queued events run before the window is grabbed.
    QTest::qWait(200);
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath("../upload-window.png");
    QVERIFY(w.grab().save(path));
    qInfo("screenshot: %s", qPrintable(QFileInfo(path).canonicalFilePath()));
}

// A full application object, since this file builds and shows widgets.
QTEST_MAIN(TestUploadWindow)
#include "tst_uploadwindow.moc"
