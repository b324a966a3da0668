/*
 * Runs the velkaro program as a child process in a temporary directory and checks its exit code,
 * standard output, standard error and the files it writes. initTestCase fills the shared directory
 * once with pin files, and the table-driven rows and the other slots all run against those files.
 * Some results are compared with text built in process by vcdText and csvText from a store read
 * with readPinFile. Other checks cover a JUnit report read back by python3, outputs that are
 * refused because they name an input, file names that are not valid text, and the --map rules of
 * --import-vcd.
 */
#include "export/Export.h"
#include "files/PinFile.h"
#include "signal/SignalStore.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Result of one run; exitCode stays -1 and both texts stay empty when the program does not end
// normally within the time limit, so a crash or hang fails any exit-code comparison.
struct Run {
    int exitCode = -1;
    QString out, err;
};

// The real program, without a display: no DISPLAY, no Qt platform. An option that made a window
// would fail to start there.
Run velkaro(const QStringList& arguments, const QString& directory) {
    // The child inherits the test's environment except for the display variables removed below.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(directory);
    // VELKARO_PROGRAM is a macro holding the path of the program under test; the arguments are
    // passed as a list, so no shell splits or expands them.
    process.start(QStringLiteral(VELKARO_PROGRAM), arguments);
    Run run;
    // Either a timeout after 60 s or an abnormal exit leaves run at its defaults.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    // Both streams are read only after the process has finished and are decoded as UTF-8.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// An unreadable or absent file yields the marker bytes "(missing)" rather than an empty array, so
// a missing file never compares equal to an empty one.
QByteArray readAll(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every other slot; all the files written here live in dir and are shared by
    // the later tests.
    void initTestCase() {
        QVERIFY(dir.isValid());
        // A failed QVERIFY inside the lambda records the failure but returns only from the lambda,
        // so the remaining files are still written.
        const auto write = [this](const char* name, const QByteArray& text) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        // expected.out and equal.out hold the same bytes, which is what makes the "compare equal"
        // rows exit with 0.
        write("expected.out", "PIN PA4 -O 0 0\r\nPIN PA4 -O 1 100\r\nPIN PA5 -O 1 0\r\n");
        write("equal.out", "PIN PA4 -O 0 0\r\nPIN PA4 -O 1 100\r\nPIN PA5 -O 1 0\r\n");
        // late.out differs from expected.out in two ways: PA4 rises at 103 instead of 100, and PA6
        // appears only here.
        write("late.out", lateText);
        // The link target is relative, so link.out resolves to late.out inside dir; the rows that
        // write their report through link.out depend on this.
        QVERIFY(QFile::link(QStringLiteral("late.out"), dir.filePath(QStringLiteral("link.out"))));
        // want.out has a PA4 pulse from 1000 to 1020 that got.out lacks.
        write("want.out", "PIN PA4 -O 0 0\r\nPIN PA4 -O 1 1000\r\nPIN PA4 -O 0 1020\r\n");
        write("got.out", "PIN PA4 -O 0 0\r\n");
        write("wrong.in", "PIN PA0 -I 1 0\r\nPIN PX0 -I 1 10\r\nPIN PA0 -Q 0 20\r\n");
        // demo.in is copied from the examples directory; if that file cannot be read, the copy
        // holds the "(missing)" marker.
        write("demo.in", readAll(QStringLiteral(VELKARO_EXAMPLES "/demo.in")));
    }

    // The out column must be a prefix of stdout and the err column a substring of stderr; an empty
    // column means that stream must be empty.
    void exitCodesAndOutputs_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // Splits on single spaces only, so no argument in these rows can contain a space.
        const auto args = [](const char* text) { return QString::fromLatin1(text).split(' '); };
        QTest::newRow("version") << args("--version") << 0 << QStringLiteral("velkaro 0.1\n")
                                 << QString();
        QTest::newRow("help") << args("--help") << 0 << QStringLiteral("Uso / Usage:") << QString();
        QTest::newRow("unknown option")
            << args("--frobnicate") << 2 << QString()
            << QStringLiteral("velkaro: opzione sconosciuta: --frobnicate\nUso / Usage:");
        // --tolerance is known to --compare but refused with --check, with exit 2.
        QTest::newRow("option of another command")
            << args("--check demo.in --tolerance 3") << 2 << QString()
            << QStringLiteral("opzione sconosciuta qui: --tolerance");
        QTest::newRow("check clean")
            << args("--check demo.in equal.out") << 0
            << QStringLiteral("demo.in: nessun errore\nequal.out: nessun errore\n") << QString();
        // Bad lines give exit 1; stdout first lists the file's distinct messages, then each bad
        // line with its number and the same message indented, and demo.in is still checked
        // afterwards.
        QTest::newRow("check wrong lines")
            << args("--check wrong.in demo.in") << 1
            << QStringLiteral("wrong.in:\nTipo di dati non gestito (Sono validi solo I,O,A).\n"
                              "Formato non riconosciuto (PIN Pxn -t v t).\n"
                              "Riga 2: PIN PX0 -I 1 10\n"
                              "    Formato non riconosciuto (PIN Pxn -t v t).\n"
                              "Riga 3: PIN PA0 -Q 0 20\n"
                              "    Tipo di dati non gestito (Sono validi solo I,O,A).\n"
                              "demo.in: nessun errore\n")
            << QString();
        // An unreadable file gives exit 2 and a message on stderr, yet the files before and after
        // it are still checked on stdout.
        QTest::newRow("check a missing file")
            << args("--check demo.in missing.in wrong.in") << 2
            << QStringLiteral("demo.in: nessun errore\nwrong.in:")
            << QStringLiteral("Impossibile leggere il file missing.in.\n");
        // "." is a directory, so it cannot be read as a file; the doubled dot in the message is
        // the file name followed by the sentence's full stop.
        QTest::newRow("check a directory") << args("--check .") << 2 << QString()
                                           << QStringLiteral("Impossibile leggere il file ..\n");
        QTest::newRow("compare equal")
            << args("--compare expected.out equal.out") << 0 << QString() << QString();
        // Each difference is printed as pin, from, to, expected, actual; PA4 from 100 to 103
        // expected 1 but got 0, and PA6 runs from 7 to 1000000 with "-" because expected.out has
        // no PA6.
        QTest::newRow("compare different")
            << args("--compare expected.out late.out") << 1
            << QStringLiteral("PA4 100 103 1 0\nPA6 7 1000000 - 1\n") << QString();
        // A tolerance of 3 forgives PA4's 3-unit lag (103 − 100 = 3), but it does not forgive PA6,
        // which exists in only one file.
        QTest::newRow("compare with tolerance")
            << args("--compare expected.out late.out --tolerance 3") << 1
            << QStringLiteral("PA6 7 1000000 - 1\n") << QString();
        QTest::newRow("compare a missing pulse")
            << args("--compare want.out got.out") << 1 << QStringLiteral("PA4 1000 1020 1 0\n")
            << QString();
        // Even with a tolerance of 20, the 20-unit pulse stays reported: the tolerance forgives
        // moved edges, not a missing pulse.
        QTest::newRow("compare a missing pulse with tolerance")
            << args("--compare want.out got.out --tolerance 20") << 1
            << QStringLiteral("PA4 1000 1020 1 0\n") << QString();
        // With the files swapped, the same interval is reported with expected 0 and actual 1.
        QTest::newRow("compare an extra pulse with tolerance")
            << args("--compare got.out want.out --tolerance 20") << 1
            << QStringLiteral("PA4 1000 1020 0 1\n") << QString();
        // In CSV an absent value becomes an empty field, as in PA6's expected column.
        QTest::newRow("compare as csv")
            << args("--compare expected.out late.out --format csv") << 1
            << QStringLiteral("pin,from,to,expected,actual\nPA4,100,103,1,0\nPA6,7,1000000,,1\n")
            << QString();
        // Without differences the CSV still holds its header, and the exit code is 0.
        QTest::newRow("compare equal as csv")
            << args("--compare expected.out equal.out --format csv") << 0
            << QStringLiteral("pin,from,to,expected,actual\n") << QString();
        QTest::newRow("compare a bad format")
            << args("--compare expected.out late.out --format xml") << 2 << QString()
            << QStringLiteral("--format vale text, csv o junit");
        // Writing the report over a compared file is refused with exit 2; the test slot afterwards
        // checks that late.out is unchanged.
        QTest::newRow("compare into an input")
            << args("--compare expected.out late.out --output late.out") << 2 << QString()
            << QStringLiteral("Il rapporto non va scritto sul file confrontato late.out.\n");
        // The message names late.out, the file the link resolves to, not link.out.
        QTest::newRow("compare into an input through a link")
            << args("--compare expected.out late.out --output link.out") << 2 << QString()
            << QStringLiteral("confrontato late.out.\n");
        QTest::newRow("compare into a directory")
            << args("--compare expected.out late.out --output .") << 2 << QString()
            << QStringLiteral("Impossibile salvare il file ..\n");
        // A compared file with bad lines stops the comparison with exit 2 and names the offending
        // line.
        QTest::newRow("compare a file with wrong lines")
            << args("--compare expected.out wrong.in") << 2 << QString()
            << QStringLiteral("Riga 2: PIN PX0 -I 1 10\n");
        QTest::newRow("compare a bad tolerance")
            << args("--compare expected.out late.out --tolerance -1") << 2 << QString()
            << QStringLiteral("--tolerance vuole");
        QTest::newRow("compare one file") << args("--compare expected.out") << 2 << QString()
                                          << QStringLiteral("--compare vuole");
        QTest::newRow("export a bad format") << args("--export png demo.in x.png") << 2 << QString()
                                             << QStringLiteral("--export vuole");
        QTest::newRow("export a bad timescale")
            << args("--export vcd --timescale 1s demo.in x.vcd") << 2 << QString()
            << QStringLiteral("--timescale vale");
        QTest::newRow("export into a directory")
            << args("--export csv demo.in .") << 2 << QString()
            << QStringLiteral("Impossibile salvare il file ..\n");
        QTest::newRow("import a missing dump")
            << args("--import-vcd missing.vcd x.in") << 2 << QString()
            << QStringLiteral("Impossibile leggere il file");
        // A pin file given as a dump is refused at its first line.
        QTest::newRow("import a pin file") << args("--import-vcd demo.in x.in") << 2 << QString()
                                           << QStringLiteral("demo.in: Riga 1: dichiarazione");
        // x.vcd is never created, yet the row expects the --map message, so the bad map is
        // reported with its own message.
        QTest::newRow("import a bad map") << args("--import-vcd x.vcd x.in --map PA0=PD0") << 2
                                          << QString() << QStringLiteral("--map vuole");
    }
    // Each row runs in dir, where initTestCase left the shared files.
    void exitCodesAndOutputs() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = velkaro(arguments, dir.path());
        QCOMPARE(run.exitCode, exitCode);
        // qPrintable shows the actual stream when a check fails.
        QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.startsWith(out), qPrintable(run.out));
        QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.contains(err), qPrintable(run.err));
        // A refused report leaves the inputs as they were.
        QCOMPARE(readAll(dir.filePath(QStringLiteral("late.out"))), lateText);
    }

    // A JUnit report, written to a file, is read by Python's XML parser: one testsuite, one
    // testcase a pin, a failure listing the differences of each pin that differs.
    void junitReport() {
        // The report path is absolute, so it does not depend on the child's working directory.
        const QString report = dir.filePath(QStringLiteral("report.xml"));
        const Run run = velkaro({QStringLiteral("--compare"), QStringLiteral("expected.out"),
                                 QStringLiteral("late.out"), QStringLiteral("--format"),
                                 QStringLiteral("junit"), QStringLiteral("--output"), report},
                                dir.path());
        // Exit 1 because late.out differs; stdout must stay empty because the report goes to the
        // file.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        // The script accepts either a testsuite root or a wrapper holding testsuite elements; it
        // checks the tests and failures counts and prints classname, name, and the failure message
        // with its text for each testcase.
        QProcess python;
        python.start(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import sys, xml.etree.ElementTree as ET\n"
                 "root = ET.parse(sys.argv[1]).getroot()\n"
                 "suites = [root] if root.tag == 'testsuite' else root.findall('testsuite')\n"
                 "for s in suites:\n"
                 "    cases = s.findall('testcase')\n"
                 "    assert int(s.get('tests')) == len(cases)\n"
                 "    assert int(s.get('failures')) == "
                 "sum(len(c.findall('failure')) for c in cases)\n"
                 "    for c in cases:\n"
                 "        f = c.find('failure')\n"
                 "        print(c.get('classname'), c.get('name'), "
                 "'' if f is None else f.get('message') + ': ' + f.text.strip())\n"),
             report});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
        QCOMPARE(python.exitCode(), 0);
        // PA5 is equal in both files, so its testcase has no failure and prints only a trailing
        // space after its name.
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()),
                 QStringLiteral("velkaro.compare PA4 1 differenza, la prima a 100: "
                                "100-103: atteso 1, ottenuto 0\n"
                                "velkaro.compare PA5 \n"
                                "velkaro.compare PA6 1 differenza, la prima a 7: "
                                "7-1000000: atteso -, ottenuto 1\n"));
    }

    // The exports are the menu's; a dump imports back to the same pin file, types included.
    void exportThenImport() {
        // The reference store is built in process from the same demo.in, and its pins are sorted
        // before vcdText and csvText render it.
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        QVERIFY(readPinFile(*store, dir.filePath(QStringLiteral("demo.in"))).readable);
        sortPins(*store);
        // For each timescale the program exports a VCD, which must match vcdText exactly; the VCD
        // is then imported back with the same unit and must reproduce demo.in byte for byte.
        for (const char* scale : {"1ns", "1us", "1ms"}) {
            const QString unit = QLatin1String(scale);
            Run run = velkaro({QStringLiteral("--export"), QStringLiteral("vcd"),
                               QStringLiteral("--timescale"), unit, QStringLiteral("demo.in"),
                               QStringLiteral("demo.vcd")},
                              dir.path());
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(readAll(dir.filePath(QStringLiteral("demo.vcd"))),
                     vcdText(*store, unit == QLatin1String("1ns")   ? VcdTimescale::Nanosecond
                                     : unit == QLatin1String("1us") ? VcdTimescale::Microsecond
                                                                    : VcdTimescale::Millisecond));
            run = velkaro({QStringLiteral("--import-vcd"), QStringLiteral("demo.vcd"),
                           QStringLiteral("back.in"), QStringLiteral("--unit"), unit},
                          dir.path());
            QCOMPARE(run.exitCode, 0);
            // The import reports on stdout which dump signal went to which pin.
            QVERIFY(run.out.contains(QStringLiteral("PIN A0 <- PORTA.inputs.PA0: ")));
            QCOMPARE(readAll(dir.filePath(QStringLiteral("back.in"))),
                     readAll(dir.filePath(QStringLiteral("demo.in"))));
        }
        const Run csv = velkaro({QStringLiteral("--export"), QStringLiteral("csv"),
                                 QStringLiteral("demo.in"), QStringLiteral("demo.csv")},
                                dir.path());
        QCOMPARE(csv.exitCode, 0);
        // The CSV reference covers only pins with at least one point, in index order from 0 to
        // PinCount − 1.
        std::vector<int> pins;
        for (int i = 0; i < PinCount; ++i)
            if (store->pin(i).pointCount > 0)
                pins.push_back(i);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("demo.csv"))), csvText(*store, pins));
    }

    // An output that is one of the command's inputs, by its name, a link or a second hard link,
    // is refused before anything is written; the input stays as it was.
    void outputOverItsInputIsRefused_data() {
        // Each row names the input and output exactly as they appear on the command line; the
        // expected message uses those names.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        const auto args = [](const char* text) { return QString::fromLatin1(text).split(' '); };
        QTest::newRow("export vcd, same name") << args("--export vcd own.in own.in") << "own.in"
                                               << "own.in";
        QTest::newRow("export csv, same name") << args("--export csv own.in own.in") << "own.in"
                                               << "own.in";
        QTest::newRow("export csv, through a link")
            << args("--export csv own.in soft.in") << "own.in"
            << "soft.in";
        // soft.in is a symbolic link to own.in and hard.in is a second hard link to it, so the
        // input and the output are one file under two names.
        QTest::newRow("export vcd, a link over a hard link")
            << args("--export vcd --timescale 1ns soft.in hard.in") << "soft.in"
            << "hard.in";
        QTest::newRow("import, same name") << args("--import-vcd own.vcd own.vcd") << "own.vcd"
                                           << "own.vcd";
        QTest::newRow("import, through a link")
            << args("--import-vcd own.vcd --unit 1ns soft.vcd") << "own.vcd"
            << "soft.vcd";
        // hard.vcd and own.vcd share one file, so the import would overwrite its own dump.
        QTest::newRow("import, a hard link") << args("--import-vcd hard.vcd own.vcd") << "hard.vcd"
                                             << "own.vcd";
    }
    void outputOverItsInputIsRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        QFETCH(QString, output);
        // A fresh directory for each row keeps files and links from earlier rows out of the way.
        QTemporaryDir here;
        const auto at = [&here](const char* name) { return here.filePath(QLatin1String(name)); };
        const QByteArray pins = readAll(dir.filePath(QStringLiteral("demo.in")));
        // A minimal dump with one 1-bit signal named PA0 that rises at 0 and falls at 5.
        const QByteArray dump = "$timescale 1us $end $scope module top $end $var wire 1 ! PA0 "
                                "$end $upscope $end $enddefinitions $end #0 1! #5 0!\n";
        for (const auto& [name, bytes] : {std::pair{"own.in", pins}, std::pair{"own.vcd", dump}}) {
            QFile file(at(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // For each suffix, soft<suffix> becomes a relative symbolic link to own<suffix>, and
        // hard<suffix> becomes a second hard link made with POSIX link(), which returns 0 on
        // success.
        for (const QString& suffix : {QStringLiteral(".in"), QStringLiteral(".vcd")}) {
            const QString own = QStringLiteral("own") + suffix;
            QVERIFY(QFile::link(own, here.filePath(QStringLiteral("soft") + suffix)));
            QCOMPARE(
                ::link(
                    QFile::encodeName(here.filePath(own)).constData(),
                    QFile::encodeName(here.filePath(QStringLiteral("hard") + suffix)).constData()),
                0);
        }
        const QByteArray before = readAll(here.filePath(input));
        const Run run = velkaro(arguments, here.path());
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        // stderr must match exactly, so the refusal is the only message printed.
        QCOMPARE(run.err, QStringLiteral("Impossibile salvare il file ") + output +
                              QStringLiteral(": è lo stesso file di ") + input +
                              QStringLiteral(".\n"));
        // The input, both own files and both symbolic links must all be as they were before the
        // run.
        QCOMPARE(readAll(here.filePath(input)), before);
        QCOMPARE(readAll(at("own.in")), pins);
        QCOMPARE(readAll(at("own.vcd")), dump);
        QVERIFY(QFileInfo(at("soft.in")).isSymLink());
        QVERIFY(QFileInfo(at("soft.vcd")).isSymLink());
    }

    // Names whose bytes are no text, as a shell passes them on, reach their files: read, and
    // written under exactly those bytes.
    void namesInAnyBytes() {
        QTemporaryDir here;
        const QByteArray line = "PIN PA0 -I 1 5\r\n";
        // Byte 0xff in the name is not valid UTF-8; the name is built as raw bytes so no text
        // conversion takes place.
        const QByteArray input = QFile::encodeName(here.path()) + "/pin\xff.in";
        // O_EXCL makes creation fail if the name already exists, which the fresh directory rules
        // out.
        const int fd = ::open(input.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, line.constData(), size_t(line.size())), ssize_t(line.size()));
        ::close(fd);
        QProcess shell;
        shell.setWorkingDirectory(here.path());
        // The program path is passed as $0, and printf turns the octal escapes into the raw bytes
        // 0xff and 0xfe; the export runs only if the check succeeds, and exec makes the shell's
        // exit code the export's.
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("\"$0\" --check \"$(printf 'pin\\377.in')\" && "
                                    "exec \"$0\" --export csv \"$(printf 'pin\\377.in')\" "
                                    "\"$(printf 'out\\376.csv')\""),
                     QStringLiteral(VELKARO_PROGRAM)});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 0);
        // The export writes to a file, so the end of stdout comes from --check.
        QVERIFY(shell.readAllStandardOutput().endsWith(": nessun errore\n"));
        struct stat st {};
        // stat must find the output under the exact byte name, and the file must not be empty.
        QCOMPARE(::stat((QFile::encodeName(here.path()) + "/out\xfe.csv").constData(), &st), 0);
        QVERIFY(st.st_size > 0);
    }

    // --map moves a signal to another pin or leaves it out; the suggestion gives way.
    void importWithMap() {
        QFile dump(dir.filePath(QStringLiteral("map.vcd")));
        QVERIFY(dump.open(QIODevice::WriteOnly));
        // The dump has three 1-bit signals at 1ns: PA0, clk and PA1; the time #2000 becomes time 2
        // in the pin file.
        dump.write("$timescale 1ns $end $scope module top $end $var wire 1 ! PA0 $end "
                   "$var wire 1 \" clk $end $var wire 1 # PA1 $end $upscope $end "
                   "$enddefinitions $end #0 1! 0\" 1# #2000 0! 1\" 0#\n");
        dump.close();
        // top.clk goes to PA1 (the lower-case pin name is accepted) and PA0 is dropped; the dump's
        // own PA1 signal loses its suggested pin, so map.in holds only clk's values, 0 then 1.
        const Run run = velkaro({QStringLiteral("--import-vcd"), QStringLiteral("map.vcd"),
                                 QStringLiteral("map.in"), QStringLiteral("--map"),
                                 QStringLiteral("top.clk=pa1"), QStringLiteral("--map"),
                                 QStringLiteral("PA0=-")},
                                dir.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("map.in"))),
                 QByteArray("PIN PA1 -I 0 0\r\nPIN PA1 -I 1 2\r\n"));
        // A map naming a signal the dump lacks is refused with exit 2 before x.in is created.
        const Run unknown = velkaro({QStringLiteral("--import-vcd"), QStringLiteral("map.vcd"),
                                     QStringLiteral("x.in"), QStringLiteral("--map"),
                                     QStringLiteral("nothing=PA0")},
                                    dir.path());
        QCOMPARE(unknown.exitCode, 2);
        QVERIFY(unknown.err.contains(QStringLiteral("nessun segnale nothing")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.in"))));
    }

    // A map that puts two signals on one pin, or an import that leaves every signal out, is
    // refused with exit 2 and writes nothing; a vector is found by its name without its range.
    void importMappingChecks_data() {
        // written is empty for refused rows, and the slot then requires that checks.in does not
        // exist.
        QTest::addColumn<QStringList>("map");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("written");
        const auto args = [](const char* text) { return QString::fromLatin1(text).split(' '); };
        // PA0 and A0 name one pin, so x and y collide on it.
        QTest::newRow("two signals on one pin")
            << args("--map x=PA0 --map y=A0") << 2
            << QStringLiteral("top.x e top.y vanno entrambi al PIN A0.") << QByteArray();
        // The bare name y matches both top.y and top.sub.y, so both would land on B0.
        QTest::newRow("a name shared by two signals")
            << args("--map y=PB0") << 2
            << QStringLiteral("top.y e top.sub.y vanno entrambi al PIN B0.") << QByteArray();
        // The row expects nothing to be imported once C7 and x are dropped.
        QTest::newRow("every signal left out")
            << args("--map C7=- --map x=-") << 2
            << QStringLiteral("Nessun segnale assegnato a un pin: nulla è stato importato.")
            << QByteArray();
        // The 8-bit vector is found without its range and is written as analog values: 10100101 at
        // time 0 gives 165, and 11 at time 5 gives 3.
        QTest::newRow("a vector by its name")
            << args("--map C7=C7") << 0 << QStringLiteral("PIN C7 <- top.C7[7:0]: 2 punti.")
            << QByteArray("PIN PC7 -A 165 0\r\nPIN PC7 -A 3 5\r\n");
        QTest::newRow("a vector by its full name and range")
            << args("--map top.C7[7:0]=B1") << 0 << QStringLiteral("PIN B1 <- top.C7[7:0]")
            << QByteArray("PIN PB1 -A 165 0\r\nPIN PB1 -A 3 5\r\n");
    }
    void importMappingChecks() {
        QFETCH(QStringList, map);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QFETCH(QByteArray, written);
        QFile dump(dir.filePath(QStringLiteral("checks.vcd")));
        QVERIFY(dump.open(QIODevice::WriteOnly));
        // #900 adds a final time with no change, so the vector keeps exactly two points.
        dump.write("$timescale 1us $end $scope module top $end $var wire 8 ! C7 [7:0] $end "
                   "$var wire 1 \" x $end $var wire 1 # y $end $scope module sub $end "
                   "$var wire 1 $ y $end $upscope $end $upscope $end $enddefinitions $end "
                   "#0 b10100101 ! 1\" 0# 1$ #5 b11 ! #900\n");
        dump.close();
        const QString out = dir.filePath(QStringLiteral("checks.in"));
        // Removing the previous row's output makes the existence check below refer to this row
        // only.
        QFile::remove(out);
        const Run run =
            velkaro(QStringList{QStringLiteral("--import-vcd"), QStringLiteral("checks.vcd"),
                                QStringLiteral("checks.in")} +
                        map,
                    dir.path());
        QCOMPARE(run.exitCode, exitCode);
        // On success the message is looked for in stdout, and on failure in stderr.
        QVERIFY2((exitCode == 0 ? run.out : run.err).contains(message),
                 qPrintable(run.out + run.err));
        if (written.isEmpty())
            QVERIFY(!QFile::exists(out));
        else
            QCOMPARE(readAll(out), written);
    }

private:
    QTemporaryDir dir;
    // Written to late.out in initTestCase and compared again after every row of
    // exitCodesAndOutputs.
    const QByteArray lateText =
        "PIN PA4 -O 0 0\r\nPIN PA4 -O 1 103\r\nPIN PA5 -O 1 0\r\nPIN PA6 -O 1 7\r\n";
};

VELKARO_TEST(CommandLineTest);
#include "test_cli.moc"
