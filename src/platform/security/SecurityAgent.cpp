/*
 * Turns a user code and password into stored and checked credentials, and checks a program version
 * against per-location ranges. The code and password are joined into credential text and signed
 * with HMAC-SHA256 under the application key, taken from the settings or the built-in one. That
 * hex is then stretched with PBKDF2-SHA256 under a random salt, and SecCredential keeps the
 * algorithm, the iteration count, and the salt and hash as hex. Logins and password changes redo
 * the stretch with the stored salt and count and compare in constant time. A change also re-reads
 * the row under a lock before replacing it.
 */
#include "platform/security/SecurityAgent.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/UserSettings.h"

#include <QList>
#include <array>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace vemak::security {

namespace {

const QString kSettingsSection = QStringLiteral("Security");
const QString kKeySetting = QStringLiteral("CredentialKey");
// The application key where the site sets none. Changing it makes every stored hash
// unusable, so it stays as first shipped.
const QByteArray kDefaultKey = QByteArrayLiteral("Vemak-Credential-Key-2024/5.0");
const QString kAlgorithm = QStringLiteral("PBKDF2-SHA256");
// The SHA-256 output size; a stored hash counts only when it decodes to exactly this many bytes.
constexpr int kHashBytes = 32;

QByteArray applicationKey()
{
    const QString key =
        os::GetSetting(os::programSettingsApp(), kSettingsSection, kKeySetting, QString());
    // An empty or absent setting falls back to the built-in key, and every credential is signed
    // with this key, so a different key makes stored rows stop matching.
    return key.isEmpty() ? kDefaultKey : key.toUtf8();
}

// Hex text to bytes, refusing anything but an even number of hex digits (fromHex alone
// skips what it cannot read, which would let a damaged row pass as a shorter value).
std::optional<QByteArray> strictHex(const QString &text)
{
    // Empty text is refused, so a row with no salt or hash is unusable; "0a1" fails on its odd
    // length.
    if (text.isEmpty() || text.size() % 2 != 0)
        return std::nullopt;
    for (const QChar c : text) {
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex)
            return std::nullopt;
    }
    return QByteArray::fromHex(text.toLatin1());
}

QByteArray randomBytes(int count)
{
    // A failing random source throws rather than hand back a zero-filled salt.
    QByteArray out(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), count) != 1)
        throw std::runtime_error("the random source failed");
    return out;
}

// What SecCredential holds for a user.
struct StoredHash {
    QString algorithm;
    qint64 iterations = 0;
    QString salt;
    QString hash;

    // Compares all four fields; changePassword uses it to see whether the row changed after the
    // check.
    friend bool operator==(const StoredHash &, const StoredHash &) = default;
};

std::optional<StoredHash> storedHashOf(const ResultSet &rows)
{
    // Only the first row is read.
    if (rows.isEmpty())
        return std::nullopt;
    StoredHash s;
    s.algorithm = dbvalue::toText(rows.value(0, 0)).trimmed();
    s.iterations = dbvalue::coerce(rows.value(0, 1), DbType::Int64).toLongLong();
    s.salt = dbvalue::toText(rows.value(0, 2)).trimmed();
    s.hash = dbvalue::toText(rows.value(0, 3)).trimmed();
    return s;
}

std::optional<StoredHash> readStored(datalib::Connection &security, qint32 userId)
{
    // The join with Users makes a credential left behind for a removed user read as none.
    return storedHashOf(security
                            .Execute(QStringLiteral("SELECT c.Algorithm, c.Iterations, c.Salt, c.Hash "
                                                    "FROM SecCredential c INNER JOIN Users u ON u.UserId = c.UserId "
                                                    "WHERE c.UserId = ?"),
                                     {QVariant(userId)})
                            .rows());
}

bool userExists(datalib::Connection &security, qint32 userId)
{
    const QVariant count = security.scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserId = ?"), {userId});
    return dbvalue::coerce(count, DbType::Int64).toLongLong() > 0;
}

