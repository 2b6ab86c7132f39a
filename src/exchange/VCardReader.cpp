/*
 * Streams vCard files one card at a time. readLine cuts physical lines out of a buffer that is
 * refilled in chunks. logicalLine joins folded lines and quoted-printable soft breaks, keeping one
 * physical line of lookahead. parseProperty splits a line into name, parameters and raw value.
 * next() counts BEGIN/END:VCARD depth and returns a card when its outermost END is reached. The
 * first failure's line and message are kept, and from then on next() returns false.
 */
#include "VCardReader.h"

#include <QIODevice>

namespace tav::exchange::vcard {

namespace {

// Each refill asks for 1 << 20 = 1048576 bytes, or more when the buffer already holds more.
constexpr qint64 kChunk = 1 << 20;

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// Splits at `separator` outside double quotes.
QByteArrayList splitOutsideQuotes(const QByteArray &text, char separator)
{
    QByteArrayList parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Quotes have no escape: each '"' toggles the state. So 'TYPE="a;b";X' splits into
        // 'TYPE="a;b"' and 'X'.
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == separator && !quoted) {
            parts << text.mid(start, i - start);
            start = i + 1;
        }
    }
    // The final part is always added, so text without a separator gives one part, and empty text
    // gives one empty part.
    parts << text.mid(start);
    return parts;
}

