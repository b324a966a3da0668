/*
 * Turns the text a person types for a generator into bytes. readBytes walks the text once: it
 * skips separators, takes a quoted run character by character, and hands every other run to
 * byteOfItem, which picks the radix from the prefix and lets numberOf check the digits. The first
 * item that does not read stops the walk and is kept as wrongItem, with the bytes read before it
 * left in place. byteTextWarning turns the result into the message shown to the person.
 */
#include "generate/ByteText.h"

namespace {

bool separator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char(',') ||
           c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Letters are read as hex digits whatever the radix and are then refused by the radix check, so in
// base 10 'a' gives -1 rather than a wrong value.
int digitOf(QChar c, int radix) {
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    return d < radix ? d : -1;
}

// The value of `digits` in `radix`, or -1 when it is empty, holds another character, has more
// than `most` digits or passes 255.
int numberOf(QStringView digits, int radix, int most) {
    // The digit limit keeps value small: two hex digits reach at most 255 and three decimal ones
    // at most 999, so the int cannot overflow. For example '#256' reads as 256 and is refused at
    // the end, and '#0063' has four digits and is refused here.
    if (digits.isEmpty() || digits.size() > most)
        return -1;
    int value = 0;
    for (QChar c : digits) {
        const int d = digitOf(c, radix);
        if (d < 0)
            return -1;
        value = value * radix + d;
    }
    return value <= 255 ? value : -1;
}

int byteOfItem(QStringView item) {
    const auto prefixed = [item](const char* prefix) {
        return item.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    // '0x' and '&h' take up to two hex digits after them, and '#' takes up to three decimal ones.
    // An item with no prefix is hex, so '63' gives 0x63 = 99. A bare '0x' leaves no digits and is
    // refused.
    if (prefixed("0x") || prefixed("&h"))
        return numberOf(item.mid(2), 16, 2);
    if (prefixed("#"))
        return numberOf(item.mid(1), 10, 3);
    return numberOf(item, 16, 2);
}

} // namespace

ByteText readBytes(const QString& text) {
    ByteText read;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (separator(text[i])) {
            ++i;
            continue;
        }
        // A quote starts a new item even with no separator before it, and the plain-item loop
        // stops at a quote, so '3F"A"' gives 0x3F and then 65.
        if (text[i] == QLatin1Char('"')) {
            const qsizetype open = i++;
            bool closed = false;
            while (i < n) {
                const QChar c = text[i++];
                if (c == QLatin1Char('"')) {
                    // A doubled quote inside stands for one quote byte: '"a""b"' gives a, ", b.
                    if (i < n && text[i] == QLatin1Char('"')) {
                        read.bytes.push_back('"');
                        ++i;
                        continue;
                    }
                    closed = true;
                    break;
                }
                // A NUL or a character past Latin-1 ends the reading, with that one character as
                // the wrong item.
                if (c.unicode() == 0 || c.unicode() > 255) {
                    read.wrongItem = c;
                    return read;
                }
                read.bytes.push_back(uint8_t(c.unicode()));
            }
            // An unclosed quote makes the rest of the text, from the opening quote on, the wrong
            // item.
            if (!closed) {
                read.wrongItem = text.mid(open);
                return read;
            }
            continue;
        }
        const qsizetype begin = i;
        while (i < n && !separator(text[i]) && text[i] != QLatin1Char('"'))
            ++i;
        const QStringView item = QStringView(text).mid(begin, i - begin);
        const int value = byteOfItem(item);
        if (value < 0) {
            read.wrongItem = item.toString();
            return read;
        }
        read.bytes.push_back(uint8_t(value));
    }
    return read;
}

QString byteTextWarning(const ByteText& read) {
    const QString forms = QStringLiteral(
        "Scrivere i byte in esadecimale (3F o 0x3F), in decimale (#63) o come testo tra "
        "virgolette (\"Ciao\").");
    // An empty wrongItem here means the text read well but gave no byte, as with an empty text,
    // separators only, or just "".
    if (read.wrongItem.isEmpty())
        return QStringLiteral("Nessun byte da generare. ") + forms;
    return QStringLiteral("Byte errato: ") + read.wrongItem + QStringLiteral(". ") + forms;
}
