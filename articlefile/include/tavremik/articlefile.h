#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Article files: plain Windows-1251 text with CR LF line breaks, no byte-order mark.
namespace tavremik::articlefile {

enum class Fault : std::uint8_t {
    None,
    NotRegularFile, // a folder, FIFO, device or socket: never opened, so nothing blocks on it
    CannotOpen,
    CannotRead,
    CannotWrite,
};

struct Status {
    Fault fault = Fault::None;
    QString reason; // why, as the system said it (English for NotRegularFile); empty when ok
    [[nodiscard]] bool ok() const { return fault == Fault::None; }
};

struct ReadResult {
    Status status;
    QString text; // the article text; empty unless status.ok()
};

// The conversions give nothing only when the system has no Windows-1251 converter.
// Windows-1251 bytes to text, one character per byte; every byte value has its character.
[[nodiscard]] std::optional<QString> fromWindows1251(QByteArrayView bytes);
// Text to Windows-1251, one byte per character; a character the code page lacks becomes '?'.
[[nodiscard]] std::optional<QByteArray> toWindows1251(QStringView text);
// How many characters (code points; an unpaired surrogate counts as one) Windows-1251 cannot hold.
[[nodiscard]] qsizetype countUnencodable(QStringView text);

// The bytes of the file that saving this article writes: the text as it stands and one CR LF.
[[nodiscard]] std::optional<QByteArray> fileBytesFromArticle(QStringView article);
// The article text that opening a file of these bytes gives: a line ends at CR LF or at a CR
// alone, a LF alone is an ordinary character, the last line may lack its terminator, and every
// line comes back followed by CR LF. No bytes give an empty text.
[[nodiscard]] std::optional<QString> articleFromFileBytes(QByteArrayView bytes);

// Reads and decodes the whole file; on any fault nothing of it is returned.
[[nodiscard]] ReadResult readArticleFile(const QString& path);
// Writes the article through a temporary file in the target's folder that replaces the target
// only once it is complete and on disk: on any fault the old file stays as it was and no
// temporary file is left behind. Characters Windows-1251 lacks are written as '?'.
[[nodiscard]] Status writeArticleFile(const QString& path, QStringView article);

} // namespace tavremik::articlefile
