#include "core/PasswordDecryption.h"

#include "platform/os/MessageBox.h"
#include "platform/os/ProgramLog.h"
#include "platform/os/UserSettings.h"

#include <QLocale>
#include <cmath>
#include <new>

namespace vemak::core {

bool gEnhancedProvider = false;
qint16 gHashMethod = 2;

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kEnhancedProviderKey = QStringLiteral("EnhancedProvider");
const QString kHashMethodKey = QStringLiteral("HashMethod");
const QString kPassPhraseKey = QStringLiteral("PassPhrase");
// The pass phrase every stored text of the sites was enciphered with; a site that
// re-enciphers its texts sets its own in the settings.
const QString kDefaultPassPhrase = QStringLiteral("morvak");

constexpr qint16 kDesCipher = 3;
constexpr int kWarning = os::MbExclamation;
constexpr int kCritical = os::MbCritical;

// Blanks only, as the stored texts' own trimming does: a tab is not a blank.
QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> booleanSetting(const QString &text)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> n = numberOf(text))
        return *n != 0;
    return std::nullopt;
}

std::optional<qint16> integerSetting(const QString &text)
{
    const std::optional<double> n = numberOf(text);
    // A fraction rounds half to even, as the settings' integer reading always has.
    const double rounded = n ? std::nearbyint(*n) : 0;
    if (!n || rounded < -32768 || rounded > 32767)
        return std::nullopt;
    return qint16(rounded);
}

// A value that is absent, empty or does not read takes the default, which is written back
// so that the next reading finds it; one that does not read also leaves a line in the
// program's log naming what it replaced (these two values are no secrets).
template <class T>
T cryptoSetting(const QString &key, std::optional<T> (*read)(const QString &), T fallback, const QString &fallbackText)
{
    const QString text = trimBlanks(GetCryptoSetting(key));
    if (!text.isEmpty()) {
        if (const std::optional<T> value = read(text))
            return *value;
        os::logLine(QStringLiteral("مقدار «%1» در تنظيمات PWDTest\\Settings خوانا نبود: «%2»؛ مقدار پيش فرض «%3» به جاي آن نوشته شد")
                        .arg(key, text, fallbackText));
    }
    SaveCryptoSetting(key, fallbackText);
    return fallback;
}

QString errorNumber(quint32 error)
{
    // The platform's error numbers print as signed 32-bit numbers (NTE_BAD_DATA is
    // -2146893819), as the program always showed them.
    return QString::number(qint32(error));
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

struct Failure {
    QString text;
    int icon;
};

// Hash, key derivation and decryption in one go; the hash and key end (their bytes wiped)
// before the caller may release the provider they came from. A failed step names the
// platform's error number and the call it came from.
std::optional<Failure> decryptOnce(os::CryptProvider &provider, os::HashAlgorithm hashId, os::CipherAlgorithm cipher,
                                   const QByteArray &keyMaterial, const QByteArray &input, QByteArray &output)
{
    const auto step = [](const char *prefix, quint32 error, const char *call) {
        return Failure{QLatin1String(prefix) + errorNumber(error) + QLatin1String(call), kWarning};
    };
    quint32 error = 0;
    const std::unique_ptr<os::CryptHash> hash = os::CryptHash::create(provider, hashId, error);
    if (!hash)
        return step("Error: ", error, " during CryptCreateHash!");
    if (!hash->hashData(keyMaterial, error))
        return step("Error: ", error, " during CryptHashData!");
    const std::unique_ptr<os::CryptKey> key = os::CryptKey::derive(provider, cipher, *hash, 0, error);
    if (!key)
        return step("Error: ", error, " during CryptDeriveKey!");

    QByteArray buffer(input.constData(), input.size());
    if (!key->decrypt(buffer, error)) {
        os::wipeSecret(buffer);
        return step("Error ", error, " during CryptDecrypt!");
    }
    output.swap(buffer);
    return std::nullopt;
}

QString passPhrase()
{
    const QString phrase = GetCryptoSetting(kPassPhraseKey);
    return phrase.isEmpty() ? kDefaultPassPhrase : phrase;
}

}  // namespace

QString GetCryptoSetting(const QString &key)
{
    return os::GetSetting(os::cryptoSettingsApp(), kSection, key);
}

void SaveCryptoSetting(const QString &key, const QString &value)
{
    os::SaveSetting(os::cryptoSettingsApp(), kSection, key, value);
}

void LoadCryptoSettings()
{
    gEnhancedProvider = cryptoSetting<bool>(kEnhancedProviderKey, booleanSetting, false, QStringLiteral("False"));
    gHashMethod = cryptoSetting<qint16>(kHashMethodKey, integerSetting, 2, QStringLiteral("2"));
}

QString DecryptPassword(const QString &cipherHex)
{
    LoadCryptoSettings();
    if (trimBlanks(cipherHex).isEmpty())
        return {};

    clsCryptoAPI crypto;
    QString phrase = passPhrase();
    QByteArray phraseBytes = crypto.StringToByteArray(phrase);
    os::wipeSecret(phrase);
    crypto.Password(phraseBytes);
    crypto.EnhancedProvider(gEnhancedProvider);

    QString cipherText = crypto.ConvertStringFromHex(cipherHex);
    QByteArray input = crypto.StringToByteArray(cipherText);
    os::wipeSecret(cipherText);
    crypto.InputData(input);
    os::wipeSecret(input);

    QString result;
    if (crypto.Decrypt(gHashMethod, kDesCipher)) {
        QByteArray plain = crypto.OutputData();
        result = crypto.ByteArrayToString(plain);
        os::wipeSecret(plain);
    }
    return result;
}

