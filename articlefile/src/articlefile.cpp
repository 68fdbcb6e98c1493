#include "tavremik/articlefile.h"
#include "tavremik/articlepieces.h"

#include "platform.h"
#include "seam.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <bitset>
#include <new>
#include <utility>

namespace tavremik::articlefile {
namespace {

constexpr const char* kCodePage = "windows-1251";

// The 256 characters of the code page, taken from the converter itself so that the count of
// unencodable characters and the encoder can never disagree.
const std::bitset<0x10000>& encodableCharacters()
{
    static const std::bitset<0x10000> table = [] {
        std::bitset<0x10000> set;
        QByteArray bytes(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        QStringDecoder decoder(kCodePage);
        const QString chars = decoder(bytes);
        if (decoder.isValid() && !decoder.hasError())
            for (QChar c : chars)
                set.set(c.unicode());
        return set;
    }();
    return table;
}

} // namespace

Status conversionFault()
{
    return reasons::failure(Fault::CannotConvert,
                            QStringDecoder(kCodePage).isValid() ? reasons::conversionFailed() : reasons::noConverter());
}

std::optional<QString> fromWindows1251(QByteArrayView bytes)
{
    QStringDecoder decoder(kCodePage);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder(bytes);
    if (faults::hit(faults::Call::Conversion))
        text.clear();
    // Past its limit (2^30 characters) the system's converter returns nothing and no error.
    if (decoder.hasError() || text.size() != bytes.size())
        return std::nullopt;
    return text;
}

std::optional<QByteArray> toWindows1251(QStringView text)
{
    const qsizetype unencodable = countUnencodable(text);
    QString replaced;
    if (unencodable > 0) {
        const std::bitset<0x10000>& encodable = encodableCharacters();
        replaced.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                replaced.append(u'?');
                ++i;
            } else {
                replaced.append(encodable.test(c.unicode()) ? c : QChar(u'?'));
            }
        }
        text = replaced;
    }
    // Constructed here and never moved: a moved encoder stops reporting errors.
    QStringEncoder encoder(kCodePage);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder(text);
    if (faults::hit(faults::Call::Conversion))
        bytes.clear();
    // Every character left is one the code page holds, so one byte each.
    if (encoder.hasError() || bytes.size() != text.size())
        return std::nullopt;
    return bytes;
}

qsizetype countUnencodable(QStringView text)
{
    const std::bitset<0x10000>& encodable = encodableCharacters();
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++count;
            ++i;
        } else if (!encodable.test(c.unicode())) {
            ++count;
        }
    }
    return count;
}

std::optional<QByteArray> fileBytesFromArticle(QStringView article)
{
    std::optional<QByteArray> bytes = toWindows1251(article);
    if (bytes)
        bytes->append("\r\n");
    return bytes;
}

std::optional<QString> articleFromFileBytes(QByteArrayView bytes)
{
    // One piece of the whole; the pieces are the one place that knows how lines end.
    ArticlePieces whole(QByteArray::fromRawData(bytes.data(), bytes.size()), bytes.size());
    return whole.next();
}

ReadResult readArticleFile(const QString& path)
{
    BytesResult read = readArticleFileBytes(path);
    if (!read.status.ok())
        return {std::move(read.status), {}};
    try {
        const qsizetype size = read.bytes.size();
        // The pieces let go of the bytes once they are decoded.
        ArticlePieces whole(std::move(read.bytes), size);
        std::optional<QString> text = whole.next();
        if (!text)
            return {conversionFault(), {}};
        return {{}, std::move(*text)};
    } catch (const std::bad_alloc&) {
        return {reasons::failure(Fault::OutOfMemory, reasons::outOfMemory()), {}};
    }
}

BytesResult readArticleFileBytes(const QString& path)
{
    try {
        QByteArray bytes;
        if (Status read = platform::readFile(path, bytes); !read.ok())
            return {std::move(read), {}};
        faults::allocationPoint();
        return {{}, std::move(bytes)};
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
