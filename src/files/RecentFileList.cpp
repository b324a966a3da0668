#include "files/RecentFileList.h"

#include "files/SafeFile.h"
#include "ui/NumberText.h"

#include <QFile>
#include <algorithm>

namespace {

// The lines of the bytes a reader took, one at a time.
class Lines {
public:
    // `complete`: the bytes are the whole rest of the file.
    Lines(const QByteArray& bytes, bool complete) : bytes_(bytes), complete_(complete) {}

    // The next line without its ending (CR LF, LF or CR); false at the end of the bytes and for a
    // line longer than a name can be, which ends the reading.
    bool next(QByteArray& line) {
        if (pos_ >= bytes_.size())
            return false;
        qsizetype end = pos_;
        while (end < bytes_.size() && bytes_[end] != '\r' && bytes_[end] != '\n')
            ++end;
        // A line that runs into the end of bytes cut short is longer than any usable line.
        if (end - pos_ > MaxRecentNameBytes || (end == bytes_.size() && !complete_))
            return false;
        line = bytes_.mid(pos_, end - pos_);
        pos_ = end;
        if (pos_ < bytes_.size()) {
            // CR LF ends a line as one.
            const bool cr = bytes_[pos_++] == '\r';
            if (cr && pos_ < bytes_.size() && bytes_[pos_] == '\n')
                ++pos_;
        }
        return true;
    }

private:
    const QByteArray& bytes_;
    const bool complete_;
    qsizetype pos_ = 0;
};

} // namespace

RecentFileList readRecentFileList(QIODevice& device) {
    RecentFileList list;
    // One byte beyond what the list can use tells whether the last line read is cut short.
    QByteArray bytes(MaxRecentFileBytes + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const qint64 n = device.read(bytes.data() + got, bytes.size() - got);
        if (n < 0)
            return list;
        if (n == 0)
            break;
        got += qsizetype(n);
    }
    bytes.truncate(got);
    Lines lines(bytes, got <= MaxRecentFileBytes);
    QByteArray line;
    if (!lines.next(line))
        return list;
    const int wanted =
        int(std::clamp(roundHalfEven(valueOfText(QString::fromUtf8(line))), 0.0, 7.0));
    while (int(list.names.size()) < wanted && lines.next(line))
        list.names.push_back(decodeFileName(line));
    list.count = int16_t(std::min<size_t>(list.names.size(), 6));
    return list;
}

RecentFileList readRecentFileList(const QString& fileName) {
    QFile file;
    if (!openOwnFile(file, fileName))
        return {};
    return readRecentFileList(file);
}

QByteArray recentFileListText(const std::vector<QString>& names) {
    QByteArray text = formatSigned(qint64(names.size())).toUtf8() + " \r\n";
    for (const QString& name : names)
        text += encodeFileName(name) + "\r\n";
    return text;
}

bool writeRecentFileList(const QString& fileName, const std::vector<QString>& names) {
    return saveOwnFile(fileName, recentFileListText(names));
}
