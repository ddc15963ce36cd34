// Stored-password decryption against cipher texts made with the `openssl enc` command line
// (OpenSSL 3.0), one per hash kind of the settings, and every failure path with the message
// the user sees. Each test has a configuration folder of its own (XDG_CONFIG_HOME), so the
// per-user settings start absent and nothing real is written.
//
// How the vectors were made: the key is the first 8 bytes of the hash of the pass phrase
// (DES in CBC mode, zero IV, PKCS#5 padding), e.g. for the default MD4 of "morvak":
//   printf morvak | openssl dgst -md4 -provider legacy -provider default
//     -> 6ba79e946f3c29427b4dcd3e1fa9ab37, key 6ba79e946f3c2942
//   printf 'Kuz@Sql2024' | openssl enc -e -des-cbc -K 6ba79e946f3c2942 -iv 0000000000000000
//     -provider legacy -provider default | xxd -p
// Keys of "morvak": MD5 5f3e0781d345291e, MD4 6ba79e946f3c2942, SHA-1 4d6e2eff29f7f94e, MD2
// b00ac37e3439566b (MD2 from an RFC 1319 implementation that passes the RFC's test suite;
// OpenSSL 3 has no MD2). The vectors of other pass phrases take their keys from the RFCs'
// own digests, so they do not rest on any code of ours.

#include "core/PasswordDecryption.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ProgramLog.h"
#include "platform/os/UserSettings.h"
#include "support/TempDir.h"

#include <QFile>
#include <QMutex>
#include <QStringList>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::core;

namespace {

const QString kSettings = QStringLiteral("Settings");
const char *const kAbsent = nullptr;

struct Shown {
    QString text;
    int flags;
    QString title;
};

const QString kBadDataText = QStringLiteral("Error -2146893819 during CryptDecrypt!");
const Shown kBadData{kBadDataText, 48, QStringLiteral("Decryption Errors")};
const Shown kCorrupted{QStringLiteral("Data string is corrupted.  Cannot be Decrypted."), 16,
                       QStringLiteral("Data corrupted")};
const Shown kWrongHash{QStringLiteral("This hash selection is not supported."), 48,
                       QStringLiteral("Wrong Decrypt Hash Selection")};

// A configuration folder and scripted message boxes for one test.
class PasswordDecryption : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_savedConfig); }

    static void set(const QString &key, const char *value)
    {
        if (value) {
            ASSERT_TRUE(os::SaveSetting(os::cryptoSettingsApp(), kSettings, key, QString::fromUtf8(value)));
        }
    }
    static QString stored(const QString &key)
    {
        return os::GetSetting(os::cryptoSettingsApp(), kSettings, key, QStringLiteral("<absent>"));
    }
    static QByteArray settingsFile()
    {
        QFile f(os::userSettingsFile(os::cryptoSettingsApp()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void expectShown(const QList<Shown> &expected) const
    {
        const QList<os::MessageRequest> &shown = m_boxes.shown();
        ASSERT_EQ(shown.size(), expected.size()) << m_boxes.texts().join(u'|').toStdString();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].text, expected[i].text);
            EXPECT_EQ(shown[i].flags, expected[i].flags);
            EXPECT_EQ(shown[i].title, expected[i].title);
            EXPECT_TRUE(shown[i].systemBox) << "the plain system message box";
        }
    }

    test::TempDir m_config;
    QByteArray m_savedConfig;
    os::ScriptedMessageBoxes m_boxes;
};

// ------------------------------------------------------------------------------ golden texts

struct Golden {
    const char *name;
    const char *hashMethod;  // the settings' values; kAbsent leaves one unset
    const char *enhanced;
    const char *passPhrase;
    const char *cipherHex;
    QByteArray plain;  // bytes of the password (one character each)
};

