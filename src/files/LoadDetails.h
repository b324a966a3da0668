#pragma once

#include "files/PinFile.h"

#include <QString>

// Gathers the wrong lines of one load into the text a person needs to mend the file: for each
// line, in file order, its number, its text and the kinds of error it raised. The first
// MaxListed lines are listed; the others are only counted.
class PinFileDetails : public PinFileLineObserver {
public:
    static constexpr int MaxListed = 1000;

    void wrongLine(qint64 number, QByteArrayView text, bool cut, uint16_t errors) override;

    // The listed lines, then how many more there were. Lines are separated by carriage returns;
    // empty when no line was wrong.
    QString text() const;
    qint64 wrongLines() const { return count_; }

private:
    QString listed_;
    qint64 count_ = 0;
};
