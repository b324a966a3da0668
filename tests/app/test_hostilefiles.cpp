#include "history/Recovery.h"
#include "mainwindow/Form1.h"
#include "signal/SignalStore.h"
#include "support/AppFixture.h"
#include "support/OddFiles.h"
#include "support/TestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString Moved = QStringLiteral("Il file specificato è stato spostato o rinominato.");

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Makes a node of the kind a table row names at the path: "fifo", "device", "socket",
// "directory", "missing", or any of them behind a link ("link to fifo").
bool makeNode(const QString& kind, const QString& path) {
    if (kind.startsWith(QLatin1String("link to "))) {
        const QString target = path + QStringLiteral(".target");
        return makeNode(kind.mid(8), target) && makeLink(target, path);
    }
    if (kind == QLatin1String("fifo"))
        return makeFifo(path);
    if (kind == QLatin1String("device"))
        return makeDeviceNode(path);
    if (kind == QLatin1String("socket"))
        return makeSocket(path);
    if (kind == QLatin1String("directory"))
        return QDir().mkdir(path);
    return kind == QLatin1String("missing");
}

void addKinds(bool withMissing) {
    QTest::addColumn<QString>("kind");
    QStringList kinds{"fifo", "device", "socket", "directory"};
    if (withMissing)
        kinds << QStringLiteral("missing");
    for (const QString& kind : kinds) {
        QTest::newRow(qPrintable(kind)) << kind;
        QTest::newRow(qPrintable(QStringLiteral("link to ") + kind))
            << QStringLiteral("link to ") + kind;
    }
}

// The list holds no entry and shows none.
bool listEmpty(const Form1& w) {
    return w.recentCount == 0 && !w.mnuFileOld[0]->isVisible();
}

} // namespace

