#include "tavremik/compose.h"

namespace tavremik {
namespace {

std::size_t labTablesSize(const LabTableTexts& tables, LabTableSelection ticked)
{
    std::size_t size = 0;
    for (std::size_t n = 0; n < tables.texts.size(); ++n)
        size += ticked.test(n) ? tables.texts[n].size() : 0;
    return size;
}

}  // namespace

TopicSelection topicBit(TopicId topic)
{
    return TopicSelection().set(static_cast<std::size_t>(topicNumber(topic) - 1));
}

SectionSelection sectionBit(SectionKind kind)
{
    return SectionSelection().set(static_cast<std::size_t>(kind));
}

ComposedArticle composeTopicArticle(const ProtocolCatalogue& catalogue, const LabTableTexts& tables,
                                    const TopicComposeRequest& request)
{
    const Topic& topic = catalogue.topic(request.topic);
    // "Вся статья" wins over section ticks, which the window keeps while the boxes are disabled
    const auto included = [&](const SectionEntry& section) {
        return request.wholeArticle || request.sections.test(static_cast<std::size_t>(section.kind));
    };
    std::size_t size = labTablesSize(tables, request.labTables);
    for (const SectionEntry& section : topic.sectionGenerators)
        size += included(section) ? section.generate.size() : 0;

    ComposedArticle article{std::u16string(topic.articleCaption), {}};
    article.text.reserve(size);
    for (const SectionEntry& section : topic.sectionGenerators) {
        if (included(section))
            section.generate.appendTo(article.text);
    }
    article.text = appendLabTables(std::move(article.text), tables, request.labTables);
    return article;
}

std::u16string composeCombinedArticle(const ProtocolCatalogue& catalogue, const LabTableTexts& tables,
                                      TopicSelection topics, LabTableSelection labTables)
{
    const auto ticked = [&](const Topic& topic) {
        return topics.test(static_cast<std::size_t>(topicNumber(topic.id) - 1));
    };
    std::size_t size = labTablesSize(tables, labTables);
    for (const Topic& topic : catalogue.topics())
        size += ticked(topic) ? topic.wholeArticleGenerator.size() : 0;

    std::u16string article;
    article.reserve(size);
    for (const Topic& topic : catalogue.topics()) {
        if (ticked(topic))
            topic.wholeArticleGenerator.appendTo(article);
    }
    return appendLabTables(std::move(article), tables, labTables);
}

}  // namespace tavremik
