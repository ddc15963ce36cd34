// The document header's commands driven as a user drives them on the demo folder: the state
// guard against another session's finalising (before the command and inside the store), the
// transfer receipt's sending number, the site switches, corrections, the rows of an arrival
// notice, deleting linked documents, the audit lines, the Edit freeze and the screen's small
// routines. Rows the tests add use keys from 900.101 up.

#include "DocumentScreenFixture.h"

#include "platform/datalib/DetailRowsHold.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "server/engine/ServerTriggers.h"
#include "support/db/ClosedDisk.h"
#include "support/db/SecondClerk.h"
#include "support/db/StatementLog.h"
#include "support/db/WriteLockHolder.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QLabel>

using namespace vemak;
using namespace vemak::test;
using documents::frmAsnad_New;
using documents::kIssueCorrections;
using documents::kIssues;
using documents::kOpeningStock;
using documents::kReceiptCorrections;
using documents::kReceipts;

namespace {

const QString kRefusedFinal = QStringLiteral("سند نهايي شده است . نمي توان آنرا اصلاح كرد") + QStringLiteral("\r\r") +
                              QStringLiteral("عمليات اصلاح را لفو نماييد");
const QString kLinkedQuestion = QStringLiteral("آيا اطلاعات سند و رديفهاي سند حذف گردد؟");

class frmAsnad_NewHeaderCommands : public DocumentScreenTest {
protected:
    // Sets a header field and the combo that shows it, as a choice in the box leaves them.
    static void choose(frmAsnad_New &w, const char *field, datalib::DataCombo *combo, const QVariant &value)
    {
        w.DV_aSanad()->Fields()(QString::fromLatin1(field)).setValue(value);
        if (combo)
            combo->setBoundText(value);
    }
    // New, then the warehouse type and the type as the user chooses them.
    void newHeader(frmAsnad_New &w, qint32 type, const char *noeVemak = "1.101")
    {
        boxes.clear();
        press(*w.DV_aSanad(), datalib::CmdNew);
        ASSERT_EQ(w.DV_aSanad()->State(), 1) << boxes.texts().join(u'|').toStdString();
        choose(w, "NoeVemakID", w.dcbNoeVemakID, key(noeVemak));
        choose(w, "TarakoneshID", w.dcbTarakoneshID, type);
        ASSERT_TRUE(w.setProperty("TarakoneshID", type));
    }
    void save(frmAsnad_New &w)
    {
        press(*w.DV_aSanad(), datalib::CmdSave);
    }
    qint64 documents() { return scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad")).toLongLong(); }
    qint64 rowsOf(const QVariant &sanad)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = ?"), {sanad}).toLongLong();
    }
    // A temporary receipt 901.101 of one row, linked to the arrival notice 2.101.
    void putLinkedReceipt()
    {
        addDocument("901.101", 1, "030215");
        addRow("911.101", "901.101", "1.101", "2");
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET BarnamehID = 2.101 WHERE SanadSN = 901.101"));
    }
    // A temporary receipt 901.101 of `rows` rows (1001.101 on, 4 received each, goods 5001.101
    // on, which addGoods made), linked to an arrival notice when `linked`.
    void putLongReceipt(int rows, bool linked)
    {
        warehouse().Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID = 901.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 901.101"));
        addDocument("901.101", 1, "030215");
        QStringList values;
        for (int i = 1; i <= rows; ++i)
            values << QStringLiteral("(%1.101, 901.101, %2.101, 4, 4)").arg(1000 + i).arg(5000 + i);
        warehouse().Execute(
            QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh) VALUES ") +
            values.join(QStringLiteral(", ")));
        if (linked)
            warehouse().Execute(QStringLiteral("UPDATE aSanad SET BarnamehID = 2.101 WHERE SanadSN = 901.101"));
    }
    // Makes another document than `sanad` current, so that showing `sanad` is a move onto it.
    static void moveOffDocument(dataview::CXDataView &dv, const char *sanad)
    {
        datalib::DataViewEngine &e = dv.DataView().engine();
        if (dbvalue::toText(dv.Fields()(QStringLiteral("SanadSN")).Value()) != QLatin1String(sanad))
            return;
        ASSERT_GT(e.DataRows(), 1);
        ASSERT_TRUE(e.moveTo(e.currentRow() == 0 ? 1 : 0));
        QApplication::processEvents();
        ASSERT_NE(dbvalue::toText(dv.Fields()(QStringLiteral("SanadSN")).Value()), QLatin1String(sanad));
    }
    QString quantityOf(const char *row)
    {
        return dbvalue::toText(scalar(QStringLiteral("SELECT MeghdareVaredeh FROM aRadifeSanad WHERE RadifeSanadSN = ?"), {key(row)}));
    }
    // The header a save just stored: the view shows it.
    static QVariant newest(frmAsnad_New &w) { return w.DV_aSanad()->Fields()(QStringLiteral("SanadSN")).Value(); }
    QString column(const char *sanad, const char *name)
    {
        return dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM aSanad WHERE SanadSN = ?").arg(QLatin1String(name)),
                                      {key(sanad)}));
    }
    // A final transfer issue of the production warehouse (code 15), raw materials (code 1).
    void addTransferIssue(const char *k, qint64 number, int vaziyat)
    {
        addDocument(k, 105, "030210", "1.101", "5.101", vaziyat);
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Shomareh = ? WHERE SanadSN = ?"), {number, key(k)});
    }
    void addFinalReceipt(const char *k, qint32 type, const char *counterparty, const char *noeVemak = "1.101")
    {
        addDocument(k, type, "030210", noeVemak, "1.101", 4);
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = '030210', TarafeSanadID = ? WHERE SanadSN = ?"),
                            {counterparty ? key(counterparty) : QVariant(), key(k)});
        const QByteArray row = QByteArray(k).replace(".101", "1.101");
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) "
                                           "VALUES (?, ?, 1.101, 1)"),
                            {key(row.constData()), key(k)});
    }
};

// The commands both document screens share: the older one runs the same handlers under its
// profile, with the live screen's mends.
class DocumentHeaderCommands : public OnBothDocumentScreens<frmAsnad_NewHeaderCommands> {};

INSTANTIATE_TEST_SUITE_P(BothScreens, DocumentHeaderCommands, bothDocumentScreens(), documentScreenName);

// ------------------------------------------------------------------ the state guard

TEST_P(DocumentHeaderCommands, EditDeleteAndSaveOfADocumentFinalisedElsewhereAreRefusedWithOneAuditLine)
{
    const struct {
        const char *name;
        int command;
        bool linked;     // the document names an arrival notice: Delete would ask its own question
        bool editFirst;  // Save of an edit begun before the finalising
    } cases[] = {
        {"edit", datalib::CmdEdit, false, false},
        {"delete of a linked document", datalib::CmdDelete, true, false},
        {"save", datalib::CmdSave, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().Execute(QStringLiteral("DELETE FROM aLogs WHERE TableName = 'aSanad'"));
        warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 901.101"));
        addDocument("901.101", 1, "030215");
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Tozih = N'قبل', BarnamehID = ? WHERE SanadSN = 901.101"),
                            {c.linked ? key("2.101") : QVariant()});
        frmAsnad_New &w = openOn(kReceipts);
        showRow(*w.DV_aSanad(), key("901.101"));
        if (c.editFirst) {
            press(*w.DV_aSanad(), datalib::CmdEdit);
            retype(w.txtTozih, QStringLiteral("بعد"));
        }
        const int stateBefore = w.DV_aSanad()->State();
        // Another session makes it final.
        open("Vemak")->Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 901.101"));
        boxes.clear();
        const qint64 before = documents();
        press(*w.DV_aSanad(), c.command);

        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.shown().first().text, kRefusedFinal);
        EXPECT_EQ(boxes.shown().first().flags, 1572864);
        EXPECT_EQ(boxes.shown().first().title, w.windowTitle());
        const QList<QStringList> lines = logLines(QStringLiteral("aSanad"));
        ASSERT_EQ(lines.size(), 1);
        // The line's kind follows the state logged: the header's in the live screen, the
        // rows view's (browsing) in the older one.
        EXPECT_EQ(lines[0][0], c.editFirst && !olderScreen() ? QStringLiteral("2") : QStringLiteral("1"));
        EXPECT_EQ(lines[0][2], QStringLiteral("901.101"));
        EXPECT_EQ(lines[0][3], QStringLiteral("اصلاح سند نهايي شده"));
        EXPECT_EQ(lines[0][5], QStringLiteral("901.101"));
        EXPECT_EQ(documents(), before);
        EXPECT_EQ(column("901.101", "Tozih"), QStringLiteral("قبل"));
        EXPECT_EQ(w.DV_aSanad()->State(), stateBefore);
        if (w.DV_aSanad()->State() != 0)
            w.DV_aSanad()->DataView().engine().Abort();
        screens.clear();
    }
}

TEST_P(DocumentHeaderCommands, AFinalisingBetweenTheCheckAndTheStoreIsRefusedByTheStore)
{
    addDocument("901.101", 1, "030215");
    addRow("911.101", "901.101", "1.101", "2");
    // A document the header's checks let through: its sender named, no notice required.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Tozih = N'قبل', TarafeSanadID = 3.101 WHERE SanadSN = 901.101"));
    warehouse().Execute(QStringLiteral("DELETE FROM aAccessVemak WHERE TarakoneshID = 1"));
    frmAsnad_New &w = openOn(kReceipts);
    // Another session finalises the document just after the screen's own check passed.
    auto other = open("Vemak");
    QObject::connect(w.DV_aSanad(), &dataview::CXDataView::CommandClick, &w, [&](int command, bool &) {
        if (command == datalib::CmdSave || command == datalib::CmdDelete)
            other->Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 901.101"));
    });
    for (const int command : {int(datalib::CmdSave), int(datalib::CmdDelete)}) {
        SCOPED_TRACE(command);
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN = 901.101"));
        w.DV_aSanad()->Refresh(false, false);
        showRow(*w.DV_aSanad(), key("901.101"));
        if (command == datalib::CmdSave) {
            press(*w.DV_aSanad(), datalib::CmdEdit);
            retype(w.txtTozih, QStringLiteral("بعد"));
        }
        boxes.clear();
        boxes.answer(os::MbResultYes);  // the view's own delete question
        press(*w.DV_aSanad(), command);
        EXPECT_TRUE(boxes.texts().join(u'|').contains(kRefusedFinal)) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(column("901.101", "Tozih"), QStringLiteral("قبل"));
        EXPECT_EQ(rowsOf(key("901.101")), 1);
        EXPECT_EQ(w.DV_aSanad()->State(), command == datalib::CmdSave ? 2 : 0);
        if (command == datalib::CmdSave)
            w.DV_aSanad()->DataView().engine().Abort();
    }
    EXPECT_TRUE(logLines(QStringLiteral("aSanad")).isEmpty());
}

