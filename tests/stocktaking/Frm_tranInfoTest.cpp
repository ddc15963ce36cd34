// The transport dialog driven through a stand-in of the open-permits screen, which opens it
// as that screen will: by the registry's name, the request list in its property and its
// list of requests without transport data connected to the dialog's signal by name.

#include "DistributionLinkFixture.h"

#include "core/ui/ShamsiD.h"
#include "stocktaking/Frm_tranInfo.h"
#include "support/db/SecondClerk.h"

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

using namespace vemak;
using namespace vemak::test;
using stocktaking::Frm_tranInfo;

namespace {

// Plays the opener: its list is the test's distribution requests that have no transport
// data yet (no link record with a request type).
class OpenPermitsStandIn : public QObject {
    Q_OBJECT
public:
    // Reads the list once at construction and then resets reads to 0, so the tests count only the
    // reads the dialog's stored() signal triggers.
    explicit OpenPermitsStandIn(datalib::Connection &db) : m_db(db) { readList(); reads = 0; }

    QWidget *open(const QString &keys)
    {
        // The dialog is made through the registry by name, and the keys are set as a property
        // before it is shown. stored() is connected by its signature string, so a dialog that
        // emits it makes the list read again.
        QWidget *dialog = core::createScreen(QStringLiteral("Frm_tranInfo"));
        dialog->setProperty("RequestKeys", keys);
        connect(dialog, SIGNAL(stored()), this, SLOT(readList()));
        core::showScreen(dialog);
        QApplication::processEvents();
        return dialog;
    }

    // Request numbers, not keys, still without transport data, in number order.
    QStringList untransported;
    int reads = 0;

public Q_SLOTS:
    void readList()
    {
        // Selects the numbers of permits flagged OR_Mojavez = 1 in the key range 900 to 9999.999
        // that have no link record with a RequestTypeID. After 900.101 and 901.101 are stored,
        // only 9003 remains.
        ++reads;
        untransported.clear();
        const datalib::Recordset rs = m_db.Execute(
            QStringLiteral("SELECT m.MojavezNO FROM tMojavez m WHERE m.OR_Mojavez = 1 AND m.MojavezSN BETWEEN 900 AND 9999.999 "
                           "AND NOT EXISTS (SELECT 1 FROM VemakOR o WHERE o.mojavezid = m.MojavezSN AND o.RequestTypeID IS "
                           "NOT NULL) ORDER BY m.MojavezNO"));
        for (int i = 0; i < rs.recordCount(); ++i)
            untransported << dbvalue::toText(rs.rows().value(i, 0));
    }

private:
    // Held by reference, so the connection must outlive this object. TearDown resets standIn
    // before the base TearDown for that reason.
    datalib::Connection &m_db;
};

class Frm_tranInfoTest : public DistributionLinkTest {
protected:
    void SetUp() override
    {
        // Three requests with one row each. Their prices add up to 4,250,000. Only 900.101 gets a
        // voucher. standIn is made last so its first read sees all three requests.
        DistributionLinkTest::SetUp();
        addRequest("900.101", 9001);
        addRequestRow("900.101", "900.101", "2.101", "10", "1000000");   // 15 kg
        addRequest("901.101", 9002);
        addRequestRow("901.101", "901.101", "3.101", "600", "2500000");  // 1200 kg
        addRequest("902.101", 9003);
        addRequestRow("902.101", "902.101", "129.101", "4", "750000");  // no weight
        addVoucher("900.101", "900.101", 116001);
        standIn = std::make_unique<OpenPermitsStandIn>(warehouse());
    }
    void TearDown() override
    {
        // QPointer is null for a dialog already destroyed, and deleting null does nothing, so only
        // live dialogs are deleted.
        for (const QPointer<QWidget> &d : dialogs)
            delete d.data();
        standIn.reset();
        DistributionLinkTest::TearDown();
    }

