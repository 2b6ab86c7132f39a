/*
 * Picks the first local folder: the working directory without an argument, a drive-lettered
 * argument unchanged, anything else resolved against the working directory.
 */
#include "StartFolder.h"

#include <QDir>
#include <QRegularExpression>

namespace tav::upload
{

QString localStartFolder(const QString &argument, const QString &workingDirectory)
{
    if (argument.isEmpty())
        return workingDirectory;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(argument).hasMatch())
        return argument;
    return QDir(workingDirectory).absoluteFilePath(argument);
}

} // namespace tav::upload
