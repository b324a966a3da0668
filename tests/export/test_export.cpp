/*
 * Tests the export features: VCD dump text and its timescale line, CSV text, writing export files
 * to disk, and the View menu's export commands driven through a scripted platform. Documents are
 * built straight into a SignalStore with put and putSmall, or through the app fixture with putPin.
 * VCD output is compared with fixture files, parsed back by a strict local reader into per-pin
 * change lists, and round-tripped through the external vcd2fst and fst2vcd tools. Menu tests queue
 * choices, numbers and file names on the platform before triggering an action, then inspect the
 * recorded dialogs, message boxes and files.
 */
#include "export/Export.h"
#include "export/ExportMenu.h"
#include "geometry/Traces.h"
#include "mainwindow/Form1.h"
#include "mainwindow/test_view_support.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

namespace {

// A file that cannot be opened yields an empty array, so a missing fixture or output shows up as a
// failed comparison rather than an error.
QByteArray readAll(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Points go into slots 0, 1, 2 … of the pin's port and bit in the order given, with no sorting,
// and then the pin record takes their count and the type; the caller's list must fit the pin's
// slots.
void put(SignalStore& store, int pinIndex, int16_t type,
         std::initializer_list<std::pair<int32_t, int16_t>> points) {
    int16_t n = 0;
    for (const auto& [time, value] : points)
        store.points[portOf(pinIndex)][bitOf(pinIndex)][n++] = {value, time};
    store.pin(pinIndex) = {n, type};
}

// Pin indices as portOf and bitOf take them; smallChanges shows 10 dumped as PORTB PB2 and 23 as
// PORTC PC7.
constexpr int PA0 = 0, PA3 = 3, PB2 = 10, PC7 = 23;

// The small document of the expected files: a point that repeats its value, two points at one
// time, an analog value out of range and pins whose first point comes after 0.
void putSmall(SignalStore& store) {
    put(store, PA0, Input, {{0, 0}, {100, 1}, {300, 1}, {400, 0}});
    put(store, PA3, Output, {{100, 1}, {200, 1}, {200, 0}});
    // The expected dump shows the -3 at 400 as xxxxxxxx, and the pin is x at 0 because its first
    // point is at 50.
    put(store, PB2, Analog, {{50, 128}, {100, 255}, {400, -3}});
    put(store, PC7, Input, {{0, 1}});
}

// The changes of each pin as a dump says them: name -> "time=value" in time order.
using Changes = QMap<QByteArray, QByteArrayList>;

// A strict reader of the dumps written here and by fst2vcd: declarations must be complete, times
// must grow, every value must name a declared code and fit its width. Fails the test otherwise.
bool readVcd(const QByteArray& text, Changes& changes) {
    // Width comes from the $var line; name joins the open scope names and the reference with '.',
    // e.g. PORTA.inputs.PA0.
    struct Var {
        int width;
        QByteArray name;
    };
    QMap<QByteArray, Var> vars;
    QByteArrayList scopes;
    // simplified() folds every run of whitespace, newlines included, into one space, so the reader
    // works on a flat token list and ignores line layout; a scalar change like "1!" is one token,
    // a vector change like "b00000111 \"" is two.
    const QByteArrayList tokens = text.simplified().split(' ');
    // Starting at -1 lets "#0" pass the strictly-growing check, and any value met before the first
    // timestamp fails.
    qint64 time = -1;
    bool definitions = true;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QByteArray& t = tokens[i];
        // Moves i onto the next "$end"; false when the text runs out first. The loop's ++i then
        // steps past it.
        const auto skipToEnd = [&] {
            while (i < tokens.size() && tokens[i] != "$end")
                ++i;
            return i < tokens.size();
        };
        if (definitions) {
            if (t == "$var") {
                // "$var wire 1 ! PA0 $end" occupies tokens i … i+5, so i+5 must exist; only wire,
                // widths 1 or 8, and a code not yet declared are accepted. After i += 4, i sits on
                // the name and skipToEnd passes any extra tokens before $end.
                if (i + 5 >= tokens.size() || tokens[i + 1] != "wire")
                    return false;
                bool ok = false;
                const int width = tokens[i + 2].toInt(&ok);
                if (!ok || (width != 1 && width != 8) || vars.contains(tokens[i + 3]))
                    return false;
                vars.insert(tokens[i + 3], {width, scopes.join('.') + '.' + tokens[i + 4]});
                i += 4;
                if (!skipToEnd())
                    return false;
            } else if (t == "$scope") {
                // "$scope module NAME $end" needs four tokens; the name is pushed so later $var
                // names are prefixed with it.
                if (i + 3 >= tokens.size() || tokens[i + 1] != "module")
                    return false;
                scopes << tokens[i + 2];
                i += 2;
                if (!skipToEnd())
                    return false;
            } else if (t == "$upscope") {
                if (scopes.isEmpty())
                    return false;
                scopes.removeLast();
                if (!skipToEnd())
                    return false;
            } else if (t == "$enddefinitions") {
                // Every $scope must be closed before $enddefinitions; from here on tokens are read
                // as timestamps and value changes.
                if (!scopes.isEmpty() || !skipToEnd())
                    return false;
                definitions = false;
            } else if (t == "$version" || t == "$timescale" || t == "$date" || t == "$comment") {
                if (!skipToEnd())
                    return false;
            } else {
                // Any other keyword in the header makes the whole dump unreadable.
                return false;
            }
            continue;
        }
        // These only bracket the initial values, which are read like any other change at the
        // current time.
        if (t == "$dumpvars" || t == "$end")
            continue;
        if (t.startsWith('#')) {
            bool ok = false;
            const qint64 next = t.mid(1).toLongLong(&ok);
            // A repeated or earlier timestamp, e.g. "#100" twice, fails the dump.
            if (!ok || next <= time)
                return false;
            time = next;
            continue;
        }
        if (time < 0)
            return false;
        QByteArray value, code;
        // Vector form "b<digits> <code>" takes the code from the next token; the scalar form
        // splits one token, so "x!" gives value x and code !.
        if (t.startsWith('b')) {
            if (i + 1 >= tokens.size())
                return false;
            value = t.mid(1);
            code = tokens[++i];
        } else {
            value = t.left(1);
            code = t.mid(1);
        }
        if (!vars.contains(code))
            return false;
        const Var& var = vars[code];
        for (char c : value)
            if (c != '0' && c != '1' && c != 'x')
                return false;
        // Scalar form must go with width 1 and vector form with width 8, and no more digits than
        // the width; a z or any letter but x fails earlier.
        if ((var.width == 1) != !t.startsWith('b') || value.size() > var.width)
            return false;
        // A vector written with fewer digits is extended with 0, or x when it starts with x.
        if (value.size() < var.width)
            value = QByteArray(var.width - value.size(), value[0] == 'x' ? 'x' : '0') + value;
        // Each change is kept in file order under the variable's full name, e.g. "100=11111111",
        // so two changes at one time would both be listed.
        changes[var.name] << QByteArray::number(time) + '=' + value;
    }
    // A dump that never reaches $enddefinitions, including an empty one, is rejected.
    return !definitions;
}

// What a dump must say of the small document.
Changes smallChanges() {
    // PA0 keeps the repeated 300=1, PA3 is x before its first point and its two points at 200 end
    // as the last value, 0; PB2's 128 is 10000000 and its -3 is x.
    return {{"PORTA.inputs.PA0", {"0=0", "100=1", "300=1", "400=0"}},
            {"PORTA.outputs.PA3", {"0=x", "100=1", "200=0"}},
            {"PORTB.inputs.PB2", {"0=xxxxxxxx", "50=10000000", "100=11111111", "400=xxxxxxxx"}},
            {"PORTC.inputs.PC7", {"0=1"}}};
}

// Converts a dump with the distribution's tool and reads it back through the tool's own writer.
// Fails when a conversion fails or says anything.
bool roundTrip(const QString& vcd, QByteArray& back) {
    // Both tools are looked up on PATH; if either is absent the round trip fails with a warning
    // instead of skipping the test.
    const QString vcd2fst = QStandardPaths::findExecutable(QStringLiteral("vcd2fst"));
    const QString fst2vcd = QStandardPaths::findExecutable(QStringLiteral("fst2vcd"));
    if (vcd2fst.isEmpty() || fst2vcd.isEmpty()) {
        qWarning("vcd2fst and fst2vcd are missing: scripts/setup.sh installs them");
        return false;
    }
    const QString fst = vcd + QStringLiteral(".fst");
    QProcess convert;
    // The FST file is written beside the dump with .fst appended; a timeout of 60 s, a crash, a
    // nonzero exit or any text on either stream counts as failure.
    convert.start(vcd2fst, {vcd, fst});
    if (!convert.waitForFinished(60000) || convert.exitStatus() != QProcess::NormalExit ||
        convert.exitCode() != 0)
        return false;
    const QByteArray said = convert.readAllStandardError() + convert.readAllStandardOutput();
    if (!said.trimmed().isEmpty()) {
        qWarning("vcd2fst: %s", said.constData());
        return false;
    }
    QProcess reread;
    reread.start(fst2vcd, {fst});
    // fst2vcd writes the dump to standard output, which becomes the result; anything on standard
    // error fails.
    if (!reread.waitForFinished(60000) || reread.exitCode() != 0 ||
        !reread.readAllStandardError().trimmed().isEmpty())
        return false;
    back = reread.readAllStandardOutput();
    return true;
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    // The text must match the fixture byte for byte and also parse to smallChanges, so the fixture
    // and the expected changes must agree.
    void vcdOfASmallDocument() {
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        putSmall(*store);
        const QByteArray vcd = vcdText(*store, VcdTimescale::Microsecond);
        QCOMPARE(vcd, readAll(fixture(QStringLiteral("export/small.vcd"))));
        Changes changes;
        QVERIFY(readVcd(vcd, changes));
        QCOMPARE(changes, smallChanges());
    }

    // A value the dump cannot show is x once: not x again at the point that holds it, nor for
    // a following value it cannot show either.
    void vcdWritesNoRepeatedUnknown() {
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        // PA0 has no point before 5 and 7 is no bit value, so it is x from 0 with no line at 5;
        // PB2's -3 and 300 are both outside 0…255, so no line at 4; at 9 both become showable.
        put(*store, PA0, Input, {{5, 7}, {9, 1}});
        put(*store, PB2, Analog, {{0, -3}, {4, 300}, {9, 7}});
        const QByteArray vcd = vcdText(*store, VcdTimescale::Microsecond);
        QVERIFY2(vcd.endsWith("$enddefinitions $end\n#0\n$dumpvars\nbxxxxxxxx \"\nx!\n$end\n"
                              "#9\n1!\nb00000111 \"\n"),
                 vcd.constData());
        Changes changes;
        QVERIFY(readVcd(vcd, changes));
    }

    void vcdTimescales_data() {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("ns") << int(VcdTimescale::Nanosecond) << QByteArray("$timescale 1ns $end");
        QTest::newRow("us") << int(VcdTimescale::Microsecond) << QByteArray("$timescale 1us $end");
        QTest::newRow("ms") << int(VcdTimescale::Millisecond) << QByteArray("$timescale 1ms $end");
    }
    void vcdTimescales() {
        QFETCH(int, scale);
        QFETCH(QByteArray, line);
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        // The second line of the dump is the timescale line; an empty store is enough to produce
        // it.
        QCOMPARE(vcdText(*store, VcdTimescale(scale)).split('\n').at(1), line);
    }

    // The distribution's converter takes the dump without a word, and what it writes back holds
    // the same changes: for the small document and for a full random one.
    void vcdIsAcceptedByAnIndependentReader() {
        ScriptedPlatform platform;
        auto small = std::make_unique<SignalStore>(platform);
        putSmall(*small);
        auto full = std::make_unique<SignalStore>(platform);
        // A fixed seed makes the random document the same on every run.
        QRandomGenerator random(15);
        for (int i = 0; i < PinCount; ++i) {
            // Each third pin is the type whose values span 0…255; the others take 0 or 1.
            const int16_t type = int16_t(i % 3);
            int32_t t = int32_t(random.bounded(3));
            for (int k = 0; k < MaxPoints; ++k) {
                full->points[portOf(i)][bitOf(i)][k] = {
                    int16_t(type == Analog ? random.bounded(256) : random.bounded(2)), t};
                // Steps of 0…199 can be 0, so the random pins also contain points at equal times.
                t += int32_t(random.bounded(200));
            }
            full->pin(i) = {MaxPoints, type};
        }
        QTemporaryDir dir;
        for (const SignalStore* store : {small.get(), full.get()}) {
            const QByteArray vcd = vcdText(*store, VcdTimescale::Nanosecond);
            const QString name = dir.filePath(QStringLiteral("export.vcd"));
            // The same name is used on both passes, so the second write replaces the first file.
            QVERIFY(writeExportFile(name, vcd));
            QByteArray back;
            QVERIFY(roundTrip(name, back));
            Changes ours, theirs;
            QVERIFY(readVcd(vcd, ours));
            QVERIFY(readVcd(back, theirs));
            // Codes and layout may differ between the two writers, but the reader keys changes by
            // scope and name, so the lists can be compared directly.
            QCOMPARE(theirs, ours);
        }
    }

    void csvOfASmallDocument() {
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        putSmall(*store);
        // The pin list sets the column order, PB2 first; csvColumnsInOrderNumberOrder expects the
        // same fixture.
        QCOMPARE(csvText(*store, {PB2, PA0, PA3, PC7}),
                 readAll(fixture(QStringLiteral("export/small.csv"))));
        auto empty = std::make_unique<SignalStore>(platform);
        // With no pins only the header line "tempo" is written, ended by CRLF.
        QCOMPARE(csvText(*empty, {}), QByteArray("tempo\r\n"));
    }

    // A target that is not a regular file is refused and stays as it was; a link to a regular
    // file is written through and stays a link; a link to nothing is refused.
    void exportsAreSavedSafely() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("old.csv"));
        // Writing over an existing regular file succeeds and replaces its content.
        QVERIFY(writeExportFile(file, "old"));
        QVERIFY(writeExportFile(file, "new"));
        QCOMPARE(readAll(file), QByteArray("new"));

