/*
 * Converts between vCard cards and the values a record import or export works with, each value
 * keyed by a source name. readContact walks a parsed card once: Preferred keeps one of each
 * single-valued property, notes and categories are gathered, and phones and emails are queued with
 * their preference. It then fills the source-to-value hash, orders the numbers and, without N,
 * derives the given and family names from FN. place() takes that Contact and a FieldMapping,
 * decides which values land in mapped sources, and counts those that have no field or no room.
 * writeCard goes the other way and builds vCard 4.0 text from a record's values and picture bytes.
 */
#include "VCardContact.h"

#include "PictureFiles.h"
#include "VCardValues.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace tav::exchange::vcard {

namespace {

const QString kName = QStringLiteral("name");
const QString kGiven = QStringLiteral("given");
const QString kFamily = QStringLiteral("family");
const QString kMiddle = QStringLiteral("middle");
const QString kPrefix = QStringLiteral("prefix");
const QString kSuffix = QStringLiteral("suffix");
const QString kPhone = QStringLiteral("phone");
const QString kOtherPhone = QStringLiteral("otherphone");
const QString kFax = QStringLiteral("fax");
const QString kEmail = QStringLiteral("email");
const QString kOtherEmail = QStringLiteral("otheremail");
const QString kStreet = QStringLiteral("street");
const QString kCity = QStringLiteral("city");
const QString kRegion = QStringLiteral("region");
const QString kPostcode = QStringLiteral("postcode");
const QString kCountry = QStringLiteral("country");
const QString kBirthday = QStringLiteral("birthday");
const QString kCategories = QStringLiteral("categories");

// A property of which one is read: the preferred one, else the first.
struct Preferred {
    const Property *property = nullptr;
    // Each offer after the first counts one property that will not be read.
    int surplus = 0;
    void offer(const Property &p)
    {
        if (property)
            ++surplus;
        // A lower preference() wins, and a tie keeps the earlier one; offers of 100, 1, 1 keep the
        // second and leave surplus at 2.
        if (!property || p.preference() < property->preference())
            property = &p;
    }
};

QString joinedNonEmpty(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &part : parts) {
        // Parts are trimmed and blank ones dropped, so ORG components {"Acme", "", "Sales"} give
        // "Acme, Sales".
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    }
    return kept.join(separator);
}

// "19850412", "1985-04-12" and "1985-04-12T10:00:00Z" as "1985-04-12"; anything else as it is.
QString birthday(const QString &value)
{
    static const QRegularExpression basic(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})"));
    static const QRegularExpression extended(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    // The basic form is tried first; "1985-04-12" fails it at the dash and then matches the
    // extended form. An impossible date such as "19851340" is returned unchanged.
    for (const QRegularExpression *pattern : {&basic, &extended}) {
        const QRegularExpressionMatch m = pattern->match(value);
        if (m.hasMatch()) {
            const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            if (date.isValid())
                return date.toString(Qt::ISODate);
        }
    }
    return value;
}

Contact::Numbered numbered(const Property &p, bool phone)
{
    Contact::Numbered n;
    n.value = text(p).trimmed();
    if (n.value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        n.value = n.value.mid(4); // a number of 4.0 written as a URI
    if (phone) {
        n.fax = p.hasType("FAX");
        // A number typed both FAX and CELL gets both marks; place() checks fax first, so it goes
        // to "fax".
        if (p.hasType("CELL") || p.hasType("MOBILE"))
            n.ownSource = QStringLiteral("mobile");
        else if (p.hasType("WORK"))
            n.ownSource = QStringLiteral("workphone");
        else if (p.hasType("HOME"))
            n.ownSource = QStringLiteral("homephone");
    } else if (p.hasType("WORK")) {
        n.ownSource = QStringLiteral("workemail");
    } else if (p.hasType("HOME")) {
        n.ownSource = QStringLiteral("homeemail");
    }
    return n;
}

void sortByPreference(QVector<QPair<int, Contact::Numbered>> &items,
                      QVector<Contact::Numbered> &out)
{
    // Stable, so numbers of equal preference keep their order in the file.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &item : std::as_const(items)) {
        // Blank numbers are dropped only after sorting, so they take no slot.
        if (!item.second.value.isEmpty())
            out << item.second;
    }
}

} // namespace

