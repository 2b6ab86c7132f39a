/*
 * Recognises kinds of contact data from column names and matches them to the fields of a database.
 * A fixed table of kinds is built once into a list and a lookup from normalised name to kind; each
 * kind may have its own record field, and it has a caption for a new field and the names users
 * write for it. FieldMatcher compares a layout's normalised captions with names and kinds,
 * skipping positions already given out. A caller passes each position it settles on to take(), so
 * that later lookups pass over it.
 */
#include "FieldKinds.h"

#include "FieldCatalogue.h"

#include <QHash>

namespace tav::exchange {

namespace cat = store::catalogue;

namespace {

struct KindText {
    const char *id;
    const char *field; // record field of its own field, or ""
    const char *caption;
    const char *names; // '|' separated, as users write them
};

// The caption of a new field is the first name. Names of one kind never name another.
constexpr KindText kKinds[] = {
    {"created", "Date", "Created", "Created|Date|Date Created|Creation Date|Erstellt|Créé|Creado"},
    {"number", "Count", "No.", "No.|Number|Record Number|Nr.|Nummer|Numéro|Número"},
    {"id", "ID", "ID", "ID|Identifier|Kennung"},
    {"name", "", "Name",
     "Name|Full Name|Display Name|Contact|Contact Name|Formatted Name|"
     "Vollständiger Name|Nom complet|Nombre completo|Nome completo"},
    {"given", "FirstName", "First Name",
     "First Name|Given Name|Forename|First|Firstname|Vorname|Prénom|Nombre|Nome|Voornaam"},
    {"family", "LastName", "Last Name",
     "Last Name|Family Name|Surname|Last|Lastname|Nachname|Familienname|Nom|Nom de famille|"
     "Apellido|Apellidos|Cognome|Achternaam|Sobrenome"},
    {"middle", "", "Middle Name",
     "Middle Name|Additional Name|Additional Names|Second Name|Other Names|Zweiter Vorname"},
    {"prefix", "", "Prefix", "Prefix|Name Prefix|Salutation|Honorific|Anrede|Civilité"},
    {"suffix", "", "Suffix", "Suffix|Name Suffix"},
    {"nickname", "", "Nickname", "Nickname|Nick|Spitzname|Surnom|Apodo|Soprannome"},
    {"org", "", "Company",
     "Company|Organization|Organisation|Organization 1 - Name|Firm|Firma|Unternehmen|Société|"
     "Entreprise|Empresa|Azienda|Bedrijf"},
    {"title", "", "Job Title",
     "Job Title|Title|Position|Occupation|Organization 1 - Title|Beruf|Berufsbezeichnung|"
     "Fonction|Cargo|Puesto|Qualifica"},
    {"phone", "Phone", "Phone",
     "Phone|Telephone|Tel|Tel.|Phone Number|Telephone Number|Primary Phone|Phone 1 - Value|"
     "Telefon|Téléphone|Teléfono|Telefono|Telefoon|Telefone"},
    {"workphone", "", "Work Phone",
     "Work Phone|Business Phone|Office Phone|Phone (Work)|Telefon geschäftlich|"
     "Téléphone professionnel|Teléfono del trabajo"},
    {"homephone", "", "Home Phone",
     "Home Phone|Private Phone|Phone (Home)|Telefon privat|Téléphone domicile|"
     "Teléfono particular"},
    {"mobile", "", "Mobile",
     "Mobile|Mobile Phone|Cell|Cell Phone|Cellular|Handy|Mobiltelefon|Mobil|Portable|"
     "Téléphone mobile|Móvil|Celular|Cellulare|Mobiel"},
    {"otherphone", "", "Other Phone", "Other Phone|Phone 2|Second Phone|Phone 2 - Value"},
    {"fax", "Fax", "Fax", "Fax|Fax Number|Telefax|Business Fax|Home Fax|Télécopie"},
    {"email", "Email", "E-mail",
     "E-mail|Email|E-mail Address|Email Address|Mail|E-mail 1 - Value|E-Mail-Adresse|Courriel|"
     "Adresse e-mail|Correo|Correo electrónico|Posta elettronica"},
    {"workemail", "", "Work E-mail", "Work E-mail|Business E-mail|Office E-mail"},
    {"homeemail", "", "Home E-mail", "Home E-mail|Private E-mail|Personal E-mail"},
    {"otheremail", "", "Other E-mail",
     "Other E-mail|E-mail 2|Second E-mail|E-mail 2 - Value|E-mail 2 Address"},
    {"url", "URLWebsite", "Web Site",
     "Web Site|Website|Web Page|Web|Homepage|Home Page|URL|Internet|Website 1 - Value|"
     "Webseite|Site web|Site Internet|Sitio web|Página web|Sito web"},
    {"street", "Address1", "Address",
     "Address|Street|Street Address|Address 1 - Street|Home Street|Business Street|Adresse|"
     "Anschrift|Straße|Strasse|Rue|Dirección|Calle|Indirizzo|Via|Adres|Straat|Endereço|Rua"},
    {"city", "Address2", "City",
     "City|Town|Locality|Address 1 - City|Home City|Business City|Stadt|Ort|Wohnort|Ville|"
     "Ciudad|Città|Plaats|Stad|Cidade"},
    {"region", "", "Region",
     "Region|State|Province|County|State/Province|Address 1 - Region|Home State|"
     "Business State|Bundesland|Kanton|Département|Provincia|Estado|Regione|Provincie"},
    {"postcode", "", "Postal Code",
     "Postal Code|Postcode|Post Code|ZIP|ZIP Code|Address 1 - Postal Code|Home Postal Code|"
     "Business Postal Code|PLZ|Postleitzahl|Code postal|Código postal|CAP|Postcode NL|CEP"},
    {"country", "Address3", "Country",
     "Country|Country/Region|Address 1 - Country|Home Country|Business Country|Land|Staat|"
     "Pays|País|Paese|Nazione"},
    {"birthday", "", "Birthday",
     "Birthday|Date of Birth|Birth Date|Born|Geburtstag|Geburtsdatum|Anniversaire|"
     "Date de naissance|Cumpleaños|Fecha de nacimiento|Compleanno|Verjaardag|Aniversário"},
    {"notes", "Comments", "Comments",
     "Comments|Comment|Notes|Note|Remarks|Bemerkungen|Notizen|Kommentar|Remarques|Commentaires|"
     "Notas|Comentarios|Note personali|Opmerkingen|Observações"},
    {"categories", "", "Categories",
     "Categories|Category|Groups|Group|Group Membership|Kategorien|Gruppen|Catégories|Groupes|"
     "Categorías|Grupos|Categorie|Gruppi"},
};

struct Kinds {
    QVector<FieldKind> list;
    QHash<QString, int> byName; // normalised name -> index
};

const Kinds &kinds()
{
    // Built on first use; a function-local static is initialised once, even when it is first
    // reached from several threads.
    static const Kinds all = [] {
        Kinds k;
        for (const KindText &text : kKinds) {
            FieldKind kind;
            kind.id = QLatin1String(text.id);
            // A kind without a record field of its own gets position -1, which byKindField treats
            // as having no field.
            kind.position =
                *text.field ? cat::positionOfRecordField(QLatin1String(text.field)) : -1;
            kind.caption = QString::fromUtf8(text.caption);
            for (const QString &name : QString::fromUtf8(text.names).split(QLatin1Char('|'))) {
                const QString n = normalisedName(name);
                // A normalised name keeps only the first kind that claims it in table order: Tel
                // and Tel. both give tel, and E-mail and Email both give email, so the later one
                // is dropped. A name that normalises to nothing is dropped too, so no kind ever
                // lists an empty name.
                if (!n.isEmpty() && !k.byName.contains(n)) {
                    kind.names << n;
                    // The stored index is that of the kind being built, which is appended at this
                    // index below.
                    k.byName.insert(n, int(k.list.size()));
                }
            }
            k.list.append(kind);
        }
        return k;
    }();
    return all;
}

} // namespace

const QVector<FieldKind> &fieldKinds()
{
    return kinds().list;
}

const FieldKind *fieldKind(const QString &id)
{
    for (const FieldKind &kind : kinds().list) {
        if (kind.id == id)
            return &kind;
    }
    return nullptr;
}

const FieldKind *kindNamed(const QString &name)
{
    const auto it = kinds().byName.constFind(normalisedName(name));
    // The pointer refers into the list built once and kept for the whole run, so callers may hold
    // on to it.
    return it == kinds().byName.constEnd() ? nullptr : &kinds().list.at(it.value());
}

QString normalisedName(const QString &name)
{
    // Decomposing first splits an accented letter into its base letter and a combining mark; the
    // mark is neither a letter nor a number, so it is dropped with spaces and punctuation, and
    // Téléphone gives telephone while E-Mail-Adresse gives emailadresse.
    const QString decomposed = name.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber())
            result += c.toLower();
    }
    return result;
}

