// The demo's main road through the procedures its screens call, on a fresh demo folder at the
// demo's own day (its documents are dated from the day the folder was made): an approved
// permit; a purchase that comes through the gate, its arrival notice and the laboratory, and a
// second one typed, both with identification cards; an issue on the permit drawing on a card;
// the stocktaking of the warehouse with its shortage document; the money values of the
// purchases, the pricing run of the year over the goods item, and the accounting lines of the
// documents handed to finance; a sending of materials to the demo's contractor, priced with
// the rest and taken into his kardex. The goods item is one the demo has not moved in the raw
// materials' warehouse this year, so every figure below follows from the walk's own documents.

#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/Connection.h"
#include "platform/os/Clock.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// Raw materials' warehouse and type of the demo, and goods 100009 (talc, imported) in it.
const char *const kRoadVemak = "1.101";
const char *const kRoadNoeVemak = "1.101";
const char *const kRoadKala = "9.101";
const char *const kRoadKalaCode = "100009";

struct RoadFigures {
    Decimal receivedTemporary, receivedFinal, issuedTemporary, issuedFinal;
};

class MainRoad : public ::testing::Test {
protected:
    // A header as the document screen stores it, dated and effective on the walk's day.
    void header(const char *key, int type, qint64 number, const QVariant &permit = {})
    {
        vemak->Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, "
                                      "Vaziyat, MojavezID, IUserId) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, 2)"),
                       {decValue(key), type, decValue(kRoadVemak), decValue(kRoadNoeVemak), number, day, day, permit});
    }

    void row(const char *key, const char *sanad, const QVariant &in, const QVariant &out, const QVariant &permitRow = {})
    {
        vemak->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                      "MojavezHaID, IUserId) VALUES (?, ?, ?, ?, ?, ?, 2)"),
                       {decValue(key), decValue(sanad), decValue(kRoadKala), in, out, permitRow});
    }

    // The state change of the document screen; the refusal's message, empty when done.
    QString changeState(const char *sanad, short requested)
    {
        short state = requested;
        QString message = QStringLiteral("stale");
        int user = 2;
        vemak->CallSP(QStringLiteral("_sp_ChangeSanadVaziat_6"),
                      {SpArg::in(decValue(sanad)), SpArg::inOut(state), SpArg::out(message), SpArg::inOut(user)});
        return message;
    }

    RoadFigures figures()
    {
        RoadFigures f{dec("-9"), dec("-9"), dec("-9"), dec("-9")};
        vemak->CallSP(QStringLiteral("sp_GetVaredehSadereh"),
                      {SpArg::in(decValue(kRoadVemak)), SpArg::in(decValue(kRoadNoeVemak)), SpArg::in(day), SpArg::in(decValue(kRoadKala)),
                       SpArg::in(QVariant()), SpArg::out(f.receivedTemporary), SpArg::out(f.receivedFinal),
                       SpArg::out(f.issuedTemporary), SpArg::out(f.issuedFinal)});
        return f;
    }

    // `count` cards of a receipt row, `perCard` each, as the card screen makes them.
    void makeCards(const char *sanad, const char *rowKey, const char *count, const char *perCard)
    {
        QVariant excess = decValue("0"), last = decValue("0");
        vemak->CallSP(QStringLiteral("SP_Insert_KarteShenasaeeVaredeh"),
                      {SpArg::in(decValue("0.101")), SpArg::in(QVariant()), SpArg::in(decValue(sanad)), SpArg::in(decValue(rowKey)),
                       SpArg::in(decValue(kRoadKala)), SpArg::in(QVariant()), SpArg::in(decValue(perCard)), SpArg::in(QVariant()),
                       SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(QStringLiteral("B1")), SpArg::in(2),
                       SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(decValue(count)),
                       SpArg::in(decValue(perCard)), SpArg::inOut(excess), SpArg::inOut(last)});
    }

    // An issue row's draw on a card, as the document screen's card list writes it.
    void draw(const QVariant &card, const char *issueRow, const char *amount)
    {
        QVariant key = decValue("0.101");
        vemak->CallSP(QStringLiteral("aKarteShenasaee1_Insert"),
                      {SpArg::inOut(key), SpArg::in(card), SpArg::in(QVariant()), SpArg::in(decValue(issueRow)),
                       SpArg::in(decValue(kRoadKala)), SpArg::in(1), SpArg::in(QVariant()), SpArg::in(decValue(amount)),
                       SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(2), SpArg::in(QVariant()),
                       SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(QVariant()),
                       SpArg::in(QVariant()), SpArg::in(QVariant())});
    }

    // The open cards of the goods item, earliest expiry first: card key and what it has left.
    QList<std::pair<QVariant, QString>> openCards()
    {
        QList<std::pair<QVariant, QString>> cards;
        for (Recordset rs = vemak->SPRecordset(QStringLiteral("SP_GetKart"),
                                               {SpArg::in(decValue(kRoadKala)), SpArg::in(decValue(kRoadNoeVemak)), SpArg::in(decValue(kRoadVemak)),
                                                SpArg::in(QStringLiteral("ShExpireDate ASC, KarteShenasaeeSN1"))});
             !rs.eof(); rs.moveNext())
            cards.append({rs.value(u"KarteShenasaeeSN1"), dbvalue::toDecimal(rs.value(u"Mandeh"))->normalized().toString()});
        return cards;
    }

    QString gateCheck()
    {
        QVariant message;
        vemak->CallSP(QStringLiteral("sp_Check_VoroodKhorooj"), {SpArg::in(decValue("97300.101")), SpArg::out(message)});
        return message.toString();
    }

    QString laboratoryCheck()
    {
        QVariant message;
        vemak->CallSP(QStringLiteral("sp_CheckErsalAzmayesh3"), {SpArg::in(decValue("97310.101")), SpArg::out(message)});
        return message.toString();
    }

    // The notice's state command to final; its refusal, empty when done.
    QString finaliseNotice()
    {
        short state = 4;
        QString message;
        vemak->CallSP(QStringLiteral("sp_ChangeBarnamehVaziyat2"), {SpArg::in(decValue("97310.101")), SpArg::inOut(state), SpArg::inOut(message)});
        return message;
    }

    // A period's state command; its refusal, empty when done.
    QString periodStep(int code)
    {
        qint16 state = qint16(code);
        QString message;
        vemak->CallSP(QStringLiteral("_sp_ChangeSHomareshVaziat"), {SpArg::in(decValue("97400.101")), SpArg::inOut(state), SpArg::out(message)});
        return message;
    }

    // The documents the pricing check lists for the goods item at the walk's day, by number.
    QStringList documentsWithoutValue()
    {
        QStringList numbers;
        for (Recordset rs = vemak->Execute(QStringLiteral("EXEC spm_CheckRialeAsnad_7 ?, ?, ?, ?"),
                                           {day, QString::fromLatin1(kRoadKalaCode), QString::fromLatin1(kRoadKalaCode), QString::fromLatin1(kRoadNoeVemak)});
             !rs.eof(); rs.moveNext())
            numbers << dbvalue::toText(rs.value(u"شماره سند"));
        numbers.sort();
        return numbers;
    }

    QString money(const char *column, const char *rowKey)
    {
        const QVariant v = vemak->scalar(QStringLiteral("SELECT SUM(%1) FROM aRialeSanad WHERE RadifeSanadID = ?").arg(QLatin1String(column)),
                                         {decValue(rowKey)});
        return dbvalue::isNull(v) ? QStringLiteral("-") : dbvalue::toDecimal(v)->normalized().toString();
    }

    // The demo's own day: its documents are dated from the day the folder was made.
    const QDateTime now{QDate::currentDate(), QTime(10, 30)};
    const os::FixedClock clock{now};
    const os::ScopedClock useClock{clock};
    const QString day = [this] {
        const shamsi::Date d = shamsi::fromGregorian(now.date());
        return QStringLiteral("%1%2%3").arg(d.year % 100, 2, 10, QChar(u'0')).arg(d.month, 2, 10, QChar(u'0')).arg(d.day, 2, 10, QChar(u'0'));
    }();
    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Connection> vemak = [this] {
        auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }();
};