const Golden kGolden[] = {
    // The settings' defaults: MD4, base provider.
    {"defaults", kAbsent, kAbsent, kAbsent, "1890119CD486BB7BE7191DD6CC870E8E", "Kuz@Sql2024"},
    // -K 5f3e0781d345291e
    {"MD5", "1", kAbsent, kAbsent, "46B2E335D6244AAD669BA46BC0745C52", "Kuz@Sql2024"},
    {"MD4", "2", "False", kAbsent, "1890119CD486BB7BE7191DD6CC870E8E", "Kuz@Sql2024"},
    // -K b00ac37e3439566b
    {"MD2", "3", kAbsent, kAbsent, "A02BDEF10C131EAA7FAB473BF4ABFAD0", "Kuz@Sql2024"},
    // -K 4d6e2eff29f7f94e
    {"SHA-1", "4", kAbsent, kAbsent, "3C3682B98E287A6B9EC4176672A8CD89", "Kuz@Sql2024"},
    // DES is offered by both providers with the same key.
    {"enhanced provider", kAbsent, "True", kAbsent, "1890119CD486BB7BE7191DD6CC870E8E", "Kuz@Sql2024"},
    {"enhanced provider, SHA-1", "4", "True", kAbsent, "3C3682B98E287A6B9EC4176672A8CD89", "Kuz@Sql2024"},
    {"lower-case hex", kAbsent, kAbsent, kAbsent, "1890119cd486bb7be7191dd6cc870e8e", "Kuz@Sql2024"},
    {"settings with blanks", " 4 ", " False ", kAbsent, "3C3682B98E287A6B9EC4176672A8CD89", "Kuz@Sql2024"},
    // printf 'sa pass  ' | ... -K 6ba79e946f3c2942: the blanks at the end stay.
    {"password ending in blanks", kAbsent, kAbsent, kAbsent, "F8ED538A6D948B8F52F77671F423F3A4", "sa pass  "},
    // printf '12345678': a whole block of padding follows.
    {"one whole block", kAbsent, kAbsent, kAbsent, "845FF343B836652D471DFA3E6C25523E", "12345678"},
    // printf '': nothing but padding; a successful decryption of an empty password.
    {"empty password", kAbsent, kAbsent, kAbsent, "F029231E9EB368BF", ""},
    // printf '\xc7\xe1\xdf1': bytes of the sites' code page come back one character each.
    {"bytes above 127", kAbsent, kAbsent, kAbsent, "A50C3C9F25DFF998", "\xC7\xE1\xDF" "1"},
    // The pass phrase of the settings. MD2("message digest") = ab4f496bfb2a530b... (RFC 1319),
    // printf 'Kuz@Sql2024' | openssl enc -e -des-cbc -K ab4f496bfb2a530b -iv 0000000000000000 ...
    {"pass phrase of the settings, MD2", "3", kAbsent, "message digest", "85A7F614636E007A0A57F01522D2C697",
     "Kuz@Sql2024"},
    // MD5("abc") = 900150983cd24fb0... (RFC 1321), -K 900150983cd24fb0
    {"pass phrase of the settings, MD5", "1", kAbsent, "abc", "CD9F6F0B0AB5F6D5987D9CB140DCC2FA", "Kuz@Sql2024"},
    // An empty pass phrase setting is no pass phrase: the program's own one applies.
    {"empty pass phrase setting", kAbsent, kAbsent, "", "1890119CD486BB7BE7191DD6CC870E8E", "Kuz@Sql2024"},
};

TEST_F(PasswordDecryption, DecryptsTheGoldenTexts)
{
    for (const Golden &g : kGolden) {
        SCOPED_TRACE(g.name);
        ASSERT_TRUE(os::SaveSetting(os::cryptoSettingsApp(), kSettings, QStringLiteral("HashMethod"),
                                    QString::fromUtf8(g.hashMethod ? g.hashMethod : "")));
        ASSERT_TRUE(os::SaveSetting(os::cryptoSettingsApp(), kSettings, QStringLiteral("EnhancedProvider"),
                                    QString::fromUtf8(g.enhanced ? g.enhanced : "")));
        ASSERT_TRUE(os::SaveSetting(os::cryptoSettingsApp(), kSettings, QStringLiteral("PassPhrase"),
                                    QString::fromUtf8(g.passPhrase ? g.passPhrase : "")));
        m_boxes.clear();
        EXPECT_EQ(DecryptPassword(QString::fromLatin1(g.cipherHex)), QString::fromLatin1(g.plain));
        expectShown({});
    }
}

// ------------------------------------------------------------------------------ failures