// The user's one credential row, replacing any earlier one, inside the caller's transaction.
void writeCredential(datalib::Connection &security, qint32 userId, const StoredCredential &row)
{
    // Deleting before inserting leaves the user one row, whether or not one existed.
    security.Execute(QStringLiteral("DELETE FROM SecCredential WHERE UserId = ?"), {userId});
    security.Execute(QStringLiteral("INSERT INTO SecCredential (UserId, Algorithm, Iterations, Salt, Hash) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {userId, row.algorithm, row.iterations, row.salt, row.hash});
}

// A program version as three numbers; missing parts are 0 ("5" is 5.0.0).
struct Version {
    std::array<qint64, 3> parts{};
    // Compares the parts in order as numbers, so 5.0.10 is above 5.0.9.
    auto operator<=>(const Version &) const = default;
};

std::optional<Version> parseVersion(const QString &text)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.isEmpty() || parts.size() > 3)
        return std::nullopt;
    Version v;
    for (int i = 0; i < parts.size(); ++i) {
        const QString &p = parts[i];
        // Nine digits at most keeps each part within qint64; an empty part, as in "5..1", is
        // refused.
        if (p.isEmpty() || p.size() > 9)
            return std::nullopt;
        for (const QChar c : p)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        v.parts[std::size_t(i)] = p.toLongLong();
    }
    return v;
}

bool rowAccepts(const QVariant &minText, const QVariant &maxText, const Version &version)
{
    // An unreadable MinVersion makes the row refuse every version.
    const std::optional<Version> low = parseVersion(dbvalue::toText(minText));
    if (!low || version < *low)
        return false;
    // A null MaxVersion leaves no upper bound, while a present but unreadable one refuses.
    if (dbvalue::isNull(maxText))
        return true;
    const std::optional<Version> high = parseVersion(dbvalue::toText(maxText));
    return high && version <= *high;
}

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray &secret, const QByteArray &salt, int iterations)
{
    QByteArray out(kHashBytes, '\0');
    // An iteration count below 1 throws before OpenSSL is called; the derived key is kHashBytes
    // long.
    if (iterations < 1 ||
        PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw std::runtime_error("the password hash could not be computed");
    return out;
}

QString SecurityAgent::credentialText(const QString &userCode, const QString &password)
{
    // The procedures read "07" as user 7: the credential is made of the number, as typed or not.
    const std::optional<qint32> id = userIdOf(userCode);
    // The password is trimmed and appended to the code, so code "07" with password " pw " gives
    // "7pw".
    const QString code = id ? QString::number(*id) : userCode.trimmed();
    return QString(code + password.trimmed()).trimmed();
}

QString SecurityAgent::HashCredentials(const QString &text) const
{
    // The key is read from the settings on each call.
    const QByteArray key = applicationKey();
    const QByteArray data = text.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(data.constData()),
              std::size_t(data.size()), digest, &length))
        throw std::runtime_error("the credential could not be computed");
    // Lowercase hex of the SHA-256 digest, 64 characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

QString SecurityAgent::credentialFor(const QString &userCode, const QString &password) const
{
    return HashCredentials(credentialText(userCode, password));
}

std::optional<qint32> SecurityAgent::userIdOf(const QString &userCode)
{
    const QString code = userCode.trimmed();
    // At most ten ASCII digits; a value past int's range, such as 9999999999, fails toInt and
    // gives nullopt too.
    if (code.isEmpty() || code.size() > 10)
        return std::nullopt;
    for (const QChar c : code)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int id = code.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

void SecurityAgent::setIterations(int iterations)
{
    // A count out of range throws and keeps the previous count.
    if (iterations < 1 || iterations > kMaxIterations)
        throw std::invalid_argument("iteration count out of range");
    m_iterations = iterations;
}

namespace {

// Whether `credential` is the one `stored` holds. Without a usable stored hash the same work
// is done (at `iterations`), so an unknown code cannot be told from a wrong password by the
// time the answer takes.
bool credentialMatches(const std::optional<StoredHash> &stored, const QString &credential, int iterations)
{
    if (credential.isEmpty())
        return false;
    const QByteArray secret = credential.toUtf8();
    const std::optional<QByteArray> salt = stored ? strictHex(stored->salt) : std::nullopt;
    const std::optional<QByteArray> expected = stored ? strictHex(stored->hash) : std::nullopt;
    // Usable means the algorithm name matches in any letter case, salt and hash are strict hex,
    // the hash is 32 bytes and the count lies in 1..kMaxIterations.
    const bool usable = stored && stored->algorithm.compare(kAlgorithm, Qt::CaseInsensitive) == 0 && salt && expected &&
                        expected->size() == kHashBytes && stored->iterations >= 1 &&
                        stored->iterations <= SecurityAgent::kMaxIterations;
    if (!usable) {
        // The result is discarded; only the zero salt of the usual length and the configured count
        // matter here.
        pbkdf2Sha256(secret, QByteArray(SecurityAgent::kSaltBytes, '\0'), iterations);
        return false;
    }
    // The stored count is used, so rows made before setIterations changed the count still match.
    const QByteArray actual = pbkdf2Sha256(secret, *salt, int(stored->iterations));
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(actual.constData(), expected->constData(), std::size_t(kHashBytes)) == 0;
}

}  // namespace

// The credential is credentialFor's hex text, not the password, because the stored hash was
// stretched from that text.
bool SecurityAgent::CheckUserLogin(datalib::Connection &security, const QString &userCode,
                                   const QString &credential) const
{
    if (credential.isEmpty())
        return false;
    const std::optional<qint32> id = userIdOf(userCode);
    // A code that is not a number reads no row and takes the dummy path.
    return credentialMatches(id ? readStored(security, *id) : std::nullopt, credential, m_iterations);
}

StoredCredential SecurityAgent::makeStoredCredential(qint32 userId, const QString &password) const
{
    // A fresh salt each time, so setting the same password twice gives different rows.
    const QByteArray salt = randomBytes(kSaltBytes);
    // The id is passed as its number, the same form credentialText gives any numeric code at
    // login.
    const QByteArray hash = pbkdf2Sha256(credentialFor(QString::number(userId), password).toUtf8(), salt, m_iterations);
    return StoredCredential{kAlgorithm, m_iterations, QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex())};
}

