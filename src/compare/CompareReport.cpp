/*
 * Turns a list of differences into the bytes of a report: a plain listing of differenceLine rows,
 * a CSV table, or a JUnit XML document. compareReport picks the writer by format. The JUnit writer
 * walks the differences and context.pins together in one pass, so it relies on the differences
 * being grouped by pin in increasing PinIndex order, as compareStores gives them, and on
 * context.pins being in the same order.
 */
#include "compare/CompareReport.h"

#include <QXmlStreamWriter>

namespace {

// NoValue becomes `none`: an empty field in the CSV report, "-" in the JUnit failure text.
QString valueText(int32_t v, const QString& none) {
    return v == NoValue ? none : QString::number(v);
}

// Every line ends with a newline, the last one too; no differences give an empty report.
QByteArray textReport(const std::vector<Difference>& differences) {
    QByteArray bytes;
    for (const Difference& d : differences)
        bytes += differenceLine(d).toUtf8() + '\n';
    return bytes;
}

// The header is always written, so no differences give a report of just the header line.
QByteArray csvReport(const std::vector<Difference>& differences) {
    QByteArray bytes = "pin,from,to,expected,actual\n";
    for (const Difference& d : differences)
        bytes += QStringLiteral("P%1,%2,%3,%4,%5\n")
                     .arg(pinLetterDigit(d.pin))
                     .arg(d.from)
                     .arg(d.to)
                     .arg(valueText(d.expected, QString()), valueText(d.actual, QString()))
                     .toUtf8();
    return bytes;
}

QByteArray junitReport(const std::vector<Difference>& differences, const ReportContext& c) {
    // Counts the pins that differ, one for each run of equal pins: differences on pins 3, 3, 7
    // give 2 failures.
    int failing = 0;
    for (size_t i = 0; i < differences.size(); ++i)
        if (i == 0 || differences[i].pin != differences[i - 1].pin)
            ++failing;
    // The count of test cases is the count of context pins, written on both the testsuites and the
    // testsuite element.
    const QString tests = QString::number(c.pins.size());
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("testsuites"));
    xml.writeAttribute(QStringLiteral("tests"), tests);
    xml.writeAttribute(QStringLiteral("failures"), QString::number(failing));
    xml.writeStartElement(QStringLiteral("testsuite"));
    xml.writeAttribute(QStringLiteral("name"),
                       c.expectedName + QStringLiteral(" ~ ") + c.actualName);
    xml.writeAttribute(QStringLiteral("tests"), tests);
    xml.writeAttribute(QStringLiteral("failures"), QString::number(failing));
    xml.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("skipped"), QStringLiteral("0"));
    xml.writeStartElement(QStringLiteral("properties"));
    // Each property is an empty element carrying only its name and value attributes.
    const auto property = [&xml](const QString& name, const QString& value) {
        xml.writeEmptyElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), name);
        xml.writeAttribute(QStringLiteral("value"), value);
    };
    property(QStringLiteral("expected"), c.expectedName);
    property(QStringLiteral("actual"), c.actualName);
    property(QStringLiteral("tolerance"), QString::number(c.tolerance));
    // Closes the properties element before the test cases.
    xml.writeEndElement();
    // One cursor shared by every pin, so the whole loop reads the differences only once.
    auto d = differences.begin();
    for (int pin : c.pins) {
        xml.writeStartElement(QStringLiteral("testcase"));
        xml.writeAttribute(QStringLiteral("classname"), QStringLiteral("velkaro.compare"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("P") + pinLetterDigit(pin));
        // Passes over differences on pins that come before this one in PinIndex order.
        while (d != differences.end() && d->pin < pin)
            ++d;
        // Marks the start of this pin's run; its `from` is the time named in the failure message.
        const auto first = d;
        QString lines;
        for (; d != differences.end() && d->pin == pin; ++d)
            lines += QStringLiteral("%1-%2: atteso %3, ottenuto %4\n")
                         .arg(d->from)
                         .arg(d->to)
                         .arg(valueText(d->expected, QStringLiteral("-")),
                              valueText(d->actual, QStringLiteral("-")));
        // Only a pin with differences gets a failure element; a pin with none stays a passing test
        // case.
        if (d != first) {
            // Two differences from 1200 on give the message "2 differenze, la prima a 1200".
            const auto count = d - first;
            xml.writeStartElement(QStringLiteral("failure"));
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("difference"));
            xml.writeAttribute(
                QStringLiteral("message"),
                QStringLiteral("%1 %2, la prima a %3")
                    .arg(count)
                    .arg(count == 1 ? QStringLiteral("differenza") : QStringLiteral("differenze"))
                    .arg(first->from));
            xml.writeCharacters(lines);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // Closes the testsuite and then the testsuites element.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace

// The Text case leaves the switch, so the text listing after it is also what any other format
// value gets.
QByteArray compareReport(const std::vector<Difference>& differences, ReportFormat format,
                         const ReportContext& context) {
    switch (format) {
    case ReportFormat::Csv:
        return csvReport(differences);
    case ReportFormat::JUnit:
        return junitReport(differences, context);
    case ReportFormat::Text:
        break;
    }
    return textReport(differences);
}
