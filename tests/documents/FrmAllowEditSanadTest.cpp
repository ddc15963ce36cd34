// The correction-permit screen driven as a user drives it, on a copy of the demo folder
// (working date 1403/03/02, the active period from 1403/01/01, the administrator logged
// in): numbers typed and saved, permits withdrawn with the question answered, the filter's
// day typed; the permit table, the boxes shown and the list checked after each step.

#include "DocumentScreenFixture.h"

#include "documents/CorrectionPermits.h"
#include "documents/FrmAllowEditSanad.h"
#include "server/engine/DataFolder.h"
#include "server/engine/Functions.h"
#include "server/engine/Session.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <thread>

using namespace vemak;
using namespace vemak::test;
using documents::FrmAllowEditSanad;

namespace {

const QString kCaption = QStringLiteral("صدور مجوز اصلاحيه سند");
const QString kToday = QStringLiteral("030302");  // the fixture's clock

QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

class PermitScreenTest : public DocumentScreenTest {
protected:
    FrmAllowEditSanad &open()
    {
        QWidget *w = core::createScreen(QStringLiteral("FrmAllowEditSanad"));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        screens.emplace_back(w);
        core::loadScreen(w);
        w->show();
        QApplication::processEvents();
        return *static_cast<FrmAllowEditSanad *>(w);
    }

    // A document header with the number it was given.
    void addNumbered(const char *key, qint32 type, const char *date, qint64 number, const char *marja = nullptr)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, "
                                           "Vaziyat, MarjaSanadID, IUserId) VALUES (?, ?, 1.101, 1.101, ?, ?, 4, ?, 1)"),
                            {test::key(key), type, number, QString::fromLatin1(date), marja ? test::key(marja) : QVariant()});
    }
    void addPermit(int tableid, qint64 number, const char *date, qint32 user, const QString &prefix = {})
    {
        warehouse().Execute(QStringLiteral("INSERT INTO ") + prefix +
                                QStringLiteral("AutomaticDemandsEdits (tableid, Storeid, StoreDocNo, DemandUserid, "
                                               "EditDemandDate, StoreDocDate) VALUES (?, 11, ?, ?, '030201', ?)"),
                            {tableid, number, user, QString::fromLatin1(date)});
    }
    void setPreference(const char *key, const QVariant &int1, const QVariant &text)
    {
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = ?"), {QString::fromLatin1(key)});
        warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefVarCharValue, PrefState) "
                                           "VALUES (?, ?, ?, 1)"),
                            {QString::fromLatin1(key), int1, text});
    }
    void dropPreference(const char *key)
    {
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = ?"), {QString::fromLatin1(key)});
    }

    // The permit table: key, warehouse code, number, requester, issue day, document day.
    QStringList permits(const QString &prefix = {})
    {
        QStringList rows;
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT tableid, Storeid, StoreDocNo, DemandUserid, "
                                                                "EditDemandDate, StoreDocDate FROM ") +
                                                 prefix + QStringLiteral("AutomaticDemandsEdits ORDER BY tableid"));
        for (const auto &row : rs.rows().rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << dbvalue::toText(v);
            rows << cells.join(u'|');
        }
        return rows;
    }

    // The list as the grid shows it, a line per row: every column's text by its title.
    static QStringList listed(FrmAllowEditSanad &w, const QStringList &columns)
    {
        datalib::DataViewEngine &e = w.dv_AllowEdit()->DataView().engine();
        QStringList lines;
        for (qint64 r = 0; r < e.DataRows(); ++r) {
            QStringList cells;
            for (const QString &name : columns) {
                int column = -1;
                for (int c = 0; c < e.columnCount(); ++c)
                    if (e.columnKey(c) == name)
                        column = c;
                cells << (column < 0 ? QStringLiteral("<no column>") : e.cellText(r, column));
            }
            lines << cells.join(u'|');
        }
        return lines;
    }
    static QStringList listedKeys(FrmAllowEditSanad &w) { return listed(w, {QStringLiteral("Hiddentableid")}); }
    // A click on the list's row of a permit.
    static void choose(FrmAllowEditSanad &w, int tableid)
    {
        datalib::DataViewEngine &e = w.dv_AllowEdit()->DataView().engine();
        const QStringList keys = listedKeys(w);
        const qsizetype row = keys.indexOf(QString::number(tableid));
        ASSERT_GE(row, 0) << "permit " << tableid << " is not listed";
        ASSERT_TRUE(e.moveTo(row));
        QApplication::processEvents();
    }
    void issue(FrmAllowEditSanad &w, const QString &number)
    {
        retype(w.TxtShSanad, number);
        click(w.CmdSave);
    }

    // A sales database in the folder holding the permit table as the documents' schema
    // defines it.
    void addSalesDatabase(const QString &name)
    {
        QString definition;
        QList<server::Script> scripts = server::schemaScripts();
        for (const server::Script &s : scripts) {
            if (!s.name.endsWith(QStringLiteral("15-documents.sql")))
                continue;
            const qsizetype from = s.text.indexOf(QStringLiteral("CREATE TABLE AutomaticDemandsEdits"));
            definition = s.text.mid(from, s.text.indexOf(QStringLiteral("USE Dededizer"), from) - from);
        }
        ASSERT_TRUE(definition.contains(QStringLiteral("UX_AutomaticDemandsEdits_StoreDocNo")));
        scripts << server::Script{QStringLiteral("99-sales.sql"), QStringLiteral("USE ") + name + QStringLiteral("\nGO\n") + definition};
        server::installScripts(folder.path(), scripts, {}, false);
    }

    qint64 documents() { return scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad")).toLongLong(); }
};

