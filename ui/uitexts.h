#pragma once

#include <QString>

namespace tavremik::ui::text {

inline const QString kTitle = QStringLiteral("Тавремик");
inline const QString kWholeArticle = QStringLiteral("Вся статья");
inline const QString kIncludeInArticle = QStringLiteral("Включить в статью:");
inline const QString kLabIndicators = QStringLiteral("Лабораторные показатели");
inline const QString kCombine = QStringLiteral("Комбинировать");
inline const QString kExit = QStringLiteral("Выход");
inline const QString kAbout = QStringLiteral("О программе");
inline const QString kExtraTab = QStringLiteral("Дополнительно   ");
inline const QString kFileMenu = QStringLiteral("Файл");
inline const QString kOpen = QStringLiteral("Открыть");
inline const QString kSave = QStringLiteral("Сохранить");
inline const QString kPrint = QStringLiteral("Печать");
inline const QString kCloseWindow = QStringLiteral("Закрыть окно");
inline const QString kAboutCredit = QStringLiteral("Тавремик Версия1.0 Автор:");
inline const QString kOk = QStringLiteral("Ok");
inline const QString kCombineHeading = QStringLiteral("Включить в статью темы");
inline const QString kArticle = QStringLiteral("Статья");
inline const QString kClassificationHeading = QStringLiteral("Международная классификация болезней (МКБ-10)");

} // namespace tavremik::ui::text
