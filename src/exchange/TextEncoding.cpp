/*
 * Helpers that turn bytes from other programs into text. isUtf8 checks strictly, and decode uses
 * it to choose UTF-8 (minus a byte order mark) or Latin-1. appendLatin1AsUtf8 converts byte by
 * byte, and cutAt finds where a given count of UTF-8 characters ends.
 */
#include "TextEncoding.h"

#include <cstring>

namespace tav::exchange::text {

bool isUtf8(QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Plain ASCII, the bulk of most files, eight bytes at a time.
        quint64 word;
        // The mask tests the high bit of all eight bytes; when any is set, the byte-by-byte checks
        // below take over at that word.
        while (i + 8 <= n && (memcpy(&word, s + i, 8), (word & 0x8080808080808080ULL) == 0))
            i += 8;
        if (i >= n)
            break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        unsigned int cp;
        // Lead bytes 0xC0 and 0xC1 are refused because they could only start overlong two-byte
        // forms.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the buffer; with n = 3 and a three-byte lead
        // at i = 1, 1 + 2 >= 3 fails.
        if (i + more >= n)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Rejects overlong three- and four-byte forms, UTF-16 surrogates, and a 0xF4 lead that
        // decodes above U+10FFFF.
        if ((more == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += more + 1;
    }
    return true;
}

void appendLatin1AsUtf8(QByteArray &out, QByteArrayView latin1)
{
    for (const char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // Each Latin-1 byte is its own code point; for example 0xE9 becomes 0xC3 0xA9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

qsizetype cutAt(QByteArrayView utf8, int width)
{
    // No more bytes than width means no more characters than width.
    if (utf8.size() <= width)
        return -1;
    int chars = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            // Only lead bytes are counted, so the cut falls before a whole character; for "héllo"
            // with width 2, the third lead byte is at index 3 and 3 is returned.
            if (chars == width)
                return i;
            ++chars;
        }
    }
    return -1;
}

QString decode(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Bom))
        bytes = bytes.sliced(kUtf8Bom.size());
    return isUtf8(bytes) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

} // namespace tav::exchange::text
