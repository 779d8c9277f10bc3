#pragma once

#include <QString>

// XDG base directories, read from the environment at every call so tests can point them at
// temporary folders. Each falls back to the XDG Base Directory default under $HOME.
namespace XdgPaths {

QString dataHome(); // $XDG_DATA_HOME or ~/.local/share
QString configHome(); // $XDG_CONFIG_HOME or ~/.config
QString stateHome(); // $XDG_STATE_HOME or ~/.local/state
QStringList dataDirs(); // $XDG_DATA_DIRS or /usr/local/share:/usr/share

// The program's own folder name under each base directory.
inline constexpr const char* appFolderName = "com.sorvane.app";

}
