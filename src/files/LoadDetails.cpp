#include "files/LoadDetails.h"

namespace {

// A line's text as it can be shown: control characters, which a text box would not show or
// would take for a line break, become "?".
QString shownText(QByteArrayView text, bool cut) {
    QString shown = QString::fromLatin1(text);
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            c = QLatin1Char('?');
    if (cut)
        shown += QStringLiteral(" ...");
    return shown;
}

} // namespace

void PinFileDetails::wrongLine(qint64 number, QByteArrayView text, bool cut, uint16_t errors) {
    if (++count_ > MaxListed)
        return;
    listed_ += QStringLiteral("Riga %1: %2\r").arg(number).arg(shownText(text, cut));
    // One kind per line, in the order of the report.
    for (uint16_t bit = 1; bit != 0 && bit <= ErrValueOverflow; bit = uint16_t(bit << 1))
        if (errors & bit)
            listed_ += QStringLiteral("    ") + pinFileReport(bit);
}

QString PinFileDetails::text() const {
    const qint64 rest = count_ - MaxListed;
    if (rest <= 0)
        return listed_;
    if (rest == 1)
        return listed_ + QStringLiteral("Un'altra riga con errori non è elencata.\r");
    return listed_ + QStringLiteral("Altre %1 righe con errori non sono elencate.\r").arg(rest);
}
