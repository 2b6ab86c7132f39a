// Settings store, drive-root mapping, instance lock and the message-box seam.

#include "DriveRoot.h"
#include "InstanceLock.h"
#include "MessageBoxes.h"
#include "PasswordHash.h"
#include "Settings.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPasswordDigestor>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <cstdio>
#include <memory>

using namespace tav;

namespace
{
// The test binary started with this variable set only takes the named lock and waits,
// so a test can hold a lock in another process and kill it.
const char kHoldLockVariable[] = "TAV_HOLD_LOCK";

// The name is built on a fresh UUID, so a lock held by another test or left by an earlier run
// cannot get in the way.
QString uniqueLockName()
{
    return QStringLiteral("tavtest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}
} // namespace

class TestPlatformBasics : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets its own environment, which holds the settings file, the folder for paths and
    // the message queue.
    void init() { m_env = std::make_unique<test::TestEnvironment>(); }
    void cleanup()
    {
        // verify runs before reset, so its checks see the state the test left behind.
        m_env->verify();
        m_env.reset();
    }

    void settingsMissingValuesAreAbsent()
    {
        // Keys that were never written come back as empty optionals, not as 0 or an empty text.
        QVERIFY(!Settings::readInt(QStringLiteral("Maximized")).has_value());
        QVERIFY(!Settings::readString(QStringLiteral("LastData")).has_value());
    }

    void settingsRoundTrip()
    {
        Settings::writeInt(QStringLiteral("Maximized"), 1);
        Settings::writeInt(QStringLiteral("Left"), -40);
        Settings::writeString(QStringLiteral("LastData"), QStringLiteral("CLIENTS"));
        // sync returns true only when the values reached the file.
        QVERIFY(Settings::sync());

        QCOMPARE(Settings::readInt(QStringLiteral("Maximized")), std::optional<int>(1));
        QCOMPARE(Settings::readInt(QStringLiteral("Left")), std::optional<int>(-40));
        QCOMPARE(Settings::readString(QStringLiteral("LastData")),
                 std::optional<QString>(QStringLiteral("CLIENTS")));
        // A text where a number is expected is an unreadable value, not 0.
        QCOMPARE(Settings::readInt(QStringLiteral("LastData")), std::optional<int>());

        // The values are on disk, under the settings key's group.
        QSettings onDisk(m_env->settingsFile(), QSettings::IniFormat);
        QCOMPARE(onDisk.value(QStringLiteral("Win4/LastData")).toString(),
                 QStringLiteral("CLIENTS"));
        QCOMPARE(onDisk.value(QStringLiteral("Win4/Maximized")).toInt(), 1);
    }

    void settingsSyncReportsUnwritableStore()
    {
        // A regular file where the settings folder should be: nothing can be written.
        QFile blocker(m_env->path(QStringLiteral("blocker")));
        // A regular file is created under the name that the settings path needs as a folder.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Settings::setFilePath(m_env->path(QStringLiteral("blocker/Tavrionex.ini")));
        Settings::writeInt(QStringLiteral("displayw"), 1);
        QVERIFY(!Settings::sync());
        // After the failed sync the value cannot be read back.
        QVERIFY(!Settings::readInt(QStringLiteral("displayw")).has_value());
        // Settings keeps its file path beyond this test, so the environment's file is set again
        // for the tests that follow.
        Settings::setFilePath(m_env->settingsFile());
    }

    void shortDatePatternFromLocaleUnlessStored()
    {
        // When no pattern is stored, the system locale's short date format is used.
        QCOMPARE(Settings::shortDatePattern(), QLocale::system().dateFormat(QLocale::ShortFormat));
        {
            QSettings onDisk(m_env->settingsFile(), QSettings::IniFormat);
            onDisk.setValue(QStringLiteral("International/sShortDate"),
                            QStringLiteral("dd.MM.yyyy"));
        }
        QCOMPARE(Settings::shortDatePattern(), QStringLiteral("dd.MM.yyyy"));
    }

    void driveRoot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        // "c:" with or without a root separator, in either case, maps to the home folder.
        // Backslashes become slashes. Relative paths and Linux paths keep their form.
        QTest::newRow("drive alone") << "c:" << home;
        QTest::newRow("drive root") << "c:\\" << home;
        QTest::newRow("upper-case drive root") << "C:\\" << home;
        QTest::newRow("report file") << "c:\\report.html" << home + "/report.html";
        QTest::newRow("nested, upper case") << "C:\\a\\b.txt" << home + "/a/b.txt";
        QTest::newRow("forward slashes") << "c:/aaa.bmp" << home + "/aaa.bmp";
        QTest::newRow("relative file") << "memo.txt"
                                       << "memo.txt";
        QTest::newRow("relative with backslash") << "sub\\memo.txt"
                                                 << "sub/memo.txt";
        QTest::newRow("absolute Linux path") << "/tmp/x.txt"
                                             << "/tmp/x.txt";
    }