// ------------------------------------------------------------------ transfer receipts

TEST_F(frmAsnad_NewHeaderCommands, ATransferReceiptNeedsTheSendingWarehousesFinalUnreceivedIssue)
{
    addTransferIssue("901.101", 900001, 4);
    addTransferIssue("902.101", 900002, 1);
    addTransferIssue("903.101", 900003, 4);
    addDocument("904.101", 5, "030211");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET EDVemakID = 5.101, EDNoeVemakID = 1.101, Shomareh1 = '900003' "
                                       "WHERE SanadSN = 904.101"));
    frmAsnad_New &w = openOn(kReceipts);
    const QString refused = QStringLiteral("شماره حواله وماک فرستنده را اصلاح نماييد.");
    const struct {
        const char *number;
        const char *sender;
        const char *senderType;
        QString message;  // empty: stored
    } cases[] = {
        {"12ab", "5.101", "1.101", QStringLiteral("شماره ارجاع را بطور صحيح وارد نماييد.")},
        {"", "5.101", "1.101", QStringLiteral("شماره ارجاع را بطور صحيح وارد نماييد.")},
        {"900001", nullptr, "1.101", QStringLiteral("lblEDVemakID")},
        {"900001", "5.101", nullptr, QStringLiteral("lblEDNoeVemakID")},
        {"900002", "5.101", "1.101", refused},
        {"900003", "5.101", "1.101", refused},
        {"999999", "5.101", "1.101", refused},
        {"900001", "5.101", "2.101", refused},
        {"900001", "5.101", "1.101", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + (c.sender ? c.sender : "-") + " " + (c.senderType ? c.senderType : "-"));
        newHeader(w, 5);
        choose(w, "EDVemakID", w.dcbEDVemakID, c.sender ? key(c.sender) : QVariant());
        choose(w, "EDNoeVemakID", w.dcbEDNoeVemakID, c.senderType ? key(c.senderType) : QVariant());
        retype(w.txtShomareh1, QString::fromLatin1(c.number));
        // What is missing is named by its label's caption under this type.
        QString message = c.message;
        if (message.startsWith(QStringLiteral("lbl")))
            message = QStringLiteral("اطلاعات را كامل نماييد\r\n") + w.findChild<QLabel *>(message)->text();
        const qint64 before = documents();
        boxes.clear();
        save(w);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(documents(), before + 1);
            EXPECT_EQ(w.DV_aSanad()->State(), 0);
            EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh1 FROM aSanad WHERE SanadSN = ?"), {newest(w)})),
                      QStringLiteral("900001"));
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{message});
            EXPECT_EQ(documents(), before);
            EXPECT_EQ(w.DV_aSanad()->State(), 1);
            w.DV_aSanad()->DataView().engine().Abort();
        }
    }
}

// ------------------------------------------------------------------ site switches

TEST_F(frmAsnad_NewHeaderCommands, TheSiteSwitchesReserveTypesToTheProductionControlSystem)
{
    const QString product = QStringLiteral(
        "با توجه به امکان صدور رسيد محصول به صورت اتوماتيک از سيستم کنترل توليد، امکان ثبت سند به صورت دستي وجود ندارد");
    const QString productReturn =
        QStringLiteral("با توجه به امکان صدور سند  به صورت اتوماتيک از سيستم کنترل توليد، امکان ثبت سند به صورت دستي وجود ندارد");
    const QString waste =
        QStringLiteral("با توجه به امکان صدور سند به صورت اتوماتيک از سيستم کنترل توليد، امکان ثبت سند به صورت دستي وجود ندارد");
    const struct {
        qint32 type;
        bool row;
        int int1;
        int state;
        bool listed;
        QString message;  // empty: the switch lets the save go on
    } cases[] = {
        {10, true, 1, 1, true, product},     {10, true, 1, 1, false, {}},        {10, true, 1, 0, true, {}},
        {10, true, 0, 1, true, {}},          {10, false, 1, 1, true, {}},        {6, true, 1, 1, true, productReturn},
        {6, true, 1, 1, false, {}},          {6, true, 1, 2, true, {}},          {11, true, 1, 1, false, waste},
        {11, true, 2, 1, false, {}},         {11, true, 1, 0, false, {}},        {11, false, 1, 1, false, {}},
    };
    frmAsnad_New &w = openOn(kReceipts);
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 row %2 int1 %3 state %4 listed %5")
                         .arg(c.type).arg(c.row).arg(c.int1).arg(c.state).arg(c.listed).toStdString());
        const QString key = c.type == 10 ? QStringLiteral("PreventManualInsert")
                            : c.type == 6 ? QStringLiteral("PreventBARGASHTTOLIDI")
                                          : QStringLiteral("Prevent_DARYAFTEZAYEAT");
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = ?"), {key});
        if (c.row)
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefVarCharValue, PrefState) "
                                               "VALUES (?, ?, ?, ?)"),
                                {key, c.int1, c.listed ? QStringLiteral("5.101, 1.101") : QStringLiteral("5.101,6.101"), c.state});
        newHeader(w, c.type);
        choose(w, "TarafeSanadID", w.dcbTarafeSanadID, test::key("5.101"));
        const qint64 before = documents();
        boxes.clear();
        save(w);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes.texts(), QStringList{c.message});
            EXPECT_EQ(documents(), before);
            EXPECT_EQ(w.DV_aSanad()->State(), 1);
            w.DV_aSanad()->DataView().engine().Abort();
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(documents(), before + 1);
            EXPECT_EQ(w.DV_aSanad()->State(), 0);
        }
    }
}

// ------------------------------------------------------------------ corrections

TEST_P(DocumentHeaderCommands, ACorrectionsReferenceIsCheckedAndGivesItsDateAndCounterparty)
{
    addFinalReceipt("905.101", 3, nullptr);
    addFinalReceipt("906.101", 3, "5.101");
    addFinalReceipt("907.101", 1, "5.101", "2.101");  // raw-materials type 2.101 has no allowance for type 1
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = '030209' WHERE SanadSN = 906.101"));
    frmAsnad_New &w = openOn(kReceiptCorrections);
    const struct {
        const char *reference;  // nullptr: none chosen
        QString message;        // the refusal; empty: none
        bool stored;
        const char *counterparty;  // stored counterparty
        const char *moaserDate;
    } cases[] = {
        {"16.101", QStringLiteral("سند مرجع متعلق به وماک ديگري است"), false, nullptr, nullptr},
        {"907.101", QStringLiteral("اصلاح اين نوع سند در اين وماک مجاز نيست"), false, nullptr, nullptr},
        {"4.101", QStringLiteral("براي سند مورد نظر سند اصلاحيه وجود دارد"), false, nullptr, nullptr},
        {nullptr, QString(), false, nullptr, nullptr},
        {"905.101", QString(), true, "3.101", "030210"},
        {"906.101", QString(), true, "5.101", "030209"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reference ? c.reference : "none");
        newHeader(w, kReceiptCorrections);
        // What the screen holds for the counterparty before the reference speaks.
        choose(w, "TarafeSanadID", w.dcbTarafeSanadID, key("3.101"));
        choose(w, "MarjaSanadID", w.dcbMarjaSanadID, c.reference ? key(c.reference) : QVariant());
        const qint64 before = documents();
        boxes.clear();
        save(w);
        if (!c.stored) {
            EXPECT_EQ(boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
            if (!c.message.isEmpty()) {
                EXPECT_EQ(boxes.shown().first().flags, 524288);
            }
            EXPECT_EQ(documents(), before);
            EXPECT_EQ(w.DV_aSanad()->State(), 1);
            w.DV_aSanad()->DataView().engine().Abort();
            continue;
        }
        ASSERT_EQ(documents(), before + 1) << boxes.texts().join(u'|').toStdString();
        const QVariant stored = newest(w);
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT TarafeSanadID FROM aSanad WHERE SanadSN = ?"), {stored})),
                  QString::fromLatin1(c.counterparty));
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MoaserDate FROM aSanad WHERE SanadSN = ?"), {stored})),
                  QString::fromLatin1(c.moaserDate));
        // The copied row shows, and a one-row correction counts as having rows.
        EXPECT_EQ(w.DV_aRadifeSanad()->DataRows(), 1);
        press(*w.DV_aSanad(), datalib::CmdEdit);
        EXPECT_FALSE(w.dcbNoeVemakID->isEnabled());
        EXPECT_FALSE(w.dcbMarjaSanadID->isEnabled());
        press(*w.DV_aSanad(), datalib::CmdAbort);
    }
}

// ------------------------------------------------------------------ rows from a notice

