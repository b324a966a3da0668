#pragma once

#include "files/PinFile.h"

#include <QString>

// Gathers the wrong lines of one load into the text a person needs to mend the file: for each
// line, in file order, its number, its text and the kinds of error it raised. The first
// MaxListed lines are listed; the others are only counted. A load stopped part-way says where it
// stopped, and counts only the lines before that.
class PinFileDetails : public PinFileLineObserver {
public:
    static constexpr int MaxListed = 1000;

    void wrongLine(qint64 number, QByteArrayView text, bool cut, uint16_t errors) override;
    void stopped(qint64 number) override { stoppedAt_ = number; }
    // The lines heard describe another file than the one reported on (the file changed between
    // two reads, or during one): the text then says so and lists nothing.
    void fileChanged() { changed_ = true; }

    // The listed lines, then how many more there were, then where the load stopped. Lines are
    // separated by carriage returns; empty when no line was wrong.
    QString text() const;
    qint64 wrongLines() const { return count_; }

private:
    QString listed_;
    qint64 count_ = 0;
    qint64 stoppedAt_ = 0; // the line the load stopped in; 0 when it read to the end
    bool changed_ = false;
};
