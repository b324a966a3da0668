#include "compare/CompareView.h"

#include "files/LoadDetails.h"
#include "files/PinFile.h"
#include "geometry/Traces.h"
#include "signal/SignalStore.h"
#include "ui/Platform.h"
#include "view/Document.h"
#include "view/MainView.h"

#include <QAction>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {

const QString OpenFilter =
    QStringLiteral("Pin File|*.in;*.out|Pin Input File|*.in|Pin Output File|*.out");

} // namespace

CompareView::CompareView(MainView& view, Document& document, Platform& platform)
    : store_(document.store()), platform_(platform), view_(view),
      reference_(std::make_unique<SignalStore>(platform)) {
    auto* bar = new QAction(this);
    bar->setSeparator(true);
    bar->setObjectName(QStringLiteral("mnuViewCompareSpaceBar"));
    view.addAction(MenuPlace::View, bar, MenuSection::ViewCompare);
    const auto item = [this](const char* name, const QString& caption,
                             void (CompareView::*handler)()) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        view_.addAction(MenuPlace::View, a, MenuSection::ViewCompare);
        return a;
    };
    mnuViewCompare = item("mnuViewCompare", QStringLiteral("Con&fronta con ..."),
                          &CompareView::mnuViewCompare_Click);
    // The keys are taken by the input filter; the captions show them.
    mnuViewCompareNext = item("mnuViewCompareNext", QStringLiteral("Differenza &successiva\tN"),
                              &CompareView::mnuViewCompareNext_Click);
    mnuViewComparePrevious =
        item("mnuViewComparePrevious", QStringLiteral("Differenza p&recedente\tShift+N"),
             &CompareView::mnuViewComparePrevious_Click);
    mnuViewCompareTolerance =
        item("mnuViewCompareTolerance", QStringLiteral("&Tolleranza del confronto ..."),
             &CompareView::mnuViewCompareTolerance_Click);
    mnuViewCompareClose = item("mnuViewCompareClose", QStringLiteral("Chi&udi confronto"),
                               &CompareView::mnuViewCompareClose_Click);
    askTolerance = [this](int32_t current) -> std::optional<int32_t> {
        bool ok = false;
        const int value = QInputDialog::getInt(
            &view_.window(), AppTitle,
            QStringLiteral("Differenze ignorate a ogni cambio (unità di tempo):"), current, 0,
            MaxTime, 1, &ok);
        return ok ? std::optional<int32_t>(value) : std::nullopt;
    };
    view.addInputFilter(this);
    view.addLayer(this);
    connect(&document, &Document::changed, this, &CompareView::scheduleRecompute);
    updateActions();
}

CompareView::~CompareView() {
    view_.removeLayer(this);
}

void CompareView::updateActions() {
    for (QAction* a : {mnuViewCompareNext, mnuViewComparePrevious, mnuViewCompareClose})
        a->setEnabled(comparing_);
}

void CompareView::mnuViewCompare_Click() {
    const FileChoice choice = platform_.openFileDialog(OpenFilter, DialogFileMustExist);
    if (!choice.cancelled())
        compareWith(choice.fullName);
}

