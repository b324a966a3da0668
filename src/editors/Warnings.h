/*
 * Declares the shared warning texts as inline QString constants, so every file that includes this
 * header uses the same object rather than its own copy, and each window shows the same wording.
 */
#pragma once

#include <QString>

// Warnings that more than one window gives, word for word the same.
namespace Warning {

inline const QString IntervalWrong = QStringLiteral("Intervallo errato, minimo 1.");
inline const QString PeriodWrong = QStringLiteral("Periodo errato, minimo 2.");
inline const QString HighTooLong = QStringLiteral("Permanenza ad 1 troppo lunga.");
inline const QString HighNegative = QStringLiteral("Permanenza ad 1 errata, minimo 0.");
inline const QString DigitalValueWrong = QStringLiteral("Valore errato, il segnale è digitale!");
inline const QString AnalogValueWrong = QStringLiteral("Valore errato, il segnale è ad 8bit!");
inline const QString OutsideScale =
    QStringLiteral("L'area in cui copiare fuoriesce dalla scala dei tempi gestiti !");

} // namespace Warning
