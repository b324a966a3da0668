#include "view/Document.h"

#include "mainwindow/Form1.h"
#include "view/TimeUnit.h"

Document::Document(SignalStore& store, Form1& form1) : store_(store), form1_(form1) {
    // A new application is a new run: the time unit is asked again.
    forgetTimeUnit();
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

void Document::setModified(bool modified) {
    form1_.documentModified = modified;
    if (modified == lastModified_)
        return;
    lastModified_ = modified;
    emit modifiedChanged(modified);
}

std::optional<int> Document::timeUnit() const {
    return chosenTimeUnit();
}

void Document::setTimeUnit(int option) {
    rememberTimeUnit(option);
}

int Document::timeUnitOption() const {
    return ::timeUnitOption();
}

void Document::storeChanged() {
    emit changed();
}
