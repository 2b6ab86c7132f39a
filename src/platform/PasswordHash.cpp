/*
 * Hashes passwords with PBKDF2 over SHA-256 and a random salt, giving a text of four '$'-separated
 * parts, and checks a typed password against such a text. hash writes the scheme, the iteration
 * count, the base64 salt and the base64 key. matches splits a stored text back into those parts
 * and derives a key again with the stored salt and count. Stored text that does not have that form
 * is compared with the typed text as it stands.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace tav::password {

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 20000;
// A stored count outside this range did not come from us: a labels file from elsewhere could
// otherwise make a check run for hours.
constexpr int kFewestIterations = kIterations / 2;
// The accepted range is 10000 to 100000 iterations.
constexpr int kMostIterations = kIterations * 5;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Every byte pair is XORed and ORed into diff, so the loop always runs the full length
    // whatever it finds.
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

QString hash(const QString &password)
{
    QByteArray salt(kSaltBytes, '\0');
    // The 16 salt bytes are filled as four 32-bit words, so kSaltBytes has to stay a multiple of
    // 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, kIterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool matches(const QString &typed, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    bool numeric = false;
    // The count is parsed only when there are four parts; otherwise numeric stays false and the
    // text is compared as plain text.
    const int iterations = parts.size() == 4 ? parts.at(1).toInt(&numeric) : 0;
    if (parts.size() != 4 || parts.at(0) != kScheme || !numeric || iterations <= 0)
        return typed == stored;
    // A well-formed hash with, say, 1 iteration returns false here rather than falling back to the
    // plain comparison.
    if (iterations < kFewestIterations || iterations > kMostIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts.at(3).toLatin1());
    return sameBytes(derive(typed, salt, iterations), key);
}

} // namespace tav::password
