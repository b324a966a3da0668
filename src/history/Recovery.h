#pragma once

#include <QString>

class Form1;
class Platform;
class SignalStore;

// The document left unsaved when the program last ended, kept beside "Velkaro.dat".
inline const QString RecoveryFileName = QStringLiteral("Velkaro.recovery.in");

// Writes the document into the start directory for the next start; false when that failed.
bool writeRecovery(const SignalStore& store, const QString& startDirectory);

// At start-up: when a recovered document waits in the start directory, offers to reopen it, and
// removes it whatever the answer.
void offerRecovery(Form1& form1, Platform& platform);
