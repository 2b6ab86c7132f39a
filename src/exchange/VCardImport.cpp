/*
 * Maps vCard sources to database fields and imports contacts through that mapping.
 * proposeVCardMapping matches each source's kind against the layout in two passes. importVCard
 * streams cards through the Reader, then readContact and place, into ImportSink, and counts
 * progress by bytes consumed. VCardImportPlan reads the whole file again whenever the target is
 * set. It records which sources occur, keeps the first contacts for the preview, gives new fields
 * to sources that have values but no field, and then applies the remembered mapping. run() imports
 * only after a clean reading and remembers the mapping only when the import is Done.
 */
#include "VCardImport.h"

#include "FieldKinds.h"
#include "ImportSink.h"
#include "RememberedMappings.h"
#include "VCardReader.h"

#include <QFile>
#include <QFileInfo>

namespace tav::exchange {

namespace {

const QString kFormat = QStringLiteral("vcard");
constexpr int kPreviewContacts = 10;

// Every source sent somewhere: what a contact has a value for.
FieldMapping everySource()
{
    FieldMapping mapping;
    // positions[i] is read for every source, so importablePositions() must have at least as many
    // entries as vcard::sources().
    const QVector<int> positions = importablePositions();
    for (int i = 0; i < vcard::sources().size(); ++i)
        mapping.append(vcard::sources()[i], QString(), positions[i]);
    return mapping;
}

FormatImportResult malformed(const vcard::Reader &reader)
{
    FormatImportResult result;
    result.status = FormatImportStatus::Malformed;
    result.errorLine = reader.errorLine();
    result.error = reader.error();
    return result;
}

} // namespace

FieldMapping proposeVCardMapping(const DatabaseLayout &layout)
{
    const QStringList &sources = vcard::sources();
    QVector<int> positions(sources.size(), FieldMapping::kSkip);
    FieldMatcher matcher(layout);
    // Captions that name a kind first, then the kinds' own fields.
    for (const bool ownField : {false, true}) {
        for (int i = 0; i < sources.size(); ++i) {
            const FieldKind *kind = fieldKind(sources[i]);
            if (positions[i] != FieldMapping::kSkip || !kind)
                continue;
            const int pos = ownField ? matcher.byKindField(*kind) : matcher.byKindCaption(*kind);
            // A negative pos means no match; the source stays at kSkip.
            if (pos >= 0 && isImportable(pos)) {
                positions[i] = pos;
                matcher.take(pos);
            }
        }
    }
    FieldMapping mapping;
    for (int i = 0; i < sources.size(); ++i) {
        const FieldKind *kind = fieldKind(sources[i]);
        // The label is the kind's caption, or the raw source name when the source has no kind.
        mapping.append(sources[i], kind ? kind->caption : sources[i], positions[i]);
    }
    return mapping;
}

FormatImportResult importVCard(const QString &path, const FieldMapping &mapping,
                               const ImportTarget &target, const Progress &progress)
{
    FormatImportResult result;
    QFile file(path);
    // Testing isFile first turns a directory or a missing path into CannotOpenFile.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        result.status = FormatImportStatus::CannotOpenFile;
        return result;
    }
    ImportSink sink(target, mapping, result);
    // If the sink cannot start, the result is returned as the sink left it.
    if (!sink.begin())
        return result;
    vcard::Reader reader(file);
    vcard::Card card;
    ProgressThrottle throttle(progress, file.size());
    throttle.report(0);
    IncomingRecord record;
    // One slot per catalogue position is reused across contacts. Each placed value's UTF-8 bytes
    // are stored in the slot of its position before record.values is set from that slot.
    std::array<QByteArray, store::catalogue::kPositions> texts;
    while (reader.next(card)) {
        const vcard::Contact contact = vcard::readContact(card);
        const vcard::Placement placement = vcard::place(contact, mapping);
        record.clear();
        for (auto it = placement.values.cbegin(); it != placement.values.cend(); ++it) {
            // The key comes from the placement, so its position is used directly as an index into
            // texts, which has kPositions slots.
            const int pos = mapping.positionOf(it.key());
            texts[pos] = it.value().toUtf8();
            record.values[pos] = texts[pos];
        }
        record.picture = contact.picture;
        result.picturesUnread += contact.pictureUnread ? 1 : 0;
        result.valuesIgnored += placement.noRoom;
        sink.add(record);
        // The byte count reaches the end of the cards read so far.
        throttle.report(reader.consumed());
    }
    // A malformed file replaces the whole result with the reader's line and message, and
    // sink.finish() is not called.
    if (reader.failed())
        return malformed(reader);
    sink.finish();
    // The full size is reported so that progress ends at the file's size.
    throttle.report(file.size());
    return result;
}

