#include "articlecomposer.h"

#include "uitexts.h"

namespace tavremik::ui {

ArticleComposer::ArticleComposer() : catalogue_(builtInCatalogue()), labTables_(buildLabTables()) {}

ArticleComposer::Article ArticleComposer::topicArticle(const TopicComposeRequest& request) const
{
    const ComposedArticle article = composeTopicArticle(catalogue_, labTables_, request);
    return {fromCore(article.caption), fromCore(article.text)};
}

QString ArticleComposer::combinedArticle(TopicSelection topics, LabTableSelection labTables) const
{
    return fromCore(composeCombinedArticle(catalogue_, labTables_, topics, labTables));
}

} // namespace tavremik::ui