    void driveRoot()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(mapDrivePath(path), expected);
    }

    void secondLockFailsWhileFirstIsHeld()
    {
        const QString name = uniqueLockName();
        auto first = std::make_unique<InstanceLock>(name);
        QVERIFY(first->tryLock());
        InstanceLock second(name);
        QVERIFY(!second.tryLock());
        // Destroying the first lock releases it, so the second one can now be taken.
        first.reset(); // the first run ends
        QVERIFY(second.tryLock());
    }

    void lockOfAnotherProcessHoldsUntilItDies()
    {
        const QString name = uniqueLockName();
        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With this variable set, the child runs the holder branch of main instead of the tests.
        env.insert(QString::fromLatin1(kHoldLockVariable), name);
        holder.setProcessEnvironment(env);
        // The child is this same test binary.
        holder.start(QCoreApplication::applicationFilePath(), {});
        // The child prints "locked" only after it has taken the lock, so the checks below start
        // with the lock held.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        InstanceLock mine(name);
        QVERIFY(!mine.tryLock()); // a live owner keeps it

        // SIGKILL gives the child no chance to remove its lock file. tryLock then finds a file
        // whose owner is dead and takes it over.
        holder.kill(); // SIGKILL: the lock file stays behind, naming a dead process
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(QFile::exists(mine.path()));
        QVERIFY(mine.tryLock()); // the stale lock is taken over
    }

    void messageBoxRequestsReachTheHandler()
    {
        // showMessage uses the application display name as its caption.
        QApplication::setApplicationDisplayName(QStringLiteral("Tavrionex 4"));
        test::MessageQueue &queue = m_env->messages();
        // Each answer is queued before the call that uses it. The handler takes the answers in
        // order and records every request.
        queue.answer(MsgOk);
        MessageBoxes::showMessage(QStringLiteral("Application Already Running"));
        queue.answer(MsgOk);
        MessageBoxes::information(QStringLiteral("NO RECORD !!!"));
        queue.answer(MsgNo);
        const int answer =
            MessageBoxes::ask(nullptr, QStringLiteral("Save now?"), QStringLiteral("Warning"),
                              MsgIcon::Warning, MsgYes | MsgNo | MsgCancel);
        QCOMPARE(answer, int(MsgNo));

        const QList<MessageRequest> &shown = queue.shown();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].caption, QStringLiteral("Tavrionex 4"));
        // showMessage has no icon and only OK, information shows the Information icon, and ask
        // keeps the caption, icon and buttons it was given.
        QCOMPARE(shown[0].icon, MsgIcon::None);
        QCOMPARE(shown[0].buttons, int(MsgOk));
        QCOMPARE(shown[1].icon, MsgIcon::Information);
        QCOMPARE(shown[2].caption, QStringLiteral("Warning"));
        QCOMPARE(shown[2].icon, MsgIcon::Warning);
        QCOMPARE(shown[2].buttons, int(MsgYes | MsgNo | MsgCancel));
        QCOMPARE(queue.texts(),
                 QStringList({"Application Already Running", "NO RECORD !!!", "Save now?"}));
    }

    void realMessageBoxMapsButtons_data()
    {
        QTest::addColumn<int>("buttons");
        // press 0 presses Escape instead of a button. defaultButton is the standard button
        // expected as the box's default.
        QTest::addColumn<int>("press"); // a QMessageBox::StandardButton, or 0 for Escape
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("expected");
        const int ync = MsgYes | MsgNo | MsgCancel;
        QTest::newRow("yes") << ync << int(QMessageBox::Yes) << int(QMessageBox::Yes)
                             << int(MsgYes);
        QTest::newRow("no") << ync << int(QMessageBox::No) << int(QMessageBox::Yes) << int(MsgNo);
        QTest::newRow("cancel") << ync << int(QMessageBox::Cancel) << int(QMessageBox::Yes)
                                << int(MsgCancel);
        // Escape on a Yes/No/Cancel box gives MsgCancel.
        QTest::newRow("escape cancels") << ync << 0 << int(QMessageBox::Yes) << int(MsgCancel);
        QTest::newRow("ok") << int(MsgOk) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                            << int(MsgOk);
        QTest::newRow("yes/no: no")
            << int(MsgYes | MsgNo) << int(QMessageBox::No) << int(QMessageBox::Yes) << int(MsgNo);
    }

    void realMessageBoxMapsButtons()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, defaultButton);
        QFETCH(int, expected);
        // An empty handler makes ask show a real QMessageBox.
        MessageBoxes::setHandler({}); // the real dialog
        QString seenText, seenCaption;
        int seenDefault = -1;
        // The single-shot timer runs inside the modal loop of ask. It reads the active box, then
        // presses the chosen button or Escape, which ends that loop.
        QTimer::singleShot(0, [&]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seenText = box->text();
            seenCaption = box->windowTitle();
            // A box without a default button is recorded as 0. Yes is the default when Yes is
            // offered, and Ok for the box with only OK.
            seenDefault = box->defaultButton() ? int(box->standardButton(box->defaultButton())) : 0;
            if (press)
                box->button(QMessageBox::StandardButton(press))->click();
            else
                QTest::keyClick(box, Qt::Key_Escape);
        });
        const int answer = MessageBoxes::ask(nullptr, QStringLiteral("Question?"),
                                             QStringLiteral("Warning"), MsgIcon::Warning, buttons);
        QCOMPARE(seenText, QStringLiteral("Question?"));
        QCOMPARE(seenCaption, QStringLiteral("Warning"));
        QCOMPARE(seenDefault, defaultButton);
        QCOMPARE(answer, expected);
    }

    void passwordHashes_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same") << "Tulip-42" << "Tulip-42" << true;
        QTest::newRow("other case") << "Tulip-42" << "tulip-42" << false;
        QTest::newRow("empty") << "" << "" << true;
        QTest::newRow("empty typed") << "Lily7" << "" << false;
        QTest::newRow("non-Latin") << "пароль€" << "пароль€" << true;
        QTest::newRow("looks like a hash") << "pbkdf2-sha256$1$AA==$AA==" << "pbkdf2-sha256$1$AA==$AA==" << true;
    }
    void passwordHashes()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        const QString stored = password::hash(password);
        // A stored hash is at most 100 characters long.
        QVERIFY(stored.size() <= 100);
        // A password of 5 or more characters must not appear in the stored text. Shorter ones are
        // skipped because they could appear in it by chance.
        QVERIFY(password.size() < 5 || !stored.contains(password));
        QCOMPARE(password::matches(typed, stored), matches);
        // Hashing the same password twice gives different texts, because the salt is new each
        // time.
        QVERIFY(stored != password::hash(password)); // a new salt each time
    }

    void passwordKeptAsPlainTextByAnOlderFile()
    {
        // A stored text that is not a hash is compared as plain text, and case counts.
        QVERIFY(password::matches(QStringLiteral("plain"), QStringLiteral("plain")));
        QVERIFY(!password::matches(QStringLiteral("Plain"), QStringLiteral("plain")));
        QString stored = password::hash(QStringLiteral("pw"));
        // One character near the end is changed to 'A', or to 'B' if it already was 'A', so the
        // stored text is always different afterwards.
        stored[stored.size() - 3] = stored[stored.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QVERIFY(!password::matches(QStringLiteral("pw"), stored)); // a damaged hash matches nothing
    }

    // The iteration count comes from the labels file: a count far from ours is refused as a
    // wrong password before any work, even when its key would match.
    void storedIterationCountIsBounded_data()
    {
        QTest::addColumn<int>("iterations");
        QTest::addColumn<bool>("matches");
        // The accepted iteration counts run from 10000 to 100000 inclusive. Counts outside that
        // range fail to match even with the right key.
        QTest::newRow("ours") << 20000 << true;
        QTest::newRow("fewest accepted") << 10000 << true;
        QTest::newRow("too few") << 9999 << false;
        QTest::newRow("most accepted") << 100000 << true;
        QTest::newRow("too many") << 100001 << false;
        QTest::newRow("absurd") << 2000000000 << false;
    }
    void storedIterationCountIsBounded()
    {
        QFETCH(int, iterations);
        QFETCH(bool, matches);
        const QByteArray salt("sixteen bytes ok");
        // The absurd count gets a key of the right form; deriving it would take hours.
        const QByteArray key = iterations > 1000000
                                   ? QByteArray(32, 'k')
                                   : QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                                                        "pw", salt, iterations, 32);
        // The stored text has the form "pbkdf2-sha256$iterations$salt$key", with salt and key in
        // Base64.
        const QString stored =
            QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                .arg(iterations)
                .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
        QCOMPARE(password::matches(QStringLiteral("pw"), stored), matches);
    }

private:
    std::unique_ptr<test::TestEnvironment> m_env;
};

// When the hold variable is set, the binary only takes the named lock and waits. Otherwise it runs
// the tests.
int main(int argc, char *argv[])
{
    const QByteArray holdName = qgetenv(kHoldLockVariable);
    if (!holdName.isEmpty()) {
        QCoreApplication app(argc, argv);
        InstanceLock lock(QString::fromUtf8(holdName));
        // The child exits with 2 if the lock is already held, so the parent never reads "locked".
        if (!lock.tryLock())
            return 2;
        std::fputs("locked\n", stdout);
        // The flush sends "locked" at once, so the parent's waitForReadyRead sees it while the
        // child sleeps.
        std::fflush(stdout);
        // The child loops until the parent kills it, and so keeps holding the lock.
        for (;;)
            QThread::sleep(1);
    }
    // The tests need a QApplication because realMessageBoxMapsButtons shows a real QMessageBox.
    QApplication app(argc, argv);
    TestPlatformBasics test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platformbasics.moc"
