#include "articlefilecommands.h"

#include <QWidget>

namespace tavremik::ui {

// Placeholder until the Windows-1251 file layer arrives: the commands exist and do nothing.
ArticleFileCommands::ArticleFileCommands(QWidget* window, ArticleEdit* /*text*/) : QObject(window) {}

void ArticleFileCommands::openArticleFile() {}
void ArticleFileCommands::saveArticleFile() {}
void ArticleFileCommands::printArticle() {}

}  // namespace tavremik::ui
