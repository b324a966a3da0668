#include "support/TestMain.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

std::vector<std::function<std::unique_ptr<QObject>()>>& registeredTests() {
    static std::vector<std::function<std::unique_ptr<QObject>()>> tests;
    return tests;
}

// Test functions named on the command line ("name" or "name:tag"); options are skipped.
static QStringList namedFunctions(int argc, char* argv[]) {
    QStringList names;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1Char('-'))) {
            // Options that take a value: skip it too.
            if (arg == QLatin1String("-o") || arg == QLatin1String("-maxwarnings") ||
                arg == QLatin1String("-eventdelay") || arg == QLatin1String("-keydelay") ||
                arg == QLatin1String("-mousedelay"))
                ++i;
            continue;
        }
        names << arg.section(QLatin1Char(':'), 0, 0);
    }
    return names;
}

static bool hasAny(const QObject& test, const QStringList& names) {
    for (const QString& name : names)
        if (test.metaObject()->indexOfMethod((name + QStringLiteral("()")).toLatin1()) >= 0)
            return true;
    return false;
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // No test reaches the user's own state directory, where kept documents wait.
    const QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    const QStringList names = namedFunctions(argc, argv);
    int failed = 0;
    for (const auto& factory : registeredTests()) {
        std::unique_ptr<QObject> test = factory();
        if (!names.isEmpty() && !hasAny(*test, names))
            continue;
        failed += QTest::qExec(test.get(), argc, argv) != 0 ? 1 : 0;
    }
    return failed;
}
