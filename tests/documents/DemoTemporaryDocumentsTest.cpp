// The demo's temporary documents and temporary arrival notices as a clerk corrects them: each
// is opened on its own screen, edited and saved with every check of the screen in force, so
// the demo never holds a record its own rules refuse. The records come from the data folder,
// so one added to the demo later is checked as well.

#include "DocumentScreenFixture.h"

#include "core/CardForms.h"
#include "documents/frmkasri.h"
#include "receiving/Screens.h"
#include "receiving/frmBarnameh_New.h"

using namespace vemak;
using namespace vemak::test;

namespace {

class DemoTemporaryDocuments : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        receiving::registerReceivingScreens();
        // As the session sets up its warehouse connection: the notices name their users.
        core::session().gConnection->DefineDatabaseOfTables(QStringLiteral("TorveloSecurity.."), QStringLiteral("Users"));
        // The demo dates its records back from the day its folder was made: that day is today.
        core::SetWorkingDate(QDate::currentDate());
        clock.set(QDateTime(QDate::currentDate(), QTime(10, 30)));
    }
    void TearDown() override
    {
        core::registerCardForms({});
        DocumentScreenTest::TearDown();
    }

    struct Record {
        QString key;
        qint32 type = 0;
        QString warehouse;
        QString tozih;
    };
    std::vector<Record> temporary(const QString &sql)
    {
        std::vector<Record> out;
        const datalib::Recordset rs = warehouse().Execute(sql);
        for (int r = 0; r < rs.recordCount(); ++r)
            out.push_back({dbvalue::toText(rs.rows().value(r, 0)), rs.rows().value(r, 1).toInt(),
                           dbvalue::toText(rs.rows().value(r, 2)), dbvalue::toText(rs.rows().value(r, 3))});
        return out;
    }
    void workIn(const QString &warehouseKey)
    {
        core::session().gVemakSN = dec(warehouseKey.toLatin1().constData());
        core::session().gVemakName = dbvalue::toText(
            scalar(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = ?"), {key(warehouseKey.toLatin1().constData())}));
    }
    // Edit, a new description, Save: the header view back at rest, no box shown, the text stored.
    void editAndSave(dataview::CXDataView &dv, const QString &table, const QString &keyColumn, const Record &r)
    {
        boxes.clear();
        press(dv, datalib::CmdEdit);
        ASSERT_EQ(dv.State(), 2) << boxes.texts().join(u'|').toStdString();
        const QString corrected = r.tozih + QStringLiteral(" - اصلاح شده");
        dv.Fields()(QStringLiteral("Tozih")).setValue(corrected);
        press(dv, datalib::CmdSave);
        EXPECT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Tozih FROM %1 WHERE %2 = ?").arg(table, keyColumn),
                                         {key(r.key.toLatin1().constData())})),
                  corrected);
    }
};

