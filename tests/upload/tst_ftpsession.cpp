// TMyFtp against a real FTP server (pyftpdlib on 127.0.0.1): login, listing, directory
// changes and the parent rule, uploads, downloads, failures and their messages.

#include "FtpTestServer.h"
#include "MyFtp.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace tav::upload;
using tav::test::FtpTestServer;

namespace
{
const QString kThirtyChars = QStringLiteral("a_name_of_exactly_thirty_chars");

// The line of CurFiles whose recovered name is `name`.
QString lineFor(TMyFtp &ftp, const QString &name)
{
    // Each line is copied before CustomToFileName sees it, because that call replaces its argument
    // with the recovered name (see unusualNamesRoundTrip). The untouched line is returned so
    // callers can pass it to ChangeDirCustom, RemoveDirCustom or DeleteFileCustom. An empty string
    // means no entry has that name, and tests use this to check that an entry is absent.
    for (const QString &line : ftp.CurFiles()) {
        QString copy = line;
        if (ftp.CustomToFileName(copy) == name)
            return line;
    }
    // No match. The result is an empty QString, which never starts with any of the column prefixes
    // that tests compare against.
    return {};
}
} // namespace

// Each test gets a new TMyFtp, local temporary folder and report spy from init. The server and its
// file tree are built only once, in initTestCase, so tests that change the tree must not depend on
// each other's leftovers.
class TestFtpSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectReadsAndListsTheLoginDirectory();
    void backOneDir_data();
    void backOneDir();
    void changeDirRelativeAndRefresh();
    void changeDirFailureKeepsDirectory();
    void changeDirNeedsAConnection();
    void uploadTwoFilesShowsThemInTheListing();
    void downloadReplacesAnExistingLocalFile();
    void failedDownloadKeepsTheLocalFile();
    void uploadIntoWriteProtectedFolderReportsErrors();
    void wrongPasswordFailsAtConnectWithoutShowingIt();
    void failedReconnectKeepsTheEarlierConnection();
    void unusualNamesRoundTrip();
    void createRemoveAndDelete();
    void silentServerDoesNotHangConnect();

private:
    // Sets host, user and password, then connects. The password defaults to the fixture's valid
    // one, so tests pass a different value only to make the login fail.
    void connectTo(TMyFtp &ftp,
                   const QString &password = QString::fromLatin1(FtpTestServer::Password));

    FtpTestServer m_server;
    std::unique_ptr<QTemporaryDir> m_local;
    std::unique_ptr<TMyFtp> m_ftp;
    // Records every report signal of m_ftp. Tests count these entries to tell reported failures
    // from silent ones.
    std::unique_ptr<QSignalSpy> m_reports;
};

// Builds the server tree before the server starts. It holds nested folders for BackOneDir, blanks
// in names, a folder whose listed path ends in a slash, and a read-only folder.
void TestFtpSession::initTestCase()
{
    const QString root = m_server.root();
    QVERIFY(QDir(root).mkpath("pub/site/images"));
    QVERIFY(QDir(root).mkpath("my folder/inner"));
    QVERIFY(QDir(root).mkpath("trail/deeper"));
    QVERIFY(QDir(root).mkpath("locked"));
    QVERIFY(FtpTestServer::writeFile(root + "/pub/index.html", "<html></html>"));
    QVERIFY(FtpTestServer::writeFile(root + "/my file.txt", "blank in the name"));
    QVERIFY(FtpTestServer::writeFile(root + "/" + kThirtyChars, QByteArray(1000, 'z')));
    QVERIFY(FtpTestServer::writeFile(root + "/locked/readme.txt", "read only"));
    // No write bit is set for anyone, so uploads, mkdir and delete inside "locked" fail on the
    // server, while listing and changing into it still work.
    QVERIFY(QFile::setPermissions(root + "/locked", QFile::ReadOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther));
    QVERIFY(m_server.start());
}