FieldMatcher::FieldMatcher(const DatabaseLayout &layout) : m_layout(layout)
{
    m_normalised.resize(cat::kPositions);
    // Captions are normalised once here, so that each lookup compares plain strings.
    for (int pos = 0; pos < cat::kPositions; ++pos)
        m_normalised[pos] = normalisedName(layout.captions[pos]);
}

int FieldMatcher::byCaption(const QString &name) const
{
    const QString wanted = normalisedName(name);
    // An empty or punctuation-only name would equal every empty caption, so it matches nothing.
    if (wanted.isEmpty())
        return -1;
    // Positions are tried in dialog order, so among equal captions the first untaken one in that
    // order wins.
    for (int pos : importablePositions()) {
        if (!m_taken.contains(pos) && m_normalised[pos] == wanted)
            return pos;
    }
    return -1;
}

int FieldMatcher::byKindCaption(const FieldKind &kind) const
{
    for (int pos : importablePositions()) {
        // kind.names never holds an empty string, so fields without a caption are never matched
        // here.
        if (!m_taken.contains(pos) && kind.names.contains(m_normalised[pos]))
            return pos;
    }
    return -1;
}

int FieldMatcher::byKindField(const FieldKind &kind) const
{
    if (kind.position < 0 || m_taken.contains(kind.position))
        return -1;
    // A kind's own field is used unless its caption names another kind: a Phone field captioned
    // Mobile is not given to the phone kind, while a blank caption or one that names no kind
    // leaves it available.
    const FieldKind *named = kindNamed(m_layout.captions[kind.position]);
    return named && named != &kind ? -1 : kind.position;
}

int FieldMatcher::newField() const
{
    // Extra fields below nradd are already shown in the database, so a new field is the first
    // untaken extra field from nradd on; -1 when all are used.
    for (int pos = m_layout.nradd; pos < cat::kExtraFields; ++pos) {
        if (!m_taken.contains(pos))
            return pos;
    }
    return -1;
}

void FieldMatcher::take(int position)
{
    // The lookups return a negative value for no match, so their results can be passed here
    // without a check.
    if (position >= 0)
        m_taken.insert(position);
}

} // namespace tav::exchange