TEST_P(DocumentHeaderCommands, ANewReceiptOnAFinalNoticeGetsItsRowsOnceWithTheHeaderOrNotAtAll)
{
    frmAsnad_New &w = openOn(kReceipts);
    const auto receiptOnNotice = [&] {
        newHeader(w, 1);
        choose(w, "TarafeSanadID", w.dcbTarafeSanadID, key("5.101"));
        choose(w, "BarnamehID", w.dcbBarnamehID, key("2.101"));
        ASSERT_FALSE(w.dcbBarnamehID->isHidden());
        ASSERT_TRUE(w.dcbMarjaSanadID->isHidden());
    };
    // The notice stops being final between the choice and the store: nothing is stored.
    receiptOnNotice();
    warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Vaziyat = 1 WHERE BarnamehSN = 2.101"));
    qint64 before = documents();
    const qint64 rowsBefore = scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad")).toLongLong();
    boxes.clear();
    save(w);
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("اطلاعيه ورود نهايي نشده است")))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(documents(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad")).toLongLong(), rowsBefore);
    EXPECT_EQ(w.DV_aSanad()->State(), 1);
    w.DV_aSanad()->DataView().engine().Abort();
    warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Vaziyat = 4 WHERE BarnamehSN = 2.101"));

    receiptOnNotice();
    boxes.clear();
    save(w);
    ASSERT_EQ(documents(), before + 1) << boxes.texts().join(u'|').toStdString();
    const QVariant receipt = newest(w);
    const qint64 noticeRows =
        scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeBarnameh WHERE BarnamehID = 2.101")).toLongLong();
    ASSERT_GT(noticeRows, 0);
    EXPECT_EQ(rowsOf(receipt), noticeRows);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad r INNER JOIN aRadifeBarnameh b ON b.RadifeBarnamehSN = "
                                    "r.RadifeBarnamehID WHERE r.SanadID = ? AND b.BarnamehID = 2.101"),
                     {receipt})
                  .toLongLong(),
              noticeRows);
    // The rows view shows them at once, and the rows grid has the focus for the next row.
    EXPECT_EQ(w.DV_aRadifeSanad()->DataRows(), noticeRows);
    QWidget *rowsGrid = w.DV_aRadifeSanad()->FlexGrid();
    QWidget *focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && (focused == rowsGrid || rowsGrid->isAncestorOf(focused)));
    EXPECT_FALSE(w.FocusRowsOnSave());
    // Edit and Save make none.
    press(*w.DV_aSanad(), datalib::CmdEdit);
    retype(w.txtTozih, QStringLiteral("ويرايش"));
    save(w);
    EXPECT_EQ(w.DV_aSanad()->State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(rowsOf(receipt), noticeRows);
}

// ------------------------------------------------------------------ hidden fields, lists after Save and Abort

TEST_P(DocumentHeaderCommands, AHiddenCounterpartyIsNotStoredAndTheListsComeBackAfterSaveAndAbort)
{
    addTransferIssue("901.101", 900001, 4);
    frmAsnad_New &w = openOn(kReceipts);
    datalib::DataViewFields &f = w.DV_aSanad()->Fields();
    f(QStringLiteral("Darkhast")).setComboWhereCondition(QStringLiteral("DarkhastType IN (1)"));
    // The older screen leaves the permit list as it is.
    const QString permitsAtLoad = f(QStringLiteral("Mojavez")).ComboWhereCondition();
    newHeader(w, 1);
    choose(w, "TarafeSanadID", w.dcbTarafeSanadID, key("5.101"));
    // A transfer receipt has no counterparty: the one chosen under type 1 goes.
    choose(w, "TarakoneshID", w.dcbTarakoneshID, 5);
    ASSERT_TRUE(w.setProperty("TarakoneshID", 5));
    ASSERT_TRUE(w.dcbTarafeSanadID->isHidden());
    choose(w, "EDVemakID", w.dcbEDVemakID, key("5.101"));
    choose(w, "EDNoeVemakID", w.dcbEDNoeVemakID, key("1.101"));
    retype(w.txtShomareh1, QStringLiteral("900001"));
    // A focus handler narrows the request list meanwhile.
    f(QStringLiteral("Darkhast")).setComboWhereCondition(QStringLiteral("1<>1"));
    save(w);
    ASSERT_EQ(w.DV_aSanad()->State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(dbvalue::isNull(scalar(QStringLiteral("SELECT TarafeSanadID FROM aSanad WHERE SanadSN = ?"), {newest(w)})));
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MoaserDate FROM aSanad WHERE SanadSN = ?"), {newest(w)})),
              dbvalue::toText(scalar(QStringLiteral("SELECT Date FROM aSanad WHERE SanadSN = ?"), {newest(w)})));

    const auto permitsOfWarehouse = [&] {
        QStringList expected;
        const datalib::Recordset rs =
            warehouse().Execute(QStringLiteral("SELECT MojavezSN FROM v_MojavezAll WHERE fVemakID = 1.101 ORDER BY MojavezSN"));
        for (const auto &row : rs.rows().rows)
            expected << dbvalue::toText(row.at(0));
        QStringList offered = offeredKeys(*w.DV_aSanad(), QStringLiteral("Mojavez"));
        offered.sort();
        expected.sort();
        return std::pair{offered, expected};
    };
    for (const int command : {int(datalib::CmdSave), int(datalib::CmdAbort)}) {
        SCOPED_TRACE(command);
        if (command == datalib::CmdAbort) {
            newHeader(w, 1);
            f(QStringLiteral("Darkhast")).setComboWhereCondition(QStringLiteral("1<>1"));
            press(*w.DV_aSanad(), datalib::CmdAbort);
        }
        if (olderScreen()) {
            EXPECT_EQ(f(QStringLiteral("Mojavez")).ComboWhereCondition(), permitsAtLoad);
        } else {
            const auto [offered, expected] = permitsOfWarehouse();
            EXPECT_FALSE(expected.isEmpty());
            EXPECT_EQ(offered, expected);
        }
        EXPECT_EQ(f(QStringLiteral("Darkhast")).ComboWhereCondition(), QStringLiteral("DarkhastType IN (1)"));
        EXPECT_TRUE(w.lblErrMsg->text().isEmpty());
    }
}

// ------------------------------------------------------------------ the type of the document shown

// A family's window shows documents of several types: the window takes the type of the one
// shown, so an edit keeps the fields of that type and its checks apply. Each document is
// edited twice: once its description only (every field kept), once with the value its type
// checks (refused, nothing stored).
TEST_F(frmAsnad_NewHeaderCommands, AnEditedDocumentKeepsTheFieldsAndChecksOfItsOwnType)
{
    addLayoutTypesAndReferences({});
    for (const int type : {105, 6, 116, 5})
        setRequirements(type, 0, 0, 0, 0, 0);
    // A temporary transfer issue to the production warehouse, a return from production naming
    // its final production issue 900.101, a sale naming its outside number, a transfer receipt
    // naming the production warehouse's final issue by its number.
    addDocument("910.101", 105, "030220");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET EDVemakID = 5.101, EDNoeVemakID = 1.101 WHERE SanadSN = 910.101"));
    addDocument("911.101", 6, "030220");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MarjaSanadID = 900.101, TarafeSanadID = 3.101 WHERE SanadSN = 911.101"));
    addTransferIssue("913.101", 900013, 4);
    addDocument("914.101", 5, "030220");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET EDVemakID = 5.101, EDNoeVemakID = 1.101, Shomareh1 = '900013' "
                                       "WHERE SanadSN = 914.101"));
    addDocument("912.101", 116, "030220");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Shomareh1 = '4711', TarafeSanadID = 3.101 WHERE SanadSN = 912.101"));
    const struct {
        qint32 family;
        const char *sanad;
        qint32 type;
        const char *field;     // the field of its type
        const char *kept;      // its stored value
        QVariant refused;      // a value the type's check refuses
        QString message;
    } cases[] = {
        {kIssues, "910.101", 105, "EDVemakID", "5.101", QVariant(), QStringLiteral("اطلاعات را كامل نماييد")},
        {kReceipts, "911.101", 6, "MarjaSanadID", "900.101", QVariant(), QString()},
        {kIssues, "912.101", 116, "Shomareh1", "4711", QStringLiteral("12.5"), QStringLiteral("شماره ارجاع را درست وارد نماييد")},
        {kReceipts, "914.101", 5, "Shomareh1", "900013", QStringLiteral("12ab"),
         QStringLiteral("شماره ارجاع را بطور صحيح وارد نماييد.")},
    };
    const auto stored = [this](const char *sanad) {
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT TarakoneshID, EDVemakID, EDNoeVemakID, MarjaSanadID, Shomareh1, TarafeSanadID FROM aSanad "
                           "WHERE SanadSN = ?"),
            {key(sanad)});
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << (dbvalue::isNull(rs.value(i)) ? QStringLiteral("-") : dbvalue::toText(rs.value(i)));
        return out.join(u'|');
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sanad);
        const QString before = stored(c.sanad);
        frmAsnad_New &w = openOn(c.family);
        showRow(*w.DV_aSanad(), key(c.sanad));
        EXPECT_EQ(w.TarakoneshID(), c.type);
        boxes.clear();
        press(*w.DV_aSanad(), datalib::CmdEdit);
        ASSERT_EQ(w.DV_aSanad()->State(), 2) << boxes.texts().join(u'|').toStdString();
        w.DV_aSanad()->Fields()(QStringLiteral("Tozih")).setValue(QStringLiteral("اصلاح شد"));
        save(w);
        ASSERT_EQ(w.DV_aSanad()->State(), 0) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(column(c.sanad, "Tozih"), QStringLiteral("اصلاح شد"));
        EXPECT_EQ(stored(c.sanad), before);
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM aSanad WHERE SanadSN = ?").arg(QLatin1String(c.field)),
                                         {key(c.sanad)})),
                  QLatin1String(c.kept));
        if (c.message.isEmpty())
            continue;
        press(*w.DV_aSanad(), datalib::CmdEdit);
        ASSERT_EQ(w.DV_aSanad()->State(), 2);
        w.DV_aSanad()->Fields()(QLatin1String(c.field)).setValue(c.refused);
        boxes.clear();
        save(w);
        EXPECT_EQ(w.DV_aSanad()->State(), 2);
        EXPECT_TRUE(boxes.texts().join(u'|').contains(c.message)) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(stored(c.sanad), before);
        press(*w.DV_aSanad(), datalib::CmdAbort);
    }
}

// ------------------------------------------------------------------ a withdrawn receipt correction

