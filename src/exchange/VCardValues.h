#pragma once
// The values of vCard properties: decoding what VCardReader hands over, and the escaping and
// folding a vCard 4.0 file is written with (CR LF line ends, lines folded at 75 octets
// without splitting a character).

#include "VCardReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tav::exchange::vcard {

// The property's text: quoted-printable undone, its CHARSET applied (else UTF-8, or Latin-1
// when the bytes are not valid UTF-8), escapes undone (\n, \, \; \\).
QString text(const Property &property);
// The components of a structured value (N, ADR, ORG): split at semicolons that are not
// escaped, each decoded as text().
QStringList components(const Property &property);
// The bytes of a binary value: base64 (ENCODING=b or BASE64) or a data: URI. Empty when there
// are none; `linked` is set when the value only names a place elsewhere (a URL).
QByteArray binary(const Property &property, bool &linked);

// A text value escaped for writing; `structured` escapes semicolons too (components of N,
// ADR, ORG).
QByteArray escaped(const QString &value, bool structured = false);
// Appends a content line folded at 75 octets, each physical line ended by CR LF.
void appendFolded(QByteArray &out, QByteArrayView line);

} // namespace tav::exchange::vcard
