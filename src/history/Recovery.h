#pragma once

#include <QString>

class Form1;
class Platform;
class SignalStore;

// The document left unsaved when the program last ended, kept beside "Velkaro.dat".
inline const QString RecoveryFileName = QStringLiteral("Velkaro.recovery.in");

// Writes the document into the start directory for the next start; false when that failed.
// The file is one of the program's own (saveOwnFile): a link planted there by another user is
// replaced, never written through, and is not offered at the next start.
bool writeRecovery(const SignalStore& store, const QString& startDirectory);

// At start-up: when a recovered document waits in the start directory, offers to reopen it, and
// removes it whatever the answer.
void offerRecovery(Form1& form1, Platform& platform);
