/*
 * Browses and changes an FTP server through one CurlConnection, keeping the current directory in
 * m_curDir. Connect proves the login with a probe before it keeps the connection, then lists the
 * directory. FindFiles fills m_curFiles with display lines, and m_namesByLine maps each line back
 * to its entry name for the ...Custom methods. absolutePath resolves relative names against
 * m_curDir. Without a connection the transfer and command calls return false and ChangeDir throws
 * FtpError; upload failures go out through report with the password masked.
 */
#include "MyFtp.h"

#include "CurlConnection.h"

#include <QFile>
#include <QSaveFile>

namespace tav::upload
{

namespace
{
QString errorNumber(long code)
{
    // Gives the code in decimal and in hexadecimal, so 26 becomes 'Error Number: 26. Hex: 1a'.
    return QStringLiteral("Error Number: %1. Hex: %2").arg(code).arg(code, 0, 16);
}

// A server may repeat what it was sent ("530 ... password secretPW refused"): the password
// never reaches the screen.
QString withoutPassword(QString reply, const QString &password)
{
    if (!password.isEmpty())
        reply.replace(password, QStringLiteral("********"));
    return reply;
}

// Names end up in FTP command lines: a line break would start a second command.
bool safeForCommand(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('\r')) &&
           !name.contains(QLatin1Char('\n'));
}
} // namespace

TMyFtp::TMyFtp(QObject *owner) : QObject(owner) {}

TMyFtp::~TMyFtp() = default;

void TMyFtp::setTimeouts(int connectSeconds, int stallSeconds)
{
    m_connectTimeout = connectSeconds;
    m_stallTimeout = stallSeconds;
}

void TMyFtp::Connect()
{
    QString reason;
    if (const auto address = parseServer(m_server)) {
        auto fresh = std::make_unique<CurlConnection>(*address, m_userId, m_password,
                                                      m_connectTimeout, m_stallTimeout);
        // Logging in and asking where we are proves the login before anything else.
        const CurlResult login = fresh->probe(QString());
        // The held connection is replaced only after a successful login, so a failed Connect
        // leaves the previous session and directory in use.
        if (login.ok()) {
            m_connection = std::move(fresh); // a replaced connection is closed here
            // m_curDir is set before FindFiles, which lists that directory; SetUpNewDir then
            // probes it again and signals OnNewDir.
            m_curDir = login.directory;
            FindFiles();
            SetUpNewDir();
            return;
        }
        reason = withoutPassword(login.reason(), m_password);
    } else {
        reason = QStringLiteral("The host name is not valid.");
    }
    // The password is never shown.
    throw FtpError(QStringLiteral("Connection failed\nServer: %1\nUserID: %2\n%3")
                       .arg(m_server, m_userId, reason));
}

QString TMyFtp::GetCurrentDirectory()
{
    if (!m_connection)
        return m_curDir;
    // Asks the server to resolve m_curDir; when the probe fails, the last known directory is kept
    // and returned.
    const CurlResult r = m_connection->probe(m_curDir);
    if (r.ok())
        m_curDir = r.directory;
    return m_curDir;
}

void TMyFtp::SetUpNewDir()
{
    m_curDir = GetCurrentDirectory();
    emit OnNewDir();
}

const QStringList &TMyFtp::FindFiles()
{
    m_curFiles.clear();
    m_namesByLine.clear();
    QByteArray listing;
    // A failed listing leaves both the list and the line map empty, not holding the previous
    // directory's entries.
    if (m_connection && m_connection->list(m_curDir, &listing).ok()) {
        for (const RemoteEntry &entry : parseListing(listing)) {
            const QString line = listingLine(entry);
            m_curFiles << line;
            m_namesByLine.insert(line, entry.name);
        }
    }
    return m_curFiles;
}

bool TMyFtp::ChangeDir(const QString &name)
{
    if (!m_connection)
        throw FtpError(QStringLiteral("You must connect first!"));
    if (!name.isEmpty()) {
        const CurlResult r = m_connection->probe(absolutePath(name));
        if (!r.ok()) {
            emit report(QStringLiteral("Could not change to: ") + name);
            return false;
        }
        m_curDir = r.directory;
    }
    FindFiles();
    SetUpNewDir();
    return true;
}

QString TMyFtp::CustomToFileName(QString &line) const
{
    // A line not in the map falls back to customToFileName. The argument is overwritten with the
    // resulting name, which is also returned.
    line = m_namesByLine.value(line, customToFileName(line));
    return line;
}

bool TMyFtp::ChangeDirCustom(QString line)
{
    return ChangeDir(CustomToFileName(line));
}

bool TMyFtp::BackOneDir()
{
    QString parent = parentDirectory(m_curDir);
    if (parent == QLatin1String("/"))
        return false;
    if (parent.isEmpty())
        parent = QStringLiteral("/");
    ChangeDir(parent);
    return true;
}

bool TMyFtp::GetFile(const QString &remote, const QString &local)
{
    if (!m_connection || remote.isEmpty())
        return false;
    // QSaveFile writes to a temporary file, so the local file is replaced only at commit;
    // cancelWriting after a failed download leaves any existing file as it was.
    QSaveFile file(local);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!m_connection->download(absolutePath(remote), &file).ok()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool TMyFtp::SendFile1(const QString &local, const QString &remote)
{
    if (!m_connection)
        return false;
    QFile file(local);
    CurlResult r;
    if (!file.open(QIODevice::ReadOnly)) {
        // The error is built locally so that a local read failure emits the same two report lines
        // as a failed upload.
        r.code = 26; // libcurl's "read error": the local file could not be read
        r.error = QStringLiteral("Cannot read %1: %2").arg(local, file.errorString());
    } else {
        r = m_connection->upload(&file, file.size(), absolutePath(remote));
        if (r.ok())
            return true;
    }
    emit report(errorNumber(r.code));
    emit report(errorNumber(r.responseCode) + QStringLiteral(" Info: ") +
                withoutPassword(r.reason(), m_password));
    return false;
}

bool TMyFtp::runCommand(const QString &verb, const QString &name)
{
    if (!m_connection || !safeForCommand(name))
        return false;
    return m_connection->command(m_curDir, verb + QLatin1Char(' ') + name).ok();
}

bool TMyFtp::CreateDirectory(const QString &name)
{
    return runCommand(QStringLiteral("MKD"), name);
}

bool TMyFtp::RemoveDir(const QString &name)
{
    return runCommand(QStringLiteral("RMD"), name);
}

bool TMyFtp::RemoveDirCustom(QString line)
{
    return RemoveDir(CustomToFileName(line));
}

bool TMyFtp::DeleteFile(const QString &name)
{
    return runCommand(QStringLiteral("DELE"), name);
}

bool TMyFtp::DeleteFileCustom(QString line)
{
    return DeleteFile(CustomToFileName(line));
}

QString TMyFtp::absolutePath(const QString &name) const
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    // Joins without doubling the slash: '/pub/' or '/pub' with 'a.txt' both give '/pub/a.txt'. A
    // name starting with '/' is taken as already absolute.
    return m_curDir.endsWith(QLatin1Char('/')) ? m_curDir + name
                                               : m_curDir + QLatin1Char('/') + name;
}

} // namespace tav::upload
