#pragma once
// The security component: turns a user's code and password into a credential, verifies a
// credential against the security database, changes passwords, and decides whether a
// version of the program may work at a system location.
//
// Credential. `HashCredentials` is HMAC-SHA-256 of the UTF-8 text under an application
// key, as 64 lower-case hex digits. It is deterministic because the launcher passes the
// same credential on the command line and a change of location logs in again with the one
// kept from the login; the text hashed is the user code immediately followed by the
// trimmed password, the whole trimmed again (`credentialText`). A code that reads as a user
// number is written as that number in decimal ("07" and " 7" are user 7, as the procedures
// read them), any other code trimmed. A credential opens the
// account as the password does, so it is never stored, logged or shown either. The key
// is the setting "CredentialKey" of section "Security" of the program's settings, with a
// built-in default when absent or empty; it is read at every call and never written. A
// site that changes it must set every password again, since the stored hashes are of
// credentials made with the old key.
//
// Store. TorveloSecurity..SecCredential keeps, per user, PBKDF2-HMAC-SHA-256 of the
// credential with a random 16-byte salt of its own and the iteration count it was made
// with (both stored beside the 32-byte hash, all as hex), so a hash made with a lower
// count still verifies after the count is raised. Nothing in the store gives back the
// password or the credential, and the comparison takes the same time whatever the bytes.
//
// Versions. Common..SecAppVersion lists, per location, the accepted ranges of program
// versions; see CheckAppVersion.
//
// Every statement binds its values as parameters. Failures of the database pass as
// DbError carrying the server's message, which never holds a bound value; this component
// writes no log line and no message of its own.

#include <QByteArray>
#include <QString>
#include <optional>

namespace vemak::datalib {
class Connection;
}

namespace vemak::security {

// PBKDF2-HMAC-SHA-256 with a 32-byte result; throws std::runtime_error when OpenSSL fails.
QByteArray pbkdf2Sha256(const QByteArray &secret, const QByteArray &salt, int iterations);

// One row of TorveloSecurity..SecCredential, salt and hash as hex.
struct StoredCredential {
    QString algorithm;
    int iterations = 0;
    QString salt;
    QString hash;
};

class SecurityAgent {
public:
    // The count new hashes are made with; about a quarter of a second on a current PC.
    static constexpr int kDefaultIterations = 600000;
    // Stored counts outside 1..kMaxIterations are refused rather than run: a damaged row
    // must not hold a login for minutes.
    static constexpr int kMaxIterations = 10000000;
    static constexpr int kSaltBytes = 16;

    // The text a credential is made of: (code + trimmed password), trimmed; the code as the
    // user's number in decimal when it reads as one, else trimmed.
    static QString credentialText(const QString &userCode, const QString &password);

    // HMAC-SHA-256 of `text` under the application key, lower-case hex.
    QString HashCredentials(const QString &text) const;
    // HashCredentials(credentialText(userCode, password)).
    QString credentialFor(const QString &userCode, const QString &password) const;

    // True when `credential` is the one stored for the user. The caller of the login passes
    // the open security connection (where the system passed its server, SQL user and SQL
    // password). The code is a decimal number of 32 bits, blanks around it allowed; any other
    // text (an apostrophe, a letter) is an unknown user. An unknown user, a user without
    // a stored credential and an empty credential give false, the first two after the
    // same work as a real check so the answer's time does not tell them apart.
    bool CheckUserLogin(datalib::Connection &security, const QString &userCode, const QString &credential) const;

    // True when `version` (major.minor.revision, decimal) may work at `location` (the
    // location key as text). The rows of the location decide; a location without rows of
    // its own takes the rows of location 0, those meant for every location; when neither
    // exists the site has set no limit and every version is accepted. Each row accepts
    // MinVersion <= version <= MaxVersion (no upper limit when MaxVersion is NULL); a row
    // whose versions do not read accepts nothing. A version or location text that does
    // not read is refused. `common` is the connection to the Common database, the one
    // open for the whole run.
    bool CheckAppVersion(datalib::Connection &common, const QString &location, const QString &version) const;

    // Stores a new salted hash of the user's credential (made from the user's code in
    // decimal and `newPassword`), replacing any earlier one. False when the user is not
    // in TorveloSecurity..Users.
    bool setPassword(datalib::Connection &security, qint32 userId, const QString &newPassword) const;
    // A new row for the user's credential with a fresh salt: what setPassword stores, and
    // what the demo data's rows are made with.
    StoredCredential makeStoredCredential(qint32 userId, const QString &password) const;
    // Verifies the old password as the login does, then stores the new one. False when the
    // user is unknown or the old password is wrong; nothing is changed then.
    bool changePassword(datalib::Connection &security, const QString &userCode, const QString &oldPassword,
                        const QString &newPassword) const;

    // The count used for new hashes and for the check of an unknown user.
    int iterations() const { return m_iterations; }
    void setIterations(int iterations);

    // The user's number from a typed code, as CheckUserLogin reads it.
    static std::optional<qint32> userIdOf(const QString &userCode);

private:
    int m_iterations = kDefaultIterations;
};

}  // namespace vemak::security