// Files that fail, files that are not files, and disks that fill up: each command either does
// its work or warns and changes nothing, and never blocks.
class HostileFilesTest : public QObject {
    Q_OBJECT
private slots:
    void saveAsOnAFailingDisk_data() {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<int>("error");
        for (qint64 room : {0, 10, -1}) {
            for (int error : {ENOSPC, EIO})
                QTest::addRow("room %lld, %s", room, error == ENOSPC ? "ENOSPC" : "EIO")
                    << room << error;
        }
    }
    void saveAsOnAFailingDisk() {
        QFETCH(qint64, room);
        QFETCH(int, error);
        AppFixture f;
        Form1& w = f.app->form1();
        const QByteArray old("PIN PA0 -O 1 10\r\n");
        const QString target = f.writeFile(QStringLiteral("old.in"), old);
        w.mnuGestAddDPin[11]->trigger();
        f.platform.files << target;
        {
            const FailingDisk disk(room, error);
            w.mnuFileSaveAs->trigger();
        }
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].text,
                 QStringLiteral("Impossibile salvare il file ") + target + ".");
        QCOMPARE(f.platform.boxes[0].icon, MsgIcon::Warning);
        QCOMPARE(readAll(target), old);
        QCOMPARE(f.files(), QStringList{QStringLiteral("old.in")});
        QCOMPARE(w.windowTitle(), QStringLiteral("Velkaro"));
        QVERIFY(listEmpty(w));
        QVERIFY(w.documentModified);
    }

    void saveAsRefusesWhatIsNotARegularFile_data() { addKinds(false); }
    void saveAsRefusesWhatIsNotARegularFile() {
        QFETCH(QString, kind);
        AppFixture f;
        Form1& w = f.app->form1();
        const QString target = f.path(QStringLiteral("node.in"));
        if (!makeNode(kind, target))
            QSKIP("this system does not let the test make the node");
        const QString before = describeNode(target);
        const QString targetBefore = describeNode(target + QStringLiteral(".target"));
        w.mnuGestAddDPin[11]->trigger();
        f.platform.files << target;
        w.mnuFileSaveAs->trigger();
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].text,
                 QStringLiteral("Impossibile salvare il file ") + target + ".");
        QCOMPARE(describeNode(target), before);
        QCOMPARE(describeNode(target + QStringLiteral(".target")), targetBefore);
        QVERIFY(w.documentModified);
    }

    // Through a link to a regular file, and over a file whose name is as long as names go.
    void saveAsReplacesThroughLinksAndLongNames() {
        AppFixture f;
        Form1& w = f.app->form1();
        const QString real = f.writeFile(QStringLiteral("real.in"), "old");
        const QString link = f.path(QStringLiteral("link.in"));
        QVERIFY(makeLink(QStringLiteral("real.in"), link));
        const QString longest = f.writeFile(QString(251, QLatin1Char('n')) + ".out", "old");
        w.mnuGestAddDPin[11]->trigger();
        f.platform.files << link << longest;
        w.mnuFileSaveAs->trigger();
        w.mnuFileSaveAs->trigger();
        QVERIFY(f.platform.boxes.isEmpty());
        QCOMPARE(describeNode(link), QStringLiteral("link -> ") + real);
        QCOMPARE(readAll(real), QByteArray("PIN PB3 -I 0 0\r\n"));
        QCOMPARE(readAll(longest), QByteArray("PIN PB3 -I 0 0\r\n"));
        QVERIFY(!w.documentModified);
    }

    // The file chosen in the dialog was deleted or replaced before it could be read.
    void openWarnsOnWhatIsNotARegularFile_data() { addKinds(true); }
    void openWarnsOnWhatIsNotARegularFile() {
        QFETCH(QString, kind);
        AppFixture f;
        Form1& w = f.app->form1();
        const QString name = f.path(QStringLiteral("chosen.in"));
        if (!makeNode(kind, name))
            QSKIP("this system does not let the test make the node");
        f.platform.files << name;
        w.mnuFileOpen->trigger();
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].text,
                 QStringLiteral("Impossibile leggere il file ") + name + ".");
        for (int i = 0; i < PinCount; ++i)
            QCOMPARE(f.app->store().pin(i).pointCount, int16_t(0));
        QVERIFY(!w.documentModified);
    }

    void recentEntryThatIsNotARegularFileIsRemoved_data() { addKinds(false); }
    void recentEntryThatIsNotARegularFileIsRemoved() {
        QFETCH(QString, kind);
        AppFixture f;
        Form1& w = f.app->form1();
        const QString name = f.path(QStringLiteral("entry.in"));
        if (!makeNode(kind, name))
            QSKIP("this system does not let the test make the node");
        w.addRecentFile(name);
        w.mnuFileOld[0]->trigger();
        QCOMPARE(f.platform.boxes.size(), 1);
        QCOMPARE(f.platform.boxes[0].text, Moved);
        QVERIFY(listEmpty(w));
    }

    // "Velkaro.dat" that is not a regular file reads as an empty list, without blocking.
    void startsWithAnEmptyListFromWhatIsNotARegularFile_data() { addKinds(false); }
    void startsWithAnEmptyListFromWhatIsNotARegularFile() {
        QFETCH(QString, kind);
        AppFixture f;
        f.app.reset();
        if (!makeNode(kind, f.path(QStringLiteral("Velkaro.dat"))))
            QSKIP("this system does not let the test make the node");
        f.app = std::make_unique<Application>(f.platform);
        QVERIFY(listEmpty(f.app->form1()));
        QVERIFY(f.platform.boxes.isEmpty());
    }

    // At exit, a "Velkaro.dat" that cannot be replaced stays as it was; no word, and the program
    // ends at once.
    void exitLeavesWhatIsNotARegularFileAlone_data() { addKinds(false); }
    void exitLeavesWhatIsNotARegularFileAlone() {
        QFETCH(QString, kind);
        AppFixture f;
        Form1& w = f.app->form1();
        const QString dat = f.path(QStringLiteral("Velkaro.dat"));
        if (!makeNode(kind, dat))
            QSKIP("this system does not let the test make the node");
        const QString before = describeNode(dat);
        const QString targetBefore = describeNode(dat + QStringLiteral(".target"));
        w.addRecentFile(QStringLiteral("a.in"));
        w.mnuFileExit->trigger();
        QCOMPARE(f.platform.ends, 1);
        QVERIFY(f.platform.boxes.isEmpty());
        QCOMPARE(describeNode(dat), before);
        QCOMPARE(describeNode(dat + QStringLiteral(".target")), targetBefore);
    }

    // Whatever takes a lock file's place, in the start directory or in the state directory, is
    // neither opened nor waited on: the document is kept under the next free name, the node
    // stays as it was, and "&Esci" ends. A document whose lock is such a node is not offered.
    void lockFilesOfAnyKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inState");
        for (bool inState : {false, true}) {
            for (const char* kind : {"fifo", "device", "socket", "directory", "link to fifo",
                                     "link to directory", "link to missing"})
                QTest::addRow("%s, %s", kind, inState ? "state directory" : "start directory")
                    << QString::fromLatin1(kind) << inState;
        }
    }
    void lockFilesOfAnyKind() {
        QFETCH(QString, kind);
        QFETCH(bool, inState);
        AppFixture f;
        f.app.reset();
        const QString state = f.path(QStringLiteral("state/velkaro"));
        const QString place = inState ? state : f.dir.path();
        QVERIFY(QDir().mkpath(state));
        const QString lock = QDir(place).filePath(QStringLiteral("Velkaro.recovery.in.lock"));
        if (!makeNode(kind, lock))
            QSKIP("this system does not let the test make the node");
        const QString before = describeNode(lock);
        // In the start directory a waiting document behind the node; the state directory is
        // used once the start directory's own name is taken by a directory.
        if (!inState)
            f.writeFile(QStringLiteral("Velkaro.recovery.in"), "PIN PA1 -I 1 7\r\n");
        f.app = std::make_unique<Application>(f.platform);
        QVERIFY(f.platform.boxes.isEmpty());
        if (inState)
            QVERIFY(QDir().mkdir(f.app->recovery().ownFile()));
        f.app->form1().mnuGestAddDPin[3]->trigger();
        f.app->recovery().flush();
        QCOMPARE(f.app->recovery().keptAt(),
                 QDir(place).filePath(QStringLiteral("Velkaro.recovery.2.in")));
        f.app->form1().mnuFileExit->trigger();
        QCOMPARE(f.platform.ends, 1);
        QCOMPARE(describeNode(lock), before);
        QVERIFY(f.platform.boxes.isEmpty());
    }

    void exitOnAFailingDiskKeepsTheOldList() {
        const QByteArray old(" 1 \r\nold.in\r\n");
        AppFixture f(&old);
        Form1& w = f.app->form1();
        w.addRecentFile(QStringLiteral("new.in"));
        {
            const FailingDisk disk(3, ENOSPC);
            QVERIFY(w.close());
        }
        QCOMPARE(f.platform.ends, 1);
        QVERIFY(f.platform.boxes.isEmpty());
        QCOMPARE(readAll(f.path(QStringLiteral("Velkaro.dat"))), old);
    }

    // A "Velkaro.dat" linked to a regular file is written through, and the link stays.
    void exitWritesThroughALinkedList() {
        AppFixture f;
        Form1& w = f.app->form1();
        QVERIFY(QDir().mkdir(f.path(QStringLiteral("keep"))));
        QVERIFY(makeLink(QStringLiteral("keep/list.dat"), f.path(QStringLiteral("Velkaro.dat"))));
        w.addRecentFile(QStringLiteral("a.in"));
        w.mnuFileExit->trigger();
        QCOMPARE(describeNode(f.path(QStringLiteral("Velkaro.dat"))),
                 QStringLiteral("link -> ") + f.path(QStringLiteral("keep/list.dat")));
        QCOMPARE(readAll(f.path(QStringLiteral("keep/list.dat"))), QByteArray(" 1 \r\na.in\r\n"));
    }
};
VELKARO_TEST(HostileFilesTest);
#include "test_hostilefiles.moc"
