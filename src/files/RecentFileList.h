#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The recent-file list as "Velkaro.dat" keeps it: a count line, then one full name per line.
struct RecentFileList {
    std::vector<QString> names; // at most 7, in slot order
    int16_t count = 0;          // the list's counter: the names read, at most 6
};

// Reads the list; a missing or unreadable file gives an empty list. Each name line is read
// whole; the count is trusted only as far as the names that follow and the seven slots go.
RecentFileList readRecentFileList(const QString& fileName);

// Writes " n " and the names, each line ended by carriage return and line feed. Returns false
// when the file could not be written.
bool writeRecentFileList(const QString& fileName, const std::vector<QString>& names);
