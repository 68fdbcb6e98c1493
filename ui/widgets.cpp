#include "widgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>

namespace tavremik::ui {

namespace {

class EnterPresses : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

} // namespace

QIcon programIcon()
{
    // One icon for every window and button. Each new icon puts its own renderings into the
    // pixmap cache, so sixteen new ones on every load of the selection window would pile up
    // there until the cache's 10 MB limit. Never deleted: it lives as long as the program.
    static const QIcon* const icon = [] {
        auto* shared = new QIcon;
        // drawn at every size it is shown at, so it stays crisp at 1x, 1.5x and 2x
        shared->addFile(QStringLiteral(":/images/tavremik.png"), QSize(32, 32));
        for (int size : {16, 24, 48, 64})
            shared->addFile(QStringLiteral(":/images/tavremik-%1.png").arg(size), QSize(size, size));
        return shared;
    }();
    return *icon;
}

QString wrapAtSpaces(const QString& caption, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(caption) <= width)
        return caption;
    const QStringList words = caption.split(QLatin1Char(' '));
    QString out;
    QString line;
    for (const QString& word : words) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
            out += line + QLatin1Char('\n');
            line = word;
        } else {
            line = candidate;
        }
    }
    return out + line;
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(objectName);
    box->setAccessibleName(caption);
    return box;
}

QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(objectName);
    label->setAccessibleName(caption);
    return label;
}

void pressOnEnter(QAbstractButton* button)
{
    button->installEventFilter(new EnterPresses(button));
}

} // namespace tavremik::ui