// A receipt of 40 and 20 from a notice of 50 and 20, handed to finance; a receipt correction
// made of it by the server's copy marks its rows as being corrected. Withdrawn in any of three
// ways (the header's delete in the window, each of its rows deleted in the window, the
// document's delete procedure called by another program), it leaves the notice open for 10
// and 0 and the receipt's rows unmarked, as before the correction.
// While the correction stood, another clerk's receipt may have taken the 50 the marked row no
// longer held: then the withdrawal of the row that would take the notice row beyond its 50 is
// refused, in any of the three ways, with one message naming that receipt; the notice row's
// open quantity stays 0, never below, and the receipt's row stays marked.
TEST_F(frmAsnad_NewHeaderCommands, AWithdrawnReceiptCorrectionLeavesTheNoticeAndTheReceiptAsBefore)
{
    QString g1, g2;
    pickFreeGoods(g1, g2);
    warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, Vaziyat, NoevemakSN) "
                                       "VALUES (950.101, 950, '030210', 1.101, 4, 1.101)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh) "
                                       "VALUES (950.101, 950.101, ?, 50), (951.101, 950.101, ?, 20)"),
                        {key(g1.toLatin1().constData()), key(g2.toLatin1().constData())});
    addDocument("950.101", 1, "030210", "1.101", "1.101", 4);
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET BarnamehID = 950.101, VaziyateMali = 1, MoaserDate = '030210', "
                                       "TarafeSanadID = 3.101 WHERE SanadSN = 950.101"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, RadifeBarnamehID) "
                                       "VALUES (950.101, 950.101, ?, 40, 950.101), (951.101, 950.101, ?, 20, 951.101)"),
                        {key(g1.toLatin1().constData()), key(g2.toLatin1().constData())});
    const auto state = [this] {
        QStringList out;
        for (const char *row : {"950.101", "951.101"}) {
            Decimal open = Decimal::parse(QStringLiteral("-9")).value();
            warehouse().CallSP(QStringLiteral("sp_GetMeghdareBarnameh"), {datalib::SpArg::in(key(row)), datalib::SpArg::out(open)});
            out << open.toString() + u'/' +
                       dbvalue::toText(scalar(QStringLiteral("SELECT ESVaziyat FROM aRadifeSanad WHERE RadifeSanadSN = ?"), {key(row)}));
        }
        return out.join(u'|');
    };
    const QString before = state();
    ASSERT_EQ(before, QStringLiteral("10/|0/"));
    // The correction as the window's save stores it: the header through the copying insert.
    const auto correct = [this] { return addCorrectionOf(181, key("950.101"), "030215", "030210"); };
    SecondClerk b(folder.server());
    const QString refusal = QString::fromUtf16(server::kWithdrawalOverTakesNotice).arg(QStringLiteral("960"));
    enum Way { HeaderDelete, RowDeletes, DeleteProcedure };
    const struct {
        Way way;
        bool replaced;      // B's receipt took the notice row's 50 while the correction stood
        const char *after;  // state() after the withdrawal
        qint64 rowsLeft;    // the correction's rows after it
    } cases[] = {
        {HeaderDelete, false, "10/|0/", 0},
        {RowDeletes, false, "10/|0/", 0},
        {DeleteProcedure, false, "10/|0/", 0},
        // The whole document stays; of its rows, the one whose receipt row takes nothing
        // beyond its notice row goes.
        {HeaderDelete, true, "0/2|20/2", 2},
        {RowDeletes, true, "0/2|0/", 1},
        {DeleteProcedure, true, "0/2|20/2", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(int(c.way)) + (c.replaced ? " replaced" : ""));
        const QVariant correction = correct();
        ASSERT_EQ(rowsOf(correction), 2);
        ASSERT_EQ(state(), QStringLiteral("50/2|20/2"));
        if (c.replaced) {
            b.execute(QStringLiteral("INSERT INTO aSanad (SanadSN, Shomareh, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, "
                                     "BarnamehID, IUserId) VALUES (960.101, 960, 1, 1.101, 1.101, '030216', 1, 950.101, 2)"));
            b.execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, RadifeBarnamehID) "
                                     "VALUES (960.101, 960.101, ?, 50, 950.101)"),
                      {key(g1.toLatin1().constData())});
            ASSERT_EQ(state(), QStringLiteral("0/2|20/2"));
        }
        boxes.clear();
        if (c.way == DeleteProcedure) {
            try {
                b.connection().CallSP(QStringLiteral("sp_Delete_Sanad"), {datalib::SpArg::in(correction, DbType::Decimal)});
                EXPECT_FALSE(c.replaced) << "withdrawn over the replacement";
            } catch (const DbError &e) {
                EXPECT_TRUE(c.replaced) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(refusal)) << e.message().toStdString();
            }
        } else {
            frmAsnad_New &w = openOn(kReceiptCorrections);
            showRow(*w.DV_aSanad(), correction);
            if (c.way == HeaderDelete) {
                boxes.answer(os::MbResultYes);
                press(*w.DV_aSanad(), datalib::CmdDelete);
                EXPECT_EQ(documents() - scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE SanadSN <> ?"), {correction}).toLongLong(),
                          c.replaced ? 1 : 0);
            } else {
                for (const QString &row : rowKeys(*w.DV_aRadifeSanad())) {
                    showRow(*w.DV_aRadifeSanad(), key(row.toLatin1().constData()));
                    boxes.answer(os::MbResultYes);
                    press(*w.DV_aRadifeSanad(), datalib::CmdDelete);
                }
            }
        }
        EXPECT_EQ(rowsOf(correction), c.rowsLeft) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(state(), QString::fromLatin1(c.after));
        // One refusal, one message; the window's questions besides.
        EXPECT_EQ(boxes.texts().filter(refusal).size(), c.replaced && c.way != DeleteProcedure ? 1 : 0)
            << boxes.texts().join(u'|').toStdString();
        for (const QString &text : boxes.texts())
            EXPECT_TRUE(text == refusal || text.contains(u'؟')) << text.toStdString();
        // The next case starts from the receipt alone.
        warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 960.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = ?"), {correction});
        ASSERT_EQ(state(), before);
    }
}

// ------------------------------------------------------------------ delete

TEST_P(DocumentHeaderCommands, ALinkedDocumentIsDeletedByTheScreenAfterItsQuestionAnUnlinkedOneByTheView)
{
    putLinkedReceipt();
    addDocument("902.101", 1, "030216");
    addDocument("903.101", 1, "030217");
    frmAsnad_New &w = openOn(kReceipts);
    dataview::CXDataView &dv = *w.DV_aSanad();
    showRow(dv, key("901.101"));
    const QStringList order = listed(w);
    const QString next = order.value(order.indexOf(QStringLiteral("901.101")) + 1);

    boxes.answer(os::MbResultNo);
    press(dv, datalib::CmdDelete);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, kLinkedQuestion);
    EXPECT_EQ(boxes.shown()[0].flags, os::MbYesNo | os::MbDefaultButton2);
    EXPECT_EQ(boxes.shown()[0].title, w.windowTitle());
    EXPECT_EQ(rowsOf(key("901.101")), 1);
    EXPECT_EQ(column("901.101", "SanadSN"), QStringLiteral("901.101"));

    boxes.clear();
    boxes.answer(os::MbResultYes);
    press(dv, datalib::CmdDelete);
    EXPECT_EQ(boxes.texts(), QStringList{kLinkedQuestion});
    EXPECT_TRUE(column("901.101", "SanadSN").isEmpty());
    EXPECT_EQ(rowsOf(key("901.101")), 0);
    EXPECT_EQ(dbvalue::toText(dv.Fields()(QStringLiteral("SanadSN")).Value()), next);
    const QList<QStringList> lines = logLines(QStringLiteral("aSanad"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0][0], QStringLiteral("3"));
    EXPECT_EQ(lines[0][2], QStringLiteral("901.101"));
    EXPECT_TRUE(lines[0][4].startsWith(QStringLiteral("901.101<~>1<~>1.101<~>1.101<~>")));
    EXPECT_TRUE(lines[0][5].isEmpty());

    // Unlinked: the view's own question and store.
    showRow(dv, key("903.101"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    press(dv, datalib::CmdDelete);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_NE(boxes.shown()[0].text, kLinkedQuestion);
    EXPECT_TRUE(column("903.101", "SanadSN").isEmpty());
}

// A deletes from a window read before another clerk B changed what it shows: the linked
// document (by the screen's procedure) and the unlinked one (by the view) go with their rows,
// so a change of B's to the header or to a row, or a row B added, keeps the whole document; a
// correction's row B edited stays. A is told once, with the changed-row words, and sees B's
// values. Without B each is deleted.
TEST_P(DocumentHeaderCommands, ADeleteFromAStaleWindowKeepsAnotherClerksChange)
{
    enum Path { Linked, Unlinked, CorrectionRow };
    const struct {
        const char *what;
        Path path;
        const char *change;  // B's, nullptr: no second clerk
        const char *kept;    // what B left, read back after A's delete
        const char *keptValue;
        const char *shownField;  // where A's window shows it (rows field when it starts with '*')
    } cases[] = {
        {"linked, no second clerk", Linked, nullptr, nullptr, nullptr, nullptr},
        {"linked, a row 2 to 7", Linked, "UPDATE aRadifeSanad SET MeghdareVaredeh = 7 WHERE RadifeSanadSN = 911.101",
         "SELECT MeghdareVaredeh FROM aRadifeSanad WHERE RadifeSanadSN = 911.101", "7", "*MeghdareVaredeh"},
        {"linked, the remark", Linked, "UPDATE aSanad SET Tozih = N'تغيير ب' WHERE SanadSN = 901.101",
         "SELECT Tozih FROM aSanad WHERE SanadSN = 901.101", "تغيير ب", "Tozih"},
        {"linked, a row added",
         Linked, "INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (919.101, 901.101, 1.101, 3)",
         "SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = 901.101", "2", nullptr},
        {"unlinked, no second clerk", Unlinked, nullptr, nullptr, nullptr, nullptr},
        {"unlinked, a row 2 to 7", Unlinked, "UPDATE aRadifeSanad SET MeghdareVaredeh = 7 WHERE RadifeSanadSN = 911.101",
         "SELECT MeghdareVaredeh FROM aRadifeSanad WHERE RadifeSanadSN = 911.101", "7", "*MeghdareVaredeh"},
        {"correction row, no second clerk", CorrectionRow, nullptr, nullptr, nullptr, nullptr},
        {"correction row, 20 to 5", CorrectionRow, "UPDATE aRadifeSanad SET MeghdareSadereh = 5 WHERE RadifeSanadSN = 912.101",
         "SELECT MeghdareSadereh FROM aRadifeSanad WHERE RadifeSanadSN = 912.101", "5", "*MeghdareSadereh"},
    };
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *sanad : {"902.101", "901.101"}) {
            warehouse().Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID = ?"), {key(sanad)});
            warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = ?"), {key(sanad)});
        }
        const bool row = c.path == CorrectionRow;
        if (row) {
            addDocument("901.101", 101, "030215", "1.101", "1.101", 4);
            addRow("911.101", "901.101", "1.101", "20");
            warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET ESVaziyat = 2 WHERE RadifeSanadSN = 911.101"));
            addDocument("902.101", 81, "030220");
            addRow("912.101", "902.101", "1.101", "20");
            warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET MarjaRadifeSanadID = 911.101 WHERE RadifeSanadSN = 912.101"));
            warehouse().Execute(QStringLiteral("UPDATE aSanad SET MarjaSanadID = 901.101 WHERE SanadSN = 902.101"));
        } else {
            addDocument("901.101", 1, "030215");
            addRow("911.101", "901.101", "1.101", "2");
            if (c.path == Linked)
                warehouse().Execute(QStringLiteral("UPDATE aSanad SET BarnamehID = 2.101 WHERE SanadSN = 901.101"));
        }
        frmAsnad_New &w = openOn(row ? kIssueCorrections : kReceipts);
        if (row)
            ASSERT_TRUE(w.setProperty("TarakoneshID", 81));
        showRow(*w.DV_aSanad(), key(row ? "902.101" : "901.101"));
        dataview::CXDataView &target = row ? *w.DV_aRadifeSanad() : *w.DV_aSanad();
        if (row)
            showRow(target, key("912.101"));
        boxes.clear();
        const auto aDeletes = [&] {
            boxes.answer(os::MbResultYes);
            press(target, datalib::CmdDelete);
        };
        if (c.change)
            readChangeSave(
                b, [] {}, [&](datalib::Connection &other) { other.Execute(QString::fromUtf8(c.change)); }, aDeletes);
        else
            aDeletes();
        // Each path's own question: the screen's for a linked document and a correction row, the
        // view's for an unlinked document.
        ASSERT_FALSE(boxes.texts().isEmpty());
        if (c.path == Linked)
            EXPECT_EQ(boxes.texts()[0], kLinkedQuestion);
        else if (row)
            EXPECT_EQ(boxes.texts()[0], QStringLiteral("آيا اطلاعات حذف گردد؟"));
        else
            EXPECT_NE(boxes.texts()[0], kLinkedQuestion);
        const qint64 left = row ? scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE RadifeSanadSN = 912.101")).toLongLong()
                                : documents() - scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE SanadSN <> 901.101")).toLongLong();
        if (!c.change) {
            EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(left, 0);
            if (!row)
                EXPECT_EQ(rowsOf(key("901.101")), 0);
            continue;
        }
        // The question, then one refusal.
        ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.texts()[1], datalib::kStaleRowMessage);
        EXPECT_EQ(left, 1);
        EXPECT_EQ(dbvalue::toText(scalar(QString::fromUtf8(c.kept))), QString::fromUtf8(c.keptValue));
        if (!row)
            EXPECT_GE(rowsOf(key("901.101")), 1);
        if (c.shownField) {
            const bool inRows = c.shownField[0] == '*';
            dataview::CXDataView &shows = inRows ? *w.DV_aRadifeSanad() : *w.DV_aSanad();
            const QString field = QString::fromUtf8(c.shownField + (inRows ? 1 : 0));
            EXPECT_EQ(dbvalue::toText(shows.Fields()(field).Value()), QString::fromUtf8(c.keptValue));
        } else {
            EXPECT_EQ(w.DV_aRadifeSanad()->DataRows(), 2);
        }
    }
}