        const QString link = dir.filePath(QStringLiteral("link.csv"));
        QVERIFY(QFile::link(file, link));
        // Writing through the link changes the file it points to while the link itself remains a
        // link.
        QVERIFY(writeExportFile(link, "through"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(file), QByteArray("through"));

        const QString folder = dir.filePath(QStringLiteral("folder.csv"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));
        QVERIFY(!writeExportFile(folder, "x"));
        QVERIFY(QFileInfo(folder).isDir());

        const QString fifo = dir.filePath(QStringLiteral("fifo.csv"));
        // A named pipe is made with mkfifo; after the refused write it is still not a regular
        // file.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!writeExportFile(fifo, "x"));
        QVERIFY(!QFileInfo(fifo).isFile());

        const QString dangling = dir.filePath(QStringLiteral("dangling.csv"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing")), dangling));
        // No file is made where the link points, and the link stays.
        QVERIFY(!writeExportFile(dangling, "x"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nothing"))));
        QVERIFY(QFileInfo(dangling).isSymLink());

        // A path in a folder that does not exist is refused.
        QVERIFY(!writeExportFile(dir.filePath(QStringLiteral("missing/x.csv")), "x"));
    }

    void theMenuFollowsTheDesignedMenus() {
        AppFixture f;
        Form1& w = f.app->form1();
        // The signal menu is the third entry of the menu bar, and the View menu comes after it.
        QCOMPARE(w.mnuSig->menuAction(), w.menuBar()->actions().at(2));
        const QList<QAction*> bar = w.menuBar()->actions();
        QVERIFY(bar.indexOf(w.mnuView->menuAction()) > bar.indexOf(w.mnuSig->menuAction()));
        QCOMPARE(w.mnuView->title(), QStringLiteral("&Visualizza"));
        QStringList captions;
        for (const QAction* a : w.mnuView->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // Items of other features may join the menu after its own.
        QCOMPARE(
            captions.mid(0, 5),
            QStringList({QStringLiteral("&Mostra tutto"), QStringLiteral("-"),
                         QStringLiteral("Esporta &VCD ..."), QStringLiteral("Esporta &CSV ..."),
                         QStringLiteral("Esporta &immagine ...")}));
    }

    void vcdExportAsksTheTimescaleThenTheFile() {
        AppFixture f;
        putSmall(f.app->store());
        // Choice 2 is the third option, "1 ms", which is why the file is compared with Millisecond
        // output.
        f.platform.choices << 2;
        f.platform.files << f.path(QStringLiteral("small.vcd"));
        f.app->exportMenu().mnuViewExportVcd->trigger();
        QCOMPARE(f.platform.optionDialogs,
                 QStringList(QStringLiteral("Velkaro|Durata di un'unità di tempo:|1 ns/1 µs/1 "
                                            "ms|1")));
        QCOMPARE(f.platform.dialogFilters, QStringList(QStringLiteral("File VCD|*.vcd")));
        QCOMPARE(f.platform.dialogFlags, QList<int>({2050}));
        QCOMPARE(readAll(f.path(QStringLiteral("small.vcd"))),
                 vcdText(f.app->store(), VcdTimescale::Millisecond));
        QVERIFY(f.platform.boxes.isEmpty());
        QVERIFY(f.platform.unexpected.isEmpty());
        // Exporting is no save of the document.
        QCOMPARE(f.app->form1().windowTitle(), AppTitle);
        QCOMPARE(f.app->form1().recentCount, int16_t(0));
    }

    // Viewers take a dump without signals for a broken file; the picture of an empty view is
    // still a picture.
    void anEmptyDocumentHasNothingToExport() {
        AppFixture f;
        // With no pins, both commands warn and stop before any option or file dialog.
        f.app->exportMenu().mnuViewExportVcd->trigger();
        f.app->exportMenu().mnuViewExportCsv->trigger();
        QCOMPARE(f.platform.boxes.size(), 2);
        for (const ScriptedPlatform::Box& box : f.platform.boxes) {
            QCOMPARE(box.text, QStringLiteral("Nessun pin da esportare."));
            QCOMPARE(box.icon, MsgIcon::Warning);
        }
        QVERIFY(f.platform.optionDialogs.isEmpty());
        QVERIFY(f.platform.dialogFilters.isEmpty());
    }

    void cancelledExportsWriteNothing() {
        AppFixture f;
        putSmall(f.app->store());
        // -1 cancels the timescale dialog, so the VCD export never opens its file dialog.
        f.platform.choices << -1;
        f.app->exportMenu().mnuViewExportVcd->trigger();
        QVERIFY(f.platform.dialogFilters.isEmpty());
        // The first empty name cancels the CSV file dialog, which records the first filter; the
        // second is used by the picture export below.
        f.platform.files << QString() << QString();
        f.app->exportMenu().mnuViewExportCsv->trigger();
        // The picture: cancelled in its own dialog, then in the file dialog.
        f.platform.choices << -1 << 0;
        // The first picture export is cancelled at choice -1 before any file dialog, leaving one
        // filter; the second chooses 0 and then meets the empty name, adding the second.
        f.app->exportMenu().mnuViewExportImage->trigger();
        QCOMPARE(f.platform.dialogFilters.size(), 1);
        f.app->exportMenu().mnuViewExportImage->trigger();
        QCOMPARE(f.platform.dialogFilters.size(), 2);
        QCOMPARE(f.files(), QStringList());
        QVERIFY(f.platform.boxes.isEmpty());
        QVERIFY(f.platform.unexpected.isEmpty());
    }

    void aFailedExportIsReported_data() {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("a folder") << false;
        QTest::newRow("a link to nothing") << true;
    }
    void aFailedExportIsReported() {
        QFETCH(bool, dangling);
        AppFixture f;
        putSmall(f.app->store());
        const QString name = f.path(QStringLiteral("taken.csv"));
        // The chosen name is taken either by a dangling link or by a folder.
        if (dangling)
            QVERIFY(QFile::link(f.path(QStringLiteral("elsewhere.csv")), name));
        else
            QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("taken.csv")));
        // QDir::System makes the listing include broken links, so the comparison at the end also
        // shows that no target file or leftover entry was made.
        const QStringList before = QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::System);
        f.platform.files << name;
        f.app->exportMenu().mnuViewExportCsv->trigger();
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].text,
                 QStringLiteral("Impossibile salvare il file ") + name + QStringLiteral("."));
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Warning);
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::System), before);
    }

    // The columns follow the traces' order numbers, hidden pins included.
    void csvColumnsInOrderNumberOrder() {
        AppFixture f;
        // Order numbers 1 for PB2, 2 for PA0 and 3 for both PA3 and PC7 give the column order of
        // the fixture written with PB2, PA0, PA3, PC7, so equal order numbers keep pin order here.
        putPin(*f.app, PA0, Input, {{0, 0}, {100, 1}, {300, 1}, {400, 0}}, true,
               QStringLiteral("2"));
        putPin(*f.app, PA3, Output, {{100, 1}, {200, 1}, {200, 0}}, false, QStringLiteral("3"));
        putPin(*f.app, PB2, Analog, {{50, 128}, {100, 255}, {400, -3}}, true, QStringLiteral("1"));
        putPin(*f.app, PC7, Input, {{0, 1}}, true, QStringLiteral("3"));
        f.platform.files << f.path(QStringLiteral("small.csv"));
        f.app->exportMenu().mnuViewExportCsv->trigger();
        QCOMPARE(readAll(f.path(QStringLiteral("small.csv"))),
                 readAll(fixture(QStringLiteral("export/small.csv"))));
        QCOMPARE(f.platform.dialogFilters, QStringList(QStringLiteral("File CSV|*.csv")));
    }

    // A picture of the document, not of the window: every visible row, also those the window
    // has no room for, over the window shown or the whole document, as wide as asked; PNG or
    // SVG by the name given.
    void pictureOfTheDocument() {
        AppFixture f;
        Form1& w = f.app->form1();
        // Eighteen rows, each low from 0, high from 10000, low again from 20000.
        for (int i = 0; i < 18; ++i)
            putPin(*f.app, i, Output, {{0, 0}, {10000, 1}, {20000, 0}}, true,
                   QString::number(i + 1));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(!w.surface->redrawPending());
        // The first export takes the visible window at the surface's width, the second the whole
        // document at 1200 pixels.
        f.platform.choices << 0 << 1;
        f.platform.numbers << w.surface->innerWidth() << 1200;
        // The upper-case ".SVG" still selects the SVG format.
        f.platform.files << f.path(QStringLiteral("view.png")) << f.path(QStringLiteral("all.SVG"));
        f.app->exportMenu().mnuViewExportImage->trigger();
        f.app->exportMenu().mnuViewExportImage->trigger();
        QCOMPARE(f.platform.optionDialogs.first(),
                 QStringLiteral("Esporta immagine|Tempi da mostrare:|La finestra visibile (0 … "
                                "10000)/Tutto il documento|0|Larghezza in pixel:|") +
                     QString::number(w.surface->innerWidth()));
        QCOMPARE(f.platform.dialogFilters,
                 QStringList(2, QStringLiteral("Immagine PNG|*.png|Immagine SVG|*.svg")));
        QVERIFY(f.platform.unexpected.isEmpty());

        // The window shown, 0 ... 10000, at the view's width: every row low all along.
        QImage image;
        QVERIFY(image.loadFromData(readAll(f.path(QStringLiteral("view.png"))), "PNG"));
        // The height covers all 18 rows whatever the window's own height.
        QCOMPARE(image.size(), QSize(w.surface->innerWidth(), RulerY + RowPitch * 18 + 40));
        // The low level of the last row; over 0…10000 every row is low, so the middle column there
        // is the low-level colour.
        const int lastLow = RulerY + RowPitch * 18 + 20;
        QCOMPARE(image.pixelColor(image.width() / 2, lastLow), paletteColour(ColourLightMagenta));
        // The whole document, 0 ... 20000, 1200 wide: the high stretch shows in the last row.
        QSvgRenderer svg(readAll(f.path(QStringLiteral("all.SVG"))));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox().size(), QSize(1200, RulerY + RowPitch * 18 + 40));
        QImage drawn(svg.viewBox().size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        svg.render(&painter);
        painter.end();
        // Rebuilds the geometry of a 1200-wide picture over 0…20000, so xOfTime gives where a time
        // falls in the rendered SVG.
        const StripLayout strip = stripLayout(1200, 0, 0);
        const ViewGeometry g{0,
                             20000,
                             pixelsPerUnitFor(strip.plotWidth, 0, 20000),
                             strip.plotLeft,
                             strip.plotRight,
                             RulerY};
        // Checks the pixel and the one above and below to allow for rounding when the SVG is
        // rendered; magenta here means strong red and blue with weak green.
        const auto magentaNear = [&drawn](float x, int y) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c = drawn.pixelColor(int(x), y + dy);
                if (c.red() > 200 && c.blue() > 200 && c.green() < 200)
                    return true;
            }
            return false;
        };
        // At 5000 the last row is at its low level, at 15000 one LevelSwing higher, and at 5000
        // nothing is drawn at the high level.
        QVERIFY(magentaNear(xOfTime(g, 5000), lastLow));
        QVERIFY(magentaNear(xOfTime(g, 15000), lastLow - LevelSwing));
        QVERIFY(!magentaNear(xOfTime(g, 5000), lastLow - LevelSwing));
        // Exporting is no save of the document.
        QCOMPARE(w.windowTitle(), AppTitle);
    }
};
VELKARO_TEST(ExportTest);
#include "test_export.moc"