    Frm_tranInfo &open(const QString &keys)
    {
        QWidget *d = standIn->open(keys);
        dialogs << d;
        // Each dialog is recorded so TearDown can delete it.
        return *qobject_cast<Frm_tranInfo *>(d);
    }
    // A complete entry: vehicle type and both cities chosen from their lists.
    void fill(Frm_tranInfo &d)
    {
        choose(d.DcVehicleType, QStringLiteral("کاميون ده چرخ"));
        choose(d.DcSourceCity, QStringLiteral("کاشان"));
        choose(d.DcDestinationCity, QStringLiteral("تهران"));
    }
    QStringList linkRows()
    {
        // One text per link row in the key range, its fields joined, ordered by permit. Whole rows
        // can then be compared before and after.
        return rowTexts(QStringLiteral("SELECT mojavezid, RequestTypeID, RequestDate, RequestTime, VehicleGroupID, SourceCityID, "
                                       "DestinationCityID, Weight1, Volume1, Price, Description1, UserID, linkcode, Sanadid FROM "
                                       "VemakOR WHERE mojavezid BETWEEN 900 AND 9999.999 ORDER BY mojavezid"));
    }

    std::unique_ptr<OpenPermitsStandIn> standIn;
    QList<QPointer<QWidget>> dialogs;
};

TEST_F(Frm_tranInfoTest, ShowsTheNumbersAndTotalsOfTheRequests)
{
    Frm_tranInfo &d = open(QStringLiteral("902.101,900.101,901.101"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("اطلاعات تکميلي حمل"));
    EXPECT_EQ(d.parentWidget(), nullptr);
    EXPECT_EQ(boxes.shown().size(), 0) << boxes.texts().join(u'|').toStdString();
    // The numbers keep the order of the keys given, not sorted. The weight sums 15 and 1200 to
    // 1,215, the request without a weight adding 0. The prices sum to 4,250,000.
    EXPECT_EQ(d.TxtDarkhast->text(), QStringLiteral("902.101,900.101,901.101"));
    EXPECT_FALSE(d.TxtDarkhast->isVisible());
    EXPECT_EQ(d.txtMultiDarkhastNo->text(), QStringLiteral("9003، 9001، 9002"));
    EXPECT_EQ(d.TxtWeight->text(), QStringLiteral("1,215"));
    EXPECT_EQ(d.TxtMablaghHavaleh->text(), QStringLiteral("4,250,000"));
    // The request date is today's in eight digits. The loading date matches it and is locked.
    EXPECT_EQ(d.TDate->DateString(), QStringLiteral("14030302"));
    EXPECT_EQ(d.TxtRequestTime->text(), QStringLiteral("10:30:00"));
    EXPECT_EQ(d.bargiriDate->DateString(), QStringLiteral("14030302"));
    EXPECT_TRUE(d.bargiriDate->Locked());
    EXPECT_TRUE(d.OptTypical->isChecked());
    EXPECT_FALSE(d.TDate->isEnabled());
    EXPECT_FALSE(d.txtMultiDarkhastNo->isEnabled());
}

TEST_F(Frm_tranInfoTest, AnEmptyListIsToldTwiceAndStoresNothing)
{
    // Empty keys: the message is shown twice on opening. A complete entry then stores nothing,
    // triggers no read, and leaves the dialog open.
    Frm_tranInfo &d = open(QString());
    ASSERT_EQ(boxes.shown().size(), 2);
    for (const auto &shown : boxes.shown()) {
        EXPECT_EQ(shown.text, QStringLiteral("شماره درخواستي وجود ندارد"));
        EXPECT_EQ(shown.title, QStringLiteral("هشدار سيستم به کاربر"));
        EXPECT_TRUE(shown.systemBox);
    }
    EXPECT_EQ(d.txtMultiDarkhastNo->text(), QString());
    fill(d);
    QTest::mouseClick(d.CmdFinalInsert, Qt::LeftButton);
    EXPECT_EQ(linkRows(), QStringList());
    EXPECT_EQ(standIn->reads, 0);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(Frm_tranInfoTest, EachLookUpMustBeAnEntryOfItsList)
{
    Frm_tranInfo &d = open(QStringLiteral("900.101"));
    // The vehicle is checked first, then the source, then the destination. An empty or unknown
    // text fails, and only the first failure is shown.
    const struct {
        const char *vehicle;
        const char *source;
        const char *destination;
        const char *message;
    } cases[] = {
        {"", "کاشان", "تهران", "نوع کاميون بدرستي انتخاب نشده است"},
        {"کاميون ده چرخ", "", "تهران", "شهر مبدا بدرستي انتخاب نشده است"},
        {"کاميون ده چرخ", "کاشان", "", "شهر مقصد بدرستي انتخاب نشده است"},
        {"کاميون ده چرخ", "کاشانک", "تهران", "شهر مبدا بدرستي انتخاب نشده است"},  // no such city
        {"کاميون ده چرخ", "کاشان", "لندن", "شهر مقصد بدرستي انتخاب نشده است"},
        {"هواپيما", "", "", "نوع کاميون بدرستي انتخاب نشده است"},  // the first failure alone
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        choose(d.DcVehicleType, QString::fromUtf8(c.vehicle));
        choose(d.DcSourceCity, QString::fromUtf8(c.source));
        choose(d.DcDestinationCity, QString::fromUtf8(c.destination));
        d.TxtDescription->setText(QStringLiteral("بماند"));
        boxes.clear();
        QTest::mouseClick(d.CmdFinalInsert, Qt::LeftButton);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.shown().first().title, QString());
        EXPECT_TRUE(boxes.shown().first().systemBox);
        EXPECT_TRUE(d.isVisible());
        // A refused entry keeps the typed description.
        EXPECT_EQ(d.TxtDescription->text(), QStringLiteral("بماند"));
    }
    EXPECT_EQ(linkRows(), QStringList());
    EXPECT_EQ(standIn->reads, 0);
}

TEST_F(Frm_tranInfoTest, OneCallStoresTheSameDataForEachRequestAndTheOpenerReadsAgain)
{
    EXPECT_EQ(standIn->untransported, (QStringList{"9001", "9002", "9003"}));
    // The linkcode expected for this store is one above the highest present.
    const qint64 code = count(QStringLiteral("SELECT MAX(linkcode) FROM VemakOR")) + 1;
    ProcedureSpy spy({QStringLiteral("SP_InsertTransportationInfo_Multi")});
    Frm_tranInfo &d = open(QStringLiteral("900.101,901.101"));
    QPointer<QWidget> alive(&d);
    // Stored later than the opening: the request's date and time stay those of the opening.
    clock.set(QDateTime(QDate(2024, 5, 23), QTime(8, 0)));
    fill(d);
    clickOption(d.OptQuickly);
    retype(d.TxtWeight, QStringLiteral("1,250.5 كيلو"));
    retype(d.TxtMablaghHavaleh, QStringLiteral("3,500,000"));
    typeInto(d.TxtDescription, QStringLiteral("تحويل صبح"));
    QTest::mouseClick(d.CmdFinalInsert, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(boxes.shown().size(), 0) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(spy.calls().size(), 1);
    // One call carries both keys. The weight is parsed to 1250.5 from the typed text, while the
    // price goes on as typed, commas included. OptQuickly gives request type 2.
    EXPECT_EQ(spy.calls().first(), QStringLiteral("SP_InsertTransportationInfo_Multi|900.101,901.101|2|14030302|10:30:00|4.101|"
                                                  "33.101|1.101|1250.5|0|تحويل صبح|1|3,500,000"));
    // Both rows hold the same data: the date in six digits, the price without commas, user 1 and
    // the one linkcode. Only 900.101, which has a voucher, carries a voucher key.
    const QString same = QStringLiteral("2|030302|10:30:00|4.101|33.101|1.101|1250.5|0|3500000|تحويل صبح|1|") +
                         QString::number(code);
    EXPECT_EQ(linkRows(), (QStringList{"900.101|" + same + "|900.101", "901.101|" + same + "|"}));
    // stored() made the opener read once, and only 9003 is left without data.
    EXPECT_EQ(standIn->reads, 1);
    EXPECT_EQ(standIn->untransported, QStringList{"9003"});
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

TEST_F(Frm_tranInfoTest, AFailedStoreIsShownAndTheDialogKeepsItsValues)
{
    // A sent record for 901.101 makes the server refuse the whole call. Nothing is stored for
    // 900.101 either.
    addLink("901.101", "901.101", nullptr, "030301", 1);  // sent already: the server refuses
    Frm_tranInfo &d = open(QStringLiteral("900.101,901.101"));
    fill(d);
    retype(d.TxtWeight, QStringLiteral("99"));
    QTest::mouseClick(d.CmdFinalInsert, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("9002"))) << boxes.shown().first().text.toStdString();
    EXPECT_TRUE(d.isVisible());
    // The dialog keeps what was typed and chosen, and the opener is not asked to read again.
    EXPECT_EQ(d.TxtWeight->text(), QStringLiteral("99"));
    EXPECT_EQ(d.DcDestinationCity->Text(), QStringLiteral("تهران"));
    EXPECT_EQ(standIn->reads, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR WHERE mojavezid = 900.101")), 0);
}

// A opens the dialog for two requests; B stores, changes or removes the transport data of one
// of them before A stores: A is refused once with the changed-row words and B's records stay
// as he left them; told, A's second store goes over them. Without B the store goes, also over
// data stored before the dialog opened. B's waybill is not the dialog's to write, and a record
// B sent on meets the call's own refusal.
TEST_F(Frm_tranInfoTest, TransportDataAnotherClerkStoredMeanwhileIsKept)
{
    enum class TranInfoB { None, StoresOther, Changes, Removes, TypesWaybill, Sends };
    const struct {
        const char *what;
        bool storedBefore;  // 900.101 has a record with transport data at the opening
        TranInfoB b;
        const char *refusal;  // the one message A gets; nullptr: stored
    } cases[] = {
        {"no second clerk", false, TranInfoB::None, nullptr},
        {"no second clerk, data stored before the opening", true, TranInfoB::None, nullptr},
        {"B stores data for the request without any", true, TranInfoB::StoresOther, "توسط كاربر ديگري تغيير كرده است"},
        {"B stores other data for the same request", true, TranInfoB::Changes, "توسط كاربر ديگري تغيير كرده است"},
        {"B removes the record", true, TranInfoB::Removes, "توسط كاربر ديگري تغيير كرده است"},
        {"B types the waybill", true, TranInfoB::TypesWaybill, nullptr},
        {"B sends the record on", true, TranInfoB::Sends, "ارسال شده است"},
    };
    const QString mine = QStringLiteral("تحويل صبح");
    // Counts the rows carrying A's description, so 2 means A's data reached both requests.
    const auto aStored = [&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM VemakOR WHERE mojavezid IN (900.101, 901.101) AND Description1 = ?"),
                      {mine});
    };
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The links are cleared each case so every case starts from the same rows.
        warehouse().Execute(QStringLiteral("DELETE FROM VemakOR WHERE mojavezid BETWEEN 900 AND 9999.999"));
        if (c.storedBefore) {
            addLink("900.101", "900.101", "900.101", "030301");
            ASSERT_EQ(storeTransport(QStringLiteral("900.101"), 1, test::key("1.101"), test::key("1.101"), test::key("3.101"), 40,
                                     QStringLiteral("پيشين"), QStringLiteral("500000")),
                      QString());
        }
        // Reset so that each case counts only its own reads.
        standIn->reads = 0;
        Frm_tranInfo *d = nullptr;
        QStringList bLeft;
        readChangeSave(
            b,
            [&] {
                d = &open(QStringLiteral("900.101,901.101"));
                fill(*d);
                typeInto(d->TxtDescription, mine);
            },
            [&](datalib::Connection &db) {
                const auto bStores = [&](const char *request) {
                    ASSERT_EQ(storeTransport(QString::fromLatin1(request), 3, test::key("1.101"), test::key("3.101"),
                                             test::key("1.101"), 55, QStringLiteral("بار ب"), QStringLiteral("700000"),
                                             QStringLiteral("14030302"), QStringLiteral("09:00:00"), &db),
                              QString());
                };
                switch (c.b) {
                case TranInfoB::None: break;
                case TranInfoB::StoresOther: bStores("901.101"); break;
                case TranInfoB::Changes: bStores("900.101"); break;
                case TranInfoB::Removes: db.Execute(QStringLiteral("DELETE FROM VemakOR WHERE AO_SN = 900.101")); break;
                case TranInfoB::TypesWaybill:
                    db.Execute(QStringLiteral("UPDATE VemakOR SET AO_BarnamehNO = N'ب-200' WHERE AO_SN = 900.101"));
                    break;
                case TranInfoB::Sends: db.Execute(QStringLiteral("EXEC SP_SendToOR 900.101")); break;
                }
            },
            [&] {
                // B's rows are taken just before A stores, so a refusal can be shown to leave them
                // exactly as they were.
                bLeft = linkRows();
                boxes.clear();
                QTest::mouseClick(d->CmdFinalInsert, Qt::LeftButton);
                QApplication::processEvents();
            });
        if (!c.refusal) {
            EXPECT_EQ(boxes.shown().size(), 0) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(aStored(), 2);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VemakOR WHERE mojavezid IN (900.101, 901.101)")), 2);
            EXPECT_EQ(standIn->reads, 1);
            // The dialog does not write the waybill: B's typed one survives, otherwise the earlier
            // one stays.
            if (c.storedBefore)
                EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT AO_BarnamehNO FROM VemakOR WHERE AO_SN = 900.101"))),
                          c.b == TranInfoB::TypesWaybill ? QStringLiteral("ب-200") : QStringLiteral("ب-100"));
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes.shown().first().text.contains(QString::fromUtf8(c.refusal))) << boxes.shown().first().text.toStdString();
        EXPECT_EQ(linkRows(), bLeft);
        EXPECT_EQ(aStored(), 0);
        EXPECT_EQ(standIn->reads, 0);
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(d->TxtDescription->text(), mine);
        // A sent record is refused for good, so there is no second try.
        if (c.b == TranInfoB::Sends) {
            d->close();
            continue;
        }
        // The other refusals use the exact stale-row words, and a second click then stores A's
        // data over B's.
        EXPECT_EQ(boxes.shown().first().text, datalib::kStaleRowMessage);
        boxes.clear();
        QTest::mouseClick(d->CmdFinalInsert, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(boxes.shown().size(), 0) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(aStored(), 2);
        EXPECT_EQ(standIn->reads, 1);
    }
}

TEST_F(Frm_tranInfoTest, CancelStoresNothingAndEnterMovesOn)
{
    Frm_tranInfo &d = open(QStringLiteral("900.101"));
    QPointer<QWidget> alive(&d);
    QApplication::setActiveWindow(&d);
    d.TxtWeight->setFocus();
    // Waits until the focus arrives, since activating the window may not take effect at once.
    EXPECT_TRUE(QTest::qWaitFor([&d] { return d.TxtWeight->hasFocus(); }));
    // Enter in the weight moves the focus on to the price.
    QTest::keyClick(d.TxtWeight, Qt::Key_Return);
    EXPECT_FALSE(d.TxtWeight->hasFocus());
    EXPECT_TRUE(d.TxtMablaghHavaleh->hasFocus());
    fill(d);
    // Cancel closes the dialog with nothing stored and no read by the opener.
    QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    EXPECT_EQ(linkRows(), QStringList());
    EXPECT_EQ(standIn->reads, 0);
}

TEST(Frm_tranInfoWeight, TheLeadingNumberWithItsSeparators)
{
    const struct {
        const char *typed;
        double weight;
    } cases[] = {{"1,250", 1250},   {"1,250.75", 1250.75}, {" 42 kg", 42}, {"", 0},     {"kg 42", 0},
                 {"12.5.3", 12.5}, {"-3", -3},           {"٬1٬000", 1000}, {".5", 0.5}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Frm_tranInfo::leadingWeight(QString::fromUtf8(c.typed)), c.weight) << c.typed;
}

}  // namespace

#include "Frm_tranInfoTest.moc"