bool SecurityAgent::setPassword(datalib::Connection &security, qint32 userId, const QString &newPassword) const
{
    // The slow hashing happens before the transaction opens, so it does not lengthen the
    // transaction.
    const StoredCredential row = makeStoredCredential(userId, newPassword);

    datalib::TransactionGuard transaction(security);
    // A missing user gets no row written, and the call returns false.
    if (!userExists(security, userId))
        return false;
    writeCredential(security, userId, row);
    transaction.commit();
    return true;
}

bool SecurityAgent::changePassword(datalib::Connection &security, const QString &userCode, const QString &oldPassword,
                                   const QString &newPassword) const
{
    const QString credential = credentialFor(userCode, oldPassword);
    if (credential.isEmpty())
        return false;
    const std::optional<qint32> id = userIdOf(userCode);
    // The same check a login makes, against the row read outside the transaction.
    const std::optional<StoredHash> checked = id ? readStored(security, *id) : std::nullopt;
    if (!credentialMatches(checked, credential, m_iterations))
        return false;
    // A match needs a usable stored row, and a row is read only for a numeric code, so id holds a
    // value here.
    const StoredCredential row = makeStoredCredential(*id, newPassword);
    // The hashing done, the change replaces only the credential the old password was checked
    // against, read again under the lock in its own transaction: one set meanwhile (from
    // another window, or for the user by someone else) stays, and the old password no longer
    // opens it.
    datalib::TransactionGuard transaction(security);
    const std::optional<StoredHash> current = storedHashOf(
        security
            .readForUpdate(QStringLiteral("SecCredential"), QStringLiteral("Algorithm, Iterations, Salt, Hash"),
                           QStringLiteral("UserId = ?"), {*id})
            .rows());
    // A row changed or removed since the check differs from checked (a new salt, or nullopt), so
    // the change is dropped and the call returns false.
    if (current != checked || !userExists(security, *id))
        return false;
    writeCredential(security, *id, row);
    transaction.commit();
    return true;
}

bool SecurityAgent::CheckAppVersion(datalib::Connection &common, const QString &location, const QString &version) const
{
    const std::optional<Version> wanted = parseVersion(version);
    // An unreadable version or location is refused before any query runs.
    const std::optional<Decimal> key = Decimal::parse(location.trimmed());
    if (!wanted || !key)
        return false;
    // One query fetches both the location's own rows and the shared rows of location 0, and the
    // loops below choose between them.
    const ResultSet rows =
        common
            .Execute(QStringLiteral("SELECT LocationSN, MinVersion, MaxVersion FROM SecAppVersion "
                                    "WHERE LocationSN = ? OR LocationSN = 0"),
                     {dbvalue::fromDecimal(*key)})
            .rows();
    // The location's own rows when it has any, else those of every location.
    const auto isOwn = [&](int row) { return dbvalue::toDecimal(rows.value(row, 0)) == key; };
    bool hasOwn = false;
    for (int r = 0; r < rows.rowCount() && !hasOwn; ++r)
        hasOwn = isOwn(r);
    bool anyRow = false;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (hasOwn && !isOwn(r))
            continue;
        anyRow = true;
        if (rowAccepts(rows.value(r, 1), rows.value(r, 2), *wanted))
            return true;
    }
    // Versions are refused only when rows apply and none accepts. With location 12 allowing
    // 5.0-5.2, version 5.3 is refused, while a location with no own or shared rows accepts any
    // readable version.
    return !anyRow;
}

}  // namespace vemak::security
