#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class QIODevice;

// The recent-file list as "Velkaro.dat" keeps it: a count line, then one full name per line.
// A name line holds the name's bytes as they are, whatever their encoding (decodeFileName,
// encodeFileName), so every name survives any number of readings and writings unchanged.
struct RecentFileList {
    std::vector<QString> names; // at most 7, in slot order
    int16_t count = 0;          // the list's counter: the names read, at most 6
};

// A full name longer than this many bytes cannot be opened, so a longer line is no name.
inline constexpr qsizetype MaxRecentNameBytes = 4096;
// What the list can use of its file: the count line and seven names, each with its line end.
// A reader takes no more than one byte beyond.
inline constexpr qsizetype MaxRecentFileBytes = 8 * (MaxRecentNameBytes + 2);

// Reads the list, one of the program's own files (openOwnFile): a missing or unreadable file, one
// that is not a regular file, or a link the program does not follow, gives an empty list. Each name
// line is read whole; the count is trusted only as far as the names that follow and the seven slots
// go. A line longer than MaxRecentNameBytes ends the list (a count line that long gives an empty
// one); nothing past the first MaxRecentFileBytes + 1 bytes is read.
RecentFileList readRecentFileList(const QString& fileName);
// The same from a device open for reading, from its current position.
RecentFileList readRecentFileList(QIODevice& device);

// " n " and the names, each line ended by carriage return and line feed.
QByteArray recentFileListText(const std::vector<QString>& names);

// Writes the list's text as saveOwnFile does: the file is replaced by the whole text or left as
// it was, and then the result is false. A target that is not a regular file is refused; a link
// the program does not follow is replaced.
bool writeRecentFileList(const QString& fileName, const std::vector<QString>& names);
