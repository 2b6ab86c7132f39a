#pragma once
// Reads the records of a CSV file as RFC 4180 describes it, one at a time, without holding
// the file: fields separated by one character, a field in double quotes may hold the
// separator, line breaks and quotes (doubled), records end with CR LF or LF (a lone CR too).
// A quote inside a field that does not begin with one is kept as it is. Empty lines hold no
// record. A byte order mark at the start is dropped; a record that is not valid UTF-8 is
// read as Latin-1. Fields come out as UTF-8.
//
// What makes a file malformed: text after the quote that closes a field, a quoted field that
// is never closed, NUL bytes (a binary file), a UTF-16 file. The reader stops there and
// names the line.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

class QIODevice;

namespace tav::exchange {

class CsvReader
{
public:
    // `separator` is one ASCII character.
    CsvReader(QIODevice &device, char separator);

    // Reads the next record; false at the end of the file or when it is malformed (failed()).
    bool next();
    int fieldCount() const { return int(m_fields.size()); }
    // Valid until the next call of next().
    QByteArrayView field(int index) const;
    QString text(int index) const { return QString::fromUtf8(field(index)); }
    // The line the current record begins on, from 1.
    int line() const { return m_recordLine; }
    // Bytes of the file up to the end of the current record.
    qint64 consumed() const { return m_consumed; }
    // Whether every record so far was valid UTF-8.
    bool allUtf8() const { return m_allUtf8; }

    // What made the file malformed.
    enum class Fault { None, UnclosedQuote, TextAfterQuote, Binary, Utf16 };
    Fault fault() const { return m_fault; }
    bool failed() const { return m_fault != Fault::None; }
    int errorLine() const { return m_errorLine; }
    QString error() const { return m_error; }

private:
    enum class Parse { Record, Empty, NeedMore, End, Failed };
    struct Span {
        qsizetype offset;
        qsizetype size;
        bool scratch; // in m_scratch instead of the buffer
    };

    bool fill();
    Parse parse();
    void fail(Fault fault, int line, const QString &message);
    void toLatin1();

    QIODevice &m_device;
    char m_separator;
    bool m_special[256] = {};
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_started = false;
    qint64 m_consumed = 0;
    qint64 m_bufferStart = 0; // file offset of m_buffer[0]
    qint64 m_readSize;
    int m_line = 1; // line of m_buffer[m_pos]
    int m_recordLine = 0;
    QVector<Span> m_fields;
    QByteArray m_scratch;
    bool m_allUtf8 = true;
    Fault m_fault = Fault::None;
    int m_errorLine = 0;
    QString m_error;
};

} // namespace tav::exchange
