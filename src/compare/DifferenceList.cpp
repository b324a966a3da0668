/*
 * Builds the "Differenze" dock. DifferenceModel shows a vector of Difference records held
 * elsewhere as a sortable table filtered by pin, and DifferenceDock wraps it in a table view with
 * a pin combo box and a tolerance spin box. The model keeps only a pointer to the records; shown_
 * holds their indices and is rebuilt whenever the records, the pin filter or the sort change, so
 * view rows map back to record indices through differenceAt and rowOf. The dock turns Enter and
 * double-click into opened(index) and spin box changes into toleranceChosen.
 */
#include "compare/DifferenceList.h"

#include "signal/SignalStore.h"
#include "view/TimeUnit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

QString timeText(int32_t time) {
    return time == EndOfTime ? QStringLiteral("fine") : QString::number(time);
}

// The subtraction is done in qint64 so it cannot overflow; e.g. from 4000 to 4061 passes 61 units
// to timeUnitsText.
QString lengthText(const Difference& d, std::optional<int> timeUnit) {
    return d.to == EndOfTime ? QString() : timeUnitsText(qint64(d.to) - d.from, timeUnit);
}

QString differenceValueText(int32_t value) {
    return value == NoValue ? QStringLiteral("nessun valore") : QString::number(value);
}

// The reset brackets the pointer change so views drop all rows before the old records can go away.
void DifferenceModel::setDifferences(const std::vector<Difference>* differences) {
    beginResetModel();
    differences_ = differences;
    rebuild();
    endResetModel();
}

// Only the length text depends on the time unit, so only that column is signalled; an empty list
// signals nothing.
void DifferenceModel::setTimeUnit(std::optional<int> option) {
    if (option == timeUnit_)
        return;
    timeUnit_ = option;
    if (!shown_.empty())
        emit dataChanged(index(0, LengthColumn), index(int(shown_.size()) - 1, LengthColumn),
                         {Qt::DisplayRole});
}

void DifferenceModel::setPin(int pin) {
    beginResetModel();
    pin_ = pin;
    rebuild();
    endResetModel();
}

// Linear search over the shown rows; -1 when the pin filter hides the difference.
int DifferenceModel::rowOf(int difference) const {
    const auto at = std::find(shown_.begin(), shown_.end(), difference);
    return at == shown_.end() ? -1 : int(at - shown_.begin());
}

// Filters by pin_, then sorts by sortColumn_ and sortOrder_; shown_ stays empty while there are no
// records.
void DifferenceModel::rebuild() {
    shown_.clear();
    if (!differences_)
        return;
    for (size_t i = 0; i < differences_->size(); ++i)
        if (pin_ < 0 || (*differences_)[i].pin == pin_)
            shown_.push_back(int(i));
    // Each column orders by its value, then by time and pin; a difference to the end of the
    // document is the longest.
    const std::vector<Difference>& d = *differences_;
    const auto key = [this, &d](int i) {
        const Difference& x = d[size_t(i)];
        int64_t k = 0;
        switch (sortColumn_) {
        case PinColumn:
            k = x.pin;
            break;
        case FromColumn:
            k = x.from;
            break;
        case ToColumn:
            k = x.to;
            break;
        case LengthColumn:
            k = int64_t(x.to) - x.from;
            break;
        case ExpectedColumn:
            k = x.expected;
            break;
        case ActualColumn:
            k = x.actual;
            break;
        default:
            break;
        }
        // Ties on the column value fall back to from, then pin; e.g. two rows of length 5 order by
        // their start time.
        return std::tuple(k, x.from, x.pin);
    };
    // Descending order compares the whole key reversed, so the tie-breakers are reversed too.
    const bool up = sortOrder_ == Qt::AscendingOrder;
    std::sort(shown_.begin(), shown_.end(),
              [&key, up](int a, int b) { return up ? key(a) < key(b) : key(b) < key(a); });
}

int DifferenceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

int DifferenceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ActualColumn + 1;
}

QVariant DifferenceModel::data(const QModelIndex& index, int role) const {
    // rebuild empties shown_ whenever differences_ is null, so a row within shown_ always has a
    // record behind it.
    if (!index.isValid() || size_t(index.row()) >= shown_.size())
        return {};
    const Difference& d = (*differences_)[size_t(shown_[size_t(index.row())])];
    // The pin column keeps the default alignment; every number column is right-aligned.
    if (role == Qt::TextAlignmentRole)
        return index.column() == PinColumn ? QVariant()
                                           : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case PinColumn:
        return pinTitle(d.pin);
    case FromColumn:
        return timeText(d.from);
    case ToColumn:
        return timeText(d.to);
    case LengthColumn:
        return lengthText(d, timeUnit_);
    case ExpectedColumn:
        return differenceValueText(d.expected);
    case ActualColumn:
        return differenceValueText(d.actual);
    default:
        return {};
    }
}

QVariant DifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The titles follow the order of the Column enum.
    static const char* const Titles[] = {"Pin", "Da", "A", "Durata", "Atteso", "Ottenuto"};
    return section >= 0 && section <= ActualColumn ? QString::fromLatin1(Titles[section])
                                                   : QVariant();
}

// The filter is unchanged, so the row count stays the same and only the order moves: a layout
// change is signalled rather than a reset.
void DifferenceModel::sort(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged();
    sortColumn_ = column;
    sortOrder_ = order;
    rebuild();
    emit layoutChanged();
}