const QStringList &sources()
{
    static const QStringList list =
        QStringLiteral("name prefix given middle family suffix nickname org title phone workphone "
                       "homephone mobile otherphone fax email workemail homeemail otheremail url "
                       "street city region postcode country birthday notes categories")
            .split(QLatin1Char(' '));
    return list;
}

Contact readContact(const Card &card, bool pictures)
{
    Contact contact;
    Preferred org, title, url, adr, nickname, fn, n, photo;
    QStringList notes, categories;
    QVector<QPair<int, Contact::Numbered>> phones, emails;
    QString bday;
    for (const Property &p : card.properties) {
        const QByteArray &name = p.name;
        if (name == "FN")
            fn.offer(p);
        else if (name == "N")
            n.offer(p);
        else if (name == "NICKNAME")
            nickname.offer(p);
        else if (name == "ORG")
            org.offer(p);
        else if (name == "TITLE")
            title.offer(p);
        else if (name == "URL")
            url.offer(p);
        else if (name == "ADR")
            adr.offer(p);
        else if (name == "PHOTO")
            photo.offer(p);
        else if (name == "BDAY" && bday.isEmpty())
            bday = birthday(text(p).trimmed());
        else if (name == "NOTE")
            notes << text(p);
        else if (name == "CATEGORIES")
            categories << text(p);
        else if (name == "TEL")
            phones.append({p.preference(), numbered(p, true)});
        else if (name == "EMAIL")
            emails.append({p.preference(), numbered(p, false)});
    }
    QHash<QString, QString> &v = contact.values;
    auto set = [&](const QString &source, const QString &value) {
        if (!value.trimmed().isEmpty())
            v.insert(source, value.trimmed());
    };
    if (fn.property)
        set(kName, text(*fn.property));
    if (n.property) {
        const QStringList parts = components(*n.property);
        const QString sources[] = {kFamily, kGiven, kMiddle, kPrefix, kSuffix};
        // N components come in the order family, given, middle, prefix, suffix; extra components
        // are ignored and missing ones leave their source unset.
        for (int i = 0; i < 5 && i < parts.size(); ++i)
            set(sources[i], parts[i]);
    }
    if (nickname.property)
        set(QStringLiteral("nickname"), text(*nickname.property));
    if (org.property)
        set(QStringLiteral("org"), joinedNonEmpty(components(*org.property), QStringLiteral(", ")));
    if (title.property)
        set(QStringLiteral("title"), text(*title.property));
    if (url.property)
        set(QStringLiteral("url"), text(*url.property));
    if (adr.property) {
        // Padding to at least seven parts makes the indexes below valid for a short ADR. The
        // street is the street component, then the extended address, then the post office box,
        // joined by commas.
        const QStringList parts = components(*adr.property) + QStringList(7, QString());
        set(kStreet, joinedNonEmpty({parts[2], parts[1], parts[0]}, QStringLiteral(", ")));
        set(kCity, parts[3]);
        set(kRegion, parts[4]);
        set(kPostcode, parts[5]);
        set(kCountry, parts[6]);
    }
    set(kBirthday, bday);
    set(QStringLiteral("notes"), notes.join(QLatin1Char('\n')));
    set(kCategories, categories.join(QLatin1Char(',')));
    sortByPreference(phones, contact.phones);
    sortByPreference(emails, contact.emails);
    // Without N, the name is read from FN, unless FN only names the company or gives the
    // e-mail or the number (what writers put there for a card without a person's name).
    QStringList notNames{v.value(QStringLiteral("org"))};
    // FN is not split when it equals the organisation or any phone or e-mail value.
    for (const Contact::Numbered &n : std::as_const(contact.phones) + contact.emails)
        notNames << n.value;
    if (!v.contains(kGiven) && !v.contains(kFamily) && v.contains(kName) &&
        !notNames.contains(v.value(kName))) {
        const QString full = v.value(kName);
        // The split is at the last space: "Anna Maria Berg" gives given "Anna Maria" and family
        // "Berg", and a single word becomes the given name only.
        const qsizetype space = full.lastIndexOf(QLatin1Char(' '));
        if (space < 0) {
            set(kGiven, full);
        } else {
            set(kGiven, full.left(space));
            set(kFamily, full.mid(space + 1));
        }
    }
    // The ADR, URL, ORG, TITLE and NICKNAME properties that were offered but not chosen.
    contact.surplus = org.surplus + title.surplus + url.surplus + adr.surplus + nickname.surplus;
    if (photo.property && pictures) {
        bool linked = false;
        contact.picture = storablePicture(binary(*photo.property, linked));
        // Marks a PHOTO that gave no storable picture bytes.
        contact.pictureUnread = contact.picture.isEmpty();
    }
    return contact;
}

