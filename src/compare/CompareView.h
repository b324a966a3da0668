#pragma once

#include "compare/Compare.h"
#include "ui/DrawingSurface.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QFileSystemWatcher;
class DifferenceDock;
class Document;
class MainView;
class Platform;
class SignalStore;

// Comparing the document with a reference pin file in the main window: the reference's traces
// over the document's rows, every difference shaded on its row and marked on the ruler, the
// dock "Differenze" listing them, and keys to go from one difference to the next. Going to a
// difference zooms onto it, shows its pin's row and outlines it; the measuring cursors stay. A
// change to the document, a new tolerance, another reference or the reference's file written
// again compares again at once. Items of "&Visualizza".
class CompareView : public QObject, public ViewLayer {
    Q_OBJECT
public:
    CompareView(MainView& view, Document& document, Platform& platform);
    ~CompareView() override;

    void mnuViewCompare_Click();
    void mnuViewCompareNext_Click();
    void mnuViewComparePrevious_Click();
    void mnuViewCompareList_Click();
    void mnuViewCompareTolerance_Click();
    void mnuViewCompareClose_Click();

    // Loads `fileName` as the reference and compares; false, with a warning, when it cannot
    // be read.
    bool compareWith(const QString& fileName);
    bool comparing() const { return comparing_; }
    const std::vector<Difference>& differences() const { return differences_; }
    const SignalStore& reference() const { return *reference_; }
    int32_t tolerance() const { return tolerance_; }
    // Compares again with another tolerance.
    void setTolerance(int32_t tolerance);
    // The difference gone to, as an index into differences(), or -1.
    int current() const { return current_; }
    // The time of the difference gone to, or -1.
    int32_t marked() const;
    // Goes to a difference (an index into differences()): zoomed onto, its row shown, outlined,
    // told in the status bar and selected in the list.
    void goTo(int difference);
    // "Differenza 3 di 12 · PIN A0 · 4061–4064 (3) · atteso 1, ottenuto 0": numbered in the
    // order of the walk, by time, then by pin.
    QString statusText(int difference) const;
    // The dock, made at the first comparison; null before.
    DifferenceDock* dock() const { return dock_; }

    // Asks for the tolerance in time units, showing the current one; nothing when cancelled.
    std::function<std::optional<int32_t>(int32_t current)> askTolerance;

    QAction* mnuViewCompare = nullptr;
    QAction* mnuViewCompareNext = nullptr;
    QAction* mnuViewComparePrevious = nullptr;
    QAction* mnuViewCompareList = nullptr; // shows or hides the dock "Differenze"
    QAction* mnuViewCompareTolerance = nullptr;
    QAction* mnuViewCompareClose = nullptr;

    // Colours of the layer.
    static inline const QColor ReferenceColour{128, 128, 128, 120};
    static inline const QColor ShadeColour{255, 0, 0, 48};
    static inline const QColor MarkColour{220, 0, 0};
    // The difference gone to and its pin's label.
    static inline const QColor CurrentColour{0, 90, 230};

    void paintLayer(QPainter& painter) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recompute();
    void scheduleRecompute();
    // The reference's file was written or replaced: read again a moment later, quietly.
    void referenceFileChanged();
    void updateActions();
    // The differences shown again: list, walk, status.
    void differencesChanged();
    // The difference gone to, told in the status bar; none when empty.
    void showStatus(const QString& text);
    // The time unit was chosen: the lengths shown in seconds follow.
    void timeUnitChanged();
    // One step of the walk, forwards or back; past either end it asks to start again.
    void step(bool forwards);
    // The window of time that shows a difference readably, with context on both sides.
    std::pair<int32_t, int32_t> windowFor(const Difference& difference) const;

    SignalStore& store_;
    Document& document_;
    Platform& platform_;
    MainView& view_;
    std::unique_ptr<SignalStore> reference_;
    QString referenceName_;
    QFileSystemWatcher* watcher_ = nullptr; // the reference's file, while comparing
    bool reloadPending_ = false;
    std::vector<Difference> differences_;
    DifferenceDock* dock_ = nullptr;
    QLabel* status_ = nullptr;  // in the window's status bar, made when first needed
    std::vector<int> walk_;     // indices into differences_ by time, then pin
    std::vector<int> walkStep_; // the place in walk_ of each difference
    int current_ = -1;
    int32_t tolerance_ = 0;
    bool comparing_ = false;
    bool recomputePending_ = false;
};
