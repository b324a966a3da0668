#include "mainwindow/Form1.h"

#include "export/Export.h"
#include "export/Picture.h"
#include "mainwindow/Form1View.h"
#include "measure/TimeUnit.h"
#include "pinconfig/Form2.h"
#include "signal/SignalStore.h"
#include "ui/DrawingSurface.h"
#include "ui/NumberText.h"
#include "ui/Platform.h"

#include <QAction>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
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

void Form1::createViewMenu() {
    mnuView = menuBar()->addMenu(QStringLiteral("&Visualizza"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    const auto item = [this](const char* name, const QString& caption, void (Form1::*handler)()) {
        QAction* a = mnuView->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuViewAll = item("mnuViewAll", QStringLiteral("&Mostra tutto"), &Form1::mnuViewAll_Click);
    mnuViewAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    mnuViewSpaceBar = mnuView->addSeparator();
    mnuViewSpaceBar->setObjectName(QStringLiteral("mnuViewSpaceBar"));
    mnuViewExportVcd = item("mnuViewExportVcd", QStringLiteral("Esporta &VCD ..."),
                            &Form1::mnuViewExportVcd_Click);
    mnuViewExportCsv = item("mnuViewExportCsv", QStringLiteral("Esporta &CSV ..."),
                            &Form1::mnuViewExportCsv_Click);
    mnuViewExportImage = item("mnuViewExportImage", QStringLiteral("Esporta &immagine ..."),
                              &Form1::mnuViewExportImage_Click);
}

bool Form1::anyPinToExport() {
    for (int i = 0; i < PinCount; ++i)
        if (store_.pin(i).pointCount > 0)
            return true;
    // Viewers take a dump without signals for a broken file: nothing is written.
    platform_.messageBox(QStringLiteral("Nessun pin da esportare."), MsgButtons::Ok,
                         MsgIcon::Warning);
    return false;
}

void Form1::saveExport(const QString& filter, const QByteArray& bytes) {
    const FileChoice choice = platform_.saveFileDialog(filter, ExportFlags);
    if (choice.cancelled())
        return;
    // A name typed without an extension takes the export's own.
    QString N = choice.fullName;
    if (QFileInfo(N).suffix().isEmpty())
        N += filter.mid(filter.lastIndexOf(QLatin1Char('*')) + 1);
    writeOrWarn(platform_, N, bytes);
}

void Form1::mnuViewExportVcd_Click() {
    if (!anyPinToExport())
        return;
    // The options follow VcdTimescale's order; the run's choice comes first, a microsecond
    // before any, and the measurements take it up.
    const int scale = platform_.chooseOption(
        AppTitle, QStringLiteral("Durata di un'unità di tempo:"),
        {QStringLiteral("1 ns"), QStringLiteral("1 µs"), QStringLiteral("1 ms")}, timeUnitOption());
    if (scale < 0)
        return;
    rememberTimeUnit(scale);
    saveExport(VcdFilter, vcdText(store_, VcdTimescale(scale)));
}

void Form1::mnuViewExportCsv_Click() {
    if (!anyPinToExport())
        return;
    // The columns follow the traces' order: present pins by order number, ties by PinIndex.
    std::vector<int> pins;
    std::vector<double> order(PinCount);
    for (int i = 0; i < PinCount; ++i) {
        order[size_t(i)] = valueOfText(form2_->Text1[size_t(i)]->text());
        if (store_.pin(i).pointCount > 0)
            pins.push_back(i);
    }
    std::stable_sort(pins.begin(), pins.end(),
                     [&order](int a, int b) { return order[size_t(a)] < order[size_t(b)]; });
    saveExport(CsvFilter, csvText(store_, pins));
}

void Form1::mnuViewExportImage_Click() {
    // A picture of the document rather than of the window: the ruler with its times and every
    // drawn pin's row, over the window shown or the whole document, as wide as asked.
    const Platform::OptionAndNumber choice = platform_.chooseOptionAndNumber(
        QStringLiteral("Esporta immagine"), QStringLiteral("Tempi da mostrare:"),
        {QStringLiteral("La finestra visibile (") + formatPlain(viewFrom) + QStringLiteral(" … ") +
             formatPlain(viewTo) + QLatin1Char(')'),
         QStringLiteral("Tutto il documento")},
        0, QStringLiteral("Larghezza in pixel:"),
        std::clamp(surface->innerWidth(), MinPictureWidth, MaxPictureWidth), MinPictureWidth,
        MaxPictureWidth);
    if (choice.option < 0)
        return;
    int32_t from = viewFrom, to = viewTo;
    if (choice.option == 1)
        documentWindow(store_, from, to);
    const PictureLayout layout = pictureLayout(pinDisplaysOf(*form2_), from, to, choice.number);

    const FileChoice file = platform_.saveFileDialog(ImageFilter, ExportFlags);
    if (file.cancelled())
        return;
    // A name typed without an extension is a PNG picture.
    QString N = file.fullName;
    if (QFileInfo(N).suffix().isEmpty())
        N += QStringLiteral(".png");
    const bool svg = N.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    writeOrWarn(platform_, N, svg ? pictureSvg(store_, layout) : picturePng(store_, layout));
}