QByteArray unquoted(QByteArray value)
{
    value = value.trimmed();
    // One pair of quotes is removed only when the value both starts and ends with one; a lone '"'
    // stays.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

// The part before the value of a line that is a property: up to the first colon outside quotes.
qsizetype colonOf(const QByteArray &line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

bool isQuotedPrintable(const QByteArray &line)
{
    const qsizetype colon = colonOf(line);
    // colon > 0 requires a non-empty name part. The test looks anywhere before the colon, so it
    // matches both ENCODING=QUOTED-PRINTABLE and the bare 2.1 form.
    return colon > 0 && line.left(colon).toUpper().contains("QUOTED-PRINTABLE");
}

bool isBase64Property(const Property &property)
{
    for (const QByteArray &encoding : property.parameter("ENCODING")) {
        const QByteArray e = encoding.toUpper();
        if (e == "B" || e == "BASE64")
            return true;
    }
    return false;
}

bool isBase64Text(const QByteArray &line)
{
    // isNameChar also admits '-' and '_', so this accepts the URL-safe base64 alphabet as well as
    // the standard one.
    for (const char c : line.trimmed()) {
        if (!isNameChar(c) && c != '+' && c != '/' && c != '=')
            return false;
    }
    return true;
}

} // namespace

QByteArrayList Property::parameter(const char *wanted) const
{
    QByteArrayList values;
    for (const Parameter &p : parameters) {
        // Names are stored upper case, so callers must pass an upper-case name. Values of repeated
        // parameters are merged in order.
        if (p.name == wanted)
            values += p.values;
    }
    return values;
}

bool Property::hasType(const char *type) const
{
    for (const QByteArray &value : parameter("TYPE")) {
        if (value.compare(type, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int Property::preference() const
{
    const QByteArrayList pref = parameter("PREF");
    if (!pref.isEmpty()) {
        bool ok = false;
        const int value = pref.first().toInt(&ok);
        // PREF that is not a number counts as 1. Others are clamped, so PREF=0 gives 1 and
        // PREF=250 gives 100.
        return ok ? qBound(1, value, 100) : 1;
    }
    // 101 ranks after every PREF value, which are clamped to 1 to 100.
    return hasType("PREF") ? 1 : 101;
}

Reader::Reader(QIODevice &device) : m_device(device) {}

void Reader::fail(int line, const QString &message)
{
    if (m_errorLine == 0) {
        m_errorLine = qMax(1, line);
        m_error = message;
    }
}

// One physical line without its line end; false at the end of the file.
bool Reader::readLine(QByteArray &line, int &number)
{
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', m_pos);
        // A last line without '\n' is returned only once the device is exhausted, since more bytes
        // could still extend it.
        if (end >= 0 || (m_atEnd && m_pos < m_buffer.size())) {
            const qsizetype stop = end >= 0 ? end : m_buffer.size();
            line = m_buffer.mid(m_pos, stop - m_pos);
            m_pos = end >= 0 ? end + 1 : m_buffer.size();
            // This turns CR LF endings into plain lines; a lone '\r' elsewhere in the line is
            // kept.
            if (line.endsWith('\r'))
                line.chop(1);
            number = ++m_lineNumber;
            if (line.contains('\0')) {
                fail(number, QStringLiteral("the file holds binary data, not text"));
                return false;
            }
            return true;
        }
        if (m_atEnd)
            return false;
        // Consumed bytes are dropped. m_bufferStart tracks the file offset of m_buffer[0], so
        // m_bufferStart + m_pos is an offset in the file.
        m_buffer.remove(0, m_pos);
        m_bufferStart += m_pos;
        m_pos = 0;
        // Asking for at least the buffer's size lets a very long unfinished line be completed in
        // fewer reads.
        const QByteArray chunk = m_device.read(qMax(kChunk, qint64(m_buffer.size())));
        if (chunk.isEmpty())
            m_atEnd = true;
        else
            m_buffer += chunk;
        if (!m_started) {
            m_started = true;
            // The UTF-8 byte order mark is skipped only in the first chunk. Its three bytes still
            // count in consumed().
            if (m_buffer.startsWith("\xEF\xBB\xBF"))
                m_pos = 3;
        }
    }
}

// A line as the format means it: folded continuations and soft line breaks joined.
bool Reader::logicalLine(QByteArray &line, int &number)
{
    // The line looked ahead in the previous call is used before anything new is read.
    if (m_hasAhead) {
        line = m_ahead;
        number = m_aheadNumber;
        m_hasAhead = false;
    } else if (!readLine(line, number)) {
        return false;
    }
    QByteArray next;
    int nextNumber = 0;
    while (readLine(next, nextNumber)) {
        // Exactly one leading blank is removed; any further blanks belong to the value.
        if (!next.isEmpty() && (next[0] == ' ' || next[0] == '\t')) {
            line += next.mid(1);
        } else if (line.endsWith('=') && isQuotedPrintable(line)) {
            line.chop(1);
            line += next;
        } else {
            // Any other line is kept for the next call, so no line is lost.
            m_ahead = next;
            m_aheadNumber = nextNumber;
            m_hasAhead = true;
            break;
        }
    }
    // A NUL met while looking ahead makes this false even though a line was assembled.
    return !failed();
}

bool Reader::parseProperty(const QByteArray &line, int number, Property &property)
{
    const qsizetype colon = colonOf(line);
    // This rejects a line with no colon outside quotes, or with nothing before the colon.
    if (colon <= 0)
        return false;
    QByteArrayList parts = splitOutsideQuotes(line.left(colon), ';');
    QByteArray name = parts.takeFirst().trimmed();
    // A group such as "item1.TEL" becomes "TEL". With "a.b.TEL", only the last part is kept.
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        if (!isNameChar(c))
            return false;
    }
    property = Property();
    property.name = name.toUpper();
    property.line = number;
    // The value stays raw and untrimmed; VCardValues decodes it.
    property.value = line.mid(colon + 1);
    for (const QByteArray &part : std::as_const(parts)) {
        const qsizetype eq = part.indexOf('=');
        Parameter parameter;
        // For example "HOME" becomes TYPE=HOME, and "QUOTED-PRINTABLE" becomes
        // ENCODING=QUOTED-PRINTABLE.
        if (eq < 0) { // a bare type or encoding of 2.1
            const QByteArray bare = part.trimmed().toUpper();
            const bool encoding =
                bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT";
            parameter.name = encoding ? QByteArray("ENCODING") : QByteArray("TYPE");
            parameter.values << bare;
        } else {
            parameter.name = part.left(eq).trimmed().toUpper();
            const QByteArray value = part.mid(eq + 1);
            // TYPE="work,voice" and TYPE=work,voice both give the values work and voice, each
            // unquoted.
            if (parameter.name == "TYPE") {
                for (const QByteArray &type : splitOutsideQuotes(unquoted(value), ','))
                    parameter.values << unquoted(type);
            } else {
                parameter.values << unquoted(value);
            }
        }
        property.parameters.append(parameter);
    }
    return true;
}

bool Reader::next(Card &card)
{
    // After a failure nothing more is read.
    if (failed())
        return false;
    int depth = 0;
    QByteArray line;
    int number = 0;
    while (logicalLine(line, number)) {
        if (line.trimmed().isEmpty())
            continue;
        Property property;
        if (!parseProperty(line, number, property)) {
            // Base64 lines some writers do not indent.
            if (depth == 1 && !card.properties.isEmpty() &&
                isBase64Property(card.properties.last()) && isBase64Text(line)) {
                card.properties.last().value += line.trimmed();
                continue;
            }
            fail(number, depth > 0 ? QStringLiteral("this line is not a vCard property "
                                                    "(name:value)")
                                   : QStringLiteral("a vCard begins with BEGIN:VCARD"));
            return false;
        }
        // BEGIN or END with any other value falls through and is treated as an ordinary property.
        const bool aboutCard = property.value.trimmed().compare("VCARD", Qt::CaseInsensitive) == 0;
        if (property.name == "BEGIN" && aboutCard) {
            // A nested BEGIN only raises the depth; the outer card is not reset.
            if (depth++ == 0) {
                card = Card();
                card.line = number;
            }
            continue;
        }
        if (property.name == "END" && aboutCard) {
            if (depth == 0) {
                fail(number, QStringLiteral("END:VCARD without BEGIN:VCARD"));
                return false;
            }
            if (--depth == 0) {
                ++m_cards;
                // m_pos already lies past the line logicalLine read ahead, so this offset can
                // include the line after END:VCARD.
                m_consumed = m_bufferStart + m_pos;
                return true;
            }
            continue;
        }
        if (depth == 0) {
            fail(number, QStringLiteral("a vCard begins with BEGIN:VCARD"));
            return false;
        }
        if (depth > 1) // a contact inside a contact (AGENT of 2.1) is not one of the file's
            continue;
        // VERSION is stored on the card and not added to its properties.
        if (property.name == "VERSION") {
            card.version = property.value.trimmed();
            if (card.version != "2.1" && card.version != "3.0" && card.version != "4.0") {
                fail(number, QStringLiteral("vCard version %1 cannot be read (2.1, 3.0 and 4.0 "
                                            "can)")
                                 .arg(QString::fromLatin1(card.version.left(20))));
                return false;
            }
            continue;
        }
        card.properties.append(property);
    }
    // A NUL failure inside the loop returns without replacing its message.
    if (failed())
        return false;
    if (depth > 0)
        fail(card.line, QStringLiteral("the vCard that begins here has no END:VCARD"));
    else if (m_cards == 0)
        fail(1, QStringLiteral("the file holds no vCard"));
    m_consumed = m_bufferStart + m_pos;
    return false;
}

} // namespace tav::exchange::vcard