struct Failure {
    const char *name;
    const char *hashMethod;
    QString input;
    QList<Shown> shown;
};

TEST_F(PasswordDecryption, FailuresShowTheirMessageAndGiveAnEmptyPassword)
{
    const Failure cases[] = {
        // The start-up file's built-in text does not decrypt under the default key: its last
        // block ends in 0x6E, which is no padding (see the cipher layer's tests).
        {"built-in start-up text", kAbsent, QStringLiteral("9E1C07B3D58F26A4C0B9E7D1A3F5628C"), {kBadData}},
        // Nor under any other hash kind (last bytes: MD5 0x58, MD2 0x9D, SHA-1 0x84).
        {"built-in text, MD5", "1", QStringLiteral("9E1C07B3D58F26A4C0B9E7D1A3F5628C"), {kBadData}},
        {"built-in text, MD2", "3", QStringLiteral("9E1C07B3D58F26A4C0B9E7D1A3F5628C"), {kBadData}},
        {"built-in text, SHA-1", "4", QStringLiteral("9E1C07B3D58F26A4C0B9E7D1A3F5628C"), {kBadData}},
        // An odd length is corrupted; what is left to decrypt is nothing, which no final
        // block-cipher call accepts.
        {"odd length", kAbsent, QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E0"), {kCorrupted, kBadData}},
        {"three digits", kAbsent, QStringLiteral("ABC"), {kCorrupted, kBadData}},
        // A tab is not a blank: the text is not empty, and one character is an odd length.
        {"a tab", kAbsent, QStringLiteral("\t"), {kCorrupted, kBadData}},
        // 15 bytes: not whole DES blocks.
        {"part of a block", kAbsent, QStringLiteral("1890119CD486BB7BE7191DD6CC870E"), {kBadData}},
        // The MD5 text under the default MD4 key: padding byte 0xE8.
        {"another key's text", kAbsent, QStringLiteral("46B2E335D6244AAD669BA46BC0745C52"), {kBadData}},
        // The text is converted as it comes, blanks and all: " 1", "89", ... is 17 bytes.
        {"blanks around the text", kAbsent, QStringLiteral(" 1890119CD486BB7BE7191DD6CC870E8E "), {kBadData}},
        // No hex digits at all: eight zero bytes, which decrypt to no valid padding.
        {"no hex digits", kAbsent, QStringLiteral("GGGGGGGGGGGGGGGG"), {kBadData}},
        {"hash kind 7", "7", QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E"), {kWrongHash}},
        {"hash kind 0", "0", QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E"), {kWrongHash}},
        {"hash kind -1", "-1", QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E"), {kWrongHash}},
    };
    for (const Failure &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(os::SaveSetting(os::cryptoSettingsApp(), kSettings, QStringLiteral("HashMethod"),
                                    QString::fromUtf8(c.hashMethod ? c.hashMethod : "")));
        m_boxes.clear();
        EXPECT_EQ(DecryptPassword(c.input), QString());
        expectShown(c.shown);
    }
}

TEST_F(PasswordDecryption, BlankTextsGiveNothingButTheSettingsAreStillRead)
{
    for (const QString &blank : {QString(), QStringLiteral("   ")}) {
        EXPECT_EQ(DecryptPassword(blank), QString());
        expectShown({});
    }
    // The first call made the missing section with its two defaults, and nothing more: the
    // pass phrase is never written.
    EXPECT_EQ(stored(QStringLiteral("EnhancedProvider")), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("HashMethod")), QStringLiteral("2"));
    QStringList keys = os::settingKeys(os::cryptoSettingsApp(), kSettings);
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("EnhancedProvider"), QStringLiteral("HashMethod")}));
    EXPECT_TRUE(settingsFile().contains("[Settings]"));
    EXPECT_FALSE(gEnhancedProvider);
    EXPECT_EQ(gHashMethod, 2);
}

