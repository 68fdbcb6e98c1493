#pragma once

#include "tavremik/compose.h"

#include <QString>

namespace tavremik::ui {

// The articles the windows ask for, composed from the built-in catalogue and the laboratory
// table texts, as the windows show them.
class ArticleComposer {
  public:
    struct Article {
        QString caption;
        QString text;
    };

    ArticleComposer();

    [[nodiscard]] Article topicArticle(const TopicComposeRequest& request) const;
    [[nodiscard]] QString combinedArticle(TopicSelection topics, LabTableSelection labTables) const;

  private:
    const ProtocolCatalogue& catalogue_;
    // Built once: the tables' texts are the same every time they are built, and building them
    // takes some microseconds.
    const LabTableTexts labTables_;
};

} // namespace tavremik::ui
