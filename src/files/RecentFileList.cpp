#include "files/RecentFileList.h"

#include "ui/NumberText.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace {

// One line without its ending (CR LF, LF or CR), or nothing at the end of the file.
bool readLine(QFile& file, QByteArray& line) {
    line.clear();
    char c = 0;
    bool any = false;
    while (file.getChar(&c)) {
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r') {
            char next = 0;
            if (file.peek(&next, 1) == 1 && next == '\n')
                file.getChar(&next);
            return true;
        }
        // A name is a file name; a line beyond any path length is not one worth keeping whole.
        if (line.size() < 65536)
            line.append(c);
    }
    return any;
}

} // namespace

RecentFileList readRecentFileList(const QString& fileName) {
    RecentFileList list;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return list;
    QByteArray line;
    if (!readLine(file, line))
        return list;
    const int wanted =
        int(std::clamp(roundHalfEven(valueOfText(QString::fromUtf8(line))), 0.0, 7.0));
    while (int(list.names.size()) < wanted && readLine(file, line))
        list.names.push_back(QString::fromUtf8(line));
    list.count = int16_t(std::min<size_t>(list.names.size(), 6));
    return list;
}

bool writeRecentFileList(const QString& fileName, const std::vector<QString>& names) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = formatSigned(qint64(names.size())).toUtf8() + " \r\n";
    for (const QString& name : names)
        text += name.toUtf8() + "\r\n";
    file.write(text);
    return file.commit();
}