void TestFtpSession::init()
{
    m_local = std::make_unique<QTemporaryDir>();
    m_ftp = std::make_unique<TMyFtp>();
    // The spy needs the object it watches, so it is created after m_ftp.
    m_reports = std::make_unique<QSignalSpy>(m_ftp.get(), &TMyFtp::report);
}

void TestFtpSession::cleanup()
{
    // The spy is released before the TMyFtp it is attached to, which is the reverse of the order
    // init created them in.
    m_reports.reset();
    m_ftp.reset();
    m_local.reset();
}

void TestFtpSession::connectTo(TMyFtp &ftp, const QString &password)
{
    ftp.setServer(m_server.host());
    ftp.setUserID(QString::fromLatin1(FtpTestServer::User));
    ftp.setPassword(password);
    ftp.Connect();
}

void TestFtpSession::connectReadsAndListsTheLoginDirectory()
{
    // The spy exists before Connect so it can count the OnNewDir emitted when Connect reads the
    // login directory.
    QSignalSpy newDir(m_ftp.get(), &TMyFtp::OnNewDir);
    QVERIFY(!m_ftp->isConnected());
    connectTo(*m_ftp);
    QVERIFY(m_ftp->isConnected());
    QCOMPARE(m_ftp->CurDir(), QStringLiteral("/"));
    QCOMPARE(newDir.count(), 1);
    // Listing lines open with a five-character type column: "D" for a folder, "17" for the
    // read-only folder and "N" for a file.
    QVERIFY(lineFor(*m_ftp, "pub").startsWith("D    pub "));
    QVERIFY(lineFor(*m_ftp, "locked").startsWith("17   locked ")); // read-only folder
    const QString file = lineFor(*m_ftp, "my file.txt");
    QVERIFY(file.startsWith("N    my file.txt"));
    // The field from column 24 onward holds the size in bytes: "blank in the name" is 17 bytes
    // long.
    QCOMPARE(file.mid(24).section(' ', 0, 0), QStringLiteral("17"));
    QCOMPARE(m_reports->count(), 0);
}

void TestFtpSession::backOneDir_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("result");
    // Columns: the folder to start in, the folder expected after BackOneDir, and BackOneDir's
    // return value.
    QTest::newRow("deep") << "/pub/site/images"
                          << "/pub/site" << true;
    QTest::newRow("one level") << "/pub"
                               << "/" << true;
    QTest::newRow("root stays root") << "/"
                                     << "/" << true;
    QTest::newRow("blank in name") << "/my folder/inner"
                                   << "/my folder" << true;
    // This server reports the folder as "/trail/": its parent is "/", which stops the rule.
    QTest::newRow("trailing slash") << "/trail"
                                    << "/trail/" << false;
}

void TestFtpSession::backOneDir()
{
    QFETCH(QString, start);
    QFETCH(QString, after);
    QFETCH(bool, result);
    connectTo(*m_ftp);
    QVERIFY(m_ftp->ChangeDir(start));
    // The spy is created after the ChangeDir to start, so it counts only what BackOneDir emits.
    QSignalSpy newDir(m_ftp.get(), &TMyFtp::OnNewDir);
    QCOMPARE(m_ftp->BackOneDir(), result);
    QCOMPARE(m_ftp->CurDir(), after);
    // A successful step up announces the new folder exactly once. A refused step announces nothing
    // and leaves CurDir unchanged.
    QCOMPARE(newDir.count(), result ? 1 : 0);
    QCOMPARE(m_reports->count(), 0);
}

void TestFtpSession::changeDirRelativeAndRefresh()
{
    connectTo(*m_ftp);
    // The relative name is resolved against the login folder "/", which gives "/pub".
    QVERIFY(m_ftp->ChangeDir("pub"));
    QCOMPARE(m_ftp->CurDir(), QStringLiteral("/pub"));
    // ChangeDirCustom takes a whole listing line rather than a name.
    QVERIFY(m_ftp->ChangeDirCustom(lineFor(*m_ftp, "site")));
    QCOMPARE(m_ftp->CurDir(), QStringLiteral("/pub/site"));
    // fresh.txt is written on the server only after this listing was read, so it can appear only
    // if the folder is read again.
    QVERIFY(lineFor(*m_ftp, "fresh.txt").isEmpty());

    // An empty name reads the same directory again and announces it.
    QVERIFY(FtpTestServer::writeFile(m_server.rootPath("pub/site/fresh.txt"), "new"));
    QSignalSpy newDir(m_ftp.get(), &TMyFtp::OnNewDir);
    QVERIFY(m_ftp->ChangeDir(QString()));
    QCOMPARE(newDir.count(), 1);
    QCOMPARE(m_ftp->CurDir(), QStringLiteral("/pub/site"));
    QVERIFY(!lineFor(*m_ftp, "fresh.txt").isEmpty());
}

