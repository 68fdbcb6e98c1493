#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QCheckBox;
class QFontMetrics;
class QLabel;
class QWidget;

namespace tavremik::ui {

inline const QColor kDesignGreen{0, 128, 0};

QIcon programIcon();

// Breaks a caption at spaces so that no line is wider than the width; a word wider than the
// width stands on a line of its own.
QString wrapAtSpaces(const QString& caption, const QFontMetrics& metrics, int width);

// A check box at a design position; its accessible name is the caption as given.
QCheckBox* makeCheckBox(QWidget* parent, const QString& objectName, const QString& caption);

QLabel* makeLabel(QWidget* parent, const QString& objectName, const QString& caption);

} // namespace tavremik::ui
