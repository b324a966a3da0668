/*
 * Builds a whole Application inside a fresh temporary directory made current, with the state
 * directory kept inside it, and restores the earlier current directory afterwards.
 */
#include "support/AppFixture.h"

#include <QDir>
#include <QFile>

// The old directory is taken in the initializer list, before setCurrent changes it; Velkaro.dat is
// written before the Application is made, so its start finds it.
AppFixture::AppFixture(const QByteArray* velkaroDat) : previousDirectory_(QDir::currentPath()) {
    QDir::setCurrent(dir.path());
    // Documents kept when the start directory takes none stay inside the fixture too.
    qputenv("XDG_STATE_HOME", QFile::encodeName(path(QStringLiteral("state"))));
    if (velkaroDat)
        writeFile(QStringLiteral("Velkaro.dat"), *velkaroDat);
    app = std::make_unique<Application>(platform);
}

AppFixture::~AppFixture() {
    // The application goes first, while its directory is still current.
    app.reset();
    QDir::setCurrent(previousDirectory_);
}

QString AppFixture::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString p = path(name);
    QFile file(p);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return p;
}

QStringList AppFixture::files() const {
    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".lock")); });
    return names;
}

QString fixture(const QString& name) {
    return QStringLiteral(VELKARO_FIXTURES "/") + name;
}
