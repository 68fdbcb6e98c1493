#include "tavremik/articlefile.h"

#include "platform.h"
#include "seam.h"

#include <new>
#include <utility>

namespace tavremik::articlefile {
namespace {

// Every lone CR becomes CR LF and the text gets a final CR LF unless it already ends a line.
QString terminateLines(QString text)
{
    if (text.isEmpty())
        return text;
    const qsizetype n = text.size();
    qsizetype loneCrs = 0;
    for (qsizetype i = text.indexOf(u'\r'); i >= 0; i = text.indexOf(u'\r', i + 1))
        if (i + 1 == n || text.at(i + 1) != u'\n')
            ++loneCrs;
    const bool endsLine = text.at(n - 1) == u'\r' || text.endsWith(u"\r\n");
    if (loneCrs == 0)
        return endsLine ? text : text.append(u"\r\n");

    QString out;
    out.reserve(n + loneCrs + 2);
    qsizetype from = 0;
    for (qsizetype i = text.indexOf(u'\r'); i >= 0; i = text.indexOf(u'\r', i + 1)) {
        if (i + 1 < n && text.at(i + 1) == u'\n')
            continue;
        out.append(QStringView(text).sliced(from, i + 1 - from));
        out.append(u'\n');
        from = i + 1;
    }
    out.append(QStringView(text).sliced(from));
    if (!endsLine)
        out.append(u"\r\n");
    return out;
}

Status conversionFault()
{
    return reasons::failure(Fault::CannotConvert, reasons::conversionFailed());
}

} // namespace

std::optional<QByteArray> fileBytesFromArticle(QStringView article)
{
    std::optional<QByteArray> bytes = toWindows1251(article);
    if (bytes)
        bytes->append("\r\n");
    return bytes;
}

std::optional<QString> articleFromFileBytes(QByteArrayView bytes)
{
    std::optional<QString> text = fromWindows1251(bytes);
    if (text)
        *text = terminateLines(std::move(*text));
    return text;
}

ReadResult readArticleFile(const QString& path)
{
    try {
        QByteArray bytes;
        if (Status read = platform::readFile(path, bytes); !read.ok())
            return {std::move(read), {}};
        faults::allocationPoint();
        std::optional<QString> text = fromWindows1251(bytes);
        if (!text)
            return {conversionFault(), {}};
        bytes = QByteArray();
        return {{}, terminateLines(std::move(*text))};
    } catch (const std::bad_alloc&) {
        // Reading the file's worth of memory failed; whatever was allocated is freed again.
        return {reasons::failure(Fault::OutOfMemory, reasons::outOfMemory()), {}};
    }
}

Status writeArticleFile(const QString& path, QStringView article)
{
    try {
        faults::allocationPoint();
        const std::optional<QByteArray> bytes = fileBytesFromArticle(article);
        if (!bytes)
            return conversionFault();
        return platform::writeFile(path, *bytes);
    } catch (const std::bad_alloc&) {
        return reasons::failure(Fault::OutOfMemory, reasons::outOfMemory());
    }
}

} // namespace tavremik::articlefile