// A receipt of 450 rows, more than two pages of the rows grid, shown with only its first page
// read. A deletes it (linked: the screen's procedure; unlinked: the view) after B changed a row
// of that page or of a page the grid never read, added a row or removed one: nothing goes, A
// is told once with the changed-row words. A page the grid reads after B's change changes
// nothing of what A's window read; A's own save of a row or of the header is A's, also after
// B's change it is not B's. Without B the receipt goes with all its rows. The older screen runs the same
// handlers: it is tried on the main cases.
TEST_P(DocumentHeaderCommands, ALongDocumentIsHeldToEveryRowTheWindowRead)
{
    constexpr int kRows = 450;
    enum Step { Nothing, OwnSave, HeaderSave, Scroll };
    const char *const firstPage = "UPDATE aRadifeSanad SET MeghdareVaredeh = 7 WHERE RadifeSanadSN = 1005.101";
    const char *const neverRead = "UPDATE aRadifeSanad SET MeghdareVaredeh = 7 WHERE RadifeSanadSN = 1420.101";
    const char *const added =
        "INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (1451.101, 901.101, 1.101, 3)";
    const char *const removed = "DELETE FROM aRadifeSanad WHERE RadifeSanadSN = 1430.101";
    const struct {
        const char *what;
        bool linked;
        const char *change;  // B's; nullptr: no second clerk
        Step before;         // what A does after B's change, before the delete
        qint64 rowsKept;     // rows of the receipt after A's delete; 0: it went
        bool older;          // tried on the older screen too
    } cases[] = {
        {"linked, no second clerk", true, nullptr, Nothing, 0, true},
        {"linked, row 5 on the first page 4 to 7", true, firstPage, Nothing, kRows, false},
        {"linked, row 420 never read 4 to 7", true, neverRead, Nothing, kRows, true},
        {"linked, a row added", true, added, Nothing, kRows + 1, false},
        {"linked, row 430 removed", true, removed, Nothing, kRows - 1, false},
        {"linked, A's own save", true, nullptr, OwnSave, 0, false},
        {"linked, row 420 changed, then A's own save", true, neverRead, OwnSave, kRows, false},
        {"linked, A's header save", true, nullptr, HeaderSave, 0, false},
        {"linked, row 420 changed, then A's header save", true, neverRead, HeaderSave, kRows, false},
        {"unlinked, no second clerk", false, nullptr, Nothing, 0, false},
        {"unlinked, row 5 on the first page 4 to 7", false, firstPage, Nothing, kRows, false},
        {"unlinked, row 420 never read 4 to 7", false, neverRead, Nothing, kRows, true},
        {"unlinked, row 420 4 to 7, then A scrolls to it", false, neverRead, Scroll, kRows, false},
        {"unlinked, a row added", false, added, Nothing, kRows + 1, false},
        {"unlinked, row 430 removed", false, removed, Nothing, kRows - 1, false},
        {"unlinked, A's own save", false, nullptr, OwnSave, 0, true},
    };
    addGoods(5001, kRows);
    QStringList values;
    for (int i = 1; i <= kRows; ++i)
        values << QStringLiteral("(%1.101, 901.101, %2.101, 4, 4)").arg(1000 + i).arg(5000 + i);
    const QString insertRows =
        QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh) VALUES ") +
        values.join(QStringLiteral(", "));
    const auto quantity = [&](const char *row) {
        return dbvalue::toText(scalar(QStringLiteral("SELECT MeghdareVaredeh FROM aRadifeSanad WHERE RadifeSanadSN = ?"), {key(row)}));
    };
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        if (olderScreen() && !c.older)
            continue;
        SCOPED_TRACE(c.what);
        warehouse().Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID = 901.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 901.101"));
        addDocument("901.101", 1, "030215");
        warehouse().Execute(insertRows);
        if (c.linked)
            warehouse().Execute(QStringLiteral("UPDATE aSanad SET BarnamehID = 2.101 WHERE SanadSN = 901.101"));
        if (c.before == HeaderSave)  // a receipt is saved with its sender
            warehouse().Execute(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 5.101 WHERE SanadSN = 901.101"));
        frmAsnad_New &w = openOn(kReceipts);
        dataview::CXDataView &dv = *w.DV_aSanad();
        dataview::CXDataView &rows = *w.DV_aRadifeSanad();
        showRow(dv, key("901.101"));
        const datalib::PagedRows *paged = rows.DataView().engine().model().pagedRows();
        ASSERT_NE(paged, nullptr);
        ASSERT_EQ(paged->cachedPageCount(), 1);  // the grid has read its first page only
        if (c.change)
            b.execute(QString::fromLatin1(c.change));
        if (c.before == OwnSave) {
            // A's change of a row of the first page, through the rows grid.
            rows.DataView().engine().moveTo(2);
            ASSERT_EQ(dbvalue::toText(rows.Fields()(QStringLiteral("RadifeSanadSN")).Value()), QStringLiteral("1003.101"));
            press(rows, datalib::CmdEdit);
            rows.Fields()(QStringLiteral("MeghdareVaredeh")).setValue(QStringLiteral("5"));
            boxes.clear();
            press(rows, datalib::CmdSave);
            ASSERT_EQ(rows.State(), 0) << boxes.texts().join(u'|').toStdString();
            ASSERT_EQ(quantity("1003.101"), QStringLiteral("5"));
        } else if (c.before == HeaderSave) {
            press(dv, datalib::CmdEdit);
            dv.Fields()(QStringLiteral("Tozih")).setValue(QStringLiteral("تغيير الف"));
            boxes.clear();
            press(dv, datalib::CmdSave);
            ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
            ASSERT_EQ(column("901.101", "Tozih"), QStringLiteral("تغيير الف"));
        } else if (c.before == Scroll) {
            rows.FlexGrid()->tableView()->scrollToBottom();
            QApplication::processEvents();
            const int column = rows.DataView().engine().model().columnIndex(QStringLiteral("MeghdareVaredeh"));
            EXPECT_EQ(dbvalue::toText(rows.DataView().engine().cellValue(419, column)), QStringLiteral("7"));
            EXPECT_GT(paged->cachedPageCount(), 1);
        }
        boxes.clear();
        boxes.answer(os::MbResultYes);
        press(dv, datalib::CmdDelete);
        ASSERT_FALSE(boxes.texts().isEmpty());
        if (c.linked)
            EXPECT_EQ(boxes.texts()[0], kLinkedQuestion);
        else
            EXPECT_NE(boxes.texts()[0], kLinkedQuestion);
        EXPECT_EQ(rowsOf(key("901.101")), c.rowsKept);
        if (c.rowsKept == 0) {
            EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
            EXPECT_TRUE(column("901.101", "SanadSN").isEmpty());
            w.close();
            continue;
        }
        // The question, then one refusal; B's data as B left it, and shown.
        ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.texts()[1], datalib::kStaleRowMessage);
        EXPECT_EQ(column("901.101", "SanadSN"), QStringLiteral("901.101"));
        EXPECT_EQ(rows.DataRows(), c.rowsKept);
        if (c.change == firstPage)
            EXPECT_EQ(quantity("1005.101"), QStringLiteral("7"));
        if (c.change == neverRead)
            EXPECT_EQ(quantity("1420.101"), QStringLiteral("7"));
        if (c.before == OwnSave)
            EXPECT_EQ(quantity("1003.101"), QStringLiteral("5"));
        w.close();
    }
}

