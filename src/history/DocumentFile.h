#pragma once

#include <QObject>
#include <QString>

class QAction;
class Form1;
class Platform;

// The file the document belongs to, "&Salva" that writes it there again, and where the file
// dialogs open: in the folder of that file, else in the last folder chosen in a file dialog of
// this run, else in the start directory; a save dialog proposes the file's name.
class DocumentFile : public QObject {
    Q_OBJECT
public:
    DocumentFile(Form1& form1, Platform& platform);
    ~DocumentFile() override;

    // Saves to the document's file as "&Salva con nome ..." does after its dialog; without a
    // file, it is "&Salva con nome ...".
    void mnuFileSave_Click();

    // Opened, saved as, or recovered with its name; empty for a new document.
    QString fileName;
    QAction* mnuFileSave = nullptr;

private:
    Form1& form1_;
    Platform& platform_;
    QString lastFolder_;
};
