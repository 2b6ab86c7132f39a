#pragma once
// Bytes of files from elsewhere as the program's text: UTF-8 when they are valid UTF-8 (a
// byte order mark dropped), else Latin-1, so that old 8-bit files still come in. Field
// widths count characters, never bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tav::exchange::text {

inline constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF", 3);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(QByteArrayView bytes);

// Appends Latin-1 bytes to `out` as UTF-8.
void appendLatin1AsUtf8(QByteArray &out, QByteArrayView latin1);

// The byte length of the first `width` characters of UTF-8 text, or -1 when the text has no
// more than `width` characters.
qsizetype cutAt(QByteArrayView utf8, int width);

// The bytes as text: UTF-8 without its byte order mark when valid, else Latin-1.
QString decode(QByteArrayView bytes);

} // namespace tav::exchange::text