void TestFtpSession::changeDirFailureKeepsDirectory()
{
    connectTo(*m_ftp);
    QVERIFY(m_ftp->ChangeDir("/pub"));
    // The listing is saved so the test can show that failed changes leave CurFiles exactly as it
    // was.
    const QStringList listing = m_ftp->CurFiles();
    QVERIFY(!m_ftp->ChangeDir("nope"));
    QVERIFY(!m_ftp->ChangeDirCustom(lineFor(*m_ftp, "index.html"))); // a file, not a folder
    // Each failed change reports exactly once. For the Custom call, the message uses the name
    // recovered from the line, not the line itself.
    QCOMPARE(m_reports->count(), 2);
    QCOMPARE(m_reports->at(0).at(0).toString(), QStringLiteral("Could not change to: nope"));
    QCOMPARE(m_reports->at(1).at(0).toString(), QStringLiteral("Could not change to: index.html"));
    QCOMPARE(m_ftp->CurDir(), QStringLiteral("/pub"));
    QCOMPARE(m_ftp->CurFiles(), listing);
}

void TestFtpSession::changeDirNeedsAConnection()
{
    // Without a connection, ChangeDir throws FtpError instead of returning false. QFAIL is reached
    // only if nothing is thrown.
    try {
        m_ftp->ChangeDir("pub");
        QFAIL("ChangeDir worked without a connection");
    } catch (const FtpError &error) {
        QCOMPARE(error.message(), QStringLiteral("You must connect first!"));
    }
}

void TestFtpSession::uploadTwoFilesShowsThemInTheListing()
{
    // Binary content: line ends and zero bytes must arrive untouched.
    const QByteArray first("line one\r\nline two\n\0\x01\xff", 23);
    // The size 70000 is checked again below, as read from the listing's size field.
    const QByteArray second(70000, '\x7f');
    QVERIFY(FtpTestServer::writeFile(m_local->filePath("first.dat"), first));
    QVERIFY(FtpTestServer::writeFile(m_local->filePath("second.bin"), second));
    connectTo(*m_ftp);
    QVERIFY(m_ftp->ChangeDir("/pub/site"));
    QVERIFY(m_ftp->SendFile1(m_local->filePath("first.dat"), "first.dat"));
    QVERIFY(m_ftp->SendFile1(m_local->filePath("second.bin"), "second.bin"));
    // Both files are listed only after this explicit re-read of the current folder.
    m_ftp->FindFiles();
    QVERIFY(lineFor(*m_ftp, "first.dat").startsWith("N    first.dat"));
    QCOMPARE(lineFor(*m_ftp, "second.bin").mid(24).section(' ', 0, 0), QStringLiteral("70000"));
    QCOMPARE(FtpTestServer::readFile(m_server.rootPath("pub/site/first.dat")), first);
    QCOMPARE(FtpTestServer::readFile(m_server.rootPath("pub/site/second.bin")), second);
    QCOMPARE(m_reports->count(), 0);
}

void TestFtpSession::downloadReplacesAnExistingLocalFile()
{
    // The local copy is longer than the remote file. An exact match afterwards therefore also
    // shows that no old bytes were left at the end.
    QVERIFY(
        FtpTestServer::writeFile(m_local->filePath("index.html"), "an older, longer local copy"));
    connectTo(*m_ftp);
    QVERIFY(m_ftp->ChangeDir("/pub"));
    QVERIFY(m_ftp->GetFile("index.html", m_local->filePath("index.html")));
    QCOMPARE(FtpTestServer::readFile(m_local->filePath("index.html")), QByteArray("<html></html>"));
}

