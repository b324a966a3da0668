#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The bytes a generator sends, as the person types them. Items are separated by blanks, tabs,
// commas or semicolons:
// - "3F", "0x3F", "&H3F": hexadecimal, one or two digits (upper or lower case);
// - "#63": decimal, one to three digits, 0 ... 255 (a letter would be taken for a hex digit:
//   "D0" is 0xD0);
// - "\"Ciao\"": the codes of the characters between double quotes, each 1 ... 255 (Latin-1);
//   two double quotes inside stand for one. A quoted text needs no separator around it.
// An empty text, or one with no byte, is an error too.
struct ByteText {
    std::vector<uint8_t> bytes;
    QString wrongItem; // the first item that is no byte; empty when the text read well
    bool ok() const { return wrongItem.isEmpty() && !bytes.empty(); }
};
ByteText readBytes(const QString& text);

// The warning for a text that gives no bytes.
QString byteTextWarning(const ByteText& read);
