#pragma once

#include <QFont>
#include <QObject>
#include <QStaticText>
#include <QWidget>
#include <array>

class QAction;
class QDockWidget;
class Document;
class MainView;
class SignalStore;

// The ports' rows: each port with a present digital pin drawn as a bus of the byte its pins
// form, its value in hexadecimal inside every stretch wide enough for it, on the traces' time
// window and x mapping.
class PortBytesView : public QWidget {
    Q_OBJECT
public:
    PortBytesView(const SignalStore& store, MainView& view, QWidget* parent = nullptr);

    static constexpr int RowHeight = 34; // pixels per port row
    static constexpr int BusHeight = 20; // pixels from the bus's top line to its bottom line
    // Paints the rows with any painter (the widget, or an image in benchmarks); `xShift` moves
    // the traces' x into this widget's.
    void paintRows(QPainter& painter, int xShift);
    // The traces' x minus this widget's x for the same place in the main window.
    int xShift() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SignalStore& store_;
    MainView& view_;
    // Lays out "00" ... "FF" once for the font they are painted in.
    void prepareTexts(const QFont& font);

    std::array<QStaticText, 256> hexTexts_;
    QFont textFont_;
    bool textsReady_ = false;
};

// "Porte come byte" in "&Visualizza": shows and hides the ports' rows, a dock under the traces
// made the first time it is shown, redrawn whenever the view is.
class PortPanel : public QObject {
    Q_OBJECT
public:
    PortPanel(MainView& mainView, Document& document);

    QAction* mnuViewPorts = nullptr;
    QDockWidget* dock = nullptr; // null until first shown
    PortBytesView* view = nullptr;

private:
    void makeDock();

    const SignalStore& store_;
    MainView& view_;
    Document& document_;
};
