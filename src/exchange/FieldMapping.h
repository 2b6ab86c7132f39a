#pragma once
// Which field each source of an import goes to: a column of a CSV file (by its name in the
// header line, or "#1", "#2", ... without one) or a vCard property ("given", "phone", ...).
// A mapping dialog shows one row per entry with its sample values and lets the user choose
// the field; one field takes one source at most.

#include <QPair>
#include <QString>
#include <QVector>

namespace tav::exchange {

class FieldMapping
{
public:
    static constexpr int kSkip = -1;

    struct Entry {
        QString source;  // what identifies the source in the file and in remembered mappings
        QString caption; // the caption a field not yet in use takes when it receives this source
        int position = kSkip; // catalogue position, or kSkip
    };

    void append(const QString &source, const QString &caption, int position = kSkip);
    int size() const { return int(m_entries.size()); }
    const Entry &at(int index) const { return m_entries.at(index); }
    const QVector<Entry> &entries() const { return m_entries; }
    // The entry of `source`, or -1.
    int indexOf(const QString &source) const;
    // The position `source` goes to (kSkip when it is skipped or unknown).
    int positionOf(const QString &source) const;
    // The entry of the field at `position`, or -1.
    int entryAt(int position) const;

    // Sends entry `index` to `position` (kSkip skips it); an entry that went there before is
    // skipped. A position an import cannot fill (the record number) skips the entry.
    void setPosition(int index, int position);

    // The extra fields shown once the sources are in: those shown before and every extra
    // field that receives a source.
    int nraddAfter(int nradd) const;
    // Captions the import gives: extra fields not yet in use (at or beyond `nradd`) that
    // receive a source take that source's caption. (position, caption) pairs.
    QVector<QPair<int, QString>> newCaptions(int nradd) const;

    bool operator==(const FieldMapping &other) const;

private:
    QVector<Entry> m_entries;
};

} // namespace tav::exchange
