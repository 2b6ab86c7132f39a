/*
 * Keeps the import's sources in the order they were appended, each with a caption and a target
 * position, and finds them by linear scans over that list. setPosition is the one place a position
 * changes, and append goes through it, so one position holds at most one entry after any edit.
 * nraddAfter and newCaptions read the finished mapping to decide how many extra fields end up
 * shown and which of them get captions.
 */
#include "FieldMapping.h"

#include "DatabaseLayout.h"

#include <QPair>

namespace tav::exchange {

namespace cat = store::catalogue;

void FieldMapping::append(const QString &source, const QString &caption, int position)
{
    // The entry starts skipped so that setPosition applies the importability check and clears any
    // entry already at that position.
    m_entries.append(Entry{source, caption, kSkip});
    setPosition(size() - 1, position);
}

int FieldMapping::indexOf(const QString &source) const
{
    for (int i = 0; i < size(); ++i) {
        if (m_entries[i].source == source)
            return i;
    }
    return -1;
}

int FieldMapping::positionOf(const QString &source) const
{
    const int index = indexOf(source);
    return index < 0 ? kSkip : m_entries[index].position;
}

int FieldMapping::entryAt(int position) const
{
    if (position == kSkip)
        return -1;
    for (int i = 0; i < size(); ++i) {
        if (m_entries[i].position == position)
            return i;
    }
    return -1;
}

void FieldMapping::setPosition(int index, int position)
{
    // An index out of range is ignored rather than reported.
    if (index < 0 || index >= size())
        return;
    if (!isImportable(position))
        position = kSkip;
    // Many entries may share kSkip; only a real position is cleared from the others. For example,
    // sending entry 2 to position 5 while entry 0 holds 5 leaves entry 0 skipped.
    if (position != kSkip) {
        for (Entry &entry : m_entries) {
            if (entry.position == position)
                entry.position = kSkip;
        }
    }
    m_entries[index].position = position;
}

int FieldMapping::nraddAfter(int nradd) const
{
    int result = nradd;
    for (const Entry &entry : m_entries) {
        // Skipped entries and positions at or beyond kExtraFields do not count. For example, nradd
        // 3 with entries at 2 and 7 gives 8.
        if (entry.position >= 0 && entry.position < cat::kExtraFields)
            result = qMax(result, entry.position + 1);
    }
    return result;
}

QVector<QPair<int, QString>> FieldMapping::newCaptions(int nradd) const
{
    QVector<QPair<int, QString>> captions;
    for (const Entry &entry : m_entries) {
        // A blank caption gives no pair, so that field keeps no caption. Fields below nradd are
        // already in use and keep theirs.
        if (entry.position >= nradd && entry.position < cat::kExtraFields &&
            !entry.caption.trimmed().isEmpty())
            captions.append({entry.position, entry.caption.trimmed()});
    }
    return captions;
}

bool FieldMapping::operator==(const FieldMapping &other) const
{
    if (size() != other.size())
        return false;
    for (int i = 0; i < size(); ++i) {
        const Entry &a = m_entries[i];
        const Entry &b = other.m_entries[i];
        // Order matters here: the same entries in another order compare unequal.
        if (a.source != b.source || a.caption != b.caption || a.position != b.position)
            return false;
    }
    return true;
}

} // namespace tav::exchange
