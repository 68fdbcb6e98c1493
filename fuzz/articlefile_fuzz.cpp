// Feeds the article file layer arbitrary bytes. The first byte chooses what the rest is:
//   0: the bytes of a file that is opened, checked against the line rule worked out here and
//      saved again;
//   1: an article text (UTF-16 code units, unpaired surrogates included) that is saved and
//      opened again;
//   2: both of the above through a real file on disk.
// Any difference aborts.
#include <tavremik/articlefile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace af = tavremik::articlefile;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The characters of the 256 byte values, decoded one byte at a time.
const std::array<QChar, 256>& codePage()
{
    static const std::array<QChar, 256> chars = [] {
        std::array<QChar, 256> table{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const std::optional<QString> one = af::fromWindows1251(QByteArrayView(&byte, 1));
            require(one && one->size() == 1);
            table[std::size_t(b)] = one->at(0);
        }
        return table;
    }();
    return chars;
}

// The byte of each character of the code page; -1 for the characters it lacks.
const std::array<int, 0x10000>& byteOf()
{
    static const std::array<int, 0x10000> bytes = [] {
        std::array<int, 0x10000> table{};
        table.fill(-1);
        for (int b = 0; b < 256; ++b)
            table[codePage()[std::size_t(b)].unicode()] = b;
        return table;
    }();
    return bytes;
}

// What opening a file gives: a line ends at CR LF or at a CR alone, a LF alone belongs to its
// line, and every line comes back followed by CR LF.
QString expectedArticle(QByteArrayView bytes)
{
    QString text;
    bool lineOpen = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r') {
            text += u"\r\n";
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lineOpen = false;
        } else {
            text += codePage()[b];
            lineOpen = true;
        }
    }
    if (lineOpen)
        text += u"\r\n";
    return text;
}

// What saving writes: one byte per character (a surrogate pair is one character), '?' for a
// character the code page lacks, then CR LF.
QByteArray expectedFile(QStringView article)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < article.size(); ++i) {
        const QChar c = article[i];
        if (c.isHighSurrogate() && i + 1 < article.size() && article[i + 1].isLowSurrogate()) {
            bytes += '?';
            ++i;
            continue;
        }
        const int byte = byteOf()[c.unicode()];
        bytes += byte < 0 ? '?' : char(byte);
    }
    bytes += "\r\n";
    return bytes;
}

void checkOpen(QByteArrayView bytes)
{
    const std::optional<QString> decoded = af::fromWindows1251(bytes);
    require(decoded && decoded->size() == bytes.size());
    const std::optional<QByteArray> encoded = af::toWindows1251(*decoded);
    require(encoded && *encoded == bytes);
    require(af::countUnencodable(*decoded) == 0);

    const std::optional<QString> article = af::articleFromFileBytes(bytes);
    require(article && *article == expectedArticle(bytes));
    // Saving what was opened and opening it again adds one empty line, nothing else.
    const std::optional<QByteArray> saved = af::fileBytesFromArticle(*article);
    require(saved.has_value());
    const std::optional<QString> reopened = af::articleFromFileBytes(*saved);
    require(reopened && *reopened == *article + QStringLiteral("\r\n"));
}

void checkSave(QStringView article)
{
    const std::optional<QByteArray> saved = af::fileBytesFromArticle(article);
    require(saved && *saved == expectedFile(article));
    const QByteArray replaced = expectedFile(article);
    qsizetype questionMarks = 0;
    for (const QChar c : article)
        questionMarks += c == u'?';
    qsizetype written = 0;
    for (const char b : replaced)
        written += b == '?';
    require(written - questionMarks == af::countUnencodable(article));
}

QString scratchPath()
{
    static const QString path =
        QDir::temp().filePath(QStringLiteral("tavremik-articlefile-fuzz-%1.txt").arg(QCoreApplication::applicationPid()));
    return path;
}

void checkOnDisk(QByteArrayView bytes, QStringView article)
{
    const QString path = scratchPath();
    {
        QFile file(path);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        require(file.write(bytes.data(), bytes.size()) == bytes.size());
    }
    const af::ReadResult read = af::readArticleFile(path);
    require(read.status.ok() && read.text == af::articleFromFileBytes(bytes));

    require(af::writeArticleFile(path, article).ok());
    QFile file(path);
    require(file.open(QIODevice::ReadOnly));
    require(file.readAll() == af::fileBytesFromArticle(article));
    file.close();
    QFile::remove(path);
}

QString asText(QByteArrayView bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        checkOpen(rest);
        break;
    case 1:
        checkSave(asText(rest));
        break;
    default:
        checkOnDisk(rest, asText(rest));
        break;
    }
    return 0;
}
