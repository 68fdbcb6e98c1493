#include "tavremik/articlefile.h"
#include "tavremik/articlepieces.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <bitset>
#include <cerrno>
#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Status failure(Fault fault, QString reason)
{
    return {fault, std::move(reason)};
}

QString notRegularFileReason()
{
    return QStringLiteral("not a regular file");
}

QString noConverterReason()
{
    return QStringLiteral("the system has no Windows-1251 converter");
}

#ifdef Q_OS_UNIX
// Returns 0 or the errno of the write that failed.
int writeAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= written;
    }
    return 0;
}
#endif

BytesResult readAll(QFile& file)
{
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {failure(Fault::CannotRead, file.errorString()), {}};
    return {{}, std::move(bytes)};
}

} // namespace

std::optional<QString> fromWindows1251(QByteArrayView bytes)
{
    QStringDecoder decoder(kCodePage);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder(bytes);
    if (decoder.hasError())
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
    if (encoder.hasError())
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
    const qsizetype size = read.bytes.size();
    ArticlePieces whole(std::move(read.bytes), size);
    std::optional<QString> text = whole.next();
    if (!text)
        return {failure(Fault::CannotRead, noConverterReason()), {}};
    return {{}, std::move(*text)};
}

BytesResult readArticleFileBytes(const QString& path)
{
#ifdef Q_OS_UNIX
    // Opened without blocking and checked on the open descriptor, so a FIFO or a device put
    // in the file's place between a check and the open cannot hang the window.
    const QByteArray native = QFile::encodeName(path);
    const int fd = path.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {failure(Fault::CannotOpen, systemReason(path.isEmpty() ? ENOENT : errno)), {}};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return {failure(Fault::CannotOpen, systemReason(error)), {}};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return {failure(Fault::NotRegularFile, notRegularFileReason()), {}};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {failure(Fault::CannotOpen, file.errorString()), {}};
    }
    return readAll(file);
#else
    if (QFileInfo info(path); info.exists() && !info.isFile())
        return {failure(Fault::NotRegularFile, notRegularFileReason()), {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {failure(Fault::CannotOpen, file.errorString()), {}};
    return readAll(file);
#endif
}

Status writeArticleFile(const QString& path, QStringView article)
{
    const std::optional<QByteArray> bytes = fileBytesFromArticle(article);
    if (!bytes)
        return failure(Fault::CannotWrite, noConverterReason());
    // A save file pointed at a device or FIFO would write into it; refuse anything but a
    // regular file (a missing one is created).
    if (QFileInfo info(path); info.exists() && !info.isFile())
        return failure(Fault::NotRegularFile, notRegularFileReason());

    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered: a buffered save file writes its last block while committing and can report
    // success after that write failed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(Fault::CannotOpen, file.errorString());
#ifdef Q_OS_UNIX
    // Written on the descriptor, so the reason is the system's own (the save file reports a
    // failed write as an unknown error); errors that a file system reports only when the data
    // reach the disk come out of fdatasync.
    if (const int error = writeAll(file.handle(), *bytes); error != 0 || ::fdatasync(file.handle()) != 0) {
        const QString reason = systemReason(error != 0 ? error : errno);
        file.cancelWriting();
        return failure(Fault::CannotWrite, reason);
    }
#else
    if (file.write(*bytes) != bytes->size()) {
        // Taken now: a failed commit resets the error text.
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(Fault::CannotWrite, reason);
    }
#endif
    if (!file.commit())
        return failure(Fault::CannotWrite, file.errorString());
    return {};
}

} // namespace tavremik::articlefile
