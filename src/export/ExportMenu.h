#pragma once

#include <QObject>
#include <QString>

class QAction;
class QByteArray;
class Document;
class MainView;
class Platform;

// The exports in "&Visualizza": the document as a value change dump, as CSV columns in the
// traces' order, and as a picture of the ruler and the drawn rows.
class ExportMenu : public QObject {
    Q_OBJECT
public:
    ExportMenu(MainView& view, Document& document, Platform& platform);

    void mnuViewExportVcd_Click();
    void mnuViewExportCsv_Click();
    void mnuViewExportImage_Click();

    QAction* mnuViewExportVcd = nullptr;
    QAction* mnuViewExportCsv = nullptr;
    QAction* mnuViewExportImage = nullptr;

private:
    // True when a pin holds points; otherwise warns that there is nothing to export.
    bool anyPinToExport();
    // Writes an export chosen in a save dialog, with the warning of a failed save.
    void saveExport(const QString& filter, const QByteArray& bytes);

    MainView& view_;
    Document& document_;
    Platform& platform_;
};