// Each document fails one test and passes every test before it: the refusal is that test's,
// in its box, with nothing written and the number kept.
TEST_F(PermitScreenTest, EachRefusalIsTheFirstFailingTestsAndWritesNothing)
{
    addNumbered("901.101", 1, "021229", 2211900001);
    addNumbered("902.101", 1, "030201", 2311900002);
    addNumbered("903.101", 104, "030202", 2311900003, "902.101");  // refers to 902, not a correction
    addNumbered("904.101", 1, "030203", 2311900004);
    warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, GheymateVaredeh) VALUES (900.101, 904.101, 1000)"));
    addNumbered("905.101", 1, "030204", 2311900005);
    addPermit(7, 2311900005, "030204", 2);
    addNumbered("906.101", 1, "030205", 2311900006);
    warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tfactorhaxsanad (shomareh) VALUES ('2311900006')"));

    const struct {
        const char *number;
        const char16_t *message;
        bool systemBox;
    } cases[] = {
        {"2311999999", documents::permitText::kNoDocument, false},
        {"2211900001", documents::permitText::kOutsidePeriod, true},
        {"2311900002", documents::permitText::kHasCorrection, false},
        {"2311900004", documents::permitText::kValued, false},
        {"2311900005", documents::permitText::kListed, false},
        {"2311900006", documents::permitText::kInvoiced, false},
    };
    FrmAllowEditSanad &w = open();
    const QStringList before = permits();
    ASSERT_EQ(before.size(), 3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        boxes.clear();
        issue(w, QString::fromLatin1(c.number));
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        const os::MessageRequest &box = boxes.shown().first();
        EXPECT_EQ(box.text, text(c.message));
        EXPECT_EQ(box.flags, 64);
        EXPECT_EQ(box.title, kCaption);
        EXPECT_EQ(box.systemBox, c.systemBox);
        EXPECT_EQ(permits(), before);
        EXPECT_EQ(w.TxtShSanad->text(), QString::fromLatin1(c.number));
    }
}

