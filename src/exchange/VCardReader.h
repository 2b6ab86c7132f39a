#pragma once
// Reads the contacts of a vCard file (versions 2.1, 3.0 and 4.0) one at a time, without
// holding the file: folded lines are joined (a line beginning with a blank continues the one
// before), so are quoted-printable values broken with a soft line break ("=" at the end),
// property groups ("item1.TEL") are dropped, parameters are split (TYPE lists, quoted values,
// the bare types of 2.1). Values stay raw bytes: VCardValues.h decodes them.
//
// What makes a file malformed: a line that is not "name:value" inside a contact, anything but
// BEGIN:VCARD outside one, END:VCARD without BEGIN:VCARD, a contact without END:VCARD, a
// version other than 2.1, 3.0 and 4.0, NUL bytes, no contact at all. The reader stops there
// and names the line.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QVector>

class QIODevice;

namespace tav::exchange::vcard {

struct Parameter {
    QByteArray name;       // upper case; "TYPE" for the bare types of 2.1
    QByteArrayList values; // unquoted; TYPE lists split at commas
};

struct Property {
    QByteArray name; // upper case, without its group
    QVector<Parameter> parameters;
    QByteArray value; // raw: escapes, quoted-printable and base64 as in the file
    int line = 0;

    // The values of every parameter `name` (upper case).
    QByteArrayList parameter(const char *name) const;
    // Whether TYPE holds `type` (case-insensitive).
    bool hasType(const char *type) const;
    // The preference: PREF=n of 4.0 (1 is the most preferred), 1 for TYPE=pref of 2.1 and
    // 3.0, 101 when not preferred.
    int preference() const;
};

struct Card {
    int line = 0; // of its BEGIN:VCARD
    QByteArray version;
    QVector<Property> properties;
};

class Reader
{
public:
    explicit Reader(QIODevice &device);

    // Reads the next contact; false at the end of the file or when it is malformed.
    bool next(Card &card);
    // Bytes of the file up to the end of the last contact read.
    qint64 consumed() const { return m_consumed; }
    bool failed() const { return m_errorLine > 0; }
    int errorLine() const { return m_errorLine; }
    QString error() const { return m_error; }

private:
    bool readLine(QByteArray &line, int &number);
    bool logicalLine(QByteArray &line, int &number);
    bool parseProperty(const QByteArray &line, int number, Property &property);
    void fail(int line, const QString &message);

    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_started = false;
    qint64 m_bufferStart = 0;
    qint64 m_consumed = 0;
    int m_lineNumber = 0; // physical lines read
    // The physical line read ahead while joining folded lines.
    QByteArray m_ahead;
    int m_aheadNumber = 0;
    bool m_hasAhead = false;
    int m_cards = 0;
    int m_errorLine = 0;
    QString m_error;
};

} // namespace tav::exchange::vcard
