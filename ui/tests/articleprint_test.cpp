#include "articleprinter.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using tavremik::ui::PainterArticlePrinter;

namespace {

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words pdftotext finds, with their boxes in points from the page's top left.
QList<Word> words(const QString& pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> found;
    for (const QRegularExpressionMatch& m : word.globalMatch(html))
        found.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    return found;
}

const QString kArticle = QStringLiteral("\r\n\r\nЦЕЛИАКИЯ\r\n  Обследование\r\n    Антитела к тканевой "
                                        "трансглутаминазе\r\nДиета без глютена пожизненно");

} // namespace

class ArticlePrintTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void fontFollowsText1_data();
    void fontFollowsText1();
    void longArticleGoesOnOverPages();

  private:
    QString print(const QString& name, const QString& article, bool bold, bool italic, qreal size);
    QTemporaryDir dir_;
};

void ArticlePrintTest::initTestCase()
{
    for (const char* tool : {"pdftotext", "pdffonts", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP("poppler-utils (pdftotext, pdffonts, pdfinfo) is not installed");
}

QString ArticlePrintTest::print(const QString& name, const QString& article, bool bold, bool italic, qreal size)
{
    const QString pdf = dir_.filePath(name + QStringLiteral(".pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    PainterArticlePrinter articlePrinter(printer);
    articlePrinter.setFontBold(bold);
    articlePrinter.setFontItalic(italic);
    articlePrinter.setFontSize(size);
    if (!articlePrinter.printText(article))
        qWarning("printing %s did not end", qPrintable(name));
    return pdf;
}

void ArticlePrintTest::fontFollowsText1_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<qreal>("size");
    QTest::newRow("regular 10") << false << false << 10.0;
    QTest::newRow("bold 14") << true << false << 14.0;
    QTest::newRow("italic 8") << false << true << 8.0;
    QTest::newRow("bold italic 16") << true << true << 16.0;
}

void ArticlePrintTest::fontFollowsText1()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(qreal, size);
    const QString pdf = print(QString::fromLatin1(QTest::currentDataTag()), kArticle, bold, italic, size);

    // Every line is there in Cyrillic, in order, the indents kept as the start of their line.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    qsizetype at = 0;
    for (const QString& line : kArticle.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype found = text.indexOf(line.trimmed(), at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("missing or out of order: ") + line + u'\n' + text));
        at = found;
    }

    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    const QStringList names = fonts.split(u'\n').mid(2).filter(QRegularExpression(QStringLiteral("\\S")));
    QVERIFY2(!names.isEmpty(), qPrintable(fonts));
    for (const QString& name : names) {
        QCOMPARE(name.contains(QStringLiteral("Bold")), bold);
        QCOMPARE(name.contains(QRegularExpression(QStringLiteral("Oblique|Italic"))), italic);
    }

    // The same text at 10 points regular: word heights scale with the size.
    const QList<Word> printed = words(pdf);
    const QList<Word> reference = words(print(QStringLiteral("reference"), kArticle, false, false, 10));
    QVERIFY(!printed.isEmpty());
    QCOMPARE(printed.size(), reference.size());
    const double ratio = (printed[0].yMax - printed[0].yMin) / (reference[0].yMax - reference[0].yMin);
    QVERIFY2(qAbs(ratio - size / 10) < 0.05 * size / 10, qPrintable(QString::number(ratio)));

    // From the top left of the first page: the first line's word starts the page.
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QCOMPARE(printed[0].text, QStringLiteral("ЦЕЛИАКИЯ"));
    QVERIFY2(printed[0].xMin < 72 && printed[0].yMin < 72 + 2 * 2 * size,
             qPrintable(QStringLiteral("%1, %2").arg(printed[0].xMin).arg(printed[0].yMin)));
}

void ArticlePrintTest::longArticleGoesOnOverPages()
{
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines.append(QStringLiteral("Строка %1 статьи").arg(i));
    const QString pdf = print(QStringLiteral("long"), lines.join(QStringLiteral("\r\n")), false, false, 12);

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY2(pages.hasMatch() && pages.captured(1).toInt() > 1, qPrintable(info));
    // No line lost or printed twice where a page breaks.
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (int i = 1; i <= 300; ++i)
        QCOMPARE(text.count(QStringLiteral("Строка %1 статьи").arg(i)), 1);
}

QTEST_MAIN(ArticlePrintTest)
#include "articleprint_test.moc"
