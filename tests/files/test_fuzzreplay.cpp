/*
 * Replays stored fuzz inputs as ordinary tests. The data function adds one row for every file in
 * the corpus and regressions folders of each target, and each row's bytes go through that target's
 * own check, which returns an empty string when nothing is broken. A second test loads each
 * "writer-" pin-file seed without errors, sorts the pins and writes the store back; the result
 * must equal the seed byte for byte.
 */
#include "FuzzChecks.h"
#include "files/PinFile.h"
#include "signal/SignalStore.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <memory>

namespace {

// These names are also the folder names under each of the two folders, and check uses them to
// choose a checker.
const char* const Targets[] = {"pinfile", "recentlist", "numbertext", "vcdimport"};

std::string check(const QString& target, const QByteArray& data) {
    if (target == QLatin1String("pinfile"))
        return checkPinFileInput(data);
    if (target == QLatin1String("recentlist"))
        return checkRecentListInput(data);
    if (target == QLatin1String("vcdimport"))
        return checkVcdImportInput(data);
    // Any other name falls through to the number-text check.
    return checkNumberTextInput(data);
}

} // namespace

// Every seed and every kept finding of the fuzz targets, through the targets' own checks.
class FuzzReplayTest : public QObject {
    Q_OBJECT
private slots:
    void replaysSeedsAndFindings_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        for (const char* target : Targets) {
            bool seeded = false;
            for (const char* folder : {"corpus", "regressions"}) {
                // VELKARO_FUZZ_DIR is joined at compile time, and the folder and target are filled
                // in at run time.
                const QString dir = QStringLiteral(VELKARO_FUZZ_DIR "/%1/%2").arg(folder, target);
                QDirIterator it(dir, QDir::Files);
                while (it.hasNext()) {
                    const QString file = it.next();
                    QTest::addRow("%s/%s/%s", folder, target, qPrintable(it.fileName()))
                        << QString::fromLatin1(target) << file;
                    seeded = true;
                }
            }
            // A target with no files in either folder stops the run instead of passing with no
            // rows.
            if (!seeded)
                qFatal("the fuzz target %s has no seeds in %s", target, VELKARO_FUZZ_DIR);
        }
    }
    void replaysSeedsAndFindings() {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFile input(file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        // A non-empty string is the checker's description of what failed, and it is shown as the
        // failure message.
        const std::string broken = check(target, input.readAll());
        QVERIFY2(broken.empty(), broken.c_str());
    }

    // The seeds named "writer-" are what the writer makes of the store they load into.
    void writerSeedsAreTheWritersOutput() {
        QDirIterator it(QStringLiteral(VELKARO_FUZZ_DIR "/corpus/pinfile"),
                        {QStringLiteral("writer-*")}, QDir::Files);
        QVERIFY(it.hasNext());
        while (it.hasNext()) {
            QFile input(it.next());
            QVERIFY(input.open(QIODevice::ReadOnly));
            const QByteArray bytes = input.readAll();
            // readAll has moved the position to the end, so readPinFile needs the device rewound
            // first.
            input.seek(0);
            ScriptedPlatform platform;
            auto store = std::make_unique<SignalStore>(platform);
            QCOMPARE(readPinFile(*store, input).errors, 0);
            // The pins are sorted before writing because the writer's output is compared with the
            // seed as it lies on disk.
            sortPins(*store);
            QCOMPARE(pinFileText(*store), bytes);
        }
    }
};
VELKARO_TEST(FuzzReplayTest);
#include "test_fuzzreplay.moc"
