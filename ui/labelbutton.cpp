/*
 * Paints a push button as a flat coloured block with wrapped text, while focus, keys and clicks
 * stay with QPushButton. The base painting is not called, so a pressed or disabled button looks no
 * different.
 */
#include "labelbutton.h"

#include "twips.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace tavremik::ui {

LabelButton::LabelButton(const QString& caption, const QColor& text, const QColor& background, QWidget* parent)
    : QPushButton(caption, parent), text_(text), background_(background)
{
    setFont(designFont(8.25, true));
    setAccessibleName(caption);
    setFocusPolicy(Qt::StrongFocus);
    setFlat(true);
    // Enter presses the focused button even outside a dialog.
    setAutoDefault(true);
    setCursor(Qt::PointingHandCursor);
}

void LabelButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setPen(text_);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        // initFrom also sets rect, so the inset must follow it: a 150 x 17 button gets a 148 x 15
        // frame.
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        focus.backgroundColor = background_;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace tavremik::ui