// Another program holds the write lock of every database while A moves onto a receipt of 450
// rows: the window shows it at once with its rows held (a read that waits for no writer, the
// lock still held when the show returns, well inside the holder's 10 s watchdog). Then another
// clerk changes row 420, a page the grid never read: the delete is refused and his change
// kept; with nobody else about the receipt goes with its rows.
TEST_P(DocumentHeaderCommands, ALongDocumentIsShownWhileAnotherProgramHoldsTheWriteLock)
{
    constexpr int kRows = 450;
    addGoods(5001, kRows);
    addDocument("902.101", 1, "030215");  // shown first, so that the receipt is moved onto
    SecondClerk b(folder.server());
    const struct {
        const char *what;
        bool linked;
        bool change;
    } cases[] = {
        {"unlinked, nobody else", false, false},
        {"unlinked, row 420 changed after the show", false, true},
        {"linked, row 420 changed after the show", true, true},
    };
    for (const auto &c : cases) {
        if (olderScreen() && c.linked)
            continue;
        SCOPED_TRACE(c.what);
        putLongReceipt(kRows, c.linked);
        frmAsnad_New &w = openOn(kReceipts);
        dataview::CXDataView &dv = *w.DV_aSanad();
        dataview::CXDataView &rows = *w.DV_aRadifeSanad();
        moveOffDocument(dv, "901.101");
        boxes.clear();
        {
            WriteLockHolder other(folder.path());
            QElapsedTimer timer;
            timer.start();
            showRow(dv, key("901.101"));
            const qint64 took = timer.elapsed();
            EXPECT_TRUE(other.holding());
            EXPECT_FALSE(other.releasedByWatchdog());
            EXPECT_LT(took, 3000);
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(rows.DataRows(), kRows);
        if (c.change)
            b.execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = 7 WHERE RadifeSanadSN = 1420.101"));
        boxes.clear();
        boxes.answer(os::MbResultYes);
        press(dv, datalib::CmdDelete);
        if (!c.change) {
            EXPECT_EQ(rowsOf(key("901.101")), 0) << boxes.texts().join(u'|').toStdString();
            EXPECT_TRUE(column("901.101", "SanadSN").isEmpty());
        } else {
            ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(boxes.texts()[1], datalib::kStaleRowMessage);
            EXPECT_EQ(rowsOf(key("901.101")), kRows);
            EXPECT_EQ(quantityOf("1420.101"), QStringLiteral("7"));
        }
        w.close();
    }
}

// The window's hold of a 450-row receipt on the statements a SQL Server session is sent: the
// first page, every row and the cards on them in one transaction under snapshot isolation,
// set back to READ COMMITTED after it. When that read fails (here the log throws at the rows'
// read) the show says so, and A's delete is refused in words of its own, not as another
// clerk's change; the rows are read again with it, and the next delete is held to that read:
// refused over B's change made since, else the receipt goes.
TEST_P(DocumentHeaderCommands, AHoldThatCouldNotBeReadRefusesTheDeleteAndReadsTheRowsAgain)
{
    constexpr int kRows = 450;
    addGoods(5001, kRows);
    addDocument("902.101", 1, "030215");  // shown first, so that the receipt is moved onto
    StatementLog log;
    const std::shared_ptr<datalib::Connection> embedded = core::session().gConnection;
    core::session().gConnection = log.open(folder.server(), "Vemak");
    const auto restore = qScopeGuard([embedded] { core::session().gConnection = embedded; });
    SecondClerk b(folder.server());
    const auto isHeldRowsRead = [](const QString &line) {
        return line.startsWith(QLatin1String("SELECT [")) && !line.contains(QLatin1String("aKarteShenasaee")) &&
               line.contains(QLatin1String("[aRadifeSanad] WHERE [SanadID] = ?"));
    };
    // The hold's steps between the isolation set and set back, from line `from` on.
    const auto heldReadOrder = [&](qsizetype from) {
        QStringList order;
        bool inside = false;
        for (qsizetype i = from; i < log.lines().size(); ++i) {
            const QString &line = log.lines()[i];
            if (line == u"SET TRANSACTION ISOLATION LEVEL SNAPSHOT")
                inside = true;
            if (!inside)
                continue;
            if (line.startsWith(QLatin1String("SET TRANSACTION ISOLATION LEVEL ")))
                order << line.mid(32);
            else if (line == u"begin" || line == u"commit" || line == u"rollback")
                order << line;
            else if (isHeldRowsRead(line))
                order << QStringLiteral("rows");
            else if (line.contains(QLatin1String("[aKarteShenasaee1]")) && line.contains(QLatin1String("[aKarteShenasaee]")))
                order << QStringLiteral("both card tables");
            else if (line.contains(QLatin1String("aRadifeSanad")) && line.contains(QLatin1String("OFFSET")))
                order << QStringLiteral("page");
            if (line == u"SET TRANSACTION ISOLATION LEVEL READ COMMITTED")
                break;
        }
        return order;
    };
    const struct {
        const char *what;
        bool linked;
        bool change;  // B changes row 420 after the rows were read again
    } cases[] = {
        {"unlinked, then nobody else", false, false},
        {"unlinked, then row 420 changed", false, true},
        {"linked, then nobody else", true, false},
        {"linked, then row 420 changed", true, true},
    };
    for (const auto &c : cases) {
        if (olderScreen() && c.linked)
            continue;
        SCOPED_TRACE(c.what);
        putLongReceipt(kRows, c.linked);
        frmAsnad_New &w = openOn(kReceipts);
        dataview::CXDataView &dv = *w.DV_aSanad();
        dataview::CXDataView &rows = *w.DV_aRadifeSanad();
        moveOffDocument(dv, "901.101");
        bool fail = true;
        log.beforeEach([&](const QString &line) {
            if (fail && isHeldRowsRead(line)) {
                fail = false;
                throw DbError(QStringLiteral("the rows' disk went away"));
            }
        });
        boxes.clear();
        log.clear();
        showRow(dv, key("901.101"));
        EXPECT_FALSE(fail);
        EXPECT_EQ(heldReadOrder(0), (QStringList{QStringLiteral("SNAPSHOT"), QStringLiteral("begin"), QStringLiteral("page"),
                                                 QStringLiteral("rows"), QStringLiteral("rollback"),
                                                 QStringLiteral("READ COMMITTED")}))
            << log.lines().join(u'\n').toStdString();
        EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("the rows' disk went away")))
            << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(rows.DataRows(), kRows);

        boxes.clear();
        log.clear();
        boxes.answer(os::MbResultYes);
        press(dv, datalib::CmdDelete);
        ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.texts()[1], datalib::kRowsNotReadMessage);
        EXPECT_EQ(rowsOf(key("901.101")), kRows);
        // Read again with the refusal: the page, every row and the cards, as one snapshot.
        const qsizetype refused = log.find(QStringLiteral("rollback"));
        ASSERT_GE(refused, 0) << log.lines().join(u'\n').toStdString();
        EXPECT_EQ(heldReadOrder(refused),
                  (QStringList{QStringLiteral("SNAPSHOT"), QStringLiteral("begin"), QStringLiteral("page"), QStringLiteral("rows"),
                               QStringLiteral("both card tables"), QStringLiteral("commit"),
                               QStringLiteral("READ COMMITTED")}))
            << log.lines().join(u'\n').toStdString();

        if (c.change)
            b.execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = 7 WHERE RadifeSanadSN = 1420.101"));
        boxes.clear();
        boxes.answer(os::MbResultYes);
        press(dv, datalib::CmdDelete);
        if (c.change) {
            ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(boxes.texts()[1], datalib::kStaleRowMessage);
            EXPECT_EQ(rowsOf(key("901.101")), kRows);
            EXPECT_EQ(quantityOf("1420.101"), QStringLiteral("7"));
        } else {
            EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(rowsOf(key("901.101")), 0);
            EXPECT_TRUE(column("901.101", "SanadSN").isEmpty());
        }
        log.beforeEach({});
        w.close();
    }
}

// The latest temporary document deleted, the next one saved takes the serial after its key:
// the number may be given again (the number series keeps its own rule), the key never, so
// the audit lines that name the deleted key are still that document's only.
TEST_F(frmAsnad_NewHeaderCommands, TheLatestDocumentDeletedLeavesItsKeyToNoOther)
{
    frmAsnad_New &w = openOn(kReceipts);
    dataview::CXDataView &dv = *w.DV_aSanad();
    auto saveNew = [&] {
        newHeader(w, 3);
        choose(w, "TarafeSanadID", w.dcbTarafeSanadID, key("5.101"));
        retype(w.txtShomareh1, QStringLiteral("ف-9"));
        save(w);
        EXPECT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
        return dbvalue::toText(newest(w));
    };
    const QString deleted = saveNew();
    const QByteArray deletedKey = deleted.toLatin1();
    const QString number = column(deletedKey.constData(), "Shomareh");
    ASSERT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MAX(SanadSN) FROM aSanad WHERE SanadSN - FLOOR(SanadSN) = 0.101"))),
              deleted);
    boxes.answer(os::MbResultYes);
    press(dv, datalib::CmdDelete);
    ASSERT_TRUE(column(deletedKey.constData(), "SanadSN").isEmpty());

    const QString next = saveNew();
    EXPECT_EQ(next, (dec(deletedKey.constData()) + Decimal(1)).toString());
    EXPECT_EQ(column(next.toLatin1().constData(), "Shomareh"), number);
    QStringList namingDeleted, namingNext;
    for (const QStringList &line : logLines(QStringLiteral("aSanad"))) {
        if (line[2] == deleted)
            namingDeleted << line[0] + u':' + line[4].section(QStringLiteral("<~>"), 0, 0) +
                                 line[5].section(QStringLiteral("<~>"), 0, 0);
        if (line[2] == next)
            namingNext << line[0];
    }
    EXPECT_EQ(namingDeleted, (QStringList{QStringLiteral("1:") + deleted, QStringLiteral("3:") + deleted}));
    EXPECT_EQ(namingNext, QStringList{QStringLiteral("1")});
}

