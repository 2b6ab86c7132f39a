/*
 * Splits a CSV byte stream into records by scanning a growing buffer: fill() appends chunks from
 * the device and drops the bytes of records already returned, parse() scans one record from m_pos
 * and either commits it or reports that it needs more bytes, and next() drives the two until a
 * record, the end or a fault. Fields are spans into the buffer, or into m_scratch when their bytes
 * had to be rewritten. A fault is stored once and makes every later next() return false.
 */
#include "CsvReader.h"

#include "TextEncoding.h"

#include <QIODevice>

namespace tav::exchange {

namespace {
// Bytes asked of the device per read while records stay shorter than this (1 MiB).
constexpr qint64 kChunk = 1 << 20;
} // namespace

CsvReader::CsvReader(QIODevice &device, char separator)
    : m_device(device), m_separator(separator), m_readSize(kChunk)
{
    // Only these bytes stop the scan of an unquoted field in parse(), so a quote inside an
    // unquoted field stays as text.
    for (const char c : {separator, '\n', '\r', '\0'})
        m_special[static_cast<unsigned char>(c)] = true;
}

QByteArrayView CsvReader::field(int index) const
{
    const Span &span = m_fields.at(index);
    // Offsets count from the start of m_buffer or m_scratch, and both change on the next parse or
    // fill, which is why a view lasts only until then.
    const char *base = span.scratch ? m_scratch.constData() : m_buffer.constData();
    return QByteArrayView(base + span.offset, span.size);
}

void CsvReader::fail(Fault fault, int line, const QString &message)
{
    m_fault = fault;
    m_errorLine = line;
    m_error = message;
}

// Reads more of the file behind what is left of the buffer; false at the end of the file.
bool CsvReader::fill()
{
    // Bytes before m_pos belong to records already returned; dropping them while advancing
    // m_bufferStart keeps m_bufferStart plus an offset equal to the file position that consumed()
    // reports.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_bufferStart += m_pos;
        m_pos = 0;
    }
    // A record longer than the buffer doubles what is read next, so that re-reading it from
    // its beginning costs little.
    m_readSize = qMax(kChunk, qint64(m_buffer.size()));
    const QByteArray chunk = m_device.read(m_readSize);
    // An empty read is taken as the end of the file; m_atEnd then keeps parse() from asking for
    // more.
    if (chunk.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    m_buffer += chunk;
    return true;
}

bool CsvReader::next()
{
    if (failed())
        return false;
    if (!m_started) {
        m_started = true;
        // Up to three bytes are gathered before the byte order marks are checked, in case the
        // first read returns fewer.
        fill();
        while (m_buffer.size() < 3 && !m_atEnd)
            fill();
        if (m_buffer.startsWith("\xFF\xFE") || m_buffer.startsWith("\xFE\xFF")) {
            fail(Fault::Utf16, 1,
                 QStringLiteral("the file is UTF-16 text; save it as CSV in UTF-8"));
            return false;
        }
        if (m_buffer.startsWith(text::kUtf8Bom))
            m_pos = text::kUtf8Bom.size();
    }
    for (;;) {
        // Set before each attempt so that empty lines skipped ahead of a record do not count as
        // its start.
        m_recordLine = m_line;
        switch (parse()) {
        case Parse::Record:
            m_consumed = m_bufferStart + m_pos;
            return true;
        case Parse::Empty:
            continue;
        // parse() left m_pos at the start of the unfinished record, so after fill() that record is
        // scanned again from its beginning.
        case Parse::NeedMore:
            fill();
            continue;
        case Parse::End:
            m_consumed = m_bufferStart + m_pos;
            return false;
        case Parse::Failed:
            return false;
        }
    }
}

CsvReader::Parse CsvReader::parse()
{
    const char *p = m_buffer.constData();
    const qsizetype n = m_buffer.size();
    const char sep = m_separator;
    // The scan works on local copies of the position and line, which are stored only when a whole
    // record or empty line is read, so a NeedMore return leaves nothing half-done.
    qsizetype i = m_pos;
    int line = m_line;
    m_fields.clear();
    m_scratch.clear();

    if (i >= n)
        return m_atEnd ? Parse::End : Parse::NeedMore;
    if (p[i] == '\n' || p[i] == '\r') { // an empty line
        if (p[i] == '\r') {
            // A CR last in an unfinished buffer may be the first half of CR LF, so more is read
            // before deciding; CR LF and a lone CR each count as one line.
            if (i + 1 >= n && !m_atEnd)
                return Parse::NeedMore;
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
        }
        m_pos = i + 1;
        m_line = line + 1;
        return Parse::Empty;
    }

    const qsizetype recordStart = i;
    for (;;) {
        if (i < n && p[i] == '"') {
            const int openLine = line;
            const qsizetype start = ++i;
            bool doubled = false;
            for (;;) {
                // Inside quotes only a quote ends the scan; line feeds are counted so that errors
                // name the right line, while a lone CR adds no line here.
                while (i < n && p[i] != '"') {
                    if (p[i] == '\n')
                        ++line;
                    else if (p[i] == '\0') {
                        fail(Fault::Binary, line,
                             QStringLiteral("the file holds binary data, not text"));
                        return Parse::Failed;
                    }
                    ++i;
                }
                if (i >= n) {
                    if (!m_atEnd)
                        return Parse::NeedMore;
                    fail(Fault::UnclosedQuote, openLine,
                         QStringLiteral("the quoted field that begins here is never "
                                        "closed"));
                    return Parse::Failed;
                }
                // Only the byte after a quote tells a doubled quote from a closing one, so a quote
                // last in an unfinished buffer waits for more data.
                if (i + 1 >= n && !m_atEnd)
                    return Parse::NeedMore;
                if (i + 1 < n && p[i + 1] == '"') {
                    doubled = true;
                    i += 2;
                    continue;
                }
                break;
            }
            const qsizetype end = i++; // the closing quote
            // Without doubled quotes the span points into the buffer; with them the content is
            // copied to m_scratch with one quote of each pair dropped, so the bytes a""b become
            // a"b.
            if (doubled) {
                const qsizetype offset = m_scratch.size();
                for (qsizetype k = start; k < end; ++k) {
                    m_scratch += p[k];
                    if (p[k] == '"')
                        ++k; // the second quote of a pair
                }
                m_fields.append(Span{offset, m_scratch.size() - offset, true});
            } else {
                m_fields.append(Span{start, end - start, false});
            }
            if (i < n && p[i] != sep && p[i] != '\n' && p[i] != '\r') {
                fail(Fault::TextAfterQuote, line,
                     QStringLiteral("a quoted field is followed by other text before the "
                                    "next separator"));
                return Parse::Failed;
            }
        } else {
            const qsizetype start = i;
            while (i < n && !m_special[static_cast<unsigned char>(p[i])])
                ++i;
            if (i >= n && !m_atEnd)
                return Parse::NeedMore;
            if (i < n && p[i] == '\0') {
                fail(Fault::Binary, line, QStringLiteral("the file holds binary data, not text"));
                return Parse::Failed;
            }
            m_fields.append(Span{start, i - start, false});
        }

        // The NeedMore returns above let i reach n here only once the whole file has been read.
        if (i >= n) // the end of the file ends the last record
            break;
        // After a separator another field is always read, even when a line break or the end
        // follows, so a,b, followed by a line break yields three fields, the last one empty.
        if (p[i] == sep) {
            ++i;
            continue;
        }
        if (p[i] == '\r') {
            if (i + 1 >= n && !m_atEnd)
                return Parse::NeedMore;
            if (i + 1 < n && p[i + 1] == '\n')
                ++i;
        }
        ++i;
        ++line;
        break;
    }
    m_pos = i;
    m_line = line;
    // Validity is checked on the raw bytes of the whole record, separators and quotes included, so
    // UTF-8 or Latin-1 is chosen per record: one invalid byte converts every field of that record.
    if (!text::isUtf8(QByteArrayView(p + recordStart, i - recordStart))) {
        m_allUtf8 = false;
        toLatin1();
    }
    return Parse::Record;
}

// The fields of the current record, read as Latin-1, as UTF-8 copies.
void CsvReader::toLatin1()
{
    QByteArray converted;
    for (Span &span : m_fields) {
        const QByteArrayView bytes = field(int(&span - m_fields.data()));
        const qsizetype offset = converted.size();
        text::appendLatin1AsUtf8(converted, bytes);
        span = Span{offset, converted.size() - offset, true};
    }
    // m_scratch is replaced only after the loop, because field() still reads fields with doubled
    // quotes from the old scratch while they are converted.
    m_scratch = converted;
}

} // namespace tav::exchange
