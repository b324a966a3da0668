/*
 * Checks saveFile and the writers that use it (pin files, the recent-file list, saveOwnFile) when
 * things go wrong. The cases cover disks that fail or take short writes through FailingDisk, nodes
 * that are not regular files, link chains and loops, links owned by another user or sitting in
 * writable directories, long names, permission bits, and saves killed or stopped in forked
 * children. The common check is that the target holds its old bytes or the complete new ones, and
 * that no other entry appears beside it. writeWith lets one table row drive each writer, and
 * entries lists hidden names so temporaries starting with ".vk" show up.
 */
#include "files/PinFile.h"
#include "files/RecentFileList.h"
#include "files/SafeFile.h"
#include "signal/SignalStore.h"
#include "support/OddFiles.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A marker instead of empty bytes, so a missing file never equals empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString& dir) {
    // Hidden and System include dot-files, broken links and special nodes. Sorting by name makes
    // list comparisons independent of directory order.
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Both writers, by the name a table row gives.
bool writeWith(const QString& writer, const QString& path, const QByteArray& bytes) {
    // The pin writer gets a store sized from the bytes rather than the bytes themselves.
    if (writer == QLatin1String("pin")) {
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        // One point per line: the bytes become their line count of points.
        const int lines = int(bytes.count('\n'));
        // Pin 0 of group 0 becomes analog with one point per newline. The 600-line text gives 600
        // points, and point k holds k % 256 and k.
        store->pins[0][0] = {int16_t(lines), Analog};
        for (int k = 0; k < lines; ++k)
            store->points[0][0][k] = {int16_t(k % 256), int32_t(k)};
        return writePinFile(*store, path);
    }
    // The list writer takes the whole byte string as a single name.
    if (writer == QLatin1String("dat"))
        return writeRecentFileList(path, {QString::fromUtf8(bytes)});
    // Any other writer name, including the empty string, writes the raw bytes with saveFile.
    return saveFile(path, bytes);
}

} // namespace

class SafeFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void cleanup() {
        for (const QString& name : entries(dir_.path())) {
            const QFileInfo info(path(name));
            // A real directory is removed with its contents. A link to a directory is removed as a
            // link, so whatever it points at is not touched.
            if (info.isDir() && !info.isSymLink())
                QDir(path(name)).removeRecursively();
            else
                QFile::remove(path(name));
        }
    }

    // A disk that fails part-way, or only when the bytes are flushed to it, leaves the target
    // as it was, or absent, and nothing beside it; the write reports the failure.
    void failingDiskLeavesTheTargetAlone_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<qint64>("room");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("existing");
        // Three writers times five room values times two errno values times existing or not gives
        // 60 rows.
        for (const char* writer : {"pin", "dat", "bytes"}) {
            for (qint64 room : {0, 1, 4096, 9999, -1}) {
                for (int error : {ENOSPC, EIO}) {
                    for (bool existing : {true, false})
                        QTest::addRow("%s, room %lld, %s%s", writer, room,
                                      error == ENOSPC ? "ENOSPC" : "EIO",
                                      existing ? ", existing" : "")
                            << QString::fromLatin1(writer) << room << error << existing;
                }
            }
        }
    }
    void failingDiskLeavesTheTargetAlone() {
        QFETCH(QString, writer);
        QFETCH(qint64, room);
        QFETCH(int, error);
        QFETCH(bool, existing);
        const QString target = path(QStringLiteral("target.in"));
        // The old content that must survive every failed write.
        const QByteArray old("PIN PA0 -O 1 10\r\n");
        if (existing)
            QVERIFY(writeBytes(target, old));
        QByteArray text;
        // 600 lines of 16 to 20 bytes each make 11572 bytes in all. That is past the largest
        // positive room of 9999, so for the bytes writer every positive room runs out before the
        // end.
        for (int k = 0; k < 600; ++k)
            text +=
                "PIN PA0 -A " + QByteArray::number(k % 256) + " " + QByteArray::number(k) + "\r\n";
        // A snapshot taken before the write, so any leftover temporary shows up as a difference.
        const QStringList before = entries(dir_.path());
        {
            // The braces end the disk's lifetime before the directory is listed, so the checks run
            // with it gone.
            const FailingDisk disk(room, error);
            // Every writer must report the failure, never success.
            QVERIFY(!writeWith(writer, target, text));
        }
        QCOMPARE(entries(dir_.path()), before);
        if (existing)
            QCOMPARE(readAll(target), old);
    }

    // A disk that takes a few bytes at a time still gets the whole text.
    void shortWritesStillWriteEverything() {
        const QString target = path(QStringLiteral("target.in"));
        QByteArray text;
        for (int k = 0; k < 1000; ++k)
            text += QByteArray::number(k) + "\r\n";
        {
            // Room is unlimited, so only the short writes are in play.
            const FailingDisk disk(std::numeric_limits<qint64>::max(), ENOSPC, 7);
            QVERIFY(saveFile(target, text));
        }
        QCOMPARE(readAll(target), text);
        // No temporary name is left beside the target after a successful save.
        QCOMPARE(entries(dir_.path()), QStringList{QStringLiteral("target.in")});
    }

    // Something that is not a regular file is neither written nor replaced, also behind links.
    void refusesWhatIsNotARegularFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("linked");
        // Four kinds, each with and without links, give eight rows.
        for (const char* kind : {"fifo", "device", "socket", "directory"}) {
            QTest::addRow("%s", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("link to %s", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void refusesWhatIsNotARegularFile() {
        QFETCH(QString, kind);
        QFETCH(bool, linked);
        const QString node = path(QStringLiteral("node"));
        bool made = false;
        if (kind == QLatin1String("fifo"))
            made = makeFifo(node);
        else if (kind == QLatin1String("device"))
            made = makeDeviceNode(node);
        else if (kind == QLatin1String("socket"))
            made = makeSocket(node);
        else
            made = QDir().mkdir(node);
        // Some systems refuse to create such nodes, for example device nodes without privileges,
        // so the row is skipped rather than failed.
        if (!made)
            QSKIP("this system does not let the test make the node");
        QString target = node;
        if (linked) {
            // Two links, the first relative, lead to the node.
            QVERIFY(makeLink(QStringLiteral("node"), path(QStringLiteral("near"))));
            QVERIFY(makeLink(path(QStringLiteral("near")), path(QStringLiteral("far"))));
            target = path(QStringLiteral("far"));
        }
        // The node's description is compared afterwards to show it was neither written nor
        // replaced.
        const QString nodeBefore = describeNode(node);
        const QStringList before = entries(dir_.path());
        // The empty QString selects the saveFile branch of writeWith.
        for (const QString& writer : {QStringLiteral("pin"), QStringLiteral("dat"), QString()})
            QVERIFY(!writeWith(writer, target, "PIN PA0 -O 1 10\r\n"));
        QCOMPARE(describeNode(node), nodeBefore);
        QCOMPARE(entries(dir_.path()), before);

        QFile file;
        // Reading refuses the node as well: no open, no readable pin file, and an empty list.
        QVERIFY(!openRegularFile(file, target));
        ScriptedPlatform platform;
        auto store = std::make_unique<SignalStore>(platform);
        QVERIFY(!readPinFile(*store, target).readable);
        QCOMPARE(readRecentFileList(target).names.size(), size_t(0));
    }

    void refusesLinkLoopsAndMissingFiles() {
        // a points to b and b points to a, a loop that never ends in a file.
        QVERIFY(makeLink(QStringLiteral("b"), path(QStringLiteral("a"))));
        QVERIFY(makeLink(QStringLiteral("a"), path(QStringLiteral("b"))));
        QVERIFY(!saveFile(path(QStringLiteral("a")), "x"));
        // The loop's first link is left as it was, not replaced by a file.
        QCOMPARE(describeNode(path(QStringLiteral("a"))), QStringLiteral("link -> ") + path("b"));
        QFile file;
        QVERIFY(!openRegularFile(file, path(QStringLiteral("a"))));
        QVERIFY(!openRegularFile(file, path(QStringLiteral("missing"))));
        // An empty path is refused for reading and for saving.
        QVERIFY(!openRegularFile(file, QString()));
        QVERIFY(!saveFile(QString(), "x"));
        // A missing parent directory makes the save fail.
        QVERIFY(!saveFile(path(QStringLiteral("missing/x.in")), "x"));
    }

    // A link to a regular file, or to where one is to be, is written through and stays a link.
    void writesThroughLinks_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("existing file") << true;
        QTest::newRow("dangling link") << false;
    }
    void writesThroughLinks() {
        QFETCH(bool, existing);
        QVERIFY(QDir().mkdir(path(QStringLiteral("sub"))));
        const QString real = path(QStringLiteral("sub/real.in"));
        if (existing)
            QVERIFY(writeBytes(real, "old"));
        // The relative target resolves from the link's directory to the file in sub.
        QVERIFY(makeLink(QStringLiteral("sub/real.in"), path(QStringLiteral("link.in"))));
        QVERIFY(saveFile(path(QStringLiteral("link.in")), "new text"));
        // The link stays a link; only its target's content changes.
        QCOMPARE(describeNode(path(QStringLiteral("link.in"))), QStringLiteral("link -> ") + real);
        QCOMPARE(readAll(real), QByteArray("new text"));
        // Only the real file is in sub, so no temporary is left next to the target.
        QCOMPARE(entries(path(QStringLiteral("sub"))), QStringList{QStringLiteral("real.in")});
        QFile file;
        QVERIFY(openRegularFile(file, path(QStringLiteral("link.in"))));
        QCOMPARE(file.readAll(), QByteArray("new text"));
    }

    // The program's own files follow a link only when it is the user's own, in a directory no
    // other user can change; any other link is replaced itself and read as no file, so nothing
    // outside the directory is written or read. A file the person chose follows every link.
    void ownFilesFollowOnlyTrustedLinks_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("otherOwnsLink");
        QTest::addColumn<int>("directoryMode");
        QTest::addColumn<bool>("otherOwnsDirectory");
        QTest::addColumn<bool>("dangling");
        QTest::addColumn<bool>("followed");
        struct Case {
            const char* name;
            bool otherOwnsLink;
            int mode;
            bool otherOwnsDirectory;
            bool followed;
        };
        // A link is followed only when it is the user's own and its directory is writable by no
        // one else, or is shared but sticky like 01777.
        const Case cases[] = {
            {"own link, private directory", false, 0755, false, true},
            {"own link, sticky shared directory", false, 01777, false, true},
            {"other user's link", true, 0755, false, false},
            {"other user's link, sticky shared directory", true, 01777, false, false},
            {"own link, world-writable directory", false, 0757, false, false},
            {"own link, group-writable directory", false, 0775, false, false},
            {"own link, another user's directory", false, 0755, true, false},
        };
        // Two writers times seven cases times live or dangling give 28 rows; the two chosen rows
        // make 30.
        for (const char* writer : {"own", "dat"}) {
            for (const Case& c : cases) {
                for (bool dangling : {false, true})
                    QTest::addRow("%s: %s%s", writer, c.name, dangling ? ", to nothing" : "")
                        << QString::fromLatin1(writer) << c.otherOwnsLink << c.mode
                        << c.otherOwnsDirectory << dangling << c.followed;
            }
        }
        for (bool dangling : {false, true})
            QTest::addRow("chosen: other user's link, world-writable directory%s",
                          dangling ? ", to nothing" : "")
                << QStringLiteral("chosen") << true << 0777 << true << dangling << true;
    }
    void ownFilesFollowOnlyTrustedLinks() {
        QFETCH(QString, writer);
        QFETCH(bool, otherOwnsLink);
        QFETCH(int, directoryMode);
        QFETCH(bool, otherOwnsDirectory);
        QFETCH(bool, dangling);
        QFETCH(bool, followed);
        // Changing owners to another uid needs the privilege to chown, so these rows assume the
        // test runs with it.
        constexpr uid_t OtherUser = 4242;
        const QString victim = path(QStringLiteral("victim"));
        // In dangling rows the victim never exists, so the link points at nothing.
        if (!dangling)
            QVERIFY(writeBytes(victim, " 1 \r\nsecret\r\n"));
        const QString start = path(QStringLiteral("start"));
        QVERIFY(QDir().mkdir(start));
        const QString name = start + QStringLiteral("/Velkaro.dat");
        QVERIFY(makeLink(victim, name));
        const QByteArray startBytes = QFile::encodeName(start);
        if (otherOwnsLink)
            QVERIFY(::lchown(QFile::encodeName(name).constData(), OtherUser, gid_t(-1)) == 0);
        if (otherOwnsDirectory)
            QVERIFY(::chown(startBytes.constData(), OtherUser, gid_t(-1)) == 0);
        QVERIFY(::chmod(startBytes.constData(), mode_t(directoryMode)) == 0);
        const QString victimBefore = describeNode(victim);

        // What the program reads there: the victim's content only through a followed link.
        QFile file;
        // The chosen writer opens through openRegularFile, which follows every link; the others
        // use openOwnFile.
        const bool opened = writer == QLatin1String("chosen") ? openRegularFile(file, name)
                                                              : openOwnFile(file, name);
        // Content is visible only through a followed link to an existing file.
        QCOMPARE(opened, followed && !dangling);
        if (writer == QLatin1String("dat"))
            QCOMPARE(readRecentFileList(name).names.size(), size_t(followed && !dangling));

        // Ten bytes, the same bytes the list writer produces for the single name "new", so one
        // comparison serves all three writers.
        const QByteArray text(" 1 \r\nnew\r\n");
        // Every writer must succeed in every row. It either writes through the link or replaces
        // the link with a file.
        if (writer == QLatin1String("own"))
            QVERIFY(saveOwnFile(name, text));
        else if (writer == QLatin1String("dat"))
            QVERIFY(writeRecentFileList(name, {QStringLiteral("new")}));
        else
            QVERIFY(saveFile(name, text));
        if (followed) {
            QCOMPARE(describeNode(name), QStringLiteral("link -> ") + victim);
            QCOMPARE(readAll(victim), text);
        } else {
            // An untrusted link is replaced by a regular file of 10 bytes, and the victim is left
            // as it was.
            QCOMPARE(describeNode(name), QStringLiteral("file %1").arg(text.size()));
            QCOMPARE(readAll(name), text);
            QCOMPARE(describeNode(victim), victimBefore);
        }
        // Only the list name remains in start; no temporary is left.
        QCOMPARE(entries(start), QStringList{QStringLiteral("Velkaro.dat")});
    }

    // A chain is followed while its links are trusted; the first that is not takes the file's
    // place, and the user's own link before it keeps working.
    void ownFilesStopAtTheFirstUntrustedLink() {
        const QString shared = path(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(shared));
        // 0777 without the sticky bit lets any user change the directory, so the link planted
        // there is untrusted.
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
        QVERIFY(writeBytes(path(QStringLiteral("victim")), "secret"));
        QVERIFY(makeLink(path(QStringLiteral("victim")), shared + QStringLiteral("/planted")));
        // The chain runs from the user's own link in the private temporary directory, through
        // shared/planted, to the victim.
        QVERIFY(makeLink(QStringLiteral("shared/planted"), path(QStringLiteral("Velkaro.dat"))));
        QVERIFY(saveOwnFile(path(QStringLiteral("Velkaro.dat")), "new"));
        // The first, trusted link survives; the untrusted link behind it is replaced.
        QCOMPARE(describeNode(path(QStringLiteral("Velkaro.dat"))),
                 QStringLiteral("link -> ") + shared + QStringLiteral("/planted"));
        // "planted" is now a 3-byte regular file holding "new", and the victim still reads
        // "secret".
        QCOMPARE(describeNode(shared + QStringLiteral("/planted")), QStringLiteral("file 3"));
        QCOMPARE(readAll(path(QStringLiteral("victim"))), QByteArray("secret"));
        QFile file;
        QVERIFY(openOwnFile(file, path(QStringLiteral("Velkaro.dat"))));
        QCOMPARE(file.readAll(), QByteArray("new"));
    }

    // The temporary name never outgrows the file system's limit, whatever the target's length.
    void replacesFilesWithTheLongestNames_data() {
        QTest::addColumn<int>("length");
        // Lengths reach 255 bytes, the usual limit on one name's bytes, and include values just
        // below it.
        for (int length : {1, 8, 9, 200, 249, 250, 254, 255})
            QTest::addRow("%d bytes", length) << length;
    }
    void replacesFilesWithTheLongestNames() {
        QFETCH(int, length);
        const QString target = path(QString(length, QLatin1Char('n')));
        QVERIFY(writeBytes(target, "old"));
        QVERIFY(saveFile(target, "new"));
        QCOMPARE(readAll(target), QByteArray("new"));
        // Exactly one entry remains, so no temporary name is left behind.
        QCOMPARE(entries(dir_.path()).size(), 1);
    }

    void keepsThePermissionBits() {
        const QString target = path(QStringLiteral("kept.in"));
        QVERIFY(writeBytes(target, "old"));
        // A mode other than the default shows that the old file's bits are carried over to its
        // replacement.
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
        QVERIFY(saveFile(target, "new"));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(target).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, 0640u);

        // A new file gets what the process's mask allows, as any created file.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        QVERIFY(saveFile(path(QStringLiteral("new.in")), "x"));
        QVERIFY(::stat(QFile::encodeName(path(QStringLiteral("new.in"))).constData(), &st) == 0);
        // With a mask of 022, for example, the new file gets 0644.
        QCOMPARE(st.st_mode & 07777, 0666u & ~mask);
    }

    // A save killed at any moment leaves the old text or the complete new one.
    void killedSaveLeavesOldOrNew() {
        const QString target = path(QStringLiteral("killed.out"));
        QByteArray first;
        QByteArray second;
        // Each text is 1188890 bytes and both have lines of equal length, so only a byte
        // comparison tells them apart, and any mix of the two equals neither.
        for (int k = 0; k < 60000; ++k) {
            first += "PIN PA0 -A 1 " + QByteArray::number(k) + "\r\n";
            second += "PIN PB1 -I 0 " + QByteArray::number(k) + "\r\n";
        }
        QVERIFY(saveFile(target, first));
        // A fixed seed repeats the same sleep times on every run.
        QRandomGenerator random(2024);
        int sawSecond = 0;
        int named = 0;
        for (int kill = 0; kill < 150; ++kill) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            // The child alternates the two saves until it is killed and never returns into the
            // test framework.
            if (child == 0) {
                for (;;) {
                    saveFile(target, second);
                    saveFile(target, first);
                }
            }
            ::usleep(useconds_t(random.bounded(30000)));
            ::kill(child, SIGKILL);
            int status = 0;
            // Reaping the child makes sure it is gone before the file is read.
            QCOMPARE(::waitpid(child, &status, 0), child);
            const QByteArray now = readAll(target);
            QVERIFY2(now == first || now == second,
                     qPrintable(QStringLiteral("kill %1 left %2 bytes").arg(kill).arg(now.size())));
            sawSecond += now == second ? 1 : 0;
            // Only a kill in the moment between naming the new file and renaming it can leave
            // that name behind; nothing else is ever left.
            const QStringList left = entries(dir_.path());
            // The target plus at most one leftover name.
            QVERIFY(left.size() <= 2);
            if (left.size() == 2) {
                ++named;
                // A leftover starts with a dot, so it sorts before the target name.
                QVERIFY(left[0].startsWith(QLatin1String(".vk")));
                // Removed so the next kill is judged by its own leftover only.
                QFile::remove(path(left[0]));
            }
        }
        // The kills landed after saves of both texts.
        QVERIFY(sawSecond > 0);
        qDebug("%d of 150 kills landed between naming and renaming", named);
    }

    // A save stopped in the middle of its write shows nothing beside the target, and a kill
    // then leaves nothing; only a file system without unnamed files shows the named file.
    void killedWhileWritingLeavesNothing_data() {
        QTest::addColumn<bool>("unnamedFiles");
        QTest::newRow("unnamed file") << true;
        QTest::newRow("file system without unnamed files") << false;
    }
    void killedWhileWritingLeavesNothing() {
        QFETCH(bool, unnamedFiles);
        const QString target = path(QStringLiteral("target.in"));
        QVERIFY(writeBytes(target, "old"));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The unnamed-file call fails with EOPNOTSUPP, as on a file system without unnamed
            // files, so the named temporary path is taken.
            if (!unnamedFiles)
                saveSystemCalls().openUnnamed = [](const char*) {
                    errno = EOPNOTSUPP;
                    return -1;
                };
            // Half the bytes go out, then the writer stops for the parent to look and kill.
            saveSystemCalls().write = [](int fd, const void* data, size_t size) {
                const ssize_t n = ::write(fd, data, size / 2);
                ::raise(SIGSTOP);
                return n;
            };
            saveFile(target, QByteArray(100000, 'n'));
            ::_exit(0);
        }
        int status = 0;
        // WUNTRACED makes waitpid return when the child stops, not only when it ends.
        QCOMPARE(::waitpid(child, &status, WUNTRACED), child);
        QVERIFY(WIFSTOPPED(status));
        // The directory as seen while the write is halted.
        const QStringList during = entries(dir_.path());
        ::kill(child, SIGKILL);
        // The kill is reaped before the target is checked.
        QCOMPARE(::waitpid(child, &status, 0), child);
        // The old content survives a save killed in the middle, in both rows.
        QCOMPARE(readAll(target), QByteArray("old"));
        if (unnamedFiles) {
            QCOMPARE(during, QStringList{QStringLiteral("target.in")});
            QCOMPARE(entries(dir_.path()), QStringList{QStringLiteral("target.in")});
        } else {
            // Without unnamed files, the named temporary is visible during the write and sorts
            // first by its dot; cleanup removes it afterwards.
            QCOMPARE(during.size(), 2);
            QVERIFY(during[0].startsWith(QLatin1String(".vk")));
        }
    }
};
VELKARO_TEST(SafeFileTest);
#include "test_safefile.moc"
