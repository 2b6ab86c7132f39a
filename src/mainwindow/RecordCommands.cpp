/*
 * Builds the confirmation questions for inserting and deleting records, lists the fields Empty
 * Record clears, copies and pastes a record's fields through a fixed-size clipboard, and follows
 * an emptied record until its edit ends. emptyRecord and pasteRecord put the dataset into Edit and
 * leave posting to the caller. EmptiedRecordAttachments listens to the records table.
 * recordEmptied stores the position. The change back to Browse moves it into a second counter.
 * afterPost then uses that counter to remove the attachment rows, so a cancel ends with settled
 * alone.
 */
#include "RecordCommands.h"

#include "RecordOps.h"
#include "Schemas.h"
#include "StoreError.h"
#include "Table.h"

#include <utility>

namespace tav
{

namespace cat = store::catalogue;
using store::DataSetState;

QString insertQuestion(int count, int position)
{
    // Only a count of exactly 1 gets the singular wording; any other count, 0 included, takes the
    // plural text with both numbers.
    if (count == 1)
        return QStringLiteral("Are you sure you want to insert a new empty record in position "
                              "no. %1 ?")
            .arg(position);
    return QStringLiteral("Are you sure you want to insert %1 new empty records starting\n"
                          "with position no. %2 ?")
        .arg(count)
        .arg(position);
}

QString deleteQuestion(int from, int to)
{
    // Equal bounds mean a single record: deleteQuestion(3, 3) asks about record no. 3 alone.
    if (from == to)
        return QStringLiteral("Are you sure you want to delete completely record no. %1 ?")
            .arg(from);
    return QStringLiteral("Are you sure you want to delete completely records from no. %1 to "
                          "no. %2 ?")
        .arg(from)
        .arg(to);
}

QStringList emptiedFields(int extraFieldCount, bool withComments)
{
    QStringList fields;
    for (int pos = cat::kFirstFixed; pos <= cat::kLastFixed; ++pos)
        fields << cat::recordField(pos);
    if (withComments)
        fields << cat::recordField(cat::kPosComments);
    // The count is clamped to 0..kExtraFields before it bounds the loop, so -2 adds no field and a
    // count above kExtraFields adds kExtraFields of them.
    for (int pos = 0; pos < qBound(0, extraFieldCount, cat::kExtraFields); ++pos)
        fields << cat::recordField(pos);
    return fields;
}

void emptyRecord(store::Dataset &records, int extraFieldCount, bool withComments)
{
    // The record goes into Edit before any field is cleared; nothing is posted here.
    records.edit();
    for (const QString &field : emptiedFields(extraFieldCount, withComments))
        records.clearField(field);
}

QStringList recordClipboardFields()
{
    // The fields after Date and Count, in file order.
    const store::TableSchema &schema = store::schemas::records();
    QStringList fields;
    // The clipboard's size sets how many schema columns are read, starting at index 2 to skip Date
    // and Count, so the field list and the clipboard slots always have the same length.
    for (int i = 2; i < 2 + int(std::tuple_size<store::RecordClipboard>::value); ++i)
        fields << schema[i].name;
    return fields;
}

store::RecordClipboard copyRecord(const store::Dataset &records)
{
    store::RecordClipboard clipboard;
    const QStringList fields = recordClipboardFields();
    // Slot i holds field i; pasteRecord uses the same list, so both sides agree on the order.
    for (int i = 0; i < fields.size(); ++i)
        clipboard[i] = records.asString(fields[i]);
    return clipboard;
}

void pasteRecord(store::Dataset &records, const store::RecordClipboard &clipboard,
                 bool withComments)
{
    records.edit();
    const QStringList fields = recordClipboardFields();
    const QString comments = cat::recordField(cat::kPosComments);
    // Without withComments only the comments slot is skipped; every other slot is written, empty
    // texts included.
    for (int i = 0; i < fields.size(); ++i)
        if (withComments || fields[i] != comments)
            records.setAsString(fields[i], clipboard[i]);
}

// ---- EmptiedRecordAttachments --------------------------------------------------------------

EmptiedRecordAttachments::EmptiedRecordAttachments(store::Table *records, QObject *parent)
    : QObject(parent), m_records(records)
{
    connect(records, &store::Dataset::stateChanged, this, &EmptiedRecordAttachments::stateChanged);
    connect(records, &store::Dataset::afterPost, this, &EmptiedRecordAttachments::afterPost);
}

void EmptiedRecordAttachments::recordEmptied(int count)
{
    m_emptied = count;
}

// A post and a cancel both end the edit with Browse; only a post goes on to afterPost, at
// once. Any later edit passes through Edit or Insert, which forgets the record.
void EmptiedRecordAttachments::stateChanged()
{
    // Edit or Insert clears m_justSettled, so an afterPost from a later edit removes nothing.
    // Inactive, when the table closes, also forgets the emptied record, so its attachments stay.
    if (m_records->state() != DataSetState::Browse) {
        m_justSettled = 0;
        if (m_records->state() == DataSetState::Inactive)
            m_emptied = 0;
        return;
    }
    // An ordinary edit that ends in Browse with no emptied record pending does nothing.
    if (m_emptied == 0)
        return;
    // For example, recordEmptied(7) followed by Browse leaves m_justSettled at 7 and m_emptied at
    // 0.
    m_justSettled = std::exchange(m_emptied, 0);
    emit settled(); // after a cancel this is all; a post removes the rows right after
}

void EmptiedRecordAttachments::afterPost()
{
    // Reading and clearing in one step means a second afterPost without a new emptying removes
    // nothing.
    const int count = std::exchange(m_justSettled, 0);
    if (count == 0)
        return;
    try {
        store::ops::removeAttachments(store::ops::attachmentsPathFor(*m_records),
                                      store::ops::attachmentNumber(*m_records, count));
    } catch (const store::StoreError &e) {
        // The record has already been posted; only the attachment removal failed, and settled
        // still follows.
        emit removalFailed(e.message());
    }
    emit settled();
}

} // namespace tav