Placement place(const Contact &contact, const FieldMapping &mapping)
{
    Placement out;
    auto mapped = [&](const QString &source) {
        return mapping.positionOf(source) != FieldMapping::kSkip;
    };
    auto unmapped = [&](const QString &source) {
        if (!out.unmapped.contains(source))
            out.unmapped << source;
    };
    for (auto it = contact.values.cbegin(); it != contact.values.cend(); ++it) {
        // A value is placed only when the mapping sends its source somewhere; the full name is not
        // reported as unmapped when the given or family name is mapped.
        if (mapped(it.key()))
            out.values.insert(it.key(), it.value());
        else if (it.key() != kName || !(mapped(kGiven) || mapped(kFamily)))
            unmapped(it.key()); // a full name with no field is there in its parts
    }

    auto placeNumbers = [&](const QVector<Contact::Numbered> &items, const QString &first,
                            const QString &other) {
        // Marks the numbers already dealt with by the first pass, which handles faxes and numbers
        // with their own mapped source.
        QVector<bool> done(items.size(), false);
        auto free = [&](const QString &source) {
            // A source can take a number only when it is mapped and nothing has filled it yet.
            return mapped(source) && !out.values.contains(source);
        };
        for (int i = 0; i < items.size(); ++i) {
            // Every fax-typed number is settled here: the first fills "fax" if it is mapped, and
            // later ones add to noRoom, or report "fax" as unmapped when no field takes it.
            if (items[i].fax) {
                done[i] = true;
                if (free(kFax))
                    out.values.insert(kFax, items[i].value);
                else if (mapped(kFax))
                    ++out.noRoom;
                else
                    unmapped(kFax);
            } else if (!items[i].ownSource.isEmpty() && free(items[i].ownSource)) {
                out.values.insert(items[i].ownSource, items[i].value);
                done[i] = true;
            }
        }
        for (int i = 0; i < items.size(); ++i) {
            if (done[i])
                continue;
            // The second pass fills the first source, then the other one.
            if (free(first) || free(other)) {
                out.values.insert(free(first) ? first : other, items[i].value);
                continue;
            }
            // Picks the source to report. Example: two untyped phones with only "phone" mapped;
            // the first fills it, and for the second the natural source is "otherphone", which is
            // reported as unmapped.
            const QString natural = !items[i].ownSource.isEmpty() ? items[i].ownSource
                                    : out.values.contains(first)  ? other
                                                                  : first;
            if (mapped(natural))
                ++out.noRoom;
            else
                unmapped(natural);
        }
    };
    placeNumbers(contact.phones, kPhone, kOtherPhone);
    placeNumbers(contact.emails, kEmail, kOtherEmail);
    // The unchosen single-valued properties count as values with no room.
    out.noRoom += contact.surplus;
    return out;
}

namespace {

void property(QByteArray &out, const char *head, const QByteArray &value)
{
    appendFolded(out, QByteArray(head) + ':' + value);
}

QByteArray pictureUri(const QByteArray &picture)
{
    QByteArray bytes = picture;
    QByteArray type = pictureMediaType(bytes);
    // A format without a known media type is decoded and written again as PNG.
    if (type.isEmpty()) { // stored in a form few readers know (PCX of older versions)
        bytes = pngBytes(decodePicture(bytes));
        type = "image/png";
    }
    // When the conversion yields no bytes, no PHOTO is written.
    if (bytes.isEmpty())
        return {};
    return "data:" + type + ";base64," + bytes.toBase64();
}

} // namespace

