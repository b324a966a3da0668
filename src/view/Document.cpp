/*
 * Mirrors the main window's file state. Form1's open and save signals set the file name, are
 * passed on as `opened` and `saved`, and announce the modified flag again. The flag itself lives
 * in form1_.documentModified; lastModified_ only remembers what was last announced.
 */
#include "view/Document.h"

#include "mainwindow/Form1.h"
#include "view/TimeUnit.h"

Document::Document(SignalStore& store, Form1& form1) : store_(store), form1_(form1) {
    connect(&form1, &Form1::documentOpened, this, [this](const QString& N) {
        fileName_ = N;
        emit opened(N);
        setModified(form1_.documentModified);
    });
    connect(&form1, &Form1::documentSaved, this, [this](const QString& N) {
        fileName_ = N;
        emit saved(N);
        setModified(form1_.documentModified);
    });
}

Document::~Document() = default;

void Document::setFileName(const QString& N) {
    fileName_ = N;
}

bool Document::modified() const {
    return form1_.documentModified;
}

// The flag is written even when it is unchanged, because Form1's own steps can change it without
// announcing; the signal fires only when it differs from the last announcement.
void Document::setModified(bool modified) {
    form1_.documentModified = modified;
    if (modified == lastModified_)
        return;
    lastModified_ = modified;
    emit modifiedChanged(modified);
}

void Document::setTimeUnit(std::optional<int> option) {
    // An empty option passes this check and clears the choice.
    if (option && (*option < 0 || *option >= TimeUnitOptions))
        return;
    if (option == timeUnit_)
        return;
    timeUnit_ = option;
    emit timeUnitChanged();
}

int Document::timeUnitOption() const {
    return timeUnit_.value_or(DefaultTimeUnitOption);
}

std::optional<double> Document::secondsPerUnit() const {
    return ::secondsPerUnit(timeUnit_);
}

void Document::storeChanged() {
    emit changed();
}