// The passing document's permit: the next key, the warehouse code cut from the number as
// long as LenVemakCode says (2 without it), the user, today and the document's day.
TEST_F(PermitScreenTest, APassingDocumentGetsOnePermitAndShowsInTheList)
{
    const struct {
        const char *name;
        bool emptyTable;
        std::optional<int> codeLength;
        qint64 number;
        const char *expected;
    } cases[] = {
        {"after the largest key, two digits", false, 2, 2311900012, "3|11|2311900012|1|030302|030210"},
        {"three digits", false, 3, 23011900013, "3|11|23011900013|1|030302|030210"},
        {"a code with a leading zero", false, 3, 23005900014, "3|5|23005900014|1|030302|030210"},
        {"empty table, no LenVemakCode", true, std::nullopt, 2311900011, "1|11|2311900011|1|030302|030210"},
    };
    // A warehouse whose code has a leading zero in three digits.
    warehouse().Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, IsActive) VALUES (950.101, 5, N'وماک پنج', 1)"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().Execute(QStringLiteral("DELETE FROM AutomaticDemandsEdits WHERE tableid > 2"));
        if (c.emptyTable)
            warehouse().Execute(QStringLiteral("DELETE FROM AutomaticDemandsEdits"));
        if (c.codeLength)
            setPreference("LenVemakCode", *c.codeLength, QVariant());
        else
            dropPreference("LenVemakCode");
        addNumbered(QString::number(910 + (c.number % 100)).append(QStringLiteral(".101")).toLatin1().constData(), 1, "030210",
                    c.number);
        const QStringList before = permits();
        FrmAllowEditSanad &w = open();
        boxes.clear();
        issue(w, QString::number(c.number));
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        QStringList after = permits();
        for (const QString &row : before)
            after.removeOne(row);
        EXPECT_EQ(after, QStringList{QString::fromLatin1(c.expected)});
        EXPECT_TRUE(w.TxtShSanad->text().isEmpty());
        EXPECT_TRUE(listed(w, {QStringLiteral("شماره سند"), QStringLiteral("تاريخ سند"), QStringLiteral("تاريخ درخواست")})
                        .contains(QString::number(c.number) + QStringLiteral("|03/02/10|03/03/02")));
        w.close();
    }
    // The bar's New does what the save button does.
    addNumbered("950.101", 1, "030210", 2311900050);
    FrmAllowEditSanad &w = open();
    retype(w.TxtShSanad, QStringLiteral("2311900050"));
    bool cancel = false;
    Q_EMIT w.dv_AllowEdit()->CommandClick(datalib::CmdNew, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AutomaticDemandsEdits WHERE StoreDocNo = 2311900050")).toInt(), 1);
    // The edit button and an empty box do nothing at all.
    const qint64 sent = statements();
    boxes.clear();
    click(w.CmdEdit);
    click(w.CmdSave);
    EXPECT_EQ(statements(), sent);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The active period: without DorehVemak any day passes; with it, days are compared as days.
TEST_F(PermitScreenTest, TheActivePeriodComparesDaysAcrossTheCenturies)
{
    const struct {
        const char *name;
        const char *periodStart;  // nullptr: no row
        const char *documentDate;
        bool refused;
    } cases[] = {
        {"no period, a 1399 document", nullptr, "991215", false},
        {"the day before the start", "030101", "021229", true},
        {"the first day", "030101", "030101", false},
        {"a 1399 document against a 1403 start", "030101", "991215", true},
        {"a 1400 document against a 1399 start", "990601", "000101", false},
    };
    qint64 number = 2311900020;
    int key = 920;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.periodStart)
            setPreference("DorehVemak", QVariant(), QString::fromLatin1(c.periodStart));
        else
            dropPreference("DorehVemak");
        ++number;
        addNumbered(QString::number(++key).append(QStringLiteral(".101")).toLatin1().constData(), 1, c.documentDate, number);
        FrmAllowEditSanad &w = open();
        boxes.clear();
        issue(w, QString::number(number));
        const int written =
            scalar(QStringLiteral("SELECT COUNT(*) FROM AutomaticDemandsEdits WHERE StoreDocNo = ?"), {number}).toInt();
        EXPECT_EQ(written, c.refused ? 0 : 1);
        if (c.refused) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().first().text, text(documents::permitText::kOutsidePeriod));
            EXPECT_TRUE(boxes.shown().first().systemBox);
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        }
        w.close();
    }
}

