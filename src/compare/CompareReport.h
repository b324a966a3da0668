#pragma once

#include "compare/Compare.h"

#include <QByteArray>
#include <QString>
#include <vector>

class SignalStore;

// The comparison written for test scripts and continuous integration.

enum class ReportFormat { Text, Csv, JUnit };

// What a report names besides the differences.
struct ReportContext {
    QString expectedName; // the expected file as given
    QString actualName;   // the actual file as given
    int32_t tolerance = 0;
    // The pins present in either file, by PinIndex: each is one test case of a JUnit report.
    std::vector<int> pins;
};

// Text: one differenceLine a line. CSV: the header "pin,from,to,expected,actual", then one row
// a difference, an empty field for no value. JUnit XML: one testsuite of one testcase per pin,
// a failure on each pin that differs listing its differences.
QByteArray compareReport(const std::vector<Difference>& differences, ReportFormat format,
                         const ReportContext& context);
