#pragma once
// Stored-password decryption: the SQL passwords of the start-up file and of the connection
// rows are kept enciphered as hexadecimal text; `DecryptPassword` gives back the plain
// password. `clsCryptoAPI` is the program's wrapper around the cipher service (here our own
// layer, platform/os/CipherProvider.h), of which only the decryption path is kept.
//
// With the settings' defaults the key is a DES key taken from the MD4 digest of the pass
// phrase, through the base provider; the text is DES in CBC mode, zero IV, PKCS#5 padding.
//
// Per-user settings (application "PWDTest", section "Settings"), read at every decryption:
//   "EnhancedProvider"  Boolean text ("True", "False" or a number, 0 false), default "False"
//   "HashMethod"        16-bit integer, default "2"
//   "PassPhrase"        the pass phrase the key is derived from; absent or empty gives the
//                       program's long-standing one. It is never written back.
// A flag or number that is absent, empty or does not read (EnhancedProvider=maybe,
// HashMethod=abc) counts as unset: the default is used and written back; one that does not
// read also leaves one line in the program's log (os/ProgramLog.h). A bad setting never
// stops the start.
//
// Failures reach the user as the plain system message box (os::systemMessageBox) and give
// an empty password. No password, plain or enciphered, and no pass phrase is ever logged
// or put in a message.

#include "platform/os/CipherProvider.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace vemak::core {

// The decryption's options as `LoadCryptoSettings` last read them.
extern bool gEnhancedProvider;
extern qint16 gHashMethod;

// The plain password of a hexadecimal cipher text; empty for an empty or blank text and
// whenever decryption fails (after the failure's message). Reads the settings first, also
// for a blank text.
QString DecryptPassword(const QString &cipherHex);

// Reads "EnhancedProvider" and "HashMethod" into gEnhancedProvider and gHashMethod, writing
// the default back for a value that is absent, empty after trimming blanks, or unreadable.
void LoadCryptoSettings();
// The text of a value of "PWDTest"/"Settings"; empty when absent.
QString GetCryptoSetting(const QString &key);
void SaveCryptoSetting(const QString &key, const QString &value);

class clsCryptoAPI {
public:
    clsCryptoAPI();
    ~clsCryptoAPI();
    clsCryptoAPI(const clsCryptoAPI &) = delete;
    clsCryptoAPI &operator=(const clsCryptoAPI &) = delete;

    // The bytes to decrypt.
    void InputData(const QByteArray &arInData);
    // What the last successful decryption gave (empty after a failed one).
    QByteArray OutputData() const;
    bool EnhancedProvider() const { return m_enhancedProvider; }
    void EnhancedProvider(bool blnUseEnhanced) { m_enhancedProvider = blnUseEnhanced; }
    // Takes the key's pass phrase: the bytes are moved in and the caller's array is wiped
    // and emptied. An empty array empties the password.
    void Password(QByteArray &arPWord);
    QByteArray Password() const;

    // Text of one character per byte and back: the program's texts are byte texts of one
    // code page, kept as Latin-1 here so every byte comes back as it went in.
    QString ByteArrayToString(const QByteArray &arByte) const;
    QByteArray StringToByteArray(const QString &varInput) const;
    // One character per pair of hex digits; an odd-length text is reported as corrupted
    // and gives an empty text. A pair that is not hexadecimal counts from its leading hex
    // digit, and is 0 when it has none.
    QString ConvertStringFromHex(const QString &strHex);

    // Decrypts the input data into the output data with the hash kind (1 MD5, 2 MD4,
    // 3 MD2, 4 SHA-1) and cipher kind (1 RC4, 2 RC2, 3 DES, 4 triple DES, 5 two-key triple
    // DES); true on success. Every failure shows its message and gives false.
    bool Decrypt(qint16 intHashType, qint16 intCipherType);

private:
    struct HashChoice {
        os::HashAlgorithm id;
        int length;
    };
    static std::optional<HashChoice> GetHashAlgorithm(qint16 kind);
    std::optional<os::CipherAlgorithm> GetCipherAlgorithm(qint16 kind) const;
    bool AcquireProvider();
    void releaseProvider();

    std::unique_ptr<os::CryptProvider> m_provider;
    bool m_enhancedProvider = false;
    QByteArray m_password;
    QByteArray m_inputData;
    QByteArray m_outputData;
};

}  // namespace vemak::core