VCardImportPlan::VCardImportPlan(const QString &path, const ImportTarget &target,
                                 const QString &settingsFile)
    : m_path(path), m_settingsFile(settingsFile)
{
    // The constructor goes through setTarget so that the layout is read and the file is read once,
    // exactly as after a change of target.
    setTarget(target);
}

void VCardImportPlan::setTarget(const ImportTarget &target)
{
    m_target = target;
    m_layout = DatabaseLayout::ofTarget(target);
    propose();
}

// Reads the whole file once: what its contacts hold, the first of them, and the proposal for
// the captions with new fields for what the file has and no field takes; then what the user
// settled on last for this database.
void VCardImportPlan::propose()
{
    // Every reading-derived member is reset first, so an earlier target's findings never survive a
    // failed reading.
    m_reading = FormatImportResult();
    m_contacts = 0;
    m_found.clear();
    m_first.clear();
    m_mapping = proposeVCardMapping(m_layout);
    QFile file(m_path);
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly)) {
        m_reading.status = FormatImportStatus::CannotOpenFile;
        return;
    }
    vcard::Reader reader(file);
    vcard::Card card;
    // The mapping from everySource sends every source somewhere, so place() reports each source a
    // contact holds, whatever the proposal does.
    const FieldMapping every = everySource();
    QSet<QString> found;
    QStringList unmapped;
    while (reader.next(card)) {
        // As the member comment says, these contacts are kept without their pictures.
        const vcard::Contact contact = vcard::readContact(card, false);
        for (const QString &source : vcard::place(contact, every).values.keys())
            found.insert(source);
        // Sources the proposal leaves unplaced are collected once each, in the order they are
        // first met.
        for (const QString &source : vcard::place(contact, m_mapping).unmapped) {
            if (!unmapped.contains(source))
                unmapped << source;
        }
        if (m_first.size() < kPreviewContacts)
            m_first << contact;
        ++m_contacts;
    }
    // On a malformed file the preview and count are cleared, m_found stays empty, and the mapping
    // stays the bare proposal.
    if (reader.failed()) {
        m_reading = malformed(reader);
        m_first.clear();
        m_contacts = 0;
        return;
    }
    FieldMatcher matcher(m_layout);
    // The positions already mapped are taken, so newField() cannot hand out one of them.
    for (const FieldMapping::Entry &entry : m_mapping.entries())
        matcher.take(entry.position);
    // Walking vcard::sources() keeps m_found and the new fields in that order, not in the file's
    // order.
    for (const QString &source : vcard::sources()) {
        if (found.contains(source))
            m_found << source;
        if (!unmapped.contains(source))
            continue;
        const int pos = matcher.newField();
        // When no new field is left, the source stays unplaced.
        if (pos < 0)
            continue;
        m_mapping.setPosition(m_mapping.indexOf(source), pos);
        matcher.take(pos);
    }
    // Recall comes last, so the remembered choices override both the proposal and the new fields.
    RememberedMappings(m_settingsFile).recall(m_target.database, kFormat, m_mapping);
}

QVector<QStringList> VCardImportPlan::preview() const
{
    QVector<QStringList> rows;
    for (const vcard::Contact &contact : m_first) {
        const vcard::Placement placement = vcard::place(contact, m_mapping);
        QStringList row;
        for (const FieldMapping::Entry &entry : m_mapping.entries())
            row << placement.values.value(entry.source);
        rows << row;
    }
    return rows;
}

FormatImportResult VCardImportPlan::run(const Progress &progress)
{
    // A failed reading is returned as it is, and the file is not opened again.
    if (m_reading.status != FormatImportStatus::Done)
        return m_reading;
    const FormatImportResult result = importVCard(m_path, m_mapping, m_target, progress);
    if (result.status == FormatImportStatus::Done)
        RememberedMappings(m_settingsFile).remember(m_target.database, kFormat, m_mapping);
    return result;
}

} // namespace tav::exchange