// ------------------------------------------------------------------ audit lines

TEST_P(DocumentHeaderCommands, EveryStoredHeaderWritesItsAuditLineWithTheFourteenValues)
{
    frmAsnad_New &w = openOn(kReceipts);
    dataview::CXDataView &dv = *w.DV_aSanad();
    newHeader(w, 3);
    choose(w, "TarafeSanadID", w.dcbTarafeSanadID, key("5.101"));
    retype(w.txtShomareh1, QStringLiteral("ف-9"));
    save(w);
    ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
    const QString stored = dbvalue::toText(newest(w));
    const QString number = column(stored.toLatin1().constData(), "Shomareh");
    const QString date = column(stored.toLatin1().constData(), "Date");
    const QString values =
        stored + QStringLiteral("<~>3<~>1.101<~>1.101<~>") + number + QStringLiteral("<~>") + date +
        QStringLiteral("<~>5.101<~><~><~><~><~><~>ف-9<~><~>");

    press(dv, datalib::CmdEdit);
    retype(w.txtShomareh1, QStringLiteral("ف-10"));
    save(w);
    ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
    QString edited = values;
    edited.replace(QStringLiteral("ف-9"), QStringLiteral("ف-10"));

    boxes.answer(os::MbResultYes);
    press(dv, datalib::CmdDelete);
    const QList<QStringList> lines = logLines(QStringLiteral("aSanad"));
    ASSERT_EQ(lines.size(), 3);
    const QStringList expected[] = {
        {QStringLiteral("1"), QStringLiteral("aSanad"), stored, frmAsnad_New::kSanadLogFields, QString(), values},
        {QStringLiteral("2"), QStringLiteral("aSanad"), stored, frmAsnad_New::kSanadLogFields, values, edited},
        {QStringLiteral("3"), QStringLiteral("aSanad"), stored, frmAsnad_New::kSanadLogFields, edited, QString()},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i], expected[i]);
        EXPECT_EQ(lines[i][i == 2 ? 4 : 5].split(QStringLiteral("<~>")).size(), 15);
    }
}

// The rows view's store raises the same mark as the header's: the header's next command writes
// the header's line.
TEST_P(DocumentHeaderCommands, ARowsSaveLeadsToAHeaderLineAtTheNextHeaderCommand)
{
    QString goods, other;
    pickFreeGoods(goods, other);
    addDocument("901.101", 1, "030215");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 5.101 WHERE SanadSN = 901.101"));
    frmAsnad_New &w = openOn(kReceipts);
    showRow(*w.DV_aSanad(), key("901.101"));
    dataview::CXDataView &rows = *w.DV_aRadifeSanad();
    press(rows, datalib::CmdNew);
    ASSERT_EQ(rows.State(), 1) << boxes.texts().join(u'|').toStdString();
    rows.Fields()(QStringLiteral("KalaID")).setValue(key(goods.toLatin1().constData()));
    rows.Fields()(QStringLiteral("MeghdareVaredeh")).setValue(QStringLiteral("3"));
    press(rows, datalib::CmdSave);
    ASSERT_EQ(rowsOf(key("901.101")), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(logLines(QStringLiteral("aSanad")).isEmpty());

    press(*w.DV_aSanad(), datalib::CmdEdit);
    ASSERT_EQ(w.DV_aSanad()->State(), 2);
    // The number the header holds by now (the rows' store may have given it one).
    const QString values = QStringLiteral("901.101<~>1<~>1.101<~>1.101<~>") + column("901.101", "Shomareh") +
                           QStringLiteral("<~>030215<~>5.101<~><~><~><~><~><~><~><~>");
    const QList<QStringList> lines = logLines(QStringLiteral("aSanad"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0], (QStringList{QStringLiteral("2"), QStringLiteral("aSanad"), QStringLiteral("901.101"),
                                     frmAsnad_New::kSanadLogFields, values, values}));
    // The mark is spent: the Abort writes nothing.
    press(*w.DV_aSanad(), datalib::CmdAbort);
    EXPECT_EQ(logLines(QStringLiteral("aSanad")).size(), 1);
}

// ------------------------------------------------------------------ a line refused after the store

// The disk full while the audit line of a stored header write is written (from the line's
// procedure on): the clerk reads that the write is stored and its line is not, never that the
// write was not stored; a new program reads what the write stored; and no later command writes
// the lost line as one of no change.
class DocumentHeaderLineRefused : public OnBothDocumentScreens<frmAsnad_NewHeaderCommands> {
protected:
    // Runs `command` with the disk full from its audit line's call on.
    static void withLineRefused(const std::function<void()> &command)
    {
        BeforeProcedure full("_aLogs_Insert", [] { ClosedDisk::setFull(true); });
        command();
        ClosedDisk::setFull(false);
        EXPECT_EQ(full.calls(), 1);
    }
    static void expectToldStoredWithoutLine(const QString &told)
    {
        EXPECT_TRUE(told.startsWith(toldStored())) << told.toStdString();
        EXPECT_TRUE(told.contains(lineNotWritten())) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("پر است"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("ذخيره نشد"))) << told.toStdString();
    }

    void headerSaveWithLineRefused();

    ClosedDisk closedDisk;
};

INSTANTIATE_TEST_SUITE_P(BothScreens, DocumentHeaderLineRefused, bothDocumentScreens(), documentScreenName);

TEST_P(DocumentHeaderLineRefused, ALinkedDeleteWhoseLineFindsTheDiskFullIsToldStored)
{
    putLinkedReceipt();
    addDocument("902.101", 1, "030216");
    frmAsnad_New &w = openOn(kReceipts);
    dataview::CXDataView &dv = *w.DV_aSanad();
    showRow(dv, key("901.101"));
    const QStringList order = listed(w);
    const QString next = order.value(order.indexOf(QStringLiteral("901.101")) + 1);

    boxes.answer(os::MbResultYes);
    withLineRefused([&] { press(dv, datalib::CmdDelete); });
    ASSERT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.shown()[0].text, kLinkedQuestion);
    expectToldStoredWithoutLine(boxes.shown()[1].text);
    const std::shared_ptr<datalib::Connection> other = open("Vemak");
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE SanadSN = 901.101")).toInt(), 0);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = 901.101")).toInt(), 0);
    EXPECT_EQ(dbvalue::toText(dv.Fields()(QStringLiteral("SanadSN")).Value()), next);
    EXPECT_TRUE(logLines(QStringLiteral("aSanad")).isEmpty());

    // The next commands write no line for it.
    boxes.clear();
    press(dv, datalib::CmdEdit);
    press(dv, datalib::CmdAbort);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(logLines(QStringLiteral("aSanad")).isEmpty());
}

// The save's own steps after the line's place still run (the live screen's permit list is the
// warehouse's again), and the next save writes its own line with the stored values as old; as
// the administrator and as the demo clerk, who may enter and edit receipts but not delete them.
TEST_P(DocumentHeaderLineRefused, AHeaderSaveWhoseLineFindsTheDiskFullIsToldStoredAndNoLaterCommandWritesALine)
{
    headerSaveWithLineRefused();
}

TEST_P(DocumentHeaderLineRefused, TheClerksHeaderSaveWhoseLineFindsTheDiskFullIsToldStoredAlike)
{
    loginAs(2, QString::fromUtf8(kFactory));
    headerSaveWithLineRefused();
}

