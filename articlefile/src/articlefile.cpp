#include "tavremik/articlefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

ReadResult readAll(QFile& file)
{
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {failure(Fault::CannotRead, file.errorString()), {}};
    std::optional<QString> text = articleFromFileBytes(bytes);
    if (!text)
        return {failure(Fault::CannotRead, noConverterReason()), {}};
    return {{}, std::move(*text)};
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

#ifndef Q_OS_WIN // Windows: articlefile_windows.cpp
ReadResult readArticleFile(const QString& path)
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

#endif

} // namespace tavremik::articlefile
