#pragma once

#include "compare/Compare.h"
#include "ui/DrawingSurface.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class Document;
class MainView;
class Platform;
class SignalStore;

// Comparing the document with a reference pin file in the main window: the reference's traces
// over the document's rows, every difference shaded on its row and marked on the ruler, and
// keys to go from one difference to the next. Items of "&Visualizza".
class CompareView : public QObject, public ViewLayer {
    Q_OBJECT
public:
    CompareView(MainView& view, Document& document, Platform& platform);
    ~CompareView() override;

    void mnuViewCompare_Click();
    void mnuViewCompareNext_Click();
    void mnuViewComparePrevious_Click();
    void mnuViewCompareTolerance_Click();
    void mnuViewCompareClose_Click();

    // Loads `fileName` as the reference and compares; false, with a warning, when it cannot
    // be read.
    bool compareWith(const QString& fileName);
    bool comparing() const { return comparing_; }
    const std::vector<Difference>& differences() const { return differences_; }
    const SignalStore& reference() const { return *reference_; }
    int32_t tolerance() const { return tolerance_; }
    // The time the last move to a difference marked, or -1.
    int32_t marked() const { return marked_; }
    // Puts the measuring cursor A at a time; unset, the layer draws its own marker.
    std::function<void(int32_t)> cursorA;

    // Asks for the tolerance in time units, showing the current one; nothing when cancelled.
    std::function<std::optional<int32_t>(int32_t current)> askTolerance;

    QAction* mnuViewCompare = nullptr;
    QAction* mnuViewCompareNext = nullptr;
    QAction* mnuViewComparePrevious = nullptr;
    QAction* mnuViewCompareTolerance = nullptr;
    QAction* mnuViewCompareClose = nullptr;

    // Colours of the layer.
    static inline const QColor ReferenceColour{128, 128, 128, 120};
    static inline const QColor ShadeColour{255, 0, 0, 48};
    static inline const QColor MarkColour{220, 0, 0};

    void paintLayer(QPainter& painter) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recompute();
    void scheduleRecompute();
    void updateActions();
    // Shows the stretch from `time` on: the window moves there, keeping its width.
    void showDifferenceAt(int32_t time);
    // Marks the difference stepped to: cursor A goes there when the window has cursors,
    // otherwise this layer draws a marker.
    void moveCursorA(int32_t time);

    SignalStore& store_;
    Platform& platform_;
    MainView& view_;
    std::unique_ptr<SignalStore> reference_;
    std::vector<Difference> differences_;
    int32_t tolerance_ = 0;
    int32_t marked_ = -1;
    bool comparing_ = false;
    bool recomputePending_ = false;
};
