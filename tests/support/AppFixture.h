#pragma once

#include "app/Application.h"
#include "support/ScriptedPlatform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The whole application, built in a fresh temporary current directory with a scripted platform;
// the user's state directory is "state" inside it.
// The previous current directory comes back when the fixture goes.
class AppFixture {
public:
    // `velkaroDat`, when given, is written as "Velkaro.dat" before the application starts.
    explicit AppFixture(const QByteArray* velkaroDat = nullptr);
    ~AppFixture();
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    ScriptedPlatform platform;
    QTemporaryDir dir;
    std::unique_ptr<Application> app;

    // A path inside the temporary directory.
    QString path(const QString& name) const { return dir.filePath(name); }
    // The files in the temporary directory, hidden ones too, but for the lock a running program
    // holds on its recovery file.
    QStringList files() const;
    // Writes a file inside the temporary directory and returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

private:
    QString previousDirectory_;
};

// The path of a file in tests/fixtures.
QString fixture(const QString& name);
