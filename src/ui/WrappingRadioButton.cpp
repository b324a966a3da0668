/*
 * Paints an option button whose caption wraps. The style draws the indicator with the caption
 * removed; the caption, with a zero-width break inserted after each run of dots, is then laid out
 * with word wrap inside the style's contents rectangle, centred vertically, and drawn. The focus
 * frame is drawn around the laid-out lines rather than around the style's text area.
 */
#include "ui/WrappingRadioButton.h"

#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <QTextOption>

QString WrappingRadioButton::layoutText(const QString& caption) {
    QString text;
    text.reserve(caption.size() + 4);
    for (qsizetype i = 0; i < caption.size(); ++i) {
        text += caption[i];
        // Only the last dot of a run gets a break, and never a dot that ends the caption: "A..B"
        // becomes "A..", break, "B", while "End." stays as it is.
        const bool endOfDots = caption[i] == QLatin1Char('.') && i + 1 < caption.size() &&
                               caption[i + 1] != QLatin1Char('.');
        if (endOfDots)
            text += QChar(0x200B); // zero-width space: a line may break here
    }
    return text;
}

QRectF WrappingRadioButton::layOut(QTextLayout& layout, const QFont& font, const QRectF& room) {
    const qreal lineHeight = QFontMetricsF(font).height();
    layout.setFont(font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal widest = 0;
    int lines = 0;
    // Every line sits one font height below the one before, and `widest` keeps the widest natural
    // text, so the returned rectangle fits the text, not the room.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        line.setPosition(QPointF(0, lines * lineHeight));
        widest = std::max(widest, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    const qreal height = lines * lineHeight;
    return QRectF(room.left(), room.top() + (room.height() - height) / 2, widest, height);
}

void WrappingRadioButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the indicator; the caption is drawn here, wrapped.
    option.text.clear();
    painter.drawControl(QStyle::CE_RadioButton, option);
    option.text = caption;
    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    QTextLayout layout(layoutText(caption));
    const QRectF lines = layOut(layout, font(), contents);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    layout.draw(&painter, lines.topLeft());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The frame is widened by one pixel on each side of the text, then cut to the widget.
        focus.rect = lines.toAlignedRect().adjusted(-1, 0, 1, 0).intersected(rect());
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