void DocumentHeaderLineRefused::headerSaveWithLineRefused()
{
    frmAsnad_New &w = openOn(kReceipts);
    dataview::CXDataView &dv = *w.DV_aSanad();
    newHeader(w, 3);
    choose(w, "TarafeSanadID", w.dcbTarafeSanadID, key("5.101"));
    retype(w.txtShomareh1, QStringLiteral("ف-9"));
    boxes.clear();
    withLineRefused([&] { save(w); });
    ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    expectToldStoredWithoutLine(boxes.shown()[0].text);
    EXPECT_EQ(dv.State(), 0);
    const QVariant stored = newest(w);
    EXPECT_EQ(open("Vemak")->scalar(QStringLiteral("SELECT Shomareh1 FROM aSanad WHERE SanadSN = ?"), {stored}).toString(),
              QStringLiteral("ف-9"));
    EXPECT_TRUE(logLines(QStringLiteral("aSanad")).isEmpty());
    if (!olderScreen())
        EXPECT_EQ(dv.Fields()(QStringLiteral("Mojavez")).ComboWhereCondition(), QStringLiteral(" v_MojavezALL.fVemakID = ?"));

    boxes.clear();
    press(dv, datalib::CmdEdit);
    ASSERT_EQ(dv.State(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(logLines(QStringLiteral("aSanad")).isEmpty()) << "a line of no change";
    press(dv, datalib::CmdAbort);
    EXPECT_TRUE(logLines(QStringLiteral("aSanad")).isEmpty());
    press(dv, datalib::CmdEdit);
    retype(w.txtShomareh1, QStringLiteral("ف-10"));
    save(w);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QList<QStringList> lines = logLines(QStringLiteral("aSanad"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0][0], QStringLiteral("2"));
    EXPECT_EQ(lines[0][2], dbvalue::toText(stored));
    EXPECT_TRUE(lines[0][4].split(QStringLiteral("<~>")).contains(QStringLiteral("ف-9")));
    EXPECT_TRUE(lines[0][5].split(QStringLiteral("<~>")).contains(QStringLiteral("ف-10")));
}

// On a real small disk (a 12 MiB tmpfs over the data folder), a document header's Save swept
// over the room left, 0 to 64 KiB by steps of 4 KiB: a save a new program reads stored has
// exactly one line of its own, or the clerk was told it is stored without its line; a save not
// stored has none; and the Edit that begins each next save writes none.
class DocumentHeaderSmallDisk : public OnSmallDisk<frmAsnad_NewHeaderCommands> {};

TEST_F(DocumentHeaderSmallDisk, EveryStoredSaveHasItsOwnLineOrIsToldItHasNoneAtEveryRoomLeft)
{
    if (!disk->isMounted())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here: " << disk->error().toStdString();
    frmAsnad_New &w = openOn(kReceipts);
    dataview::CXDataView &dv = *w.DV_aSanad();
    newHeader(w, 3);
    choose(w, "TarafeSanadID", w.dcbTarafeSanadID, key("5.101"));
    save(w);
    ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
    const QVariant document = newest(w);
    const std::shared_ptr<datalib::Connection> other = open("Vemak");
    const QString table = QStringLiteral("aSanad");
    LineSweep sweep;
    for (qint64 k = 0; k <= 64; k += 4) {
        SCOPED_TRACE("room " + std::to_string(k) + " KiB");
        const QString number = QStringLiteral("ف-%1").arg(k);
        const qsizetype before = logLines(table).size();
        showRow(dv, document);
        press(dv, datalib::CmdEdit);
        ASSERT_EQ(dv.State(), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(logLines(table).size(), before) << "the Edit wrote a line";
        retype(w.txtShomareh1, number);
        boxes.clear();
        EXPECT_TRUE(disk->leave(k * 1024));
        save(w);
        disk->empty();
        const bool stored =
            other->scalar(QStringLiteral("SELECT Shomareh1 FROM aSanad WHERE SanadSN = ?"), {document}).toString() == number;
        checkSweptSave(sweep, stored, boxes.texts().join(u'|'), logLines(table), before, number, dv.State());
        if (!stored)
            press(dv, datalib::CmdAbort);
    }
    checkSweep(sweep, table);
}

// ------------------------------------------------------------------ Edit freeze and rows

TEST_P(DocumentHeaderCommands, EditFreezesDateTypeCounterpartyAndPermitOnlyForADocumentWithRowsAndAPermit)
{
    addDocument("901.101", 104, "030215");
    addDocument("902.101", 104, "030216");
    addDocument("903.101", 104, "030217");
    addRow("911.101", "901.101", "1.101", "2");
    addRow("931.101", "903.101", "1.101", "2");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 1.101 WHERE SanadSN IN (901.101, 902.101)"));
    frmAsnad_New &w = openOn(kIssues);
    // The older screen freezes nothing of it: the date stays open and the permit stays on the
    // header.
    const bool older = olderScreen();
    const struct {
        const char *document;
        int frozen;           // date, type, counterparty and permit: 1 disabled, 0 enabled, -1 left to the view
        bool permitKept;      // the permit stays on the header
        bool noeVemakLocked;  // the issues window keeps the warehouse type of a document with rows
    } cases[] = {
        {"901.101", older ? -1 : 1, true, true},
        {"902.101", older ? -1 : 0, older, false},
        {"903.101", -1, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.document);
        showRow(*w.DV_aSanad(), key(c.document));
        press(*w.DV_aSanad(), datalib::CmdEdit);
        for (QWidget *box : std::initializer_list<QWidget *>{w.txtDate, w.dcbTarakoneshID, w.dcbTarafeSanadID, w.dcbMojavez}) {
            if (c.frozen >= 0) {
                EXPECT_EQ(box->isEnabled(), c.frozen == 0) << box->objectName().toStdString();
            }
        }
        if (older)
            EXPECT_TRUE(w.txtDate->isEnabled());
        EXPECT_EQ(!dbvalue::isNull(w.DV_aSanad()->Fields()(QStringLiteral("Mojavez")).Value()), c.permitKept);
        EXPECT_EQ(w.dcbNoeVemakID->isEnabled(), !c.noeVemakLocked);
        EXPECT_FALSE(w.cmdErsal->isEnabled());
        EXPECT_FALSE(w.cmdChangeVaziat->isEnabled());
        EXPECT_EQ(dbvalue::toText(w.DV_aSanad()->Fields()(QStringLiteral("UUserId")).Value()), QStringLiteral("1"));
        press(*w.DV_aSanad(), datalib::CmdAbort);
    }
}

// ------------------------------------------------------------------ small routines

TEST_F(frmAsnad_NewHeaderCommands, TheNumberHintTheRowPermissionAndTheThreeControlHandlers)
{
    addDocument("901.101", 1, "030215");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Shomareh = 3111000901 WHERE SanadSN = 901.101"));
    ProcedureSpy spy({QStringLiteral("sp_ShomarehSanadExists_1"), QStringLiteral("_Sp_MojavezChecking"),
                      QStringLiteral("Sp_AllowSaveRadifeSanad")});
    frmAsnad_New &w = openOn(kReceipts);

    // The duplicate hint: only for a new header, cleared for an empty box, and again when mended.
    const struct {
        const char *name;
        int state;           // 0 browsing, 1 new, 2 edit
        const char *number;  // typed before leaving the box
        const char *label;   // on the label before
        int calls;
        const char *hint;
    } hints[] = {
        {"browsing", 0, nullptr, "x", 0, "x"},
        {"editing", 2, "3111000901", "x", 0, "x"},
        {"new, empty", 1, "", "x", 0, ""},
        {"new, duplicate", 1, "3111000901", "", 1, "تكراري"},
        {"new, mended", 1, "3111000902", "تكراري", 1, ""},
    };
    for (const auto &c : hints) {
        SCOPED_TRACE(c.name);
        if (c.state == 1)
            newHeader(w, 1);
        else if (c.state == 2)
            press(*w.DV_aSanad(), datalib::CmdEdit);
        w.txtShomareh->setEnabled(true);
        if (c.number)
            retype(w.txtShomareh, QString::fromLatin1(c.number));
        w.lblErrMsg->setText(QString::fromUtf8(c.label));
        spy.clear();
        leave(w.txtShomareh);
        EXPECT_EQ(spy.calls().size(), c.calls) << spy.calls().join(u' ').toStdString();
        EXPECT_EQ(w.lblErrMsg->text(), QString::fromUtf8(c.hint));
        if (w.DV_aSanad()->State() != 0)
            w.DV_aSanad()->DataView().engine().Abort();
    }

    // The row permission: one call for a type without a permit; the second only for a type-10
    // document whose warehouse asks a permit.
    warehouse().Execute(QStringLiteral("INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Mojavez) "
                                       "VALUES (900.101, 1.101, 1.101, 10, 1)"));
    const struct {
        qint32 type;
        bool permitRequired;
        int calls;
        bool allowed;
    } rows[] = {{1, false, 1, true}, {10, false, 1, true}, {10, true, 2, false}};
    for (const auto &c : rows) {
        SCOPED_TRACE(QStringLiteral("type %1 required %2").arg(c.type).arg(c.permitRequired).toStdString());
        warehouse().Execute(QStringLiteral("UPDATE aAccessVemak SET Mojavez = ? WHERE AccessVemakSN = 900.101"),
                            {int(c.permitRequired)});
        newHeader(w, c.type);
        spy.clear();
        EXPECT_EQ(w.CheckSaveRadif(), c.allowed);
        EXPECT_EQ(spy.calls().size(), c.calls) << spy.calls().join(u' ').toStdString();
        w.DV_aSanad()->DataView().engine().Abort();
    }

    // The asset-number box takes digits and commas only.
    w.TxtShomarehAmval->setEnabled(true);
    w.TxtShomarehAmval->setReadOnly(false);
    w.TxtShomarehAmval->clear();
    typeInto(w.TxtShomarehAmval, QStringLiteral("12,15ab-.x"));
    EXPECT_EQ(w.TxtShomarehAmval->text(), QStringLiteral("12,15"));
    QTest::keyClick(w.TxtShomarehAmval, Qt::Key_Backspace);
    EXPECT_EQ(w.TxtShomarehAmval->text(), QStringLiteral("12,15"));

    // The totals box keeps its setting; the next window opens as it was left.
    for (const bool ticked : {true, false}) {
        if (w.chkSum->isChecked() != ticked)
            QTest::mouseClick(w.chkSum, Qt::LeftButton);
        EXPECT_EQ(os::GetSetting(core::exeSettingsApp(), QStringLiteral("frmAsnad_New"), QStringLiteral("chksum")),
                  ticked ? QStringLiteral("vbChecked") : QStringLiteral("False"));
    }
    screens.clear();
    frmAsnad_New &again = openOn(kReceipts);
    EXPECT_FALSE(again.chkSum->isChecked());

    // Enter in the filter box runs the filter button; other keys do nothing.
    saveFromDate(kReceipts, QStringLiteral("<none>"));
    again.txtFilter->setText(QStringLiteral("030210"));
    again.txtFilter_KeyUp(Qt::Key_A, 0);
    EXPECT_EQ(savedFromDate(kReceipts), QStringLiteral("<none>"));
    again.txtFilter_KeyUp(13, 0);
    EXPECT_NE(savedFromDate(kReceipts), QStringLiteral("<none>"));
}

TEST_P(DocumentHeaderCommands, TheHeaderGridShowsTheTypeColumnInEveryFamily)
{
    for (const qint32 family : {kReceipts, kIssues, kOpeningStock, kIssueCorrections, kReceiptCorrections}) {
        SCOPED_TRACE(family);
        frmAsnad_New &w = openOn(family);
        datalib::FlexGrid *grid = w.DV_aSanad()->FlexGrid();
        const int col = grid->ColIndex(QStringLiteral("TarakoneshID"));
        ASSERT_GE(col, 0);
        EXPECT_FALSE(grid->ColHidden(col));
        screens.clear();
    }
}

}  // namespace
