#include "articleedit.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using tavremik::ui::ArticleEdit;

class ArticleEditTest : public QObject {
    Q_OBJECT
  private slots:
    void roundTrip_data();
    void roundTrip();
    void crLfIsTheOnlyLineBreak();
    void typedLineBreakBecomesCrLf();
    void bufferLooks();
    void newTextStartsAtTheTopLeftUnmodifiedWithoutUndo();
};

void ArticleEditTest::roundTrip_data()
{
    QTest::addColumn<QString>("article");
    QTest::addColumn<int>("lines");
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("crlf lines") << QStringLiteral("\r\n\r\nI. Title\r\n  indented  ") << 4;
    QTest::newRow("trailing crlf") << QStringLiteral("a\r\n") << 2;
    QTest::newRow("lone lf") << QStringLiteral("a\nb\r\nc") << 2;
    QTest::newRow("lone cr") << QStringLiteral("a\rb") << 1;
    QTest::newRow("lf cr pair") << QStringLiteral("a\n\rb") << 1;
    QTest::newRow("cr cr lf") << QStringLiteral("a\r\r\nb") << 2;
    QTest::newRow("unicode separators") << QStringLiteral("a\u2028b\u2029c") << 1;
    QTest::newRow("frame markers") << QStringLiteral("a\uFDD0b\uFDD1") << 1;
    QTest::newRow("no-break space") << QStringLiteral("10\u00A0мг") << 1;
    QTest::newRow("stand-ins already present")
        << QStringLiteral("\uE000\uE00A\uE00D\uE028\uE029\uE0D0\uE0D1\uE000") << 1;
    QTest::newRow("cyrillic and tab") << QStringLiteral("Омепразол\t20 мг\r\nДа") << 2;
}

// Whatever the article holds comes back unchanged, and the widget shows one line per CR LF.
void ArticleEditTest::roundTrip()
{
    QFETCH(QString, article);
    QFETCH(int, lines);
    ArticleEdit edit;
    edit.setArticleText(article);
    QCOMPARE(edit.document()->blockCount(), lines);
    QCOMPARE(edit.articleText(), article);
}

// A lone LF or CR stays inside its line; its neighbours are on the same block.
void ArticleEditTest::crLfIsTheOnlyLineBreak()
{
    ArticleEdit edit;
    edit.setArticleText(QStringLiteral("ab\ncd\r\nef\rgh"));
    QCOMPARE(edit.document()->blockCount(), 2);
    QCOMPARE(edit.document()->firstBlock().text().size(), 5);
    QCOMPARE(edit.document()->lastBlock().text().size(), 5);
    QVERIFY(edit.document()->firstBlock().text().startsWith(QStringLiteral("ab")));
    QVERIFY(edit.document()->firstBlock().text().endsWith(QStringLiteral("cd")));
}

// Enter typed by the user is a line break of the article.
void ArticleEditTest::typedLineBreakBecomesCrLf()
{
    ArticleEdit edit;
    edit.setArticleText(QStringLiteral("ab"));
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("cd"));
    QCOMPARE(edit.articleText(), QStringLiteral("ab\r\ncd"));
}

void ArticleEditTest::bufferLooks()
{
    ArticleEdit edit;
    QCOMPARE(edit.objectName(), QStringLiteral("Text1"));
    QCOMPARE(edit.lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// Filled through its document, the box must still behave as after the widget's own setPlainText.
void ArticleEditTest::newTextStartsAtTheTopLeftUnmodifiedWithoutUndo()
{
    ArticleEdit edit;
    edit.resize(200, 100);
    edit.show();
    QString article;
    for (int line = 0; line < 500; ++line)
        article += QStringLiteral("\r\n") + QStringLiteral("строка %1 ").arg(line).repeated(10);
    edit.setArticleText(article);
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QVERIFY(edit.verticalScrollBar()->value() > 0);
    QVERIFY(edit.horizontalScrollBar()->value() > 0);
    QVERIFY(edit.document()->isModified());

    edit.setArticleText(article);
    QCOMPARE(edit.textCursor().position(), 0);
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
    QCOMPARE(edit.horizontalScrollBar()->value(), 0);
    QVERIFY(!edit.document()->isModified());
    QVERIFY(!edit.document()->isUndoAvailable());
    QTest::keyClicks(&edit, QStringLiteral("y"));
    QVERIFY(edit.document()->isUndoAvailable());
    QCOMPARE(edit.articleText().left(11), QStringLiteral("y\r\nстрока 0"));
}

QTEST_MAIN(ArticleEditTest)
#include "articleedit_test.moc"