// ---------------------------------------------------------------------------- clsCryptoAPI

clsCryptoAPI::clsCryptoAPI() = default;

clsCryptoAPI::~clsCryptoAPI()
{
    os::wipeSecret(m_password);
    os::wipeSecret(m_inputData);
    os::wipeSecret(m_outputData);
}

void clsCryptoAPI::InputData(const QByteArray &arInData)
{
    os::wipeSecret(m_inputData);
    m_inputData = QByteArray(arInData.constData(), arInData.size());
}

QByteArray clsCryptoAPI::OutputData() const
{
    return QByteArray(m_outputData.constData(), m_outputData.size());
}

void clsCryptoAPI::Password(QByteArray &arPWord)
{
    os::wipeSecret(m_password);
    if (!arPWord.isEmpty())
        m_password = QByteArray(arPWord.constData(), arPWord.size());
    os::wipeSecret(arPWord);
}

QByteArray clsCryptoAPI::Password() const
{
    return QByteArray(m_password.constData(), m_password.size());
}

QString clsCryptoAPI::ByteArrayToString(const QByteArray &arByte) const
{
    return QString::fromLatin1(arByte);
}

QByteArray clsCryptoAPI::StringToByteArray(const QString &varInput) const
{
    return varInput.toLatin1();
}

QString clsCryptoAPI::ConvertStringFromHex(const QString &strHex)
{
    if (strHex.size() % 2 != 0) {
        os::systemMessageBox(QStringLiteral("Data string is corrupted.  Cannot be Decrypted."), kCritical,
                             QStringLiteral("Data corrupted"));
        return {};
    }
    QString out;
    out.reserve(strHex.size() / 2);
    for (qsizetype i = 0; i < strHex.size(); i += 2) {
        const int high = hexDigit(strHex.at(i));
        const int low = hexDigit(strHex.at(i + 1));
        const int value = high < 0 ? 0 : low < 0 ? high : high * 16 + low;
        out += QChar(char16_t(value));
    }
    return out;
}

std::optional<clsCryptoAPI::HashChoice> clsCryptoAPI::GetHashAlgorithm(qint16 kind)
{
    switch (kind) {
    case 1: return HashChoice{os::HashAlgorithm::Md5, 16};
    case 2: return HashChoice{os::HashAlgorithm::Md4, 16};
    case 3: return HashChoice{os::HashAlgorithm::Md2, 16};
    case 4: return HashChoice{os::HashAlgorithm::Sha1, 20};
    default: return std::nullopt;
    }
}

std::optional<os::CipherAlgorithm> clsCryptoAPI::GetCipherAlgorithm(qint16 kind) const
{
    switch (kind) {
    case 1: return os::CipherAlgorithm::Rc4;
    case 2: return os::CipherAlgorithm::Rc2;
    case 3: return os::CipherAlgorithm::Des;
    case 4:
        if (m_enhancedProvider)
            return os::CipherAlgorithm::TripleDes;
        break;
    case 5:
        if (m_enhancedProvider)
            return os::CipherAlgorithm::TripleDes112;
        break;
    default: break;
    }
    os::systemMessageBox(m_enhancedProvider ? QStringLiteral("Enhanced provider does not support cipher selected.")
                                            : QStringLiteral("Default provider does not support Triple DES ciphers."),
                         kWarning, QStringLiteral("Wrong Cipher Selection"));
    return std::nullopt;
}

bool clsCryptoAPI::AcquireProvider()
{
    const QString name = QLatin1String(m_enhancedProvider ? os::kEnhancedProviderName : os::kBaseProviderName);
    quint32 error = 0;
    m_provider = os::CryptProvider::acquire(name, os::kProvRsaFull, os::kCryptVerifyContext, error);
    if (!m_provider)
        m_provider = os::CryptProvider::acquire(QString(), os::kProvRsaFull, os::kCryptNewKeyset, error);
    if (!m_provider) {
        os::systemMessageBox(QStringLiteral("Error creating DEFAULT key container - ") + errorNumber(error), kCritical,
                             QStringLiteral("Cannot access CryptoAPI"));
        return false;
    }
    return true;
}

void clsCryptoAPI::releaseProvider()
{
    m_provider.reset();
}

bool clsCryptoAPI::Decrypt(qint16 intHashType, qint16 intCipherType)
{
    os::wipeSecret(m_outputData);

    const std::optional<HashChoice> hashChoice = GetHashAlgorithm(intHashType);
    if (!hashChoice) {
        os::systemMessageBox(QStringLiteral("This hash selection is not supported."), kWarning,
                             QStringLiteral("Wrong Decrypt Hash Selection"));
        releaseProvider();
        return false;
    }
    const std::optional<os::CipherAlgorithm> cipher = GetCipherAlgorithm(intCipherType);
    if (!cipher) {
        releaseProvider();
        return false;
    }
    if (!m_provider && !AcquireProvider()) {
        releaseProvider();
        return false;
    }

    std::optional<Failure> failure;
    try {
        failure = decryptOnce(*m_provider, hashChoice->id, *cipher, m_password, m_inputData, m_outputData);
    } catch (const std::bad_alloc &) {
        // The one failure left that is not the cipher service's own: memory.
        failure = Failure{QStringLiteral("Error: 7  Out of memory\n\nA critical error ocurred during the decryption process."),
                          kCritical};
    }
    if (failure) {
        os::systemMessageBox(failure->text, failure->icon, QStringLiteral("Decryption Errors"));
        releaseProvider();
        return false;
    }
    return true;
}

}  // namespace vemak::core