QByteArray writeCard(const QHash<QString, QString> &values, const QByteArray &picture)
{
    auto value = [&](const QString &source) { return values.value(source).trimmed(); };
    QByteArray out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";

    QString fn = value(kName);
    // FN falls back from the name to the N parts joined by spaces, then to org, email and phone.
    // Prefix "Dr.", given "Anna" and family "Berg" give "Dr. Anna Berg".
    if (fn.isEmpty())
        fn = joinedNonEmpty(
            {value(kPrefix), value(kGiven), value(kMiddle), value(kFamily), value(kSuffix)},
            QStringLiteral(" "));
    for (const QString &fallback : {QStringLiteral("org"), kEmail, kPhone}) {
        if (fn.isEmpty())
            fn = value(fallback);
    }
    property(out, "FN", escaped(fn));
    const QString nameParts[] = {kFamily, kGiven, kMiddle, kPrefix, kSuffix};
    QByteArrayList n;
    for (const QString &part : nameParts)
        n << escaped(value(part), true);
    // N is written only when at least one of its five parts is non-empty.
    if (!n.join().isEmpty())
        property(out, "N", n.join(';'));

    auto text = [&](const char *head, const QString &source, bool structured = false) {
        if (!value(source).isEmpty())
            property(out, head, escaped(value(source), structured));
    };
    text("NICKNAME", QStringLiteral("nickname"));
    text("ORG", QStringLiteral("org"), true);
    text("TITLE", QStringLiteral("title"));
    text("TEL;TYPE=voice;PREF=1", kPhone);
    text("TEL;TYPE=work", QStringLiteral("workphone"));
    text("TEL;TYPE=home", QStringLiteral("homephone"));
    text("TEL;TYPE=cell", QStringLiteral("mobile"));
    text("TEL;TYPE=voice", kOtherPhone);
    text("TEL;TYPE=fax", kFax);
    text("EMAIL;PREF=1", kEmail);
    text("EMAIL;TYPE=work", QStringLiteral("workemail"));
    text("EMAIL;TYPE=home", QStringLiteral("homeemail"));
    text("EMAIL", kOtherEmail);
    // Whitespace anywhere in the URL is removed, not only at its ends.
    const QString url = value(QStringLiteral("url")).simplified().remove(QLatin1Char(' '));
    if (!url.isEmpty())
        property(out, "URL", url.toUtf8());
    // The two empty leading components stand for the post office box and the extended address, so
    // the street lands in the third slot.
    QByteArrayList adr{QByteArray(), QByteArray()};
    for (const QString &part : {kStreet, kCity, kRegion, kPostcode, kCountry})
        adr << escaped(value(part), true);
    if (!adr.join().isEmpty())
        property(out, "ADR", adr.join(';'));
    const QString bday = value(kBirthday);
    // A valid ISO date is written in basic form, "1985-04-12" becoming "19850412"; any other text
    // goes out with VALUE=text.
    const QDate date = QDate::fromString(bday, Qt::ISODate);
    if (date.isValid())
        property(out, "BDAY", date.toString(QStringLiteral("yyyyMMdd")).toUtf8());
    else if (!bday.isEmpty())
        property(out, "BDAY;VALUE=text", escaped(bday));
    text("NOTE", QStringLiteral("notes"));
    QByteArrayList categories;
    // Categories are split on commas, trimmed, blank ones dropped, each escaped, and joined again
    // with commas.
    for (const QString &category : value(kCategories).split(QLatin1Char(','))) {
        if (!category.trimmed().isEmpty())
            categories << escaped(category.trimmed());
    }
    if (!categories.isEmpty())
        property(out, "CATEGORIES", categories.join(','));
    const QByteArray uri = picture.isEmpty() ? QByteArray() : pictureUri(picture);
    if (!uri.isEmpty())
        property(out, "PHOTO", uri);
    out += "END:VCARD\r\n";
    return out;
}

} // namespace tav::exchange::vcard
