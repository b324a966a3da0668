#pragma once

#include "compare/Compare.h"

#include <QAbstractTableModel>
#include <QDockWidget>
#include <optional>
#include <vector>

class QComboBox;
class QSpinBox;
class QTableView;

// The rows of the list of differences: pin, from, to, length, expected, actual. It shows the
// differences it is given, those of one pin or all, in the order of a column.
class DifferenceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { PinColumn, FromColumn, ToColumn, LengthColumn, ExpectedColumn, ActualColumn };

    using QAbstractTableModel::QAbstractTableModel;

    // The differences, kept by reference until the next call.
    void setDifferences(const std::vector<Difference>* differences);
    // Shows only the pin's differences; -1 shows all.
    void setPin(int pin);
    int pin() const { return pin_; }
    // The document's time unit, for the lengths in seconds (see view/TimeUnit.h).
    void setTimeUnit(std::optional<int> option);
    // The index in the differences of a row, and the row of an index (-1 when not shown).
    int differenceAt(int row) const { return shown_[size_t(row)]; }
    int rowOf(int difference) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void rebuild();

    const std::vector<Difference>* differences_ = nullptr;
    std::vector<int> shown_; // indices into *differences_, in the order shown
    int pin_ = -1;
    std::optional<int> timeUnit_;
    int sortColumn_ = FromColumn;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// The dock "Differenze": the list, a choice of pin, the tolerance; its title counts the
// differences.
class DifferenceDock : public QDockWidget {
    Q_OBJECT
public:
    explicit DifferenceDock(QWidget* parent = nullptr);

    // Fills the list again; the pin chosen stays when it still differs.
    void setDifferences(const std::vector<Difference>* differences, int32_t tolerance);
    // Selects the difference's row without going to it.
    void select(int difference);

    DifferenceModel model;
    QTableView* list = nullptr;
    QComboBox* pins = nullptr;
    QSpinBox* tolerance = nullptr;

signals:
    // A row was opened (Enter, double-click): the index in the differences.
    void opened(int difference);
    void toleranceChosen(int32_t tolerance);

private:
    void pinChosen();
};

// "4061", or "fine" for the end of the document.
QString timeText(int32_t time);
// The length of a difference: "3", "3 (3 µs)" once the time unit is known, "" to the end.
QString lengthText(const Difference& difference, std::optional<int> timeUnit);
// "1", or "nessun valore".
QString differenceValueText(int32_t value);