// Whatever is typed that is no plain number is refused before any statement runs.
TEST_F(PermitScreenTest, HostileOrBadNumbersAreRefusedBeforeAnyStatement)
{
    FrmAllowEditSanad &w = open();
    const QStringList before = permits();
    const qint64 headers = documents();
    for (const char *typed : {"1 or 1=1", "1;delete from aSanad", "2511'000001", "abc", "1234567890123456789012345",
                              "-2511000001", "25.11"}) {
        SCOPED_TRACE(typed);
        boxes.clear();
        const qint64 sent = statements();
        issue(w, QString::fromLatin1(typed));
        EXPECT_EQ(statements(), sent);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, text(documents::permitText::kBadNumber));
        EXPECT_EQ(boxes.shown().first().title, kCaption);
        EXPECT_EQ(w.TxtShSanad->text(), QString::fromLatin1(typed));
    }
    EXPECT_EQ(permits(), before);
    EXPECT_EQ(documents(), headers);
    // Persian digits are digits.
    addNumbered("930.101", 1, "030210", 2311900030);
    boxes.clear();
    issue(w, QStringLiteral("۲۳۱۱۹۰۰۰۳۰"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AutomaticDemandsEdits WHERE StoreDocNo = 2311900030")).toInt(), 1);
}

// SaleDB names the database of the permit table: a sales database of the folder takes the
// list, the permit test and the writes; a name that is no database name runs nothing; a
// database the folder lacks gives the server's message naming it.
TEST_F(PermitScreenTest, SaleDbNamesWhereThePermitsLive)
{
    addSalesDatabase(QStringLiteral("SaleTest"));
    addNumbered("940.101", 1, "030210", 2311900041);
    addNumbered("941.101", 1, "030211", 2311900042);
    addPermit(5, 2311900041, "030210", 1, QStringLiteral("SaleTest.."));
    addPermit(6, 2311900042, "030211", 1);  // in the warehouse table only
    const QStringList warehousePermits = permits();

    setPreference("SaleDB", QVariant(), QStringLiteral("SaleTest"));
    {
        FrmAllowEditSanad &w = open();
        EXPECT_EQ(listedKeys(w), QStringList{"5"});
        issue(w, QStringLiteral("2311900041"));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, text(documents::permitText::kListed));
        boxes.clear();
        issue(w, QStringLiteral("2311900042"));
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(permits(QStringLiteral("SaleTest..")),
                  (QStringList{"5|11|2311900041|1|030201|030210", "6|11|2311900042|1|030302|030211"}));
        EXPECT_EQ(permits(), warehousePermits);
        EXPECT_EQ(listedKeys(w), (QStringList{"5", "6"}));
        w.close();
    }

    for (const char *name : {"Sale'Test", "SaleTest.dbo", "Sale Test"}) {
        SCOPED_TRACE(name);
        setPreference("SaleDB", QVariant(), QString::fromLatin1(name));
        boxes.clear();
        FrmAllowEditSanad &w = open();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, text(documents::permitText::kBadSaleDb));
        EXPECT_EQ(boxes.shown().first().title, kCaption);
        EXPECT_FALSE(w.tablePrefix().has_value());
        EXPECT_EQ(w.dv_AllowEdit()->DataView().engine().columnCount(), 0);
        addNumbered("942.101", 1, "030212", 2311900043);
        boxes.clear();
        const qint64 sent = statements();
        issue(w, QStringLiteral("2311900043"));
        EXPECT_EQ(statements(), sent);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, text(documents::permitText::kBadSaleDb));
        warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 942.101"));
        w.close();
    }

    setPreference("SaleDB", QVariant(), QStringLiteral("SaleGone"));
    boxes.clear();
    FrmAllowEditSanad &w = open();
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("SaleGone"))) << boxes.texts().join(u'|').toStdString();
    boxes.clear();
    addNumbered("943.101", 1, "030212", 2311900044);
    issue(w, QStringLiteral("2311900044"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("SaleGone"))) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(permits(), warehousePermits);
    EXPECT_EQ(permits(QStringLiteral("SaleTest..")).size(), 2);
}

