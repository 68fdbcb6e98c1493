#pragma once

// UTF-8 for the outline files and the tests' messages, through Qt.

#include <QString>

#include <string>
#include <string_view>

namespace tavremik {

inline std::string toUtf8(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString();
}

inline std::u16string fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU16String();
}

} // namespace tavremik
