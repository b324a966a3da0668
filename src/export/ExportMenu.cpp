#include "export/ExportMenu.h"

#include "export/Export.h"
#include "export/Picture.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"
#include "ui/NumberText.h"
#include "ui/Platform.h"
#include "view/Document.h"
#include "view/MainView.h"

#include <QAction>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace {

const QString VcdFilter = QStringLiteral("File VCD|*.vcd");
const QString CsvFilter = QStringLiteral("File CSV|*.csv");
const QString ImageFilter = QStringLiteral("Immagine PNG|*.png|Immagine SVG|*.svg");
// As "&Salva con nome ...": ask before overwriting, the directory must exist.
constexpr int ExportFlags = DialogOverwritePrompt | DialogPathMustExist;

// Writes an export, with the warning of a failed save.
void writeOrWarn(Platform& platform, const QString& fileName, const QByteArray& bytes) {
    if (!writeExportFile(fileName, bytes))
        platform.messageBox(QStringLiteral("Impossibile salvare il file ") + fileName +
                                QStringLiteral("."),
                            MsgButtons::Ok, MsgIcon::Warning);
}

} // namespace

ExportMenu::ExportMenu(MainView& view, Document& document, Platform& platform)
    : view_(view), document_(document), platform_(platform) {
    const auto item = [this](const char* name, const QString& caption,
                             void (ExportMenu::*handler)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        view_.addAction(MenuPlace::View, a, MenuSection::ViewExport);
        return a;
    };
    mnuViewExportVcd = item("mnuViewExportVcd", QStringLiteral("Esporta &VCD ..."),
                            &ExportMenu::mnuViewExportVcd_Click);
    mnuViewExportCsv = item("mnuViewExportCsv", QStringLiteral("Esporta &CSV ..."),
                            &ExportMenu::mnuViewExportCsv_Click);
    mnuViewExportImage = item("mnuViewExportImage", QStringLiteral("Esporta &immagine ..."),
                              &ExportMenu::mnuViewExportImage_Click);
}

bool ExportMenu::anyPinToExport() {
    for (int i = 0; i < PinCount; ++i)
        if (document_.store().pin(i).pointCount > 0)
            return true;
    // Viewers take a dump without signals for a broken file: nothing is written.
    platform_.messageBox(QStringLiteral("Nessun pin da esportare."), MsgButtons::Ok,
                         MsgIcon::Warning);
    return false;
}

void ExportMenu::saveExport(const QString& filter, const QByteArray& bytes) {
    const FileChoice choice = platform_.saveFileDialog(filter, ExportFlags);
    if (choice.cancelled())
        return;
    // A name typed without an extension takes the export's own.
    QString N = choice.fullName;
    if (QFileInfo(N).suffix().isEmpty())
        N += filter.mid(filter.lastIndexOf(QLatin1Char('*')) + 1);
    writeOrWarn(platform_, N, bytes);
}

void ExportMenu::mnuViewExportVcd_Click() {
    if (!anyPinToExport())
        return;
    // The options follow VcdTimescale's order; the document's choice comes first, a microsecond
    // before any, and the measurements take it up.
    const int scale = platform_.chooseOption(
        AppTitle, QStringLiteral("Durata di un'unità di tempo:"),
        {QStringLiteral("1 ns"), QStringLiteral("1 µs"), QStringLiteral("1 ms")},
        document_.timeUnitOption());
    if (scale < 0)
        return;
    document_.setTimeUnit(scale);
    saveExport(VcdFilter, vcdText(document_.store(), VcdTimescale(scale)));
}

void ExportMenu::mnuViewExportCsv_Click() {
    if (!anyPinToExport())
        return;
    // The columns follow the traces' order: present pins by order number, ties by PinIndex.
    std::vector<int> pins;
    for (int i : view_.pinOrder())
        if (document_.store().pin(i).pointCount > 0)
            pins.push_back(i);
    saveExport(CsvFilter, csvText(document_.store(), pins));
}

void ExportMenu::mnuViewExportImage_Click() {
    // A picture of the document rather than of the window: the ruler with its times and every
    // drawn pin's row, over the window shown or the whole document, as wide as asked.
    const ViewGeometry g = view_.geometry();
    const Platform::OptionAndNumber choice = platform_.chooseOptionAndNumber(
        QStringLiteral("Esporta immagine"), QStringLiteral("Tempi da mostrare:"),
        {QStringLiteral("La finestra visibile (") + formatPlain(g.viewFrom) +
             QStringLiteral(" … ") + formatPlain(g.viewTo) + QLatin1Char(')'),
         QStringLiteral("Tutto il documento")},
        0, QStringLiteral("Larghezza in pixel:"),
        std::clamp(view_.surface().innerWidth(), MinPictureWidth, MaxPictureWidth), MinPictureWidth,
        MaxPictureWidth);
    if (choice.option < 0)
        return;
    int32_t from = g.viewFrom, to = g.viewTo;
    if (choice.option == 1)
        documentWindow(document_.store(), from, to);
    const PictureLayout layout = pictureLayout(view_.pinDisplays(), from, to, choice.number);

    const FileChoice file = platform_.saveFileDialog(ImageFilter, ExportFlags);
    if (file.cancelled())
        return;
    // A name typed without an extension is a PNG picture.
    QString N = file.fullName;
    if (QFileInfo(N).suffix().isEmpty())
        N += QStringLiteral(".png");
    const bool svg = N.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    writeOrWarn(platform_, N,
                svg ? pictureSvg(document_.store(), layout)
                    : picturePng(document_.store(), layout));
}