TEST_F(PasswordDecryption, SettingsAreReadAgainAtEveryCall)
{
    const QString md5Text = QStringLiteral("46B2E335D6244AAD669BA46BC0745C52");
    const QString sha1Text = QStringLiteral("3C3682B98E287A6B9EC4176672A8CD89");
    set(QStringLiteral("HashMethod"), "1");
    EXPECT_EQ(DecryptPassword(md5Text), QStringLiteral("Kuz@Sql2024"));
    set(QStringLiteral("HashMethod"), "4");
    EXPECT_EQ(DecryptPassword(sha1Text), QStringLiteral("Kuz@Sql2024"));
    expectShown({});
    EXPECT_EQ(DecryptPassword(md5Text), QString());
    expectShown({kBadData});
    EXPECT_EQ(gHashMethod, 4);
}

struct SettingCase {
    const char *enhanced;
    const char *hashMethod;
    bool expectEnhanced;
    qint16 expectHash;
    const char *storedEnhanced;  // what the settings hold afterwards
    const char *storedHash;
};

TEST_F(PasswordDecryption, LoadsTheSettingsAndWritesBackOnlyMissingOnes)
{
    const SettingCase cases[] = {
        {kAbsent, kAbsent, false, 2, "False", "2"},
        {"", "", false, 2, "False", "2"},
        {"   ", "  ", false, 2, "False", "2"},
        {"True", "1", true, 1, "True", "1"},
        {" true ", " 3 ", true, 3, " true ", " 3 "},
        {"FALSE", "4", false, 4, "FALSE", "4"},
        // Numbers count as Boolean values: anything but zero is true.
        {"1", "2", true, 2, "1", "2"},
        {"0", "2", false, 2, "0", "2"},
        {"-1", "2", true, 2, "-1", "2"},
        // A fraction rounds half to even.
        {kAbsent, "2.5", false, 2, "False", "2.5"},
        {kAbsent, "3.5", false, 4, "False", "3.5"},
        {kAbsent, "-32768", false, -32768, "False", "-32768"},
        {kAbsent, "32767", false, 32767, "False", "32767"},
        {"True", kAbsent, true, 2, "True", "2"},
    };
    for (const SettingCase &c : cases) {
        SCOPED_TRACE(std::string(c.enhanced ? c.enhanced : "<absent>") + " / " + (c.hashMethod ? c.hashMethod : "<absent>"));
        QFile::remove(os::userSettingsFile(os::cryptoSettingsApp()));
        set(QStringLiteral("EnhancedProvider"), c.enhanced);
        set(QStringLiteral("HashMethod"), c.hashMethod);
        // Start from values that none of the cases gives.
        gEnhancedProvider = !c.expectEnhanced;
        gHashMethod = 99;
        LoadCryptoSettings();
        EXPECT_EQ(gEnhancedProvider, c.expectEnhanced);
        EXPECT_EQ(gHashMethod, c.expectHash);
        EXPECT_EQ(stored(QStringLiteral("EnhancedProvider")), QString::fromUtf8(c.storedEnhanced));
        EXPECT_EQ(stored(QStringLiteral("HashMethod")), QString::fromUtf8(c.storedHash));
        EXPECT_EQ(GetCryptoSetting(QStringLiteral("HashMethod")), QString::fromUtf8(c.storedHash));
    }
    EXPECT_EQ(GetCryptoSetting(QStringLiteral("NoSuchValue")), QString());
}