QString roadText(const Decimal &d)
{
    return d.normalized().toString();
}

TEST_F(MainRoad, APermitsIssueFromCardedReceiptsIsPricedAndReachesItsAccountingLines)
{
    // The goods item starts untouched in the warehouse this year, and nothing of it waits for
    // a value.
    RoadFigures f = figures();
    ASSERT_EQ(roadText(f.receivedFinal) + u'|' + roadText(f.issuedFinal) + u'|' + roadText(f.receivedTemporary) + u'|' + roadText(f.issuedTemporary),
              QStringLiteral("0|0|0|0"));
    ASSERT_EQ(documentsWithoutValue(), QStringList());

    // An approved consumption permit of the warehouse: 6 of the goods item asked, 6 approved.
    vemak->Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, Fdate, "
                                  "Tdate, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Vaziat) "
                                  "VALUES (97100.101, 97100, 1.101, ?, ?, 104, ?, ?, ?, 2, 1, 3, 4)"),
                   {decValue(kRoadVemak), decValue(kRoadNoeVemak), day, day, day});
    vemak->Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, TedadTasvib) "
                                  "VALUES (97101.101, 97100.101, 1.101, ?, 6, 6)"),
                   {decValue(kRoadKala)});

    // The first purchase comes by truck: its entry at the gate, the arrival notice naming it
    // with 10 of the goods item, whose goods need the laboratory.
    vemak->Execute(QStringLiteral("INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, DateVorood, TimeVorood) "
                                  "VALUES (97300.101, ?, N'12 ع 345', N'راننده', ?, '08:00')"),
                   {decValue(kRoadVemak), day});
    EXPECT_EQ(gateCheck(), QString());
    vemak->Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Date, VemakID, TarafeSanadID, VoroodKhoroojId, Vaziyat) "
                                  "VALUES (97310.101, ?, ?, 5.101, 97300.101, 1)"),
                   {day, decValue(kRoadVemak)});
    vemak->Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh) "
                                  "VALUES (97311.101, 97310.101, ?, 10)"),
                   {decValue(kRoadKala)});
    // Named by a notice, the gate's record no longer changes.
    EXPECT_EQ(gateCheck(), QStringLiteral("اين ورود ماشين در اطلاعيه ورود ثبت شده است و قابل تغيير نيست"));

    // No sample yet, then a sample without its result: the notice stays temporary. With the
    // result it goes final.
    const QString waitsForLaboratory =
        QStringLiteral("نمونه كالاهاي زير به آزمايشگاه ارسال نشده يا نتيجه آزمايش آن ثبت نشده است: پودر تالك وارداتي (100009)");
    EXPECT_EQ(laboratoryCheck(), waitsForLaboratory);
    EXPECT_EQ(finaliseNotice(), waitsForLaboratory);
    vemak->Execute(QStringLiteral("INSERT INTO aAzmayesh (AzmayeshSN, RadifeBarnamehID, ErsalDate, MeghdareErsal) VALUES (97320.101, 97311.101, ?, 1)"),
                   {day});
    EXPECT_EQ(laboratoryCheck(), waitsForLaboratory);
    vemak->Execute(QStringLiteral("UPDATE aAzmayesh SET Natijeh = 1, NatijehDate = ? WHERE AzmayeshSN = 97320.101"), {day});
    EXPECT_EQ(laboratoryCheck(), QString());
    ASSERT_EQ(finaliseNotice(), QString());
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT Vaziyat FROM aBarnameh WHERE BarnamehSN = 97310.101")).toInt(), 4);

    // The receipt takes the notice's open rows; the truck then leaves.
    header("97001.101", 1, 970001);
    vemak->Execute(QStringLiteral("UPDATE aSanad SET BarnamehID = 97310.101 WHERE SanadSN = 97001.101"));
    vemak->CallSP(QStringLiteral("sp_InsertRadifeSanadForBarnemeh_1"),
                  {SpArg::in(decValue("97001.101")), SpArg::in(decValue("97310.101")), SpArg::in(2)});
    const Recordset noticeRows = vemak->Execute(QStringLiteral("SELECT RadifeSanadSN, KalaID, MeghdareVaredeh, RadifeBarnamehID "
                                                               "FROM aRadifeSanad WHERE SanadID = 97001.101"));
    ASSERT_EQ(noticeRows.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(noticeRows.value(1)), QString::fromLatin1(kRoadKala));
    EXPECT_EQ(roadText(*dbvalue::toDecimal(noticeRows.value(2))), QStringLiteral("10"));
    EXPECT_EQ(dbvalue::toText(noticeRows.value(3)), QStringLiteral("97311.101"));
    const QByteArray firstRow = dbvalue::toText(noticeRows.value(0)).toLatin1();
    QVariant gateMessage;
    vemak->CallSP(QStringLiteral("sp_Set_ElamKhorooj"),
                  {SpArg::in(decValue("97300.101")), SpArg::in(QStringLiteral("11:15")), SpArg::in(day), SpArg::out(gateMessage)});
    EXPECT_EQ(gateMessage.toString(), QString());
    EXPECT_EQ(gateCheck(), QStringLiteral("خروج اين ماشين اعلام شده است و قابل تغيير نيست"));

    // A second purchase of 5, typed. The first is carded in two cards of 5, the second in one.
    header("97002.101", 1, 970002);
    row("97021.101", "97002.101", 5, QVariant());
    makeCards("97001.101", firstRow.constData(), "2", "5");
    makeCards("97002.101", "97021.101", "1", "5");
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1 WHERE KalaID = ? AND MeghdareVaredeh = 5"),
                            {decValue(kRoadKala)})
                  .toInt(),
              3);
    // Not final yet: the stock counts them as temporary, and no card is open to draw on.
    f = figures();
    EXPECT_EQ(roadText(f.receivedTemporary), QStringLiteral("15"));
    EXPECT_EQ(roadText(f.receivedFinal), QStringLiteral("0"));
    EXPECT_TRUE(openCards().isEmpty());
    ASSERT_EQ(changeState("97001.101", 4), QString());
    ASSERT_EQ(changeState("97002.101", 4), QString());
    f = figures();
    EXPECT_EQ(roadText(f.receivedTemporary), QStringLiteral("0"));
    EXPECT_EQ(roadText(f.receivedFinal), QStringLiteral("15"));
    const auto cards = openCards();
    ASSERT_EQ(cards.size(), 3);
    for (const auto &c : cards)
        EXPECT_EQ(c.second, QStringLiteral("5"));

    // The issue on the permit: 4 of its 6, drawn from the first card listed.
    header("97003.101", 104, 970003, decValue("97100.101"));
    row("97031.101", "97003.101", QVariant(), 4, decValue("97101.101"));
    draw(cards.first().first, "97031.101", "4");
    ASSERT_EQ(changeState("97003.101", 4), QString());
    f = figures();
    EXPECT_EQ(roadText(f.receivedFinal), QStringLiteral("15"));
    EXPECT_EQ(roadText(f.issuedFinal), QStringLiteral("4"));
    const auto left = openCards();
    ASSERT_EQ(left.size(), 3);
    EXPECT_EQ(left.at(0).first, cards.first().first);
    EXPECT_EQ(left.at(0).second, QStringLiteral("1"));
    EXPECT_EQ(roadText(*dbvalue::toDecimal(vemak->scalar(QStringLiteral("SELECT Mandeh FROM v_MojavezHaMandeh WHERE MojavezHaSN = 97101.101")))),
              QStringLiteral("2"));

    // A second issue of 3 on the permit would take more than its 2 left: refused, and the
    // stock stays as it was.
    header("97004.101", 104, 970004, decValue("97100.101"));
    row("97041.101", "97004.101", QVariant(), 3, decValue("97101.101"));
    EXPECT_EQ(changeState("97004.101", 4), QStringLiteral("با توجه به مجوز مقدار صادره نادرست است "));
    f = figures();
    EXPECT_EQ(roadText(f.issuedTemporary), QStringLiteral("3"));
    EXPECT_EQ(roadText(f.issuedFinal), QStringLiteral("4"));
    // The clerk deletes it.
    vemak->Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 97004.101"));

    // Materials sent to the demo's contractor (11.101, whose kardex of the year the demo holds):
    // an issue 109 of 2, which the contractors' side ties to its sending of materials.
    header("97005.101", 109, 970005);
    vemak->Execute(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 11.101 WHERE SanadSN = 97005.101"));
    row("97051.101", "97005.101", QVariant(), 2);
    ASSERT_EQ(changeState("97005.101", 4), QString());
    f = figures();
    EXPECT_EQ(roadText(f.issuedFinal), QStringLiteral("6"));

    // The stocktaking of the warehouse at the day: a line for every goods item it moved this
    // year, each with its book stock. Every line is counted at its book stock but the goods
    // item, of which 8 are found against the 9 the documents leave (15 - 4 - 2).
    vemak->Execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, "
                                  "Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4) VALUES (97400.101, 'R97', N'شمارش پايان راه', ?, ?, ?, "
                                  "1, 1, 1, 1, 1)"),
                   {decValue(kRoadVemak), decValue(kRoadNoeVemak), day});
    qint32 tag = 1;
    double inserted = -1;
    vemak->CallSP(QStringLiteral("_sp_InsertShomareshKala"),
                  {SpArg::in(decValue("97400.101")), SpArg::in(decValue(kRoadVemak)), SpArg::in(decValue(kRoadNoeVemak)), SpArg::inOut(tag),
                   SpArg::in(day), SpArg::out(inserted)});
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aShomaresh WHERE VemakGardaniID = 97400.101 AND KalaID = ?"),
                            {decValue(kRoadKala)})
                  .toInt(),
              1);
    vemak->CallSP(QStringLiteral("_sp_ClcMojoodiShomaresh"),
                  {SpArg::in(decValue("97400.101")), SpArg::in(decValue(kRoadVemak)), SpArg::in(decValue(kRoadNoeVemak)), SpArg::in(day)});
    EXPECT_EQ(roadText(*dbvalue::toDecimal(vemak->scalar(
                  QStringLiteral("SELECT Mojoodi FROM aShomaresh WHERE VemakGardaniID = 97400.101 AND KalaID = ?"), {decValue(kRoadKala)}))),
              QStringLiteral("9"));
    EXPECT_EQ(periodStep(0), QString());
    vemak->Execute(QStringLiteral("UPDATE aShomaresh SET Shomaresh1 = CASE WHEN KalaID = ? THEN 8 ELSE Mojoodi END "
                                  "WHERE VemakGardaniID = 97400.101"),
                   {decValue(kRoadKala)});
    EXPECT_EQ(periodStep(5), QString());
    const QVariant issuedMessage = vemak->scalar(QStringLiteral("DECLARE @m nvarchar(400); SET @m = ''; "
                                                                "EXEC _sp_InsertAsnadVemakGardani_1 0.101, 97400.101, 2, @m OUTPUT; SELECT @m"));
    EXPECT_EQ(dbvalue::toText(issuedMessage), QString());
    // One shortage document (114) of the one missing, no surplus; the stock follows the count.
    const Recordset counted = vemak->Execute(QStringLiteral("SELECT SarakShomareh, KasriShomareh FROM aVemakGardani WHERE VemakGardaniSN = 97400.101"));
    EXPECT_EQ(dbvalue::toText(counted.value(0)), QStringLiteral("9999999999"));
    const QString shortageNumber = dbvalue::toText(counted.value(1));
    const Recordset shortage = vemak->Execute(
        QStringLiteral("SELECT h.SanadSN, h.Vaziyat, r.RadifeSanadSN, r.KalaID, r.MeghdareSadereh FROM aSanad h INNER JOIN aRadifeSanad r "
                       "ON r.SanadID = h.SanadSN WHERE h.VemakID = ? AND h.TarakoneshID = 114 AND CONVERT(varchar(20), h.Shomareh) = ?"),
        {decValue(kRoadVemak), shortageNumber});
    ASSERT_EQ(shortage.recordCount(), 1);
    EXPECT_EQ(shortage.value(1).toInt(), 4);
    EXPECT_EQ(dbvalue::toText(shortage.value(3)), QString::fromLatin1(kRoadKala));
    EXPECT_EQ(roadText(*dbvalue::toDecimal(shortage.value(4))), QStringLiteral("1"));
    const QByteArray shortageDoc = dbvalue::toText(shortage.value(0)).toLatin1();
    const QByteArray shortageRow = dbvalue::toText(shortage.value(2)).toLatin1();
    f = figures();
    EXPECT_EQ(roadText(f.receivedFinal), QStringLiteral("15"));
    EXPECT_EQ(roadText(f.issuedFinal), QStringLiteral("7"));

    // The pricing check lists the two purchases without value (the pricing screen runs nothing
    // while it lists any).
    EXPECT_EQ(documentsWithoutValue(), (QStringList{QStringLiteral("970001"), QStringLiteral("970002")}));

    // Their money values as the money screen's list stores them: 10 at 18,000 and 5 at 21,000.
    vemak->Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, aNoehazineID, isfix, IUserId) "
                                  "VALUES (97201.101, 97001.101, ?, 180000, 1.101, 0, 2), "
                                  "(97202.101, 97002.101, 97021.101, 105000, 1.101, 0, 2)"),
                   {decValue(firstRow.constData())});
    EXPECT_EQ(documentsWithoutValue(), QStringList());

    // The year's run over the goods item: (180,000 + 105,000) / 15 = 19,000 a unit, so the
    // issue of 4 is worth 76,000, the contractor's 2 38,000 and the shortage of 1 19,000; the
    // inputs keep their own values.
    vemak->Execute(QStringLiteral("EXEC spm_INVCLC7 ?, ?, ?, ?"),
                   {QString::fromLatin1(kRoadNoeVemak), day, QString::fromLatin1(kRoadKalaCode), QString::fromLatin1(kRoadKalaCode)});
    EXPECT_EQ(money("GheymateSadereh", "97031.101"), QStringLiteral("76000"));
    EXPECT_EQ(money("GheymateVaredeh", firstRow.constData()), QStringLiteral("180000"));
    EXPECT_EQ(money("GheymateVaredeh", "97021.101"), QStringLiteral("105000"));
    EXPECT_EQ(money("GheymateSadereh", "97051.101"), QStringLiteral("38000"));
    EXPECT_EQ(money("GheymateSadereh", shortageRow.constData()), QStringLiteral("19000"));
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RadifeSanadID = 97031.101")).toInt(), 1);

    // Handed to finance, each document's accounting lines: the raw materials' (kind 1) debit
    // and credit codes of its type, both at its value, and the closing row of their sums.
    ASSERT_EQ(changeState("97003.101", 5), QString());
    ASSERT_EQ(changeState(shortageDoc.constData(), 5), QString());
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT VaziyateMali FROM aSanad WHERE SanadSN = 97003.101")).toInt(), 1);
    const auto preview = [&](const char *type, const QString &number) {
        vemak->executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DROP TABLE tempdb..#TmpAsnadMali "
                                           " Create Table tempdb..#TmpAsnadMali( sanadid Decimal(18,3),radifesanadid Decimal(18,3),"
                                           "factorsn Decimal(18,3), accountId Decimal(18,3))"));
        const QVariantList values{QString(), day, day, QString::fromLatin1(type), QString::fromLatin1(kRoadVemak),
                                  QString::fromLatin1(kRoadNoeVemak), QStringLiteral(" 1"), QString(), decValue("0"),
                                  number, QString(), decValue("0"), decValue("0")};
        QList<SpArg> args;
        for (const QVariant &v : values)
            args << SpArg::in(v, v.typeId() == QMetaType::QString ? DbType::Text : DbType::Decimal);
        QStringList lines;
        for (Recordset rs = vemak->SPRecordset(QStringLiteral("sp_ShowAsnadMasraf_17"), args); !rs.eof(); rs.moveNext())
            lines << QStringList{dbvalue::toText(rs.value(u"شماره سند")), dbvalue::toText(rs.value(u"كد معين")),
                                 dbvalue::toDecimal(rs.value(u"بدهكار")).value_or(Decimal()).normalized().toString(),
                                 dbvalue::toDecimal(rs.value(u"بستانكار")).value_or(Decimal()).normalized().toString()}
                         .join(u'|');
        return lines;
    };
    EXPECT_EQ(preview("104", QStringLiteral("970003")),
              (QStringList{QStringLiteral("970003|1101104|76000|0"), QStringLiteral("970003|2101104|0|76000"), QStringLiteral("||76000|76000")}));
    // The rows the send will mark are kept for it.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali WHERE radifesanadid = 97031.101")).toInt(), 1);
    EXPECT_EQ(preview("114", shortageNumber),
              (QStringList{shortageNumber + QStringLiteral("|1101114|19000|0"), shortageNumber + QStringLiteral("|2101114|0|19000"),
                           QStringLiteral("||19000|19000")}));

    // The contractor's kardex takes the priced row of the materials sent: quantity out and its
    // money value, as the sending of materials.
    vemak->CallSP(QStringLiteral("Sp_Pay_DarjSanadToPayradifekardex"),
                  {SpArg::in(decValue("0.101")), SpArg::in(decValue("1.101")), SpArg::in(QVariant()), SpArg::in(2)});
    const Recordset kardex = vemak->Execute(QStringLiteral("SELECT PaykardexID, KalaID, PayTarakoneshID, ShomarehSanad, MeghdareSadereh, RialSadereh "
                                                           "FROM aPayRadifekardex WHERE RadifeSanadID = 97051.101"));
    ASSERT_EQ(kardex.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(kardex.value(0)), QStringLiteral("1.101"));
    EXPECT_EQ(dbvalue::toText(kardex.value(1)), QString::fromLatin1(kRoadKala));
    EXPECT_EQ(dbvalue::toText(kardex.value(2)), QStringLiteral("1.101"));
    EXPECT_EQ(dbvalue::toText(kardex.value(3)), QStringLiteral("970005"));
    EXPECT_EQ(roadText(*dbvalue::toDecimal(kardex.value(4))), QStringLiteral("2"));
    EXPECT_EQ(roadText(*dbvalue::toDecimal(kardex.value(5))), QStringLiteral("38000"));
    // The consumption issue names no contractor: no kardex takes it.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aPayRadifekardex WHERE RadifeSanadID = 97031.101")).toInt(), 0);
}

}  // namespace
