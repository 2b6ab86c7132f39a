#pragma once
// The local folder TavrionexFtp opens first.

#include <QString>

namespace tav::upload
{

// The program's first argument: a drive name ("c:") is kept as it is for the window to map,
// a relative folder is taken from `workingDirectory`; without an argument the working
// directory itself, the folder the program was started in.
QString localStartFolder(const QString &argument, const QString &workingDirectory);

} // namespace tav::upload