void TestFtpSession::failedDownloadKeepsTheLocalFile()
{
    // missing.txt exists only locally. The server root has no such file, so the download must fail
    // and leave "keep me" intact.
    QVERIFY(FtpTestServer::writeFile(m_local->filePath("missing.txt"), "keep me"));
    connectTo(*m_ftp);
    QVERIFY(!m_ftp->GetFile("missing.txt", m_local->filePath("missing.txt")));
    // Downloading a folder also fails, and it must not leave an empty local file named "pub".
    QVERIFY(!m_ftp->GetFile("pub", m_local->filePath("pub"))); // a folder is no file
    QCOMPARE(FtpTestServer::readFile(m_local->filePath("missing.txt")), QByteArray("keep me"));
    QVERIFY(!QFile::exists(m_local->filePath("pub")));
}

void TestFtpSession::uploadIntoWriteProtectedFolderReportsErrors()
{
    QVERIFY(FtpTestServer::writeFile(m_local->filePath("page.html"), "<p>x</p>"));
    connectTo(*m_ftp);
    QVERIFY(m_ftp->ChangeDir("/locked"));
    QVERIFY(!m_ftp->SendFile1(m_local->filePath("page.html"), "page.html"));
    QCOMPARE(m_reports->count(), 2);
    // libcurl's error (25, upload failed), then the server's reply code and text.
    QCOMPARE(m_reports->at(0).at(0).toString(), QStringLiteral("Error Number: 25. Hex: 19"));
    // The second report carries 550 in decimal and hex, followed by the server's reply text.
    const QString info = m_reports->at(1).at(0).toString();
    QVERIFY2(info.startsWith("Error Number: 550. Hex: 226 Info: 550 "), qPrintable(info));
    QVERIFY(!QFile::exists(m_server.rootPath("locked/page.html")));

    // A local file that cannot be read fails the same visible way.
    m_reports->clear();
    // absent.html was never written to the local folder. It produces two reports as well, and the
    // second one names the file.
    QVERIFY(!m_ftp->SendFile1(m_local->filePath("absent.html"), "absent.html"));
    QCOMPARE(m_reports->count(), 2);
    QVERIFY(m_reports->at(1).at(0).toString().contains("absent.html"));
}

void TestFtpSession::wrongPasswordFailsAtConnectWithoutShowingIt()
{
    // A distinctive wrong password, so its absence from the message text can be checked.
    const QString wrong = QStringLiteral("Wr0ng-Secret");
    try {
        connectTo(*m_ftp, wrong);
        QFAIL("a wrong password connected");
    } catch (const FtpError &error) {
        const QString text = error.message();
        QVERIFY2(
            text.startsWith("Connection failed\nServer: " + m_server.host() + "\nUserID: tester\n"),
            qPrintable(text));
        // The server repeats the password in its reply; it is masked there too.
        QVERIFY2(text.contains("530 Login incorrect: password ******** refused."),
                 qPrintable(text));
        QVERIFY(!text.contains(wrong));
        // Even the word "Password" is missing, so the message has no password line at all, not
        // merely a masked one.
        QVERIFY(!text.contains("Password"));
    }
    QVERIFY(!m_ftp->isConnected());
}

void TestFtpSession::failedReconnectKeepsTheEarlierConnection()
{
    connectTo(*m_ftp);
    QVERIFY(m_ftp->ChangeDir("/pub"));
    // The failed second Connect throws, yet the earlier session stays connected and keeps its
    // folder. That is why the relative "site" below resolves under /pub.
    QVERIFY_THROWS_EXCEPTION(FtpError, connectTo(*m_ftp, "wrong"));
    QVERIFY(m_ftp->isConnected());
    QVERIFY(m_ftp->ChangeDir("site"));
    QCOMPARE(m_ftp->CurDir(), QStringLiteral("/pub/site"));
}