namespace {

// Enter on a row opens it, as a double-click does.
class OpenOnEnter : public QObject {
public:
    // Parented to the view, the filter lives and dies with it.
    OpenOnEnter(QTableView* view, std::function<void()> open)
        : QObject(view), open_(std::move(open)) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return and Enter are consumed so the view does not also act on them; other keys pass
            // on.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                open_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> open_;
};

} // namespace

DifferenceDock::DifferenceDock(QWidget* parent) : QDockWidget(parent) {
    setObjectName(QStringLiteral("differenceDock"));
    setWindowTitle(QStringLiteral("Differenze"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    auto* pinLabel = new QLabel(QStringLiteral("&Pin:"), body);
    pins = new QComboBox(body);
    pins->setObjectName(QStringLiteral("differencePins"));
    pinLabel->setBuddy(pins);
    auto* toleranceLabel = new QLabel(QStringLiteral("&Tolleranza:"), body);
    tolerance = new QSpinBox(body);
    tolerance->setObjectName(QStringLiteral("differenceTolerance"));
    tolerance->setRange(0, MaxTime);
    tolerance->setKeyboardTracking(false);
    toleranceLabel->setBuddy(tolerance);
    bar->addWidget(pinLabel);
    bar->addWidget(pins);
    bar->addWidget(toleranceLabel);
    bar->addWidget(tolerance);
    bar->addStretch(1);
    layout->addLayout(bar);
    list = new QTableView(body);
    list->setObjectName(QStringLiteral("differenceList"));
    list->setModel(&model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Widths for the longest texts of each column, room for the sort mark included: measuring
    // the rows themselves would cost a pass over all of them at every fill.
    const QFontMetrics metrics = list->fontMetrics();
    // Three 'M' widths leave room for cell padding and the sort mark.
    const int room = metrics.horizontalAdvance(QLatin1Char('M')) * 3;
    // One sample text per column, in the order of the Column enum.
    const QString widest[] = {QStringLiteral("PIN A0"),        QStringLiteral("1000000"),
                              QStringLiteral("1000000"),       QStringLiteral("999999 (999.9 ms)"),
                              QStringLiteral("nessun valore"), QStringLiteral("nessun valore")};
    for (int column = 0; column <= DifferenceModel::ActualColumn; ++column)
        list->setColumnWidth(column, metrics.horizontalAdvance(widest[column]) + room);
    list->setSortingEnabled(true);
    // This goes through DifferenceModel::sort, so the first order is by start time, ascending.
    list->sortByColumn(DifferenceModel::FromColumn, Qt::AscendingOrder);
    layout->addWidget(list);
    setWidget(body);

    // Without a current row, Enter does nothing.
    const auto openCurrent = [this] {
        const QModelIndex index = list->currentIndex();
        if (index.isValid())
            emit opened(model.differenceAt(index.row()));
    };
    new OpenOnEnter(list, openCurrent);
    connect(list, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit opened(model.differenceAt(index.row())); });
    // activated fires only on a user's choice, so setCurrentIndex in setDifferences does not
    // refilter the model through here.
    connect(pins, &QComboBox::activated, this, &DifferenceDock::pinChosen);
    // With keyboard tracking off, a typed value is emitted once editing finishes, not at each
    // digit.
    connect(tolerance, &QSpinBox::valueChanged, this,
            [this](int value) { emit toleranceChosen(value); });
}

void DifferenceDock::setDifferences(const std::vector<Difference>* differences,
                                    int32_t chosenTolerance) {
    // Blocked so that showing the tolerance in use does not emit toleranceChosen back.
    const QSignalBlocker blocker(tolerance);
    tolerance->setValue(chosenTolerance);
    // The pins that differ, each once, in PinIndex order.
    std::vector<int> differing;
    // Only neighbouring repeats are dropped, so this relies on the records being grouped by pin.
    for (const Difference& d : *differences)
        if (differing.empty() || differing.back() != d.pin)
            differing.push_back(d.pin);
    // The current pin filter survives only if that pin still has differences; otherwise the filter
    // returns to all (-1).
    const int chosen = std::find(differing.begin(), differing.end(), model.pin()) != differing.end()
                           ? model.pin()
                           : -1;
    pins->clear();
    pins->addItem(QStringLiteral("Tutti"), -1);
    for (int pin : differing)
        pins->addItem(pinTitle(pin), pin);
    // findData gives -1 when the pin is not listed, which max turns into row 0, "Tutti".
    pins->setCurrentIndex(std::max(0, pins->findData(chosen)));
    // Detaching first turns setPin's rebuild into an empty one, so the new records are filtered
    // and sorted once, by the last call.
    model.setDifferences(nullptr);
    if (chosen != model.pin())
        model.setPin(chosen);
    model.setDifferences(differences);
    // The title counts all differences, whatever pin is chosen.
    setWindowTitle(QStringLiteral("Differenze (%1)").arg(differences->size()));
}

void DifferenceDock::pinChosen() {
    model.setPin(pins->currentData().toInt());
}

void DifferenceDock::select(int difference) {
    const int row = model.rowOf(difference);
    // A difference hidden by the pin filter leaves no row selected.
    if (row < 0) {
        list->clearSelection();
        return;
    }
    const QModelIndex index = model.index(row, 0);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    list->scrollTo(index);
}
