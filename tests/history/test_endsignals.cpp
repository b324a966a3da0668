#include "app/Application.h"
#include "history/Recovery.h"
#include "signal/SignalStore.h"
#include "support/ScriptedPlatform.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <csignal>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The whole application started in `directory` with a scripted platform, as a second program
// would start there.
struct InstanceIn {
    InstanceIn(const QString& directory, QList<int16_t> answers) : previous(QDir::currentPath()) {
        platform.answers.append(answers);
        QDir::setCurrent(directory);
        app = std::make_unique<Application>(platform);
    }
    ~InstanceIn() {
        app.reset();
        QDir::setCurrent(previous);
    }
    QString previous;
    ScriptedPlatform platform;
    std::unique_ptr<Application> app;
};

// Starts the real program in `directory`, where a document kept by an instance that ended
// waits, on Qt's platform `platform`, the user's state and home directories inside `directory`.
bool startOnKept(QProcess& program, const QTemporaryDir& directory, const QByteArray& kept,
                 const QString& platform) {
    QFile file(directory.filePath(RecoveryFileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(kept) != kept.size())
        return false;
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("XDG_STATE_HOME"),
                       directory.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("HOME"), directory.filePath(QStringLiteral("home")));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(directory.path());
    program.start(QStringLiteral(VELKARO_PROGRAM), {});
    return program.waitForStarted();
}

// Types keys into a program shown on Qt's VNC platform, as a viewer would.
class VncKeyboard {
public:
    static constexpr quint32 Return = 0xff0d;
    static constexpr quint32 Control = 0xffe3;

    bool connectTo(quint16 port) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            socket_.connectToHost(QHostAddress::LocalHost, port);
            if (socket_.waitForConnected(500))
                return handshake();
            socket_.abort();
            QTest::qWait(100);
        }
        return false;
    }
    void press(quint32 keysym, bool withControl = false) {
        if (withControl)
            key(Control, true);
        key(keysym, true);
        key(keysym, false);
        if (withControl)
            key(Control, false);
        socket_.waitForBytesWritten(1000);
        // The program takes the keys in its own time.
        QTest::qWait(300);
    }

private:
    QByteArray read(qint64 size) {
        QByteArray bytes;
        while (bytes.size() < size) {
            if (socket_.bytesAvailable() == 0 && !socket_.waitForReadyRead(5000))
                return {};
            bytes += socket_.read(size - bytes.size());
        }
        return bytes;
    }
    // Version, no security, a shared session; the server's description is read and dropped.
    bool handshake() {
        const QByteArray version = read(12);
        if (!version.startsWith("RFB "))
            return false;
        socket_.write(version);
        if (version < QByteArray("RFB 003.007")) {
            if (read(4) != QByteArray("\0\0\0\1", 4))
                return false;
        } else {
            const QByteArray count = read(1);
            if (count.isEmpty() || !read(uchar(count[0])).contains('\1'))
                return false;
            socket_.write("\1", 1);
            if (version >= QByteArray("RFB 003.008") && read(4) != QByteArray(4, '\0'))
                return false;
        }
        socket_.write("\1", 1);
        const QByteArray init = read(24);
        if (init.size() != 24)
            return false;
        read(qFromBigEndian<quint32>(init.constData() + 20));
        return true;
    }
    void key(quint32 keysym, bool down) {
        char message[8] = {4, char(down ? 1 : 0), 0, 0, 0, 0, 0, 0};
        qToBigEndian(keysym, message + 4);
        socket_.write(message, sizeof message);
    }

    QTcpSocket socket_;
};

} // namespace

// The real program, started in a temporary directory where a document kept by an instance that
// ended waits, and ended from outside while it offers that document.
class EndSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void endedFromOutsideLosesNothing_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }
    void endedFromOutsideLosesNothing() {
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString kept = dir.filePath(RecoveryFileName);
        const QByteArray document = "PIN PA1 -I 1 7\r\nPIN PA1 -I 0 3\r\n";
        QProcess program;
        QVERIFY(startOnKept(program, dir, document, QStringLiteral("offscreen")));
        // While it asks, the program holds the document's lock.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kept + QStringLiteral(".lock")), 20000);
        {
            // Another instance in the same directory meanwhile is not offered the document.
            InstanceIn other(dir.path(), {});
            QVERIFY(other.platform.boxes.isEmpty());
        }
        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(20000));
        if (signal == SIGKILL) {
            QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(bytesOf(dir.filePath(QStringLiteral("Velkaro.dat"))), QByteArray(" 0 \r\n"));
        }
        QCOMPARE(bytesOf(kept), document);
        // The next start offers it.
        InstanceIn next(dir.path(), {AnswerYes});
        QCOMPARE(next.platform.boxes.size(), 1);
        QCOMPARE(next.app->store().pin(1).pointCount, int16_t(2));
    }

    // Changes made in the real program survive its end from outside: a signal writes them at
    // once, and after a kill -9 the copy written shortly after the last change is there. The
    // program runs on Qt's VNC platform, so that the test can type into it.
    void changesSurviveTheProgramsEnd_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM at once") << int(SIGTERM);
        QTest::newRow("SIGHUP at once") << int(SIGHUP);
        QTest::newRow("SIGKILL after the last change") << int(SIGKILL);
    }
    void changesSurviveTheProgramsEnd() {
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString kept = dir.filePath(RecoveryFileName);
        const QByteArray document = "PIN PA1 -I 1 7\r\nPIN PA1 -I 0 30\r\n";
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        // As another program would have left it: it stays so until the document changes, and
        // is then written in this program's own form.
        const QByteArray left = "PIN PA1 -I 0 30\nPIN PA1 -I 1 7\n";
        QProcess program;
        QVERIFY(
            startOnKept(program, dir, left, QStringLiteral("vnc:size=800x600:port=%1").arg(port)));
        VncKeyboard keyboard;
        if (!keyboard.connectTo(port)) {
            program.kill();
            program.waitForFinished();
            QSKIP("Qt's VNC platform does not answer here");
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kept + QStringLiteral(".lock")), 20000);
        QTest::qWait(500);
        keyboard.press(VncKeyboard::Return); // "Sì": the document comes back
        QTest::qWait(Recovery::LongestWait + 500);
        QCOMPARE(bytesOf(kept), left);
        keyboard.press('n', true); // "Nuovo file", asked first
        keyboard.press(VncKeyboard::Return);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(kept), 10000);
        keyboard.press('z', true); // the document back again: a change
        if (signal == SIGKILL)
            QTRY_COMPARE_WITH_TIMEOUT(bytesOf(kept), document, 3500);
        else
            QVERIFY(!QFile::exists(kept));
        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(),
                 signal == SIGKILL ? QProcess::CrashExit : QProcess::NormalExit);
        QCOMPARE(bytesOf(kept), document);
    }
};
VELKARO_TEST(EndSignalsTest);
#include "test_endsignals.moc"
