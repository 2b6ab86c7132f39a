/*
 * Turns raw property bytes into text and binary, and text back into vCard lines. rawText applies
 * quoted-printable and the CHARSET parameter. text and components then undo backslash escapes:
 * components splits structured values at unescaped semicolons first. binary decodes base64 values
 * and data: URIs, and marks other values as links. escaped and appendFolded prepare output: they
 * escape text, and they fold lines at 75 octets with CR LF and a leading blank.
 */
#include "VCardValues.h"

#include "TextEncoding.h"

#include <QStringDecoder>

namespace tav::exchange::vcard {

namespace {

constexpr qsizetype kFoldAt = 75;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray fromQuotedPrintable(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // "=C3=A9" gives the bytes 0xC3 0xA9. A '=' without two hex digits after it, such as
        // "=ZZ", is copied as it is.
        if (in[i] == '=' && i + 2 < in.size()) {
            const int high = hexValue(in[i + 1]);
            const int low = hexValue(in[i + 2]);
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += in[i];
    }
    return out;
}

// Code points of windows-1252 for the bytes 0x80..0x9F (0 where it has none).
constexpr char16_t kCp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString fromCp1252(const QByteArray &bytes)
{
    // Latin-1 maps each byte to the same code point. Then 0x80..0x9F are replaced from the table:
    // byte 0x80 becomes kCp1252[0]. Zero entries keep the Latin-1 code point.
    QString out = QString::fromLatin1(bytes);
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && u <= 0x9F && kCp1252[u - 0x80] != 0)
            c = QChar(kCp1252[u - 0x80]);
    }
    return out;
}

QString decodeCharset(const QByteArray &bytes, const QByteArray &charset)
{
    // The name is trimmed and lower-cased, so "UTF-8" and " utf-8 " match. A missing charset is
    // read as UTF-8 through text::decode.
    const QByteArray name = charset.trimmed().toLower();
    if (name.isEmpty() || name == "utf-8" || name == "utf8")
        return text::decode(bytes);
    if (name == "iso-8859-1" || name == "latin1" || name == "us-ascii" || name == "ascii")
        return QString::fromLatin1(bytes);
    if (name == "windows-1252" || name == "cp1252")
        return fromCp1252(bytes);
    // Other names go to QStringDecoder. An unknown name or bytes that fail to decode fall back to
    // text::decode.
    QStringDecoder decoder(name.constData());
    if (decoder.isValid()) {
        const QString decoded = decoder(bytes);
        if (!decoder.hasError())
            return decoded;
    }
    return text::decode(bytes);
}

// The decoded characters of a value, escapes still in.
QString rawText(const Property &property)
{
    QByteArray bytes = property.value;
    // Quoted-printable is undone before the charset is applied, because it encodes bytes, not
    // characters.
    for (const QByteArray &encoding : property.parameter("ENCODING")) {
        if (encoding.compare("QUOTED-PRINTABLE", Qt::CaseInsensitive) == 0)
            bytes = fromQuotedPrintable(bytes);
    }
    const QByteArrayList charset = property.parameter("CHARSET");
    return decodeCharset(bytes, charset.isEmpty() ? QByteArray() : charset.first());
}

QString unescaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar e = value[++i];
        // \n and \N become a line break. Any other escaped character stands for itself: "\," gives
        // "," and "\\" gives "\".
        out += (e == QLatin1Char('n') || e == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : e;
    }
    // Line breaks as the program keeps them.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return out;
}

QByteArray withoutBlanks(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (const char c : in) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

QByteArray fromBase64(const QByteArray &in)
{
    // Blanks are removed because joined folded lines can leave spaces or line ends inside the
    // data. Any decoding error yields an empty array.
    const auto decoded =
        QByteArray::fromBase64Encoding(withoutBlanks(in), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

} // namespace

QString text(const Property &property)
{
    return unescaped(rawText(property));
}

QStringList components(const Property &property)
{
    const QString raw = rawText(property);
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // A backslash skips the character after it, so "Doe;John\;Jr;" splits into "Doe",
        // "John;Jr" and "".
        if (raw[i] == QLatin1Char('\\')) {
            ++i;
        } else if (raw[i] == QLatin1Char(';')) {
            parts << unescaped(raw.mid(start, i - start));
            start = i + 1;
        }
    }
    parts << unescaped(raw.mid(start));
    return parts;
}

QByteArray binary(const Property &property, bool &linked)
{
    linked = false;
    const QByteArray value = property.value.trimmed();
    // ENCODING=b (3.0) and BASE64 (2.1) are tried before the data: form.
    for (const QByteArray &encoding : property.parameter("ENCODING")) {
        if (encoding.compare("B", Qt::CaseInsensitive) == 0 ||
            encoding.compare("BASE64", Qt::CaseInsensitive) == 0)
            return fromBase64(value);
    }
    if (value.left(5).compare("data:", Qt::CaseInsensitive) == 0) {
        const qsizetype comma = value.indexOf(',');
        if (comma < 0)
            return {};
        const QByteArray header = value.mid(5, comma - 5);
        const QByteArray payload = value.mid(comma + 1);
        // With ";base64" at the end of the header the payload is base64. Otherwise it is
        // percent-decoded. A data: value without a comma gives no bytes.
        return header.toLower().endsWith(";base64") ? fromBase64(payload)
                                                    : QByteArray::fromPercentEncoding(payload);
    }
    // Any other non-empty value is taken as a reference: linked is true and no bytes are returned.
    linked = !value.isEmpty();
    return {};
}

QByteArray escaped(const QString &value, bool structured)
{
    QByteArray out;
    const QByteArray utf8 = value.toUtf8();
    out.reserve(utf8.size() + 8);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case ',':
            out += "\\,";
            break;
        case ';':
            // Semicolons are escaped only in structured values, where they separate components.
            // Commas are always escaped.
            out += structured ? "\\;" : ";";
            break;
        case '\r':
            // The CR of a CR LF pair is dropped, so the LF writes the single \n. A lone CR becomes
            // \n too.
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                break;
            out += "\\n";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void appendFolded(QByteArray &out, QByteArrayView line)
{
    qsizetype room = kFoldAt;
    // The first line holds 75 bytes. Each continuation holds 74 plus its leading blank.
    while (line.size() > room) {
        qsizetype cut = room;
        // Never inside a character: step back over UTF-8 continuation bytes.
        while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line.data(), cut);
        out += "\r\n ";
        line = line.sliced(cut);
        room = kFoldAt - 1; // the blank that begins a continuation counts
    }
    out.append(line.data(), line.size());
    out += "\r\n";
}

} // namespace tav::exchange::vcard
