#include "qttranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavremik::ui {

QStringList qtTranslationFolders()
{
    const QString beside = QCoreApplication::applicationDirPath();
    return {beside, QDir(beside).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString installQtTranslations()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    for (const QString& folder : qtTranslationFolders()) {
        for (const QString& name : kQtTranslationFiles) {
            const QString file = QDir(folder).filePath(name);
            auto* translator = new QTranslator(QCoreApplication::instance());
            if (translator->load(file) && QCoreApplication::installTranslator(translator))
                return file;
            delete translator;
        }
    }
    return {};
}

} // namespace tavremik::ui