bool CompareView::compareWith(const QString& fileName) {
    auto reference = std::make_unique<SignalStore>(platform_);
    PinFileDetails details;
    const PinFileLoad load = readPinFile(*reference, fileName, {}, &details);
    if (!load.readable) {
        platform_.messageBox(QStringLiteral("Impossibile leggere il file ") + fileName +
                                 QStringLiteral("."),
                             MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    if (load.errors != 0) {
        // Its wrong lines are listed as the open command lists them; the rest is compared.
        platform_.beep();
        platform_.messageBoxWithDetails(pinFileReport(load.errors), details.text(), MsgButtons::Ok,
                                        MsgIcon::Warning);
    }
    sortPins(*reference);
    reference_ = std::move(reference);
    comparing_ = true;
    marked_ = -1;
    recompute();
    updateActions();
    platform_.messageBox(compareSummary(differences_, pinsInOneOnly(*reference_, store_)),
                         MsgButtons::Ok, MsgIcon::Information);
    return true;
}

void CompareView::mnuViewCompareTolerance_Click() {
    const std::optional<int32_t> chosen = askTolerance(tolerance_);
    if (!chosen)
        return;
    tolerance_ = *chosen;
    if (comparing_)
        recompute();
}

void CompareView::mnuViewCompareClose_Click() {
    comparing_ = false;
    differences_.clear();
    marked_ = -1;
    updateActions();
    view_.surface().updateLayers();
}

void CompareView::scheduleRecompute() {
    // The store's change is announced inside the command: the comparison follows it after.
    if (!comparing_ || recomputePending_)
        return;
    recomputePending_ = true;
    QTimer::singleShot(0, this, [this] {
        recomputePending_ = false;
        if (comparing_)
            recompute();
    });
}

void CompareView::recompute() {
    // The reference is what is expected of the document.
    differences_ = compareStores(*reference_, store_, tolerance_);
    view_.surface().updateLayers();
}

void CompareView::mnuViewCompareNext_Click() {
    if (!comparing_)
        return;
    // From the marked difference on, or from the window's start.
    const int32_t after = marked_ >= 0 ? marked_ : view_.geometry().viewFrom - 1;
    int32_t best = -1;
    for (const Difference& d : differences_)
        if (d.from > after && (best < 0 || d.from < best))
            best = d.from;
    if (best < 0) {
        platform_.beep();
        return;
    }
    showDifferenceAt(best);
}

void CompareView::mnuViewComparePrevious_Click() {
    if (!comparing_)
        return;
    const int32_t before = marked_ >= 0 ? marked_ : view_.geometry().viewTo + 1;
    int32_t best = -1;
    for (const Difference& d : differences_)
        if (d.from < before && d.from > best)
            best = d.from;
    if (best < 0) {
        platform_.beep();
        return;
    }
    showDifferenceAt(best);
}

void CompareView::showDifferenceAt(int32_t time) {
    // The difference comes a tenth of the window from its left edge, unless it lies inside.
    const ViewGeometry g = view_.geometry();
    const int32_t width = g.viewTo - g.viewFrom;
    if (time < g.viewFrom || time > g.viewTo)
        view_.showFrom(time - width / 10);
    moveCursorA(time);
}

void CompareView::moveCursorA(int32_t time) {
    marked_ = time;
    if (cursorA)
        cursorA(time);
    view_.surface().updateLayers();
}

bool CompareView::eventFilter(QObject* watched, QEvent* event) {
    if (comparing_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_N && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            if (mods == Qt::ShiftModifier)
                mnuViewComparePrevious_Click();
            else
                mnuViewCompareNext_Click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CompareView::paintLayer(QPainter& painter) {
    if (!comparing_)
        return;
    const ViewGeometry g = view_.geometry();
    if (g.viewTo <= g.viewFrom)
        return;
    // The rows the traces take, as the traces themselves find them.
    const std::array<int16_t, PinCount> rows = view_.rows();
    const int hidden = view_.hiddenRows();
    const auto xOf = [&g](int32_t t) {
        return std::clamp<double>(xOfTime(g, std::clamp(t, g.viewFrom, g.viewTo)), g.plotLeft,
                                  g.plotRight);
    };

    painter.setRenderHint(QPainter::Antialiasing, false);
    // The reference behind a veil: wide and pale, so the document's own line shows through.
    painter.setPen(QPen(ReferenceColour, 3));
    for (int pin = 0; pin < PinCount; ++pin) {
        const int16_t row = rows[size_t(pin)];
        const PinSlot& slot = reference_->pin(pin);
        if (row == 0 || row <= hidden || slot.pointCount <= 0)
            continue;
        traceLines(reference_->points[portOf(pin)][bitOf(pin)], slot.pointCount, slot.type, g,
                   int16_t(row - hidden), [&painter](float x1, float y1, float x2, float y2) {
                       painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
                   });
    }
    // Every difference in the window: shaded on its row, marked on the ruler.
    painter.setPen(Qt::NoPen);
    for (const Difference& d : differences_) {
        if (d.to <= g.viewFrom || d.from > g.viewTo)
            continue;
        const double x1 = xOf(d.from);
        const double w = std::max(2.0, xOf(d.to) - x1);
        painter.fillRect(QRectF(x1, g.rulerY - 6, w, 5), MarkColour);
        const int16_t row = rows[size_t(d.pin)];
        if (row == 0 || row <= hidden)
            continue;
        const double base = g.rulerY + RowPitch * (row - hidden) + 20;
        painter.fillRect(QRectF(x1, base - LevelSwing - 6, w, LevelSwing + 12), ShadeColour);
    }
    if (!cursorA && marked_ >= g.viewFrom && marked_ <= g.viewTo) {
        painter.setPen(QPen(MarkColour, 1, Qt::DashLine));
        const double x = xOfTime(g, marked_);
        painter.drawLine(QPointF(x, g.rulerY), QPointF(x, view_.surface().height()));
    }
}
