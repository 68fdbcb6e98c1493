// ui/articlefilecommands.h — owned by the files engineer; you write a stub first
#pragma once
#include <QObject>
class QWidget;
namespace tavremik::ui {
class ArticleEdit;  // your Text1 class, declared in ui/articleedit.h
class ArticleFileCommands : public QObject {
    Q_OBJECT
public:
    ArticleFileCommands(QWidget* window, ArticleEdit* text);
public slots:
    void openArticleFile();
    void saveArticleFile();
    void printArticle();
};
}  // namespace tavremik::ui