void TestFtpSession::unusualNamesRoundTrip()
{
    connectTo(*m_ftp);
    // The listing line alone cannot give these names back; the session keeps them.
    for (const QString &name : {QStringLiteral("my file.txt"), kThirtyChars}) {
        // Each name is in the server root, the login folder, so its line is found without changing
        // folders.
        QString line = lineFor(*m_ftp, name);
        QVERIFY2(!line.isEmpty(), qPrintable(name));
        QCOMPARE(m_ftp->CustomToFileName(line), name);
        QCOMPARE(line, name); // the line itself is replaced by the name
        QVERIFY(m_ftp->GetFile(name, m_local->filePath(name)));
        QCOMPARE(FtpTestServer::readFile(m_local->filePath(name)),
                 FtpTestServer::readFile(m_server.rootPath(name)));
    }
    // A folder with a blank in its name is entered from its listing line.
    QVERIFY(m_ftp->ChangeDirCustom(lineFor(*m_ftp, "my folder")));
    QCOMPARE(m_ftp->CurDir(), QStringLiteral("/my folder"));
    QVERIFY(!lineFor(*m_ftp, "inner").isEmpty());
}

void TestFtpSession::createRemoveAndDelete()
{
    connectTo(*m_ftp);
    QVERIFY(m_ftp->ChangeDir("/pub"));
    // The folder is created inside the current folder "/pub" and is checked directly in the
    // server's tree.
    QVERIFY(m_ftp->CreateDirectory("made here"));
    QVERIFY(QFileInfo(m_server.rootPath("pub/made here")).isDir());
    // FindFiles re-reads the folder so that lineFor can find the new entry, and does so again
    // below after the file is written on the server.
    m_ftp->FindFiles();
    QVERIFY(m_ftp->RemoveDirCustom(lineFor(*m_ftp, "made here")));
    QVERIFY(!QFileInfo::exists(m_server.rootPath("pub/made here")));

    QVERIFY(FtpTestServer::writeFile(m_server.rootPath("pub/old page.html"), "old"));
    m_ftp->FindFiles();
    QVERIFY(m_ftp->DeleteFileCustom(lineFor(*m_ftp, "old page.html")));
    QVERIFY(!QFileInfo::exists(m_server.rootPath("pub/old page.html")));

    // The calls below fail by returning false without emitting report, as the final count of zero
    // shows. This differs from ChangeDir and SendFile1 failures, which do report.
    QVERIFY(!m_ftp->DeleteFile("never there.txt"));
    QVERIFY(!m_ftp->RemoveDir("never there"));
    // The CR LF inside the name must not let a second command reach the server. The creation
    // fails, and index.html is still present afterwards.
    QVERIFY(!m_ftp->CreateDirectory("two\r\nDELE index.html")); // one command only
    QVERIFY(QFile::exists(m_server.rootPath("pub/index.html")));
    QVERIFY(m_ftp->ChangeDir("/locked"));
    // Inside the read-only folder, creating and deleting are refused.
    QVERIFY(!m_ftp->CreateDirectory("sub"));
    QVERIFY(!m_ftp->DeleteFile("readme.txt"));
    QCOMPARE(m_reports->count(), 0);
}

void TestFtpSession::silentServerDoesNotHangConnect()
{
    // Accepts the connection and never greets: the timeouts must end the wait (a hang
    // here runs into the test's own timeout).
    QTcpServer silent;
    // Listens on a free loopback port and never answers, so only the timeouts can end Connect.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    m_ftp->setTimeouts(2, 2);
    // The port goes into the server string as "host:port".
    m_ftp->setServer(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
    m_ftp->setUserID("tester");
    m_ftp->setPassword("x");
    // The timeout ends in an FtpError, and the session is left unconnected.
    QVERIFY_THROWS_EXCEPTION(FtpError, m_ftp->Connect());
    QVERIFY(!m_ftp->isConnected());
}

// A GUI-less main is enough because this file creates no widgets.
QTEST_GUILESS_MAIN(TestFtpSession)
#include "tst_ftpsession.moc"
