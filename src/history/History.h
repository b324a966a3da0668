#pragma once

#include "signal/SignalStore.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// The steps that can be undone and redone. Each step remembers the pins a user command changed,
// before and after, never the whole store: one pin for most commands, every pin it changed for a
// command on the whole store (AllPins). A file command that replaces the document (New, Open, a
// recent file) is one whole-document step: every pin, and how the document was shown and named.
// The oldest steps are dropped once the history would hold more than MaxBytes.
class History : public StoreWatcher {
public:
    static constexpr size_t MaxBytes = size_t(64) << 20;

    // What a pin holds: its slot and its points.
    struct PinState {
        int16_t pointCount = 0;
        int16_t type = 0;
        std::vector<SignalPoint> points;
        bool operator==(const PinState& other) const;
    };
    // How the pin is shown: its check mark and order number in the configuration dialog.
    struct Display {
        bool visible = false;
        QString order;
    };
    // One pin of a step: what it held and how it was shown, before and after the command.
    struct PinChange {
        int pin = -1;
        PinState before, after;
        Display displayBefore, displayAfter;
    };
    // Beside the pins, what a whole-document step brings back: the configuration dialog's rows
    // and order mode, the main window's caption, unsaved-changes flag and visible window, and
    // the file the document belongs to.
    struct DocumentState {
        std::array<Display, PinCount> displays;
        int16_t orderMode = -1;
        QString caption;
        bool modified = false;
        QString fileName;
        int32_t viewFrom = 0, viewTo = 0;
        std::array<int, 4> scroll{}; // HScroll1: value, maximum, small and large change
        bool operator==(const DocumentState& other) const;
    };
    struct Step {
        QString what;                   // "eliminazione PIN B3"
        std::vector<PinChange> changes; // in pin order; never empty once recorded
        bool whole = false;             // a whole-document step: changes hold every pin
        DocumentState documentBefore, documentAfter;
        size_t bytes() const;
    };

    explicit History(SignalStore& store);

    // Called whenever a step is recorded or the history is emptied.
    std::function<void()> changed;
    // Called when a user command has changed the store (a step was recorded) and when the store
    // was emptied.
    std::function<void()> storeChanged;
    // Reads how a pin is shown, so that a step can show it again as it was; unset: not kept.
    std::function<Display(int pin)> display;
    // Reads the document's state beside the pins for a whole-document step; unset: not kept.
    std::function<DocumentState()> documentState;
    // Told when a file command begins to replace the document (true), before it touches the
    // store, and when it has ended (false): meanwhile the store may hold neither document.
    std::function<void(bool begun)> documentReplacing;

    bool canUndo() const { return next_ > 0; }
    bool canRedo() const { return next_ < steps_.size(); }
    // "eliminazione PIN B3": what undo or redo would take back or bring back.
    QString undoWhat() const;
    QString redoWhat() const;
    // Puts the pins of the last step back as they were before it (undo) or after it (redo).
    // Returns that step, or nullptr when there was nothing to do.
    const Step* undo();
    const Step* redo();
    void clear();

    size_t size() const { return steps_.size(); }
    // The step undo would take back, or nullptr.
    const Step* lastStep() const { return next_ > 0 ? &steps_[next_ - 1] : nullptr; }
    size_t bytes() const { return bytes_; }
    // True while the pin is absent because an undo or a redo removed it: an editor still open on
    // it must not bring it back.
    bool removedByHistory(int pin) const { return (removed_ >> pin) & 1U; }

    void commandBegins(const QString& what, int pinIndex) override;
    void commandEnds() override;
    void storeEmptied() override;
    void documentBegins(const QString& what) override;
    void documentEnds() override;

private:
    PinState stateOf(int pin) const;
    void restore(int pin, const PinState& state);
    // Ends the branch that could be redone, adds the step and drops the oldest beyond MaxBytes.
    void record(Step step);

    SignalStore& store_;
    std::deque<Step> steps_;
    size_t next_ = 0; // steps_[next_] is the first step to redo
    size_t bytes_ = 0;
    int depth_ = 0; // commands open one inside another
    Step pending_;
    bool pendingAll_ = false; // the open command may change any pin
    int documentDepth_ = 0;   // file commands open one inside another
    Step pendingDocument_;
    uint32_t removed_ = 0;
};
