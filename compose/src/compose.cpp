#include "tavremik/compose.h"

#include <cmath>

namespace tavremik {

TopicSelection topicBit(TopicId topic)
{
    return TopicSelection().set(static_cast<std::size_t>(topicNumber(topic) - 1));
}

SectionSelection sectionBit(SectionKind kind)
{
    return SectionSelection().set(static_cast<std::size_t>(kind));
}

ComposedArticle ComposeTopicArticle(const ProtocolCatalogue& catalogue, const LabTableTexts& tables,
                                    const TopicComposeRequest& request)
{
    const Topic& topic = catalogue.topic(request.topic);
    ComposedArticle article{std::u16string(topic.articleCaption), {}};
    if (request.wholeArticle) {
        // "Вся статья" wins over section ticks, which the window keeps while the boxes are disabled
        article.text = topic.wholeArticleGenerator();
    } else {
        for (const SectionEntry& section : topic.sectionGenerators) {
            if (request.sections.test(static_cast<std::size_t>(section.kind)))
                article.text += section.generate();
        }
    }
    article.text = AppendLabTables(std::move(article.text), tables, request.labTables);
    return article;
}

std::u16string ComposeCombinedArticle(const ProtocolCatalogue& catalogue, const LabTableTexts& tables,
                                      TopicSelection topics, LabTableSelection labTables)
{
    std::u16string article;
    for (const Topic& topic : catalogue.topics()) {
        if (topics.test(static_cast<std::size_t>(topicNumber(topic.id) - 1)))
            article += topic.wholeArticleGenerator();
    }
    return AppendLabTables(std::move(article), tables, labTables);
}

WindowPosition CentreOnScreen(double screenWidth, double screenHeight, double windowWidth, double windowHeight)
{
    // nearbyint rounds half to even in the default rounding mode; integer division truncates
    const auto half = [](double difference) { return static_cast<long>(std::nearbyint(difference)) / 2; };
    return {half(screenWidth - windowWidth), half(screenHeight - windowHeight)};
}

}  // namespace tavremik