// Two users issuing at once on two connections of one folder: two documents get two keys,
// one document one permit, and the other user is told it is listed. The first user is held
// inside the invoice test (step 7, between the permit test and the insert) until the second
// reaches the same place, or for a second when the second cannot get there: had the permit
// test, the new key and the insert no transaction around them, both would pass the permit
// test and take the same key.
TEST_F(PermitScreenTest, TwoSessionsIssuingAtOnceNeverShareAKeyOrANumber)
{
    using documents::CorrectionPermits;
    struct Gate {
        std::mutex mutex;
        std::condition_variable arrivedAgain;
        int arrived = 0;
    };
    auto gate = std::make_shared<Gate>();
    const auto gateFunction = [](std::shared_ptr<Gate> g) {
        return server::ScalarFunction{QStringLiteral("test_permit_gate"), 0, false, [g](const QVariantList &) {
                                          if (!g)
                                              return QVariant(1);
                                          std::unique_lock lock(g->mutex);
                                          if (++g->arrived % 2 == 1)
                                              g->arrivedAgain.wait_for(lock, std::chrono::seconds(1),
                                                                       [&g] { return g->arrived % 2 == 0; });
                                          else
                                              g->arrivedAgain.notify_all();
                                          return QVariant(1);
                                      }};
    };
    server::addScalarFunction(gateFunction(gate));
    {
        const std::unique_ptr<server::Session> procurement = folder.open(QStringLiteral("Dededizer"));
        ASSERT_EQ(sqlite3_exec(procurement->handle(),
                               "ALTER TABLE tfactorhaxsanad RENAME TO tfactorhaxsanad_rows; CREATE VIEW tfactorhaxsanad AS "
                               "SELECT r.shomareh FROM (SELECT test_permit_gate() AS g LIMIT 1) AS gate CROSS JOIN "
                               "tfactorhaxsanad_rows r WHERE gate.g = 1",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    for (const bool sameDocument : {true, false}) {
        SCOPED_TRACE(sameDocument ? "one document" : "two documents");
        const qint64 first = sameDocument ? 2311960001 : 2311960002;
        const qint64 second = sameDocument ? first : 2311960003;
        addNumbered(QString::number(first - 2311960000 + 960).append(QStringLiteral(".101")).toLatin1().constData(), 1, "030210",
                    first);
        if (!sameDocument)
            addNumbered("963.101", 1, "030210", second);
        std::latch start(2);
        CorrectionPermits::Issued results[2];
        QString errors[2];
        auto user = [&](int i) {
            try {
                auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"),
                                                   QString());
                conn->OpenConnection();
                CorrectionPermits permits(*conn, QString());
                start.arrive_and_wait();
                results[i] = permits.issue(i == 0 ? first : second, i + 1, kToday);
            } catch (const DbError &e) {
                errors[i] = e.message();
            } catch (const std::exception &e) {
                errors[i] = QString::fromLocal8Bit(e.what());
            }
        };
        gate->arrived = 0;
        std::thread a(user, 0), b(user, 1);
        a.join();
        b.join();
        // Whoever passed the permit test went through the invoice test.
        EXPECT_EQ(gate->arrived, sameDocument ? 1 : 2);
        EXPECT_TRUE(errors[0].isEmpty() && errors[1].isEmpty()) << errors[0].toStdString() << errors[1].toStdString();
        const int written =
            scalar(QStringLiteral("SELECT COUNT(*) FROM AutomaticDemandsEdits WHERE StoreDocNo IN (?, ?)"), {first, second}).toInt();
        if (sameDocument) {
            EXPECT_EQ(written, 1);
            const bool aWon = results[0].refusal == CorrectionPermits::Refusal::None;
            EXPECT_EQ(results[aWon ? 1 : 0].refusal, CorrectionPermits::Refusal::Listed);
            EXPECT_EQ(results[aWon ? 0 : 1].refusal, CorrectionPermits::Refusal::None);
        } else {
            EXPECT_EQ(written, 2);
            EXPECT_EQ(results[0].refusal, CorrectionPermits::Refusal::None);
            EXPECT_EQ(results[1].refusal, CorrectionPermits::Refusal::None);
            EXPECT_NE(results[0].key, results[1].key);
        }
    }
    // The function stays registered for the process: from now on it holds nobody.
    server::addScalarFunction(gateFunction(nullptr));
}

// Withdrawing: only the requester's own permit, after Yes, and not while a receipt or issue
// correction refers to the document; the delete itself names the requester.
TEST_F(PermitScreenTest, OnlyTheRequesterWithdrawsAPermitNoCorrectionReferringToIt)
{
    const struct {
        const char *name;
        qint32 requester;
        qint32 referrerType;  // 0: none
        bool ownerChangedMeanwhile;
        int answer;
        QStringList messages;
        bool kept;
    } cases[] = {
        {"own, Yes", 1, 0, false, os::MbResultYes, {text(documents::permitText::kDeleteQuestion)}, false},
        {"own, No", 1, 0, false, os::MbResultNo, {text(documents::permitText::kDeleteQuestion)}, true},
        {"another user's", 2, 0, false, os::MbResultYes, {text(documents::permitText::kNotRequester)}, true},
        {"issue correction refers", 1, 81, false, os::MbResultYes,
         {text(documents::permitText::kDeleteQuestion), text(documents::permitText::kHasCorrection)}, true},
        {"receipt correction refers", 1, 181, false, os::MbResultYes,
         {text(documents::permitText::kDeleteQuestion), text(documents::permitText::kHasCorrection)}, true},
        {"only another type refers", 1, 104, false, os::MbResultYes, {text(documents::permitText::kDeleteQuestion)}, false},
        {"taken over after it was listed", 1, 0, true, os::MbResultYes,
         {text(documents::permitText::kDeleteQuestion), text(documents::permitText::kNotRequester)}, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        const qint64 number = 2311970000 + n;
        const QString key = QString::number(970 + n) + QStringLiteral(".101");
        addNumbered(key.toLatin1().constData(), 1, "030210", number);
        if (c.referrerType)
            addNumbered(QString::number(980 + n).append(QStringLiteral(".101")).toLatin1().constData(), c.referrerType, "030215",
                        number + 100, key.toLatin1().constData());
        addPermit(10 + n, number, "030210", c.requester);
        FrmAllowEditSanad &w = open();
        choose(w, 10 + n);
        if (c.ownerChangedMeanwhile)
            warehouse().Execute(QStringLiteral("UPDATE AutomaticDemandsEdits SET DemandUserid = 2 WHERE tableid = ?"), {10 + n});
        boxes.clear();
        boxes.answer(c.answer);
        click(w.CmdDelete);
        EXPECT_EQ(boxes.texts(), c.messages);
        if (c.messages.first() == text(documents::permitText::kDeleteQuestion)) {
            EXPECT_EQ(boxes.shown().first().flags, 1048868);
        }
        for (const os::MessageRequest &box : boxes.shown())
            EXPECT_EQ(box.title, kCaption);
        const int stored = scalar(QStringLiteral("SELECT COUNT(*) FROM AutomaticDemandsEdits WHERE tableid = ?"), {10 + n}).toInt();
        EXPECT_EQ(stored, c.kept ? 1 : 0);
        EXPECT_EQ(listedKeys(w).contains(QString::number(10 + n)), c.kept);
        w.close();
    }
    // The statement itself keeps another user's permit, whoever calls it.
    documents::CorrectionPermits permits(warehouse(), QString());
    EXPECT_FALSE(permits.withdraw(2, 1));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AutomaticDemandsEdits WHERE tableid = 2")).toInt(), 1);
}

// The filter: a chosen day lists from 1 Farvardin of its year and is kept for the next
// opening, which lists from the day itself; a day that is no date changes nothing.
TEST_F(PermitScreenTest, TheFilterListsFromTheYearOfTheChosenDayAndKeepsTheDay)
{
    warehouse().Execute(QStringLiteral("DELETE FROM AutomaticDemandsEdits"));
    const struct {
        int tableid;
        const char *date;
    } listedPermits[] = {{1, "991210"}, {2, "021220"}, {3, "030115"}, {4, "030520"}};
    for (const auto &p : listedPermits) {
        const qint64 number = 2311980000 + p.tableid;
        addNumbered(QString::number(990 + p.tableid).append(QStringLiteral(".101")).toLatin1().constData(), 1, p.date, number);
        addPermit(p.tableid, number, p.date, 1);
    }
    const QString settingsApp = core::exeSettingsApp();
    const auto saved = [&] {
        return os::GetSetting(settingsApp, QStringLiteral("Setting"), QStringLiteral("FrmAllowEditSanad"), QStringLiteral("<none>"));
    };

    // Opening without a saved day: from 1 Farvardin of the working year.
    FrmAllowEditSanad &w = open();
    EXPECT_EQ(listedKeys(w), (QStringList{"3", "4"}));
    EXPECT_EQ(w.txtFilter->text(), QStringLiteral("03/01/01"));

    const struct {
        const char *typed;
        bool enter;
        QStringList keys;
        const char *stored;
    } steps[] = {
        {"1403/05/10", false, {"3", "4"}, "030510"},
        {"02/07/01", true, {"2", "3", "4"}, "020701"},
        {"99/06/01", false, {"1", "2", "3", "4"}, "990601"},
        {"1403/13/40", false, {"1", "2", "3", "4"}, "990601"},
        {"14o3", true, {"1", "2", "3", "4"}, "990601"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.typed);
        retype(w.txtFilter, QString::fromLatin1(s.typed));
        if (s.enter)
            QTest::keyClick(w.txtFilter, Qt::Key_Return);
        else
            click(w.cmdFilter);
        boxes.clear();
        EXPECT_EQ(listedKeys(w), s.keys);
        EXPECT_EQ(saved(), QString::fromLatin1(s.stored));
    }
    w.close();

    // The next opening lists from the day kept.
    os::SaveSetting(settingsApp, QStringLiteral("Setting"), QStringLiteral("FrmAllowEditSanad"), QStringLiteral("030510"));
    FrmAllowEditSanad &again = open();
    EXPECT_EQ(listedKeys(again), QStringList{"4"});
    // Closing ends the list.
    again.close();
    EXPECT_TRUE(again.isUnloaded());
    EXPECT_EQ(again.dv_AllowEdit(), nullptr);
}

// The list's columns: the permit's warehouse by its code, the document's number and type,
// the three days as yy/mm/dd, requester and corrector; a permit once per document carrying
// its number, none for a number no document carries.
TEST_F(PermitScreenTest, TheListShowsEachPermitPerDocumentOfItsNumber)
{
    warehouse().Execute(QStringLiteral("DELETE FROM AutomaticDemandsEdits"));
    addNumbered("995.101", 1, "030210", 2311990001);
    addNumbered("996.101", 104, "030211", 2311990001);  // an issue with the same number
    addPermit(1, 2311990001, "030210", 1);
    warehouse().Execute(QStringLiteral("UPDATE AutomaticDemandsEdits SET EditDate = '030301', EditUserid = 2, StoreDoc2 = 2311990077, "
                                       "StoreDoc3 = 2311990078 WHERE tableid = 1"));
    addPermit(2, 2311999999, "030210", 1);  // no such document
    FrmAllowEditSanad &w = open();
    const QStringList columns{QStringLiteral("Hiddentableid"), QStringLiteral(" نام وماک "), QStringLiteral("شماره سند"),
                              QStringLiteral("نوع تراكنش"), QStringLiteral("تاريخ سند"), QStringLiteral("تاريخ درخواست"),
                              QStringLiteral("درخواست كننده"), QStringLiteral("تاريخ اصلاح"), QStringLiteral("اصلاح كننده"),
                              QStringLiteral("سند اصلاحيه"), QStringLiteral("سند جايگزين")};
    const QString receipt = scalar(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 1")).toString();
    const QString issueType = scalar(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 104")).toString();
    QStringList shown = listed(w, columns);
    shown.sort();
    QStringList expected;
    for (const QString &type : {receipt, issueType})
        expected << QStringLiteral("1|وماک مركزي كارخانه|2311990001|") + type +
                        QStringLiteral("|03/02/10|03/02/01|1|03/03/01|2|2311990077|2311990078");
    expected.sort();
    EXPECT_EQ(shown, expected);
    // The key is in the list's data and not shown.
    datalib::DataViewEngine &e = w.dv_AllowEdit()->DataView().engine();
    for (int c = 0; c < e.columnCount(); ++c)
        EXPECT_EQ(e.columnHidden(c), e.columnKey(c) == u"Hiddentableid") << e.columnKey(c).toStdString();
}

}  // namespace