// A flag or number that does not read counts as unset: the default decrypts, is written
// back, and the program's log gets one line for each value replaced; nothing is shown.
TEST_F(PasswordDecryption, UnreadableSettingsCountAsUnsetWithOneLogLineEach)
{
    struct Case {
        const char *enhanced;
        const char *hashMethod;
        QStringList replaced;  // the keys whose values the log names
    };
    const QString enhancedKey = QStringLiteral("EnhancedProvider");
    const QString hashKey = QStringLiteral("HashMethod");
    const Case cases[] = {
        {"Yes", "2", {enhancedKey}},
        {"maybe", kAbsent, {enhancedKey}},
        {"False", "abc", {hashKey}},
        {kAbsent, "2x", {hashKey}},
        {"0", "40000", {hashKey}},
        {"False", "-32769", {hashKey}},
        {"maybe", "abc", {enhancedKey, hashKey}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.enhanced ? c.enhanced : "<absent>") + " / " + (c.hashMethod ? c.hashMethod : "<absent>"));
        QFile::remove(os::userSettingsFile(os::cryptoSettingsApp()));
        set(enhancedKey, c.enhanced);
        set(hashKey, c.hashMethod);
        gEnhancedProvider = true;
        gHashMethod = 99;
        const os::RecordedLog log;
        EXPECT_EQ(DecryptPassword(QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E")), QStringLiteral("Kuz@Sql2024"));
        EXPECT_FALSE(gEnhancedProvider);
        EXPECT_EQ(gHashMethod, 2);
        ASSERT_EQ(log.lines().size(), c.replaced.size()) << log.lines().join(u'|').toStdString();
        for (qsizetype i = 0; i < c.replaced.size(); ++i) {
            const bool enhanced = c.replaced[i] == enhancedKey;
            EXPECT_EQ(log.lines()[i], QStringLiteral("مقدار «%1» در تنظيمات PWDTest\\Settings خوانا نبود: «%2»؛ "
                                                     "مقدار پيش فرض «%3» به جاي آن نوشته شد")
                                          .arg(c.replaced[i], QString::fromUtf8(enhanced ? c.enhanced : c.hashMethod),
                                               enhanced ? QStringLiteral("False") : QStringLiteral("2")));
        }
        // Unset values take their defaults, good ones stay as written.
        EXPECT_EQ(stored(enhancedKey), c.replaced.contains(enhancedKey) || !c.enhanced ? QStringLiteral("False")
                                                                                       : QString::fromUtf8(c.enhanced));
        EXPECT_EQ(stored(hashKey), c.replaced.contains(hashKey) || !c.hashMethod ? QStringLiteral("2")
                                                                                 : QString::fromUtf8(c.hashMethod));
        // The default written back reads the next time: no second line.
        DecryptPassword(QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E"));
        EXPECT_EQ(log.lines().size(), c.replaced.size());
        expectShown({});
    }
}

// ------------------------------------------------------------------------------ conversions

TEST_F(PasswordDecryption, HexTextBecomesOneCharacterPerPair)
{
    struct Case {
        const char *hex;
        QString text;
        bool corrupted;
    };
    const Case cases[] = {
        {"", QString(), false},
        {"41", QStringLiteral("A"), false},
        {"4142", QStringLiteral("AB"), false},
        {"ff00", QString(QChar(0xFF)) + QChar(0), false},
        {"7f80", QString(QChar(0x7F)) + QChar(0x80), false},
        // A pair that is not hexadecimal counts from its leading hex digit, else it is 0.
        {"4G", QString(QChar(4)), false},
        {"G4", QString(QChar(0)), false},
        {"zz", QString(QChar(0)), false},
        {"5 ", QString(QChar(5)), false},
        {" 5", QString(QChar(0)), false},
        {"A", QString(), true},
        {"41424", QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hex);
        m_boxes.clear();
        clsCryptoAPI crypto;
        EXPECT_EQ(crypto.ConvertStringFromHex(QString::fromLatin1(c.hex)), c.text);
        expectShown(c.corrupted ? QList<Shown>{kCorrupted} : QList<Shown>{});
    }
}

TEST_F(PasswordDecryption, BytesAndTextsConvertOneToOne)
{
    clsCryptoAPI crypto;
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = crypto.ByteArrayToString(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0xC7), QChar(0xC7));
    EXPECT_EQ(crypto.StringToByteArray(text), all);
    EXPECT_EQ(crypto.StringToByteArray(QString()), QByteArray());
}

// ------------------------------------------------------------------------------ the class

struct CipherCase {
    const char *name;
    qint16 hashKind;
    qint16 cipherKind;
    bool enhanced;
    const char *cipherHex;  // "Vemak 5.0.230" enciphered (commands in the cipher layer's tests)
    QList<Shown> shown;     // empty: decrypts
};

TEST_F(PasswordDecryption, DecryptsEveryCipherKindItsProviderOffers)
{
    const Shown noTripleDes{QStringLiteral("Default provider does not support Triple DES ciphers."), 48,
                            QStringLiteral("Wrong Cipher Selection")};
    const Shown notOffered{QStringLiteral("Enhanced provider does not support cipher selected."), 48,
                           QStringLiteral("Wrong Cipher Selection")};
    const CipherCase cases[] = {
        // -rc4 -K 5f3e0781d30000000000000000000000 (40 bits of MD5, zero salt)
        {"RC4 base MD5", 1, 1, false, "A6B7D1BF6C812A4431CEBCD1F2", {}},
        // -rc4 -K 4d6e2eff29f7f94e39a3ad105b18cef8
        {"RC4 enhanced SHA-1", 4, 1, true, "1A85E36F24B233694112BA343A", {}},
        // RC2-CBC, key 6ba79e946f + 11 zero bytes, effective 40 bits
        {"RC2 base MD4", 2, 2, false, "B564336C95FB8791A27F2F8BFEDB4C86", {}},
        // -rc2-cbc -K 5f3e0781d345291e48aa86fba7efe902
        {"RC2 enhanced MD5", 1, 2, true, "DAA2C7316F587A0A7D6C8B65B7742A9B", {}},
        // -des-cbc -K b00ac37e3439566b
        {"DES base MD2", 3, 3, false, "C1CE92C6C9007143762A0161F50E823F", {}},
        // -des-ede3-cbc -K 40d8141ca5ba0871677e1d6cbce7017a60280239e3e520e4
        {"3DES enhanced MD5", 1, 4, true, "D0840762117F0D6EEB5907D75F373FDA", {}},
        // -des-ede3-cbc -K bd0c237b9ebaa8b4b55850a258a650e253908a4a97f4ac94
        {"3DES enhanced MD2", 3, 4, true, "71CC3AB0817C26EDD295D0FA0A67A207", {}},
        // -des-ede-cbc -K 6ba79e946f3c29427b4dcd3e1fa9ab37
        {"2-key 3DES enhanced MD4", 2, 5, true, "B6F8BE1887CFEB80619CACEAD1655F9C", {}},
        {"3DES base", 1, 4, false, "D0840762117F0D6EEB5907D75F373FDA", {noTripleDes}},
        {"2-key 3DES base", 2, 5, false, "B6F8BE1887CFEB80619CACEAD1655F9C", {noTripleDes}},
        {"cipher kind 0 base", 2, 0, false, "8BD1116FD4EBEB122FC2A3F3DFF35136", {noTripleDes}},
        {"cipher kind 6 enhanced", 2, 6, true, "8BD1116FD4EBEB122FC2A3F3DFF35136", {notOffered}},
        // The hash kind is looked at first.
        {"hash kind 5", 5, 9, true, "8BD1116FD4EBEB122FC2A3F3DFF35136", {kWrongHash}},
    };
    for (const CipherCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        clsCryptoAPI crypto;
        QByteArray phrase("morvak");
        crypto.Password(phrase);
        crypto.EnhancedProvider(c.enhanced);
        crypto.InputData(QByteArray::fromHex(c.cipherHex));
        const bool ok = crypto.Decrypt(c.hashKind, c.cipherKind);
        EXPECT_EQ(ok, c.shown.isEmpty());
        EXPECT_EQ(crypto.OutputData(), ok ? QByteArray("Vemak 5.0.230") : QByteArray());
        expectShown(c.shown);
    }
}

TEST_F(PasswordDecryption, TheObjectKeepsItsStateAcrossCalls)
{
    clsCryptoAPI crypto;
    EXPECT_FALSE(crypto.EnhancedProvider());
    EXPECT_TRUE(crypto.Password().isEmpty());

    // The pass phrase is taken over and the caller's array emptied.
    QByteArray phrase("morvak");
    crypto.Password(phrase);
    EXPECT_TRUE(phrase.isEmpty());
    EXPECT_EQ(crypto.Password(), QByteArray("morvak"));

    crypto.InputData(QByteArray::fromHex("1890119CD486BB7BE7191DD6CC870E8E"));
    ASSERT_TRUE(crypto.Decrypt(2, 3));
    EXPECT_EQ(crypto.OutputData(), QByteArray("Kuz@Sql2024"));
    // A second decryption on the same object (the provider is kept).
    ASSERT_TRUE(crypto.Decrypt(2, 3));
    EXPECT_EQ(crypto.OutputData(), QByteArray("Kuz@Sql2024"));

    // A failure empties the output; the next call acquires the provider again and works.
    crypto.InputData(QByteArray::fromHex("9E1C07B3D58F26A4C0B9E7D1A3F5628C"));
    EXPECT_FALSE(crypto.Decrypt(2, 3));
    EXPECT_TRUE(crypto.OutputData().isEmpty());
    crypto.InputData(QByteArray::fromHex("46B2E335D6244AAD669BA46BC0745C52"));
    ASSERT_TRUE(crypto.Decrypt(1, 3));
    EXPECT_EQ(crypto.OutputData(), QByteArray("Kuz@Sql2024"));
    expectShown({kBadData});

    // An empty array empties the password: the key then comes from the hash of nothing, and
    // the text made with "morvak" no longer decrypts.
    QByteArray none;
    crypto.Password(none);
    EXPECT_TRUE(crypto.Password().isEmpty());
    m_boxes.clear();
    EXPECT_FALSE(crypto.Decrypt(1, 3));
    expectShown({kBadData});
}

TEST_F(PasswordDecryption, AProviderThatCannotBeHadIsReported)
{
    // OpenSSL finds its legacy provider (DES, MD4) through OPENSSL_MODULES: an empty folder
    // there is a machine without it.
    test::TempDir noModules;
    const QByteArray saved = qgetenv("OPENSSL_MODULES");
    const bool hadModules = qEnvironmentVariableIsSet("OPENSSL_MODULES");
    qputenv("OPENSSL_MODULES", noModules.path().toLocal8Bit());
    const QString result = DecryptPassword(QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E"));
    if (hadModules)
        qputenv("OPENSSL_MODULES", saved);
    else
        qunsetenv("OPENSSL_MODULES");

    EXPECT_EQ(result, QString());
    // NTE_PROV_DLL_NOT_FOUND, as the platform prints it.
    expectShown({{QStringLiteral("Error creating DEFAULT key container - -2146893794"), 16,
                  QStringLiteral("Cannot access CryptoAPI")}});
    // With the modules back, the same text decrypts.
    m_boxes.clear();
    EXPECT_EQ(DecryptPassword(QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E")), QStringLiteral("Kuz@Sql2024"));
}

// ------------------------------------------------------------------------------ secrets

QMutex g_logMutex;
QStringList g_logged;

void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&g_logMutex);
    g_logged << message;
}

TEST_F(PasswordDecryption, NoPasswordOrPassPhraseReachesALogAMessageOrTheSettings)
{
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    QStringList results;
    // Successes and every kind of failure, with and without a pass phrase of the settings.
    results << DecryptPassword(QStringLiteral("F8ED538A6D948B8F52F77671F423F3A4"));
    results << DecryptPassword(QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E0"));
    results << DecryptPassword(QStringLiteral("46B2E335D6244AAD669BA46BC0745C52"));
    set(QStringLiteral("HashMethod"), "9");
    results << DecryptPassword(QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E"));
    set(QStringLiteral("HashMethod"), "1");
    set(QStringLiteral("PassPhrase"), "abc");
    results << DecryptPassword(QStringLiteral("CD9F6F0B0AB5F6D5987D9CB140DCC2FA"));
    qInstallMessageHandler(previous);

    EXPECT_EQ(results, (QStringList{QStringLiteral("sa pass  "), QString(), QString(), QString(),
                                    QStringLiteral("Kuz@Sql2024")}));
    // The module logs nothing at all.
    EXPECT_TRUE(g_logged.isEmpty()) << g_logged.join(u'|').toStdString();
    const QStringList secrets{QStringLiteral("sa pass"), QStringLiteral("Kuz@Sql2024"), QStringLiteral("morvak")};
    ASSERT_FALSE(m_boxes.shown().isEmpty());
    for (const os::MessageRequest &box : m_boxes.shown())
        for (const QString &secret : secrets) {
            EXPECT_FALSE(box.text.contains(secret)) << box.text.toStdString();
            EXPECT_FALSE(box.title.contains(secret)) << box.title.toStdString();
        }
    const QByteArray file = settingsFile();
    EXPECT_FALSE(file.contains("morvak"));
    EXPECT_FALSE(file.contains("Kuz@Sql2024"));
    EXPECT_FALSE(file.contains("sa pass"));
}

}  // namespace
