#pragma once
// Libraries come from the system's own folder, never from the program's.
//
// Setup and the uninstaller run with administrator rights from folders the
// user (and anything running as the user) can write: Downloads, a temporary
// folder. Windows looks for a library that is not on its list of known ones
// in the program's own folder first, so a file planted there under a system
// library's name would run with those rights. The programs therefore import
// only libraries on that list (a packaging check holds them to it), and load
// every other one here, from System32 by its full path, when it is first
// needed.

#include <windows.h>

#include <string>

namespace lirvo {

// Takes the program's folder, the current folder and PATH out of the
// search for every library loaded from now on, System32 alone remaining.
// Called first thing in every program. Windows 7 without its 2011 loader
// update lacks the call; false there (the loads below then still name their
// full path).
bool RestrictLibrarySearchToSystem();

// The system's own copy of `name` ("gdiplus.dll"), loaded by its full path
// in System32 (or, in a 32-bit program on 64-bit Windows, the folder the
// system redirects it to); its own dependencies are looked for there first.
// Null when it cannot be loaded; the library stays loaded for the life of
// the process.
HMODULE LoadSystemLibrary(const wchar_t* name);

// "<System32>\name".
std::wstring SystemLibraryPath(const wchar_t* name);

}  // namespace lirvo
