#pragma once

#include <QStringList>

class QTextStream;

// The program's options for scripts and continuous integration. They run without a display and
// never open a window: main decides before any window exists.

// Exit codes of the options.
inline constexpr int ExitOk = 0;        // done; files equal; files clean
inline constexpr int ExitDifferent = 1; // files differ; a file has wrong lines (--check)
inline constexpr int ExitFailed = 2;    // usage error; a file cannot be read, refused or written

// The arguments after the program's name. Each is read as a file name is (decodeFileName): a name
// whose bytes are no text in the system's encoding still reaches its file.
QStringList commandLineArguments(int argc, const char* const* argv);

// True when the arguments (after the program's name) ask for an option rather than the window:
// the first one starts with "--", or is "-h".
bool wantsCommandLine(const QStringList& arguments);

// Runs the option the arguments name; results go to `out`, warnings and errors to `err`.
// Returns the exit code.
int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err);
