#pragma once

#include <QObject>
#include <QString>

class QAction;
class Document;
class MainView;
class Platform;

// "&Salva" that writes the document to its own file again, and where the file
// dialogs open: in the folder of that file, else in the last folder chosen in a file dialog of
// this run, else in the start directory; a save dialog proposes the file's name.
class DocumentFile : public QObject {
    Q_OBJECT
public:
    DocumentFile(MainView& view, Document& document, Platform& platform);
    ~DocumentFile() override;

    // Saves to the document's file as "&Salva con nome ..." does after its dialog; without a
    // file, it is "&Salva con nome ...".
    void mnuFileSave_Click();

    QAction* mnuFileSave = nullptr;

private:
    MainView& view_;
    Document& document_;
    Platform& platform_;
    QString lastFolder_;
};
