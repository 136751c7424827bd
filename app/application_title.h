#pragma once

// The name the program goes by on the desktop, made from its own file name.

#include <QString>

namespace app {

// The file name without its folder and without everything from its first '.', with every
// character after the first in lower case: "/opt/drill/PROJECT1.tar.exe" gives "Project1".
// Folders are separated by '/' and by the system's own separator ('\\' on Windows).
// Characters are whole code points, so a letter outside the BMP is never split.
QString ApplicationTitleFromProgramPath(const QString& programPath);

} // namespace app