TEST_F(DemoTemporaryDocuments, EveryTemporaryDocumentAndNoticeTakesAnEditAndASave)
{
    const std::vector<Record> documents = temporary(QStringLiteral(
        "SELECT SanadSN, TarakoneshID, VemakID, ISNULL(Tozih, '') FROM aSanad WHERE Vaziyat = 1 ORDER BY SanadSN"));
    const std::vector<Record> notices = temporary(QStringLiteral(
        "SELECT BarnamehSN, 0, VemakID, ISNULL(Tozih, '') FROM aBarnameh WHERE Vaziyat = 1 ORDER BY BarnamehSN"));
    // The demo's consumption issue on a permit and its notices of the warehouse that asks permits.
    const auto holds = [](const std::vector<Record> &records, const char *k) {
        return std::any_of(records.begin(), records.end(), [k](const Record &r) { return r.key == QLatin1String(k); });
    };
    ASSERT_TRUE(holds(documents, "9.101"));
    for (const char *notice : {"3.101", "6.101", "7.101"})
        ASSERT_TRUE(holds(notices, notice)) << notice;

    for (const Record &r : documents) {
        SCOPED_TRACE(QString(QStringLiteral("document ") + r.key + QStringLiteral(" of type ") + QString::number(r.type)).toStdString());
        workIn(r.warehouse);
        screens.clear();
        dataview::CXDataView *dv = nullptr;
        if (r.type == 14 || r.type == 114) {
            auto &w = openScreen<documents::frmkasri>(r.type == 14 ? "frmkasri" : "frmSarak");
            dv = w.DV_aSanad();
        } else {
            const qint32 family = r.type < 80 ? documents::kReceipts
                                  : r.type >= 100 && r.type < 180 ? documents::kIssues
                                                                  : r.type;
            documents::frmAsnad_New &w = openOn(family);
            dv = w.DV_aSanad();
            showRowOf(*dv, key(r.key.toLatin1().constData()));
            // The user's window on the document's type.
            ASSERT_TRUE(w.setProperty("TarakoneshID", r.type));
        }
        showRowOf(*dv, key(r.key.toLatin1().constData()));
        ASSERT_EQ(dbvalue::toText(dv->Fields()(QStringLiteral("SanadSN")).Value()), r.key);
        editAndSave(*dv, QStringLiteral("aSanad"), QStringLiteral("SanadSN"), r);
    }

    for (const Record &r : notices) {
        SCOPED_TRACE(QString(QStringLiteral("notice ") + r.key).toStdString());
        workIn(r.warehouse);
        // The notices are the demo clerk's.
        loginAs(2, QString::fromUtf8(kFactory));
        screens.clear();
        auto &w = openScreen<receiving::frmBarnameh_New>("frmBarnameh_New");
        dataview::CXDataView &dv = *w.DV_aBarnameh();
        showRowOf(dv, key(r.key.toLatin1().constData()));
        ASSERT_EQ(dbvalue::toText(dv.Fields()(QStringLiteral("BarnamehSN")).Value()), r.key);
        const qint64 rows =
            scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeBarnameh WHERE BarnamehID = ?"), {key(r.key.toLatin1().constData())})
                .toLongLong();
        editAndSave(dv, QStringLiteral("aBarnameh"), QStringLiteral("BarnamehSN"), r);
        // A notice's permit writes no rows of its own beside those of its request or order.
        if (r.key == QLatin1String("3.101"))
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeBarnameh WHERE BarnamehID = 3.101")).toLongLong(), rows);
    }
}

// The warehouse type of the temporary issue shown in Edit is its own, and Abort leaves it stored.
TEST_F(DemoTemporaryDocuments, TheIssuesWarehouseTypeStaysInEdit)
{
    documents::frmAsnad_New &w = openOn(documents::kIssues);
    showRowOf(*w.DV_aSanad(), key("9.101"));
    ASSERT_TRUE(w.setProperty("TarakoneshID", 104));
    showRowOf(*w.DV_aSanad(), key("9.101"));
    const QString shown = w.dcbNoeVemakID->Text();
    EXPECT_EQ(shown, dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM aNoeVemak WHERE NoeVemakSN = 1.101"))));
    press(*w.DV_aSanad(), datalib::CmdEdit);
    ASSERT_EQ(w.DV_aSanad()->State(), 2);
    EXPECT_EQ(dbvalue::toText(w.dcbNoeVemakID->BoundText()), QStringLiteral("1.101"));
    EXPECT_EQ(w.dcbNoeVemakID->Text(), shown);
    press(*w.DV_aSanad(), datalib::CmdAbort);
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT NoeVemakID FROM aSanad WHERE SanadSN = 9.101"))),
              QStringLiteral("1.101"));
}

// While a stocktaking period of the type runs, the type leaves the list, and an issue of it
// shown in Edit shows the box blank: the clerk sees the type is not his to keep.
TEST_F(DemoTemporaryDocuments, TheIssuesWarehouseTypeUnderARunningCountIsDroppedInEdit)
{
    core::session().gConnection->Execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = 2 WHERE VemakGardaniSN = 1.101"));
    documents::frmAsnad_New &w = openOn(documents::kIssues);
    ASSERT_TRUE(w.setProperty("TarakoneshID", 104));
    showRowOf(*w.DV_aSanad(), key("9.101"));
    press(*w.DV_aSanad(), datalib::CmdEdit);
    ASSERT_EQ(w.DV_aSanad()->State(), 2);
    EXPECT_TRUE(w.dcbNoeVemakID->Text().isEmpty()) << w.dcbNoeVemakID->Text().toStdString();
    press(*w.DV_aSanad(), datalib::CmdAbort);
}

}  // namespace
