#pragma once

#include <QRadioButton>
#include <QRectF>

class QTextLayout;

// An option button whose caption wraps onto further lines when its designed box is more than one
// line high and the caption is wider than the box. A line may break at a blank or after a run of
// dots ("Input..Analog..|Output"); lines are one font height apart and centred in the box. The
// caption text itself stays as designed.
class WrappingRadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

    // The caption as it is laid out: a break opportunity after each run of dots.
    static QString layoutText(const QString& caption);
    // Lays `caption` out in `font` inside `room`; returns the rectangle its lines take.
    static QRectF layOut(QTextLayout& layout, const QFont& font, const QRectF& room);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole box answers a click, second line included.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
