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
    if (changed_)
        return QStringLiteral(
            "Il file è cambiato durante la lettura: le righe con errori non sono elencate.\r");
    QString text = listed_;
    const qint64 rest = count_ - MaxListed;
    // Only lines that were read are counted: a stopped load counts those before its stop.
    const QString before =
        stoppedAt_ > 0 ? QStringLiteral(" prima della riga %1").arg(stoppedAt_) : QString();
    if (rest == 1)
        text += QStringLiteral("Un'altra riga con errori%1 non è elencata.\r").arg(before);
    else if (rest > 1)
        text += QStringLiteral("Altre %1 righe con errori%2 non sono elencate.\r")
                    .arg(rest)
                    .arg(before);
    if (stoppedAt_ > 0)
        text += QStringLiteral("Elenco interrotto alla riga %1: le righe da questa in poi non "
                               "sono state esaminate.\r")
                    .arg(stoppedAt_);
    return text;
}
