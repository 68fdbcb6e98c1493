#include "tavremik/articlefile.h"
#include "tavremik/articlepieces.h"

#include "platform.h"
#include "seam.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace tavremik::articlefile {
namespace {

constexpr const char* kCodePage = "windows-1251";

// The code page as the system's own converter has it: the character of each of its 256 bytes,
// and from those, for every UTF-16 unit, its byte or none. The converter stays the one source
// of which characters exist; the table only saves asking it character by character. Not valid
// when the system has no converter or its encoder would not give every byte back.
struct CodePage {
    bool valid = false;
    std::array<char16_t, 256> characterOf{};
    std::array<std::int16_t, 0x10000> byteOf; // -1: the code page has no such character

    CodePage()
    {
        byteOf.fill(-1);
        QByteArray bytes(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        QStringDecoder decoder(kCodePage);
        const QString characters = decoder(bytes);
        if (!decoder.isValid() || decoder.hasError() || characters.size() != 256)
            return;
        QStringEncoder encoder(kCodePage);
        if (encoder(characters) != bytes || encoder.hasError())
            return;
        for (int b = 0; b < 256; ++b) {
            const char16_t c = characters.at(b).unicode();
            if (byteOf[c] >= 0)
                return; // two bytes for one character: not a code page this file format can use
            characterOf[std::size_t(b)] = c;
            byteOf[c] = std::int16_t(b);
        }
        valid = true;
    }
};

const CodePage& codePage()
{
    static const CodePage table;
    return table;
}

bool isPair(const char16_t* text, qsizetype i, qsizetype n)
{
    return QChar::isHighSurrogate(text[i]) && i + 1 < n && QChar::isLowSurrogate(text[i + 1]);
}

// The one pass of a save: each character to its byte, or to '?' and counted when the code page
// lacks it (a surrogate pair is one character), then the given ending.
std::optional<EncodedArticle> encode(QStringView text, QByteArrayView ending)
{
    const CodePage& page = codePage();
    if (!page.valid)
        return std::nullopt;
    const qsizetype n = text.size();
    const char16_t* in = text.utf16();
    EncodedArticle encoded;
    encoded.bytes = QByteArray(n + ending.size(), Qt::Uninitialized);
    char* out = encoded.bytes.data();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const std::int16_t byte = page.byteOf[in[i]];
        if (byte >= 0) {
            out[o++] = char(byte);
            continue;
        }
        if (isPair(in, i, n))
            ++i;
        out[o++] = '?';
        ++encoded.unencodable;
    }
    if (!ending.isEmpty())
        std::memcpy(out + o, ending.data(), size_t(ending.size()));
    encoded.bytes.truncate(o + ending.size());
    if (faults::hit(faults::Call::Conversion))
        return std::nullopt;
    return encoded;
}

} // namespace

Status conversionFault()
{
    return reasons::failure(Fault::CannotConvert,
                            QStringDecoder(kCodePage).isValid() ? reasons::conversionFailed() : reasons::noConverter());
}

std::optional<QString> fromWindows1251(QByteArrayView bytes)
{
    const CodePage& page = codePage();
    if (!page.valid || faults::hit(faults::Call::Conversion))
        return std::nullopt;
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = page.characterOf[in[i]];
    return text;
}

std::optional<QByteArray> toWindows1251(QStringView text)
{
    std::optional<EncodedArticle> encoded = encode(text, {});
    if (!encoded)
        return std::nullopt;
    return std::move(encoded->bytes);
}

qsizetype countUnencodable(QStringView text)
{
    const CodePage& page = codePage();
    const qsizetype n = text.size();
    const char16_t* in = text.utf16();
    qsizetype count = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (page.byteOf[in[i]] >= 0)
            continue;
        if (isPair(in, i, n))
            ++i;
        ++count;
    }
    return count;
}

std::optional<EncodedArticle> encodeArticle(QStringView article)
{
    return encode(article, "\r\n");
}

std::optional<QByteArray> fileBytesFromArticle(QStringView article)
{
    std::optional<EncodedArticle> encoded = encodeArticle(article);
    if (!encoded)
        return std::nullopt;
    return std::move(encoded->bytes);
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
        const std::optional<EncodedArticle> encoded = encodeArticle(article);
        if (!encoded)
            return conversionFault();
        return platform::writeFile(path, encoded->bytes);
    } catch (const std::bad_alloc&) {
        return reasons::failure(Fault::OutOfMemory, reasons::outOfMemory());
    }
}

Status writeEncodedArticle(const QString& path, const EncodedArticle& encoded)
{
    try {
        return platform::writeFile(path, encoded.bytes);
    } catch (const std::bad_alloc&) {
        return reasons::failure(Fault::OutOfMemory, reasons::outOfMemory());
    }
}

} // namespace tavremik::articlefile
