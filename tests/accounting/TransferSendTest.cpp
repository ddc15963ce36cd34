// The send to accounting: the screen's send driven as a user drives it for each target and
// importer, its refusals and mends, the importers and the journal on their own, children of
// this program killed in a send and two sending at once on a real data folder, the error
// report rendered, and the corpus texts of the send side.

#include "AccountingFixture.h"
#include "TransferSendSupport.h"

#include "accounting/FrmSendAsnadMali.h"
#include "accounting/TransferSend.h"
#include "accounting/TransferSender.h"
#include "accounting/frmSanadMasraf.h"
#include "accounting/frmSanadMasrafII.h"
#include "accounting/frmShowKhazaneh.h"
#include "core/SessionState.h"
#include "accounting/importerror.h"
#include "dataview/CXDataView.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/accounting/DocImporter.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/os/ShownPath.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportTestSupport.h"
#include "platform/reportman/ReportViewer.h"
#include "server/engine/ServerTriggers.h"
#include "reports/valuation/Frm_Rpt_MoghayeratVemakMali.h"
#include "reports/valuation/Screens.h"
#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "server/procedures/SessionRegister.h"
#include "session/frmSelectLocation.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/db/ClosedDisk.h"
#include "support/db/MovedFile.h"
#include "support/db/Reopening.h"
#include "support/db/SecondClerk.h"
#include "support/db/StatementLog.h"
#include "support/db/WriteLockHolder.h"
#include "support/corpus/Corpus.h"
#include "support/gui/ClerksScreen.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

using namespace vemak;
using vemak::accounting::frmSanadMasraf;

namespace {

const QString kTsTaken = QStringLiteral("سند يا اسناد مورد نظر، در سيستم مالي ثبت شده اند");

// The preview arguments of the current target for warehouse 1.101, type 1, kinds 95 and 96
// and a list of document numbers.
QList<datalib::SpArg> tsPreviewArgs(const QString &numbers)
{
    const QVariantList values{QString(), QStringLiteral("030201"), QStringLiteral("030230"), QStringLiteral("1"), QStringLiteral("1.101"),
                              QStringLiteral("1.101"), QStringLiteral(" 95 , 96"), QString(), vemak::test::key("0"), numbers, QString(),
                              vemak::test::key("0"), vemak::test::key("0")};
    QList<datalib::SpArg> args;
    for (const QVariant &v : values)
        args << datalib::SpArg::in(v, v.typeId() == QMetaType::QString ? DbType::Text : DbType::Decimal);
    return args;
}

// Previews on `warehouse` as the screen does: #TmpAsnadMali made anew, the builder run, the
// closing row dropped.
datalib::Recordset tsPreview(datalib::Connection &warehouse, const QString &numbers)
{
    warehouse.executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DROP TABLE tempdb..#TmpAsnadMali "
                                          " Create Table tempdb..#TmpAsnadMali( sanadid Decimal(18,3),radifesanadid Decimal(18,3),"
                                          "factorsn Decimal(18,3), accountId Decimal(18,3))"));
    ResultSet rows = warehouse.SPRecordset(QStringLiteral("sp_ShowAsnadMasraf_17"), tsPreviewArgs(numbers)).rows();
    if (!rows.rows.isEmpty())
        rows.rows.removeLast();
    return datalib::Recordset(std::move(rows));
}

// Previews as the monthly window does: receipts of month `month` of 1403, warehouse and type
// 1.101, kind 95, through its builder, which gives its check value with the lines.
datalib::Recordset tsMonthlyPreview(datalib::Connection &warehouse, int month, QString &digest)
{
    warehouse.executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DROP TABLE tempdb..#TmpAsnadMali "
                                          " Create Table tempdb..#TmpAsnadMali( sanadid Decimal(18,3),radifesanadid Decimal(18,3),"
                                          "factorsn Decimal(18,3), accountId Decimal(18,3))"));
    const QString yymm = QStringLiteral("03%1").arg(month, 2, 10, QLatin1Char('0'));
    const QVariant zero = dbvalue::fromDecimal(Decimal());
    return accounting::previewLines(warehouse, QStringLiteral("sp_AsnadMasrafT"),
                                    {QString(), QString(yymm + QStringLiteral("01")), QString(yymm + QStringLiteral("31")), QStringLiteral("1"),
                                     QStringLiteral("1.101"), QStringLiteral("1.101"), QStringLiteral(" 95"), QString(), zero, QString(),
                                     QString(), zero, zero},
                                    digest);
}

std::shared_ptr<datalib::Connection> tsOpen(const QString &server, const QString &database)
{
    std::shared_ptr<datalib::Connection> c = datalib::NewConnection(server, database, QStringLiteral("kuzprogrammer"), QString());
    c->OpenConnection();
    return c;
}

// A child that previews the numbers it is given (as the main sending window does), or a month
// (as the monthly one does), waits for "go" and sends them to the current system, recording
// the location it is given (none by default, as a send claimed before locations were); with
// a stop named it tells the test there and waits to be killed.
int accountingSenderRole()
{
    server::registerServerObjects();
    const QString server = qEnvironmentVariable(kTsFolderVariable);
    const QString stop = qEnvironmentVariable(kTsStopVariable);
    std::shared_ptr<datalib::Connection> warehouse = tsOpen(server, QStringLiteral("Vemak"));
    warehouse->setCommandTimeout(60);
    QString digest;
    const int month = qEnvironmentVariableIntValue(kTsMonthVariable);
    datalib::Recordset rows = month > 0 ? tsMonthlyPreview(*warehouse, month, digest)
                                        : tsPreview(*warehouse, qEnvironmentVariable(kTsNumbersVariable));
    const auto halt = [&](const char *step) {
        if (stop == QLatin1String(step)) {
            test::tellParent("stopped");
            test::readParentLine();  // never answered: the test kills this program here
        }
    };
    std::optional<server::Procedure> completion;
    if (stop == u"completing") {
        completion = *server::findProcedure(QStringLiteral("sp_ErsalAsnadMali_Complete"));
        server::Procedure inside = *completion;
        inside.body = [body = completion->body, &halt](server::ProcContext &c) {
            const int code = body(c);
            halt("completing");  // the marks and links are written, not committed
            return code;
        };
        server::registerProcedure(inside);
    }
    test::tellParent("ready");
    if (test::readParentLine() != "go")
        return 2;
    accounting::TransferJournal journal(
        *warehouse, [&](const accounting::SendTarget &target) { return tsOpen(server, target.key); },
        Decimal::parse(qEnvironmentVariable(kTsLocationVariable)).value_or(Decimal()));
    journal.onStep = halt;
    accimport::CurrentAccountingDocImporter importer;
    importer.AccountingConnection = tsOpen(server, QStringLiteral("Mali"));
    importer.AccountingConnection->setCommandTimeout(60);
    importer.SourceConnection = warehouse.get();
    try {
        const accounting::TransferSendResult result = accounting::sendToAccounting(
            journal, *warehouse, importer, QStringLiteral("Mali"), false, QStringLiteral("030230"), QStringLiteral("ارسال آزمايشي"), 12, rows,
            1, QStringLiteral("TEST-PC"), {}, digest);
        test::tellParent("sent " + std::to_string(int(result.status)) + " " + std::to_string(result.document));
    } catch (const DbError &e) {
        test::tellParent("refused " + e.message().toStdString());
    }
    return 0;
}
const test::ChildRoleRegistration kTsSender(kTsSenderRole, accountingSenderRole);

// A program of its own on the folder, started as the launcher starts it (the start-up file of
// the test's program folder): at "go" its main window logs in with the launcher's words and is
// shown, then it tells the test the messages it showed.
int accountingLoginRole()
{
    TsProgramChild program;
    test::tellParent("ready");
    if (test::readParentLine() != "go")
        return 2;
    {
        mainwindow::mdiMain window;
        window.Form_Load();
        window.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        tsSettlementWait();
        test::tellParent("done " + program.boxes.texts().join(u'|').toStdString());
        window.Form_Unload();
    }
    core::resetSession();
    return 0;
}
const test::ChildRoleRegistration kTsLogin(kTsLoginRole, accountingLoginRole);

class TransferSend : public vemak::test::AccountingScreenTest {
protected:
    void exec(const QString &sql, const QVariantList &params = {}) { warehouse().Execute(sql, params); }
    void addFixture() { tsAddFixture(warehouse()); }
    static std::function<void(datalib::Connection &)> moneySave(const char *row, int purchase, int other)
    {
        return tsMoneySave(row, purchase, other);
    }
    void setSabtSanad(const QVariant &value)
    {
        exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'SabtSanad'"));
        if (value.isValid())
            exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefState) VALUES ('SabtSanad', ?, 1)"), {value});
    }
    frmSanadMasraf &openTransfer()
    {
        auto &f = openScreen<frmSanadMasraf>("frmSanadMasraf");
        f.fromDate()->setValue(QStringLiteral("030201"));
        f.toDate()->setValue(QStringLiteral("030230"));
        f.documentDate()->setValue(QStringLiteral("030230"));
        return f;
    }
    // The preview of type 1, kinds 95 and 96 (or those listed), the numbers listed, on the target.
    // `everyWarehouse`: the warehouse box left empty.
    void preview(frmSanadMasraf &f, bool comprehensive, const QStringList &numbers,
                 const QStringList &kinds = {QStringLiteral("95 "), QStringLiteral("96 ")}, int type = 1, bool everyWarehouse = false)
    {
        clickOption(comprehensive ? f.OptMasterData : f.OptCAcc);
        f.dcbTarakonesh->setBoundText(type);
        f.dcbTarakonesh_Change();
        if (everyWarehouse)
            f.dcbVemak->setText(QString());
        else
            f.dcbVemak->setBoundText(vemak::test::key("1.101"));
        f.dcbNoeVemak->setBoundText(vemak::test::key("1.101"));
        for (int i = 0; i < f.lstNoeKala->count(); ++i)
            f.lstNoeKala->item(i)->setSelected(std::any_of(kinds.cbegin(), kinds.cend(), [&](const QString &k) {
                return f.lstNoeKala->item(i)->text().startsWith(k);
            }));
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        for (int i = 0; i < numbers.size(); ++i)
            f.GrdShomarehSanad->setTextMatrix(i + 1, 1, numbers.at(i));
        QTest::mouseClick(f.cmdTaeed, Qt::LeftButton);
        QApplication::processEvents();
    }
    void send(frmSanadMasraf &f, int answer = os::MbResultYes)
    {
        boxes.clear();
        boxes.answer(answer);
        ASSERT_TRUE(f.cmdInsertAsnadMali->isEnabled());
        QTest::mouseClick(f.cmdInsertAsnadMali, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The demo's documents in each accounting system: one sent document and the purchase of the
    // rial discrepancy report's demo, and in the current system also the grouped reports' voucher.
    static constexpr int kDemoDocuments = 3;
    static constexpr int kDemoDocumentsSecondSystem = 2;
    int inAccounting(const char *database, const QString &where = QStringLiteral("1 = 1"))
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1..VemakAccDoc WHERE ").arg(QString::fromLatin1(database)) + where);
    }
    // "mark|links|accountid" of a document.
    QString state(const char *sanad) { return tsState(warehouse(), sanad); }
    // The detail of the preview's line on a ledger.
    static QString previewDetail(const frmSanadMasraf &f, const QString &ledger)
    {
        const ResultSet &rs = f.preview().rows.rows();
        for (int r = 0; r < rs.rowCount(); ++r)
            if (dbvalue::toText(rs.value(r, u"كد معين")) == ledger)
                return dbvalue::toText(rs.value(r, u"تفصيلي"));
        return QStringLiteral("(no line)");
    }
    QStringList reportMessages()
    {
        const ResultSet rs = accounting::importerror::instance().dataControl().read();
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << dbvalue::toText(rs.value(r, u"message"));
        return out;
    }
};

TEST_F(TransferSend, SendsByTargetAndSabtSanadThroughTheImporterItNames)
{
    addFixture();
    const struct {
        bool comprehensive;
        QVariant sabt;
        const char *importer;  // empty: nothing sent
        const char *database;
    } cases[] = {{false, 1, "AccountingDocImporter", "Mali"},
                 {false, 0, "CurrentAccountingDocImporter", "Mali"},
                 {false, QVariant(), "", "Mali"},
                 {true, 0, "AccountingDocImporter", "MasterData"},
                 {true, QVariant(), "", "MasterData"}};
    const QStringList numbers{QStringLiteral("9953"), QStringLiteral("9954"), QStringLiteral("12")};
    int sent = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.database) + " " + dbvalue::toText(c.sabt).toStdString());
            setSabtSanad(c.sabt);
        auto &f = openTransfer();
            preview(f, c.comprehensive, {numbers.value(sent, QStringLiteral("9952"))});
        const int before = inAccounting(c.database);
        send(f);
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("ثبت اسناد در مالي"));
        EXPECT_EQ(boxes.texts().first().contains(QStringLiteral("سيستم جامع")), c.comprehensive);
            if (!*c.importer) {
            EXPECT_EQ(boxes.texts().size(), 2);
            EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("SabtSanad")));
            EXPECT_EQ(f.importer(), nullptr);
            EXPECT_EQ(inAccounting(c.database), before);
            EXPECT_TRUE(f.cmdInsertAsnadMali->isEnabled());
            continue;
        }
        EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
        ASSERT_NE(f.importer(), nullptr);
        EXPECT_EQ(f.importer()->className(), QString::fromLatin1(c.importer));
        EXPECT_EQ(f.importer()->DbName, QString::fromLatin1(c.database));
        EXPECT_EQ(f.importer()->Mode, 8);
        EXPECT_EQ(f.importer()->SourceSystem, QStringLiteral("وماک "));
        EXPECT_EQ(f.importer()->SendDate, QStringLiteral("14030302"));  // TodayShamsi's short form from 1400 on
        const qint32 doc = f.importer()->LastDocNo();
        EXPECT_GT(doc, c.comprehensive ? accimport::kComprehensiveFirstId - 1 : 1);
        EXPECT_EQ(inAccounting(c.database), before + 1);
        const QString where = QStringLiteral("uniqueid = %1").arg(doc);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1..VemakAccDocLine WHERE ").arg(QString::fromLatin1(c.database)) + where), 2);
        EXPECT_EQ(text(QStringLiteral("SELECT DocDate FROM %1..VemakAccDoc WHERE ").arg(QString::fromLatin1(c.database)) + where),
                  QStringLiteral("030230"));
        EXPECT_TRUE(text(QStringLiteral("SELECT acc_doc_no FROM %1..VemakAccDoc WHERE ").arg(QString::fromLatin1(c.database)) + where).isEmpty());
        const char *sanad = sent == 0 ? "953.101" : sent == 1 ? "954.101" : "951.101";
        EXPECT_EQ(state(sanad), QStringLiteral("4|1|%1").arg(doc));
        // Document 12 of warehouse 5.101 has the same number and stays free.
        EXPECT_EQ(state("958.101"), QStringLiteral("1|0|"));
        EXPECT_TRUE(reportMessages().isEmpty());
        EXPECT_TRUE(accounting::importerror::instance().viewer()->isVisible());
        EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
        EXPECT_EQ(f.lastSentDocNo(), c.comprehensive ? doc : 0);
        EXPECT_EQ(f.CmdKhazaneh->isEnabled(), c.comprehensive);
        ++sent;
    }
    // A new preview clears what the comprehensive send kept.
    auto &f = *static_cast<frmSanadMasraf *>(screen.get());
    preview(f, true, {QStringLiteral("9952")});
    EXPECT_EQ(f.lastSentDocNo(), 0);
}

TEST_F(TransferSend, NoBlankDateOrUnmatchedReceiverChangesNothing)
{
    addFixture();
    const struct {
        const char *name;
        int answer;
        bool blankDate;
        bool unmatchedUser;
        QString message;
    } cases[] = {{"No", os::MbResultNo, false, false, {}},
                 {"blank date", os::MbResultYes, true, false, QStringLiteral(" تاريخ سند مشخص نشده است")},
                 {"unmatched user", os::MbResultYes, false, true, QStringLiteral("دريافت كننده سند در سيستم مالي را مشخص نماييد")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &f = openTransfer();
        preview(f, false, {QStringLiteral("12")});
        if (c.blankDate)
            f.documentDate()->setValue(QString());
        if (c.unmatchedUser)
            f.dbcUsers->setEditText(QStringLiteral("كاربري كه نيست"));
        send(f, c.answer);
        EXPECT_EQ(boxes.texts().size(), c.message.isEmpty() ? 1 : 2);
        if (!c.message.isEmpty())
            EXPECT_EQ(boxes.texts().last(), c.message);
        EXPECT_EQ(f.importer(), nullptr);
        EXPECT_EQ(state("951.101"), QStringLiteral("1|0|"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali")), 0);
        EXPECT_EQ(inAccounting("Mali"), kDemoDocuments);
        EXPECT_TRUE(f.cmdInsertAsnadMali->isEnabled());
    }
}

TEST_F(TransferSend, FailuresAreNamedAndLeaveTheJournalConsistent)
{
    addFixture();
    setSabtSanad(0);
    // The head office defines no comprehensive connection.
    core::session().gLocationSN = dec("2.101");
    auto &f = openTransfer();
    preview(f, true, {QStringLiteral("12")});
    send(f);
    EXPECT_EQ(boxes.texts().value(1), QStringLiteral("Connections not defined"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali")), 0);
    EXPECT_TRUE(f.cmdInsertAsnadMali->isEnabled());
    core::session().gLocationSN = dec("1.101");
    // A statement of the import fails: nothing is written, the key is voided, the claims freed.
    exec(QStringLiteral("DROP TABLE Mali..VemakAccDocLine"));
    preview(f, false, {QStringLiteral("12")});
    send(f);
    EXPECT_TRUE(boxes.texts().value(1).startsWith(QStringLiteral("ارسال اسناد به مالي انجام نشد:\r\n"))) << boxes.texts().value(1).toStdString();
    EXPECT_GT(boxes.texts().value(1).size(), 40) << "the server's words follow";
    EXPECT_EQ(inAccounting("Mali"), kDemoDocuments);
    EXPECT_EQ(state("951.101"), QStringLiteral("1|0|"));
    EXPECT_EQ(text(QStringLiteral("SELECT State FROM aErsalAsnadMali")), QStringLiteral("9"));
    EXPECT_EQ(text(QStringLiteral("SELECT State FROM Mali..VemakAccSendKey WHERE SendKey = (SELECT SendKey FROM aErsalAsnadMali)")),
              QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMaliSanad")), 0);
    // A voided key is never imported after.
    accimport::CurrentAccountingDocImporter importer;
    importer.AccountingConnection = tsOpen(folder.server(), QStringLiteral("Mali"));
    importer.SourceConnection = &warehouse();
    importer.SendKey = text(QStringLiteral("SELECT SendKey FROM aErsalAsnadMali"));
    datalib::Recordset rows = tsPreview(warehouse(), QStringLiteral("12"));
    QString extra;
    importer.ImportDocuments(QStringLiteral("030230"), QString(), 6, rows, {}, extra);
    EXPECT_EQ(importer.LastDocNo(), 0);
    EXPECT_TRUE(importer.ErrorRecordset().rows().value(0, 0).toString().contains(QStringLiteral("باطل")));
}

TEST_F(TransferSend, ImporterRefusalsMarkAndLinkNothingAndNumberTheirReasons)
{
    addFixture();
    setSabtSanad(0);
    // Uncoded: kind 96 has no ledger code on the current target.
    auto &f = openTransfer();
    preview(f, false, {QStringLiteral("9952")});
    send(f);
    EXPECT_EQ(f.importer()->LastDocNo(), 0);
    EXPECT_EQ(reportMessages(), (QStringList{QStringLiteral("سند 9952، رديف 1: كد معين ندارد"), QStringLiteral("سند 9952، رديف 2: كد معين ندارد")}));
    EXPECT_EQ(state("952.101"), QStringLiteral("1|0|"));
    EXPECT_EQ(inAccounting("Mali"), kDemoDocuments);
    EXPECT_EQ(text(QStringLiteral("SELECT State FROM aErsalAsnadMali")), QStringLiteral("9"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMaliSanad")), 0);
    // Unbalanced: the comprehensive debit template now splits to kind 96 only, so document
    // 12's kind 95 has a credit line alone; the reasons also reach #ImportError.
    exec(QStringLiteral("UPDATE aShablonAsnad SET NeedNoeKala = 1 WHERE ShablonSN = 961.101"));
    exec(QStringLiteral("INSERT INTO aNoeKalaMoin (NoeKalaMoinSN, shablonID, NoekalaID) VALUES (961.101, 961.101, 952.101)"));
    boxes.clear();
    preview(f, true, {QStringLiteral("12")});
    // Said at the preview, naming the document and the kind without a debit line.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("اسناد پيش نمايش تراز نيستند: جمع بدهكار 0 و جمع بستانكار 100\r\n"
                                                        "سند 12، نوع كالا «نوع 95»: رديف بدهكار ندارد")});
    send(f);
    EXPECT_EQ(reportMessages(), (QStringList{QStringLiteral("سند 12: جمع بدهكار (0) با جمع بستانكار (100) برابر نيست"),
                                             QStringLiteral("جمع بدهكار (0) با جمع بستانكار (100) برابر نيست")}));
    EXPECT_EQ(text(QStringLiteral("SELECT Message FROM #ImportError")), reportMessages().value(0));
    EXPECT_EQ(state("951.101"), QStringLiteral("1|0|"));
    EXPECT_EQ(inAccounting("MasterData"), kDemoDocumentsSecondSystem);
    // The report numbers the reasons from 1 at each run.
    accounting::importerror &report = accounting::importerror::instance();
    report.dataControl().setRecordset(datalib::Recordset(reportman::test::rowsOf({QStringLiteral("message")}, {{QStringLiteral("الف")}, {QStringLiteral("ب")}})));
    for (int run = 0; run < 2; ++run) {
        report.Run();
        EXPECT_EQ(reportman::test::textsNamed(report.pages(), QStringLiteral("Labelr")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    }
}

// A template level that names a detail the document's warehouse, counterparty or goods has no
// code for: the preview names what lacks it and keeps every other level in its place; the send
// refuses with the same words and nothing is claimed, imported, marked or linked. With every
// code there, the same send goes through.
TEST_F(TransferSend, ADetailCodeATemplateNamesAndTheDocumentLacksRefusesTheWholeSend)
{
    addFixture();
    setSabtSanad(0);
    // Receipt 12 of warehouse 1.101 is bought from «تامين كننده قديمي فولاد» (520004); its goods
    // 9995 take their group's code 310010.
    exec(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 13.101 WHERE SanadSN = 951.101"));
    const QVariant group = scalar(QStringLiteral("SELECT GorooheKalaID FROM aKala WHERE KalaSN = 951.101"));
    ASSERT_EQ(text(QStringLiteral("SELECT GrpKalaAccDetails FROM aGorooheKala WHERE GorooheKalaSN = ?"), {group}), QStringLiteral("310010"));
    const QString previewHeading = QStringLiteral("كد تفصيلي كه شابلون سند مي خواهد تعريف نشده است؛ اين اسناد به مالي ارسال نمي شوند:");
    const QString sendHeading =
        QStringLiteral("ارسال اسناد به مالي انجام نشد:\r\nكد تفصيلي كه شابلون سند مي خواهد تعريف نشده است؛ سندي ارسال نشد:");
    const struct {
        const char *name;
        const char *level;  // the debit template's first level; its second names the goods
        QString lack;
        QString undo;
        QString detail;  // of the debit line
        QString reason;  // empty: sent
    } cases[] = {
        {"warehouse", "VemakCode", QStringLiteral("UPDATE aVemak SET InvAccDetails = NULL WHERE VemakSN = 1.101"),
         QStringLiteral("UPDATE aVemak SET InvAccDetails = '210011' WHERE VemakSN = 1.101"), QStringLiteral("-310010"),
         QStringLiteral("سند 12: وماک «وماک مركزي كارخانه» كد تفصيلي ندارد")},
        {"counterparty", "TarafeSanadCode", QStringLiteral("UPDATE aTarafeSanad SET PartyAccDetails = ' ' WHERE TarafeSanadSN = 13.101"),
         QStringLiteral("UPDATE aTarafeSanad SET PartyAccDetails = '520004' WHERE TarafeSanadSN = 13.101"), QStringLiteral("-310010"),
         QStringLiteral("سند 12: طرف حساب «تامين كننده قديمي فولاد» كد تفصيلي ندارد")},
        {"goods", "VemakCode", QStringLiteral("UPDATE aGorooheKala SET GrpKalaAccDetails = NULL WHERE GorooheKalaSN = ?"),
         QStringLiteral("UPDATE aGorooheKala SET GrpKalaAccDetails = '310010' WHERE GorooheKalaSN = ?"), QStringLiteral("210011-"),
         QStringLiteral("سند 12: كالاي 9995 «كالاي 95» كد تفصيلي ندارد")},
        {"every code there", "TarafeSanadCode", {}, {}, QStringLiteral("520004-310010"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("UPDATE aShablonAsnad SET Tafsili1 = ?, Tafsili2 = 'KalaCode' WHERE ShablonSN = 961.101"),
             {QString::fromLatin1(c.level)});
        if (!c.lack.isEmpty())
            exec(c.lack, c.lack.contains(u'?') ? QVariantList{group} : QVariantList{});
        const int before = inAccounting("MasterData");
        auto &f = openTransfer();
        boxes.clear();
        preview(f, true, {QStringLiteral("12")});
        EXPECT_EQ(boxes.texts(), c.reason.isEmpty() ? QStringList() : QStringList{previewHeading + QStringLiteral("\r\n") + c.reason});
        EXPECT_EQ(previewDetail(f, QStringLiteral("11051")), c.detail);
        send(f);
        if (c.reason.isEmpty()) {
            EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
            ASSERT_EQ(inAccounting("MasterData"), before + 1);
            const qint32 doc = f.importer()->LastDocNo();
            EXPECT_EQ(state("951.101"), QStringLiteral("4|1|%1").arg(doc));
            EXPECT_EQ(text(QStringLiteral("SELECT Tafsili FROM MasterData..VemakAccDocLine WHERE uniqueid = ? AND CodMoein = '11051'"), {doc}),
                      c.detail);
            continue;
        }
        EXPECT_EQ(boxes.texts().value(1), sendHeading + QStringLiteral("\r\n") + c.reason);
        EXPECT_EQ(inAccounting("MasterData"), before);
        EXPECT_EQ(state("951.101"), QStringLiteral("1|0|"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMaliSanad")), 0);
        exec(c.undo, c.undo.contains(u'?') ? QVariantList{group} : QVariantList{});
    }
}

// Another screen of the session previews the same receipt with one kind more since this
// screen's preview: the documents are the same but the kept rows are not, so the send is
// refused and links nothing; the send of a new preview links exactly the rows it imported.
TEST_F(TransferSend, ASendWhoseKeptRowsChangedSinceItsPreviewIsRefused)
{
    addFixture();
    setSabtSanad(0);
    // Receipt 12 gets a second row, of kind 96, valued 700.
    exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (959.101, 951.101, 952.101, 1)"));
    exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES (959.101, 951.101, 959.101, 700)"));
    auto &f = openTransfer();
    preview(f, true, {QStringLiteral("12")}, {QStringLiteral("95 ")});
    ASSERT_TRUE(f.preview().previewed);
    const int before = inAccounting("MasterData");
    // The other screen's preview, on this session: kinds 95 and 96.
    warehouse().executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DROP TABLE tempdb..#TmpAsnadMali "
                                            " Create Table tempdb..#TmpAsnadMali( sanadid Decimal(18,3),radifesanadid Decimal(18,3),"
                                            "factorsn Decimal(18,3), accountId Decimal(18,3))"));
    const ResultSet other = warehouse().SPRecordset(QStringLiteral("sp_ShowMasterDataDoc"), tsPreviewArgs(QStringLiteral("12"))).rows();
    ASSERT_EQ(dbvalue::toText(other.value(other.rowCount() - 1, u"بدهكار")), QStringLiteral("800"));
    send(f);
    EXPECT_EQ(boxes.texts().value(1),
              QStringLiteral("پيش نمايش ديگري پس از پيش نمايش اين صفحه ساخته شده است؛ سندي ارسال نشد. دوباره «مشاهده» را بزنيد"));
    EXPECT_EQ(inAccounting("MasterData"), before);
    EXPECT_EQ(state("951.101"), QStringLiteral("1|0|"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali")), 0);
    // A new look and a send: the 100 of kind 95 imported, and only its row linked.
    preview(f, true, {QStringLiteral("12")}, {QStringLiteral("95 ")});
    send(f);
    ASSERT_EQ(inAccounting("MasterData"), before + 1);
    const qint32 doc = f.importer()->LastDocNo();
    EXPECT_EQ(text(QStringLiteral("SELECT SUM(Bedehkar) FROM MasterData..VemakAccDocLine WHERE uniqueid = ?"), {doc}), QStringLiteral("100"));
    EXPECT_EQ(state("951.101"), QStringLiteral("4|1|%1").arg(doc));
    EXPECT_EQ(text(QStringLiteral("SELECT radifesanadid FROM atblasnadmali WHERE sanadid = 951.101")), QStringLiteral("951.101"));
}

// Another clerk writes a previewed document between the preview and the send: its money
// (the procurement values' save), a row's quantity, a row added or removed, its state, its
// finance part, its header's date, or its money saved again with the same values. Each write
// gives the document a new revision: the send is refused naming it, and nothing is claimed,
// imported, marked or linked; a new preview then sends what the document now holds. A save
// on a document the preview does not list, or no write at all, lets the send go.
TEST_F(TransferSend, ASendRefusesDocumentsAnotherClerkSavedSinceThePreview)
{
    addFixture();
    setSabtSanad(0);
    // Receipts 9960 to 9965 as the fixture's, 9961 with a second row of 5.
    for (int n = 0; n < 6; ++n) {
        const QString sn = QStringLiteral("%1.101").arg(960 + n);
        exec(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, Vaziyat, "
                            "VaziyateMali) VALUES (?, 1, 1.101, 1.101, ?, '030215', '030215', 4, 1)"),
             {vemak::test::key(sn.toLatin1()), 9960 + n});
        exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, 951.101, 1)"),
             {vemak::test::key(sn.toLatin1()), vemak::test::key(sn.toLatin1())});
        exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES (?, ?, ?, 50)"),
             {vemak::test::key(sn.toLatin1()), vemak::test::key(sn.toLatin1()), vemak::test::key(sn.toLatin1())});
    }
    exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (9611.101, 961.101, 951.101, 1)"));
    exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES (9611.101, 961.101, 9611.101, 5)"));
    const auto refused = [](const char *number) {
        return QStringLiteral("ارسال اسناد به مالي انجام نشد:\r\nسندي از اسناد پيش نمايش پس از آن دوباره ذخيره شده است؛ "
                              "سندي ارسال نشد. دوباره «مشاهده» را بزنيد. شماره:\r\n%1")
            .arg(QString::fromUtf8(number));
    };
    const auto statement = [](const char *sql) {
        return [sql](datalib::Connection &b) { b.Execute(QString::fromUtf8(sql)); };
    };
    const struct {
        const char *name;
        const char *number, *sanad;  // previewed
        std::function<void(datalib::Connection &)> change;
        bool refused;
        const char *sent;  // the debit sent
    } cases[] = {
        {"money of a listed document", "9953", "953.101", moneySave("953.101", 30, 15), true, "45"},
        {"a row's quantity", "9960", "960.101", statement("UPDATE aRadifeSanad SET MeghdareVaredeh = 3 WHERE RadifeSanadSN = 960.101"),
         true, "50"},
        {"a row added to a listed document", "9955", "955.101",
         [](datalib::Connection &b) {
             b.Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (9551.101, 955.101, 951.101, 1)"));
             b.Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES (9551.101, 955.101, 9551.101, 5)"));
         },
         true, "20"},
        {"a row removed", "9961", "961.101", statement("DELETE FROM aRadifeSanad WHERE RadifeSanadSN = 9611.101"), true, "50"},
        {"the finance state of a listed document", "9956", "956.101", statement("UPDATE aSanad SET VaziyateMali = 2 WHERE SanadSN = 956.101"),
         true, "16"},
        {"its finance part", "9962", "962.101",
         statement("INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarakoneshID) VALUES (962.101, 962.101, 1)"), true, "50"},
        {"its header's date", "9963", "963.101", statement("UPDATE aSanad SET Date = '030216', MoaserDate = '030216' WHERE SanadSN = 963.101"),
         true, "50"},
        {"its money saved again with the same values", "9964", "964.101", moneySave("964.101", 50, 0), true, "50"},
        {"money of a document not listed", "9957", "957.101", moneySave("954.101", 40, 0), false, "17"},
        {"no change", "9954", "954.101", [](datalib::Connection &) {}, false, "40"},
    };
    vemak::test::SecondClerk b(folder.server());
    auto &f = openTransfer();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int sends = count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali"));
        const int documents = inAccounting("Mali");
        vemak::test::readChangeSave(
            b, [&] { preview(f, false, {QString::fromLatin1(c.number)}); }, c.change, [&] { send(f); });
        if (c.refused) {
            EXPECT_EQ(boxes.texts().value(1), refused(c.number)) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali")), sends);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMaliSanad")), 0);
            EXPECT_EQ(inAccounting("Mali"), documents);
            EXPECT_EQ(state(c.sanad), QStringLiteral("%1|0|").arg(text(QStringLiteral("SELECT VaziyateMali FROM aSanad WHERE SanadSN = ?"),
                                                                         {vemak::test::key(c.sanad)})));
            EXPECT_NE(text(QStringLiteral("SELECT VaziyateMali FROM aSanad WHERE SanadSN = ?"), {vemak::test::key(c.sanad)}),
                      QStringLiteral("4"));
            // A new look shows what the document holds now, and the send posts it.
            preview(f, false, {QString::fromLatin1(c.number)});
            send(f);
        }
        EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
        const qint32 doc = f.importer()->LastDocNo();
        ASSERT_GT(doc, 1);
        EXPECT_EQ(inAccounting("Mali"), documents + 1);
        EXPECT_EQ(text(QStringLiteral("SELECT SUM(Bedehkar) FROM Mali..VemakAccDocLine WHERE uniqueid = ?"), {doc}), QString::fromLatin1(c.sent));
        EXPECT_EQ(state(c.sanad).section(u'|', 0, 0), QStringLiteral("4"));
        EXPECT_EQ(state(c.sanad).section(u'|', 2), QString::number(doc));
    }
    // Two documents of one preview saved since it: both named.
    preview(f, false, {QStringLiteral("9965"), QStringLiteral("12")});
    exec(QStringLiteral("UPDATE aRialeSanad SET GheymateVaredeh = GheymateVaredeh WHERE SanadID IN (951.101, 965.101)"));
    const int documents = inAccounting("Mali");
    send(f);
    EXPECT_EQ(boxes.texts().value(1), refused("12\r\n9965"));
    EXPECT_EQ(inAccounting("Mali"), documents);
}

// Accounting deletes a document the importer did not make (no send key: the demo's own, as
// every document made before the send keys on a customer's database): the next send never
// gets its id back, since a warehouse link still names it; the old links stay as they were,
// and the link browser frees them once the document is gone.
TEST_F(TransferSend, AnIdALinkNamesIsNeverGivenAgain)
{
    addFixture();
    setSabtSanad(0);
    // The link browser has freed the demo's orphan link to 64003, so the highest id a link of
    // the current system names is the issue voucher's document 4.
    exec(QStringLiteral("DELETE FROM atblasnadmali WHERE AsnadErsalSN = 64002.101"));
    const struct {
        const char *database;
        bool comprehensive;
        qint32 deleted;
        const char *link, *sanad;  // the deleted document's link and its warehouse document
        const char *number;        // sent after
        qint32 next;
    } cases[] = {{"MasterData", true, 1000000002, "83001.101", "83001.101", "9953", 1000000003},
                 {"Mali", false, 4, "79002.101", "79002.101", "9954", 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.database);
        const QString db = QString::fromLatin1(c.database);
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1..VemakAccSendKey WHERE uniqueid = ?").arg(db), {c.deleted}), 0);
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1..VemakAccDoc WHERE uniqueid > ?").arg(db), {c.deleted}), 0) << "the latest";
        exec(QStringLiteral("DELETE FROM %1..VemakAccDocLine WHERE uniqueid = ?").arg(db), {c.deleted});
        exec(QStringLiteral("DELETE FROM %1..VemakAccDoc WHERE uniqueid = ?").arg(db), {c.deleted});
        auto &f = openTransfer();
        preview(f, c.comprehensive, {QString::fromLatin1(c.number)});
        send(f);
        EXPECT_EQ(f.importer()->LastDocNo(), c.next) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atblasnadmali WHERE accountid = ?"), {c.deleted}), 1);
        EXPECT_EQ(state(c.sanad), QStringLiteral("4|1|%1").arg(c.deleted));

        auto &links = openScreen<accounting::FrmSendAsnadMali>("FrmSendAsnadMali");
        dataview::CXDataView &dv = *links.DV();
        showRow(dv, vemak::test::key(c.link));
        boxes.clear();
        boxes.answer(os::MbResultYes);
        boxes.answer(os::MbResultYes);
        press(dv, datalib::CmdDelete);
        EXPECT_EQ(state(c.sanad), QStringLiteral("1|0|")) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atblasnadmali WHERE accountid = ?"), {c.next}), 1);
    }
}

// Accounting deletes the latest document a send made: the next send gets a new id, never the
// deleted one's, so the deleted document's links stay orphans the link browser frees while the
// new document's links are kept.
TEST_F(TransferSend, AccountingDeletingItsLatestDocumentNeverBringsItsIdBack)
{
    addFixture();
    setSabtSanad(0);
    // Receipts 9953 and 9954 bought on invoices of counterparty 5.101, as the link browser lists them.
    for (const char *sn : {"953", "954"}) {
        const QString key = QString::fromLatin1(sn);
        exec(QStringLiteral("UPDATE aSanad SET TarafeSanadID = 5.101 WHERE SanadSN = %1.101").arg(key));
        exec(QStringLiteral("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID) VALUES (%1.111, 'F%1', '030215', 5.101)").arg(key));
        exec(QStringLiteral("INSERT INTO Dededizer..tFactorHa (FactorHaSN, FactorID, KalaID, Meghdar, Mablagh) VALUES (%1.111, %1.111, 951.101, 1, 1)").arg(key));
        exec(QStringLiteral("INSERT INTO Dededizer..tfactorhaxsanad (shomareh, FactorHaXSanadSN, FactorHaID, SanadID, RadifeSanadID, Meghdar) "
                            "VALUES ('99%1', %1.111, %1.111, %1.101, %1.101, 1)").arg(key));
    }
    auto &f = openTransfer();
    preview(f, false, {QStringLiteral("9953")});
    send(f);
    const qint32 first = f.importer()->LastDocNo();
    ASSERT_GT(first, 1);
    ASSERT_EQ(text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc")), QString::number(first));
    exec(QStringLiteral("DELETE FROM Mali..VemakAccDocLine WHERE uniqueid = ?"), {first});
    exec(QStringLiteral("DELETE FROM Mali..VemakAccDoc WHERE uniqueid = ?"), {first});
    preview(f, false, {QStringLiteral("9954")});
    send(f);
    const qint32 second = f.importer()->LastDocNo();
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(state("953.101"), QStringLiteral("4|1|%1").arg(first));
    EXPECT_EQ(state("954.101"), QStringLiteral("4|1|%1").arg(second));
    const QVariant orphan = scalar(QStringLiteral("SELECT AsnadErsalSN FROM atblasnadmali WHERE sanadid = 953.101"));
    const QVariant live = scalar(QStringLiteral("SELECT AsnadErsalSN FROM atblasnadmali WHERE sanadid = 954.101"));

    auto &links = openScreen<accounting::FrmSendAsnadMali>("FrmSendAsnadMali");
    dataview::CXDataView &dv = *links.DV();
    showRow(dv, live);
    boxes.clear();
    boxes.answer(os::MbResultYes);
    press(dv, datalib::CmdDelete);
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("در سيستم مالي موجود است"))) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(state("954.101"), QStringLiteral("4|1|%1").arg(second));
    showRow(dv, orphan);
    boxes.clear();
    boxes.answer(os::MbResultYes);
    boxes.answer(os::MbResultYes);
    press(dv, datalib::CmdDelete);
    EXPECT_EQ(state("953.101"), QStringLiteral("1|0|")) << boxes.texts().join(u'|').toStdString();
}

// A send whose importer makes no document ends as not sent: the window says so, the error
// report says why, nothing is marked or linked, the claim is released and no payment-order
// step is offered.
TEST_F(TransferSend, ASendThatMakesNoDocumentEndsAsNotSentAndSaysWhy)
{
    addFixture();
    setSabtSanad(0);
    // Kind 96 has no ledger code on the current target; on the comprehensive one the debit
    // template takes kind 96 only, so kind 95 has a credit line alone.
    const struct {
        const char *name;
        bool comprehensive;
        QString number;
        const char *sanad;
        QStringList reasons;
    } cases[] = {
        {"no ledger code", false, QStringLiteral("9952"), "952.101",
         {QStringLiteral("سند 9952، رديف 1: كد معين ندارد"), QStringLiteral("سند 9952، رديف 2: كد معين ندارد")}},
        {"unbalanced", true, QStringLiteral("12"), "951.101",
         {QStringLiteral("سند 12: جمع بدهكار (0) با جمع بستانكار (100) برابر نيست"),
          QStringLiteral("جمع بدهكار (0) با جمع بستانكار (100) برابر نيست")}},
    };
    exec(QStringLiteral("UPDATE aShablonAsnad SET NeedNoeKala = 1 WHERE ShablonSN = 961.101"));
    exec(QStringLiteral("INSERT INTO aNoeKalaMoin (NoeKalaMoinSN, shablonID, NoekalaID) VALUES (961.101, 961.101, 952.101)"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &f = openTransfer();
        preview(f, c.comprehensive, {c.number});
        const int before = inAccounting(c.comprehensive ? "MasterData" : "Mali");
        send(f);
        EXPECT_TRUE(boxes.texts().contains(accounting::kNoDocumentMade)) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(reportMessages(), c.reasons);
        EXPECT_TRUE(accounting::importerror::instance().viewer()->isVisible());
        EXPECT_EQ(inAccounting(c.comprehensive ? "MasterData" : "Mali"), before);
        EXPECT_EQ(state(c.sanad), QStringLiteral("1|0|"));
        EXPECT_EQ(text(QStringLiteral("SELECT MAX(State) FROM aErsalAsnadMali")), QStringLiteral("9"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMaliSanad")), 0);
        EXPECT_EQ(f.lastSentDocNo(), 0);
        EXPECT_FALSE(f.CmdKhazaneh->isEnabled());
    }
}

TEST_F(TransferSend, DocumentsHandedOverMeanwhileRefuseTheWholeSend)
{
    addFixture();
    setSabtSanad(0);
    const struct {
        const char *name;
        QString meanwhile;
    } cases[] = {{"marked", QStringLiteral("UPDATE aSanad SET VaziyateMali = 4 WHERE SanadSN = 954.101")},
                 {"linked", QStringLiteral("INSERT INTO atblasnadmali (AsnadErsalSN, accountid, sanadid) VALUES (990.101, 7, 954.101)")},
                 {"claimed by a send in progress",
                  QStringLiteral("INSERT INTO aErsalAsnadMali (SendKey, ConnectionKey, UserID, SessionSpid, ClaimedAt, State) "
                                 "VALUES ('other', 'Mali', 2, ?, 'now', 1); "
                                 "INSERT INTO aErsalAsnadMaliSanad (SanadID, SendKey) VALUES (954.101, 'other')")}};
    // A send in progress: one claimed by this test's own open session.
    qint64 live = 0;
    const ResultSet activity = warehouse().SPRecordset(QStringLiteral("sp_GetActivity"), {datalib::SpArg::in(QString()), datalib::SpArg::in(QString())}).rows();
    for (int r = 0; r < activity.rowCount(); ++r)
        if (dbvalue::toText(activity.value(r, u"status")) == u"runnable")
            live = activity.value(r, u"spid").toLongLong();
    ASSERT_GT(live, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &f = openTransfer();
        preview(f, false, {QStringLiteral("9953"), QStringLiteral("9954")});
        warehouse().executeBatch(c.meanwhile, c.meanwhile.contains(u'?') ? QVariantList{live} : QVariantList{});
        send(f);
        EXPECT_EQ(boxes.texts().value(1), kTsTaken + QStringLiteral("\r\nاسناد ثبت شده يا در حال ارسال:\r\n9954"));
        EXPECT_EQ(state("953.101"), QStringLiteral("1|0|"));
        EXPECT_EQ(inAccounting("Mali"), kDemoDocuments);
        EXPECT_TRUE(f.cmdInsertAsnadMali->isEnabled());
        // The claims first: while one holds 954.101 the document cannot be written.
        warehouse().executeBatch(QStringLiteral("DELETE FROM aErsalAsnadMaliSanad; DELETE FROM aErsalAsnadMali; UPDATE aSanad SET "
                                                "VaziyateMali = 1 WHERE SanadSN = 954.101; DELETE FROM atblasnadmali WHERE sanadid = 954.101"));
    }
}

TEST_F(TransferSend, DescribesThePreviewedChoiceAndLinksLargeIds)
{
    addFixture();
    setSabtSanad(0);
    // Ids above 32767 (and above the demo's orphan link to 64003): the current system's next
    // document is 70001.
    exec(QStringLiteral("INSERT INTO Mali..VemakAccDoc (uniqueid, Acc_Doc_Temp_no, DocDate) VALUES (70000, 9, '030101')"));
    auto &f = openTransfer();
    preview(f, false, {QStringLiteral("12")});
    const QString described = f.sendDescription();
    EXPECT_TRUE(described.startsWith(f.dcbTarakonesh->currentText() + QStringLiteral(" به شماره12-") + f.dcbVemak->currentText()
                                     + QStringLiteral("از تاريخ03/02/01تا03/02/30 طرف حساب:")))
        << described.toStdString();
    // The combos change after the preview: the description stays the preview's.
    f.dcbVemak->setBoundText(vemak::test::key("5.101"));
    f.dcbTarakonesh->setBoundText(3);
    send(f);
    EXPECT_EQ(f.importer()->LastDocNo(), 70001);
    EXPECT_EQ(text(QStringLiteral("SELECT Sharh FROM Mali..VemakAccDoc WHERE uniqueid = 70001")), described);
    EXPECT_TRUE(described.endsWith(QStringLiteral(" تاريخ 03/02/30 نوع وماک ") + f.dcbNoeVemak->currentText()));
    EXPECT_EQ(state("951.101"), QStringLiteral("4|1|70001"));

    // No password after a send: not in a message, an importer member or the document.
    const QString password = core::session().gConnection->SQLPassword();
    QStringList seen = boxes.texts();
    const accimport::DocImporter &i = *f.importer();
    seen << i.DbUserID << i.DbServer << i.DbName << i.HostName << i.SendDate << i.SourceSystem << i.SendKey;
    const ResultSet doc = warehouse().Execute(QStringLiteral("SELECT * FROM Mali..VemakAccDoc WHERE uniqueid = 70001")).rows();
    for (int col = 0; col < doc.columnCount(); ++col)
        seen << dbvalue::toText(doc.value(0, col));
    seen << warehouse().lastError();
    const QString demoPassword = QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E");
    for (const QString &s : seen) {
        EXPECT_FALSE(s.contains(demoPassword)) << s.toStdString();
        if (!password.isEmpty())
            EXPECT_FALSE(s.contains(password)) << s.toStdString();
    }
}

TEST_F(TransferSend, DescriptionsOfTheNineForms)
{
    accounting::TransferDescriptionTexts t;
    t.typeText = QStringLiteral("نوع");
    t.vemakText = QStringLiteral("وماک");
    t.counterpartyText = QStringLiteral(" طرف ");
    t.edVemakText = QStringLiteral("گيرنده");
    t.fromText = QStringLiteral("03/02/01");
    t.toText = QStringLiteral("03/02/30");
    t.numbers = QStringLiteral("12,13");
    t.invoices = QStringLiteral("ف1");
    t.documentDateText = QStringLiteral("03/02/30");
    t.noeVemakText = QStringLiteral("مواد");
    const QString tail = QStringLiteral(" تاريخ 03/02/30 نوع وماک مواد");
    const QString range = QStringLiteral(" از تاريخ 03/02/01 تا 03/02/30");
    const struct {
        int type;
        QString text;
    } cases[] = {
        {1, QStringLiteral("نوع به شماره12,13-ف1وماکاز تاريخ03/02/01تا03/02/30 طرف حساب:طرف")},
        {3, QStringLiteral("نوع به وماک") + range},
        {4, QStringLiteral("نوع به وماک") + range},
        {9, QStringLiteral("نوع به وماک") + range},
        {6, QStringLiteral(" سند برگشت از مصرف براي  نوع   وماک") + range},
        {14, QStringLiteral(" سند اضافات     وماک") + range},
        {104, QStringLiteral("نوع به شماره12,13-ف1 از وماک") + range + QStringLiteral("  طرف حساب  :طرف")},
        {105, QStringLiteral("نوع از وماک به گيرنده") + range},
        {106, QStringLiteral(" سند مصرف براي  نوع   وماک") + range},
        {114, QStringLiteral(" سند كسري     وماک") + range},
        {103, QStringLiteral("نوع از وماک") + range},
        {109, QStringLiteral("نوع از وماک") + range},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        t.type = c.type;
        EXPECT_EQ(accounting::transferDescription(t), c.text + tail);
    }
}

TEST_F(TransferSend, KilledSendsSettleToOneDocumentOrNone)
{
    addFixture();
    setSabtSanad(0);
    const QString server = folder.server();
    const struct {
        const char *stop;
        bool documentMade;
    } cases[] = {{"claimed", false}, {"imported", true}, {"completing", true}};
    // Two documents a send.
    const QStringList numbers{QStringLiteral("9953,9954"), QStringLiteral("9955,9956"), QStringLiteral("12,9957")};
    const std::pair<const char *, const char *> sanads[] = {{"953.101", "954.101"}, {"955.101", "956.101"}, {"951.101", "957.101"}};
    const auto both = [&](int i) -> QString { return state(sanads[i].first) + u' ' + state(sanads[i].second); };
    const QString free = QStringLiteral("1|0| 1|0|");
    for (int i = 0; i < 3; ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.stop);
        const int before = inAccounting("Mali");
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(kTsFolderVariable), server);
        env.insert(QString::fromLatin1(kTsStopVariable), QString::fromLatin1(c.stop));
        env.insert(QString::fromLatin1(kTsNumbersVariable), numbers.at(i));
        {
            vemak::test::LineChild child(QString::fromLatin1(kTsSenderRole), env);
            ASSERT_FALSE(child.waitFor(QStringLiteral("ready")).isEmpty()) << child.output();
            child.send(QStringLiteral("go"));
            ASSERT_FALSE(child.waitFor(QStringLiteral("stopped")).isEmpty()) << child.output();
        }  // killed here
        // Nothing is settled while the claim stands; opening the transfer screen recovers it.
        EXPECT_EQ(both(i), free);
        // The dead client's claim, not yet settled, still holds: a money save is refused as
        // cut off, naming the document, and stores nothing.
        const QVariant first = vemak::test::key(sanads[i].first);
        const QString number = text(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {first});
        const QString money = QStringLiteral("SELECT SUM(GheymateVaredeh) FROM aRialeSanad WHERE SanadID = ?");
        const QString held = text(money, {first});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMaliSanad WHERE SanadID = ?"), {first}), 1);
        try {
            moneySave(sanads[i].first, 30, 5)(warehouse());
            ADD_FAILURE() << "a document of a cut-off send was written";
        } catch (const DbError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf16(server::kSendCutOffHeld).arg(number));
        }
        EXPECT_EQ(text(money, {first}), held);
        boxes.clear();
        auto &f = openTransfer();
        tsSettlementWait();  // the window's settlement runs off its thread
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(inAccounting("Mali"), before + (c.documentMade ? 1 : 0));
        const QString made = text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"));
        EXPECT_EQ(both(i), c.documentMade ? QStringLiteral("4|1|%1 4|1|%1").arg(made) : free);
        if (c.documentMade) {
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mali..VemakAccDocLine WHERE uniqueid = ?"), {made.toInt()}), 4);
            EXPECT_EQ(text(QStringLiteral("SELECT SUM(Bedehkar) FROM Mali..VemakAccDocLine WHERE uniqueid = ? AND SanadSN = ?"),
                           {made.toInt(), first}),
                      held);
        }
        // Settled, the claim holds nothing (the save keeps a handed-over document's values).
        EXPECT_NO_THROW(moneySave(sanads[i].first, 30, 5)(warehouse()));
        EXPECT_EQ(text(money, {first}), c.documentMade ? held : QStringLiteral("35"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali WHERE State = 1")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMaliSanad")), 0);
        // The next send behaves normally: freed documents are sent, sent ones are no longer previewed.
        preview(f, false, numbers.at(i).split(u','));
        if (!c.documentMade) {
            send(f);
            EXPECT_EQ(both(i), QStringLiteral("4|1|%1 4|1|%1").arg(f.importer()->LastDocNo()));
        } else {
            EXPECT_FALSE(f.preview().previewed) << "a sent document is no longer previewed";
        }
    }
}

TEST_F(TransferSend, TwoClientsSendingOverlappingPreviewsShareNoDocument)
{
    addFixture();
    setSabtSanad(0);
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kTsFolderVariable), folder.server());
    QProcessEnvironment first = env, second = env;
    first.insert(QString::fromLatin1(kTsNumbersVariable), QStringLiteral("9953,9954"));
    second.insert(QString::fromLatin1(kTsNumbersVariable), QStringLiteral("9954,12"));
    vemak::test::LineChild a(QString::fromLatin1(kTsSenderRole), first);
    vemak::test::LineChild b(QString::fromLatin1(kTsSenderRole), second);
    ASSERT_FALSE(a.waitFor(QStringLiteral("ready")).isEmpty()) << a.output();
    ASSERT_FALSE(b.waitFor(QStringLiteral("ready")).isEmpty()) << b.output();
    a.send(QStringLiteral("go"));
    b.send(QStringLiteral("go"));
    const QString sentA = a.waitFor(QStringLiteral("sent"), 60000);
    const QString sentB = b.waitFor(QStringLiteral("sent"), 60000);
    EXPECT_TRUE(a.finish()) << a.output();
    EXPECT_TRUE(b.finish()) << b.output();
    // One wins (Sent, 0), the other finds a document taken (Taken, 2).
    EXPECT_EQ(QStringList({sentA.section(u' ', 1, 1), sentB.section(u' ', 1, 1)}).join(u',').count(u'0'), 1) << sentA.toStdString() << sentB.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atblasnadmali WHERE sanadid = 954.101")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT l.accountid) FROM atblasnadmali l WHERE l.sanadid IN (953.101, 954.101, 951.101)")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mali..VemakAccDocLine WHERE SanadSN = 954.101")), 2);
    // The winner's two documents are marked; the loser's own one stays free.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VaziyateMali = 4 AND SanadSN IN (953.101, 954.101, 951.101)")), 2);
    EXPECT_EQ(state(sentA.section(u' ', 1, 1) == u"0" ? "951.101" : "953.101"), QStringLiteral("1|0|"));
}

// A negative money value (a negative rate) is refused naming the document and the side, not
// as a value that is no number; nothing is marked.
TEST_F(TransferSend, ANegativeValueIsRefusedNamingItsDocument)
{
    addFixture();
    setSabtSanad(0);
    exec(QStringLiteral("UPDATE aRialeSanad SET GheymateVaredeh = -50 WHERE RadifeSanadID = 953.101"));
    auto &f = openTransfer();
    preview(f, false, {QStringLiteral("9953")});
    send(f);
    EXPECT_EQ(f.importer()->LastDocNo(), 0);
    EXPECT_EQ(reportMessages(), (QStringList{QStringLiteral("سند 9953، رديف 1: مبلغ بدهكار منفي است (-50)"),
                                             QStringLiteral("سند 9953، رديف 2: مبلغ بستانكار منفي است (-50)")}));
    EXPECT_EQ(state("953.101"), QStringLiteral("1|0|"));
    EXPECT_EQ(inAccounting("Mali"), kDemoDocuments);
}

// Receipt 9970 of 80 of goods 9995 on invoice ف-970 (80 at 100,000, 400,000 carriage), valued
// by the procurement values' preview and write as their window runs them, then its invoice
// cancelled in procurement: the no-invoice send posts its procurement value, 8,400,000.
// Receipt 9971 of 20, never invoiced and valued 500,000 in the rial document screen, has no
// procurement value: the no-invoice preview leaves it out and names it (also when it is the
// only one chosen), the ordinary send posts it. The demo's own no-invoice receipt previews as
// it did.
TEST_F(TransferSend, TheNoInvoiceSendPostsTheProcurementValueAndNamesTheReceiptsWithoutOne)
{
    addFixture();
    setSabtSanad(0);
    for (const auto &[sn, number, quantity] : {std::tuple{"970.101", 9970, 80}, std::tuple{"971.101", 9971, 20}}) {
        exec(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, Vaziyat, "
                            "VaziyateMali) VALUES (?, 1, 1.101, 1.101, ?, '030215', '030215', 4, 1)"),
             {vemak::test::key(sn), number});
        exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, 951.101, ?)"),
             {vemak::test::key(sn), vemak::test::key(sn), quantity});
    }
    exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES (971.101, 971.101, 971.101, 500000)"));
    exec(QStringLiteral("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID) VALUES (970.111, 'ف-970', '030215', 6.101)"));
    exec(QStringLiteral("INSERT INTO Dededizer..tFactorHa (FactorHaSN, FactorID, KalaID, Meghdar, FeeVahed, Mablagh) "
                        "VALUES (970.111, 970.111, 951.101, 80, 100000, 8000000)"));
    exec(QStringLiteral("INSERT INTO Dededizer..tHazinehFactor (HazinehFactorSN, FactorID, NoeHazineh, Mablagh) VALUES (970.111, 970.111, 1, 400000)"));
    exec(QStringLiteral("INSERT INTO Dededizer..tfactorhaxsanad (shomareh, FactorHaXSanadSN, FactorHaID, SanadID, RadifeSanadID, Meghdar) "
                        "VALUES ('9970', 970.111, 970.111, 970.101, 970.101, 80)"));
    QList<datalib::SpArg> choice;
    for (const char *a : {"", " 1.101", " 1.101", "1", "030201", "030230", "", "", "9970,9971", ""})
        choice << datalib::SpArg::in(QString::fromUtf8(a), DbType::Text);
    EXPECT_EQ(warehouse().SPRecordset(QStringLiteral("spm_ViewRialeDededizer_Divided"), choice).rows().rowCount(), 1);
    warehouse().CallSP(QStringLiteral("spm_SabtRialeVemakFromDededizer_Divided"));
    EXPECT_EQ(text(QStringLiteral("SELECT SUM(GheymateDededizer) FROM aRialeSanad WHERE RadifeSanadID = 970.101")), QStringLiteral("8400000"));
    // The invoice cancelled in procurement: it goes with its link.
    for (const char *statement : {"DELETE FROM Dededizer..tfactorhaxsanad WHERE FactorHaID = 970.111",
                                  "DELETE FROM Dededizer..tHazinehFactor WHERE FactorID = 970.111",
                                  "DELETE FROM Dededizer..tFactorHa WHERE FactorID = 970.111", "DELETE FROM Dededizer..tFactor WHERE FactorSN = 970.111"})
        exec(QString::fromLatin1(statement));

    const QString notice = QStringLiteral("قيمت تداركات اين رسيدها ثبت نشده است؛ در ارسال سند رسيد بدون فاکتور نمي آيند:\r\nسند شماره 9971 ") +
                           text(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.101"));
    const auto lines = [](const frmSanadMasraf &f) {
        QStringList out;
        const ResultSet &rs = f.preview().rows.rows();
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringList{dbvalue::toText(rs.value(r, u"HiddenShomareh")), dbvalue::toText(rs.value(r, u"كد معين")),
                               dbvalue::toText(rs.value(r, u"بدهكار")), dbvalue::toText(rs.value(r, u"بستانكار"))}
                       .join(u'|');
        return out;
    };
    const auto posted = [&](qint32 doc) -> QString {
        return text(QStringLiteral("SELECT SUM(Bedehkar) FROM MasterData..VemakAccDocLine WHERE uniqueid = ?"), {doc}) + u'|' +
               text(QStringLiteral("SELECT SUM(Bestankar) FROM MasterData..VemakAccDocLine WHERE uniqueid = ?"), {doc});
    };
    auto &f = openTransfer();
    f.ChKNoFactor->setChecked(true);
    boxes.clear();
    preview(f, true, {QStringLiteral("9970"), QStringLiteral("9971")});
    EXPECT_EQ(boxes.texts(), QStringList{notice});
    // A notice: the send goes on.
    EXPECT_EQ(boxes.shown().value(0).flags & 0x70, os::MbInformation);
    EXPECT_EQ(lines(f), (QStringList{"9970|11051|8400000|0", "9970|21011|0|8400000", "||8400000|8400000"}));
    send(f);
    ASSERT_NE(f.importer(), nullptr);
    const qint32 noInvoice = f.importer()->LastDocNo();
    EXPECT_EQ(posted(noInvoice), QStringLiteral("8400000|8400000")) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(state("970.101"), QStringLiteral("4|1|%1").arg(noInvoice));
    EXPECT_EQ(state("971.101"), QStringLiteral("1|0|"));

    // Chosen alone: nothing to preview, and still named.
    boxes.clear();
    preview(f, true, {QStringLiteral("9971")});
    EXPECT_EQ(boxes.texts(), QStringList{notice});
    EXPECT_TRUE(lines(f).isEmpty());
    EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());

    // The ordinary send posts it at its money value, and names nothing.
    f.ChKNoFactor->setChecked(false);
    boxes.clear();
    preview(f, true, {QStringLiteral("9971")});
    EXPECT_EQ(boxes.texts(), QStringList());
    send(f);
    const qint32 ordinary = f.importer()->LastDocNo();
    EXPECT_NE(ordinary, noInvoice);
    EXPECT_EQ(posted(ordinary), QStringLiteral("500000|500000"));
    EXPECT_EQ(state("971.101"), QStringLiteral("4|1|%1").arg(ordinary));

    // The demo's no-invoice receipt: its rows' supplier prices, 4,400,000 and 1,450,000.
    const QString demo = text(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 62000.101"));
    const QString day = text(QStringLiteral("SELECT MoaserDate FROM aSanad WHERE SanadSN = 62000.101"));
    QList<datalib::SpArg> args;
    for (const QVariant &v : QVariantList{QString(), day, day, QStringLiteral("1"), QStringLiteral("1.101"), QStringLiteral("1.101"), QString(),
                                          QString(), vemak::test::key("0"), demo, QString(), vemak::test::key("0"), vemak::test::key("0")})
        args << datalib::SpArg::in(v, v.typeId() == QMetaType::QString ? DbType::Text : DbType::Decimal);
    const ResultSet demoLines = warehouse().SPRecordset(QStringLiteral("MasterData_1_NoFactor"), args).rows();
    ASSERT_GT(demoLines.rowCount(), 0);
    EXPECT_EQ(dbvalue::toText(demoLines.value(demoLines.rowCount() - 1, u"بدهكار")), QStringLiteral("5850000"));
    EXPECT_EQ(dbvalue::toText(demoLines.value(demoLines.rowCount() - 1, u"بستانكار")), QStringLiteral("5850000"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMaliNoPrice")), 0);
}

// The no-invoice notice as a clerk meets it on a 1366x768 display, the warehouse box left
// empty: receipt 12 of both warehouses named twice, each with its warehouse; alone it is a
// notice (the information icon), beside a refusal (a valued receipt whose warehouse has no
// detail code) the box is a refusal's; 1, 40 and 1,000 receipts of two warehouses, numbered
// in pairs, each named, the box and its button on the screen, up within half a second.
TEST_F(TransferSend, TheNoInvoiceNoticeNamesEachReceiptWithItsWarehouseOnAClerksScreen)
{
    if (!test::onClerksScreen()) {
        EXPECT_TRUE(test::passesOnClerksScreen());
        return;
    }
    addFixture();
    setSabtSanad(0);
    const QString heading = QStringLiteral("قيمت تداركات اين رسيدها ثبت نشده است؛ در ارسال سند رسيد بدون فاکتور نمي آيند:");
    const QString central = text(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.101"));
    const QString production = text(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 5.101"));
    test::ClerksBoxes real;
    auto &f = openTransfer();
    f.ChKNoFactor->setChecked(true);
    const auto shown = [&]() -> test::ShownBox {
        EXPECT_EQ(real.shown().size(), 1);
        return real.shown().value(0);
    };

    preview(f, true, {QStringLiteral("12")}, {QStringLiteral("95 "), QStringLiteral("96 ")}, 1, true);
    ASSERT_FALSE(f.dcbVemak->MatchedWithList());
    ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const test::ShownBox alone = shown();
    EXPECT_EQ(alone.request.text, heading + QStringLiteral("\r\nسند شماره 12 %1\r\nسند شماره 12 %2").arg(production, central));
    EXPECT_EQ(alone.icon, QMessageBox::Information);
    EXPECT_TRUE(test::savePicture(alone.picture, QStringLiteral("no-invoice-notice-alone")));

    // Receipt 9953 valued in procurement, its warehouse without a detail code the template names.
    exec(QStringLiteral("UPDATE aRialeSanad SET GheymateDededizer = 30 WHERE SanadID = 953.101"));
    exec(QStringLiteral("UPDATE aShablonAsnad SET Tafsili1 = 'VemakCode' WHERE ShablonSN = 961.101"));
    exec(QStringLiteral("UPDATE aVemak SET InvAccDetails = NULL WHERE VemakSN = 1.101"));
    real.clear();
    preview(f, true, {QStringLiteral("12"), QStringLiteral("9953")}, {QStringLiteral("95 "), QStringLiteral("96 ")}, 1, true);
    const test::ShownBox refused = shown();
    EXPECT_EQ(refused.icon, QMessageBox::Critical);
    EXPECT_TRUE(refused.request.text.startsWith(QStringLiteral("كد تفصيلي كه شابلون سند مي خواهد تعريف نشده است")))
        << refused.request.text.toStdString();
    EXPECT_TRUE(refused.request.text.endsWith(alone.request.text)) << refused.request.text.toStdString();
    EXPECT_TRUE(test::savePicture(refused.picture, QStringLiteral("no-invoice-notice-beside-a-refusal")));

    // Receipts of a day of their own, of both warehouses in turn, two of each number.
    const int days[] = {5, 6, 7};
    const int counts[] = {1, 40, 1000};
    for (int d = 0; d < 3; ++d) {
        const int n = counts[d];
        SCOPED_TRACE(n);
        const QString day = QStringLiteral("03030%1").arg(days[d]);
        QStringList named;
        {
            datalib::TransactionGuard transaction(warehouse());
            for (int i = 0; i < n; ++i) {
                const QVariant sn = vemak::test::key(QStringLiteral("%1.101").arg(100000 * (d + 1) + i).toLatin1().constData());
                const bool second = i % 2 == 1;
                exec(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, Vaziyat, "
                                    "VaziyateMali) VALUES (?, 1, ?, 1.101, ?, ?, ?, 4, 1)"),
                     {sn, vemak::test::key(second ? "5.101" : "1.101"), 70000 + 2000 * d + i / 2, day, day});
                exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, 951.101, 1)"), {sn, sn});
                exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES (?, ?, ?, 10)"),
                     {sn, sn, sn});
            }
            transaction.commit();
        }
        for (const bool second : {true, false})  // the production warehouse's name sorts first
            for (int i = second ? 1 : 0; i < n; i += 2)
                named << QStringLiteral("سند شماره %1 %2").arg(70000 + 2000 * d + i / 2).arg(second ? production : central);
        f.fromDate()->setValue(day);
        f.toDate()->setValue(day);
        real.clear();
        preview(f, true, {}, {QStringLiteral("95 "), QStringLiteral("96 ")}, 1, true);
        const test::ShownBox box = shown();
        EXPECT_EQ(box.icon, QMessageBox::Information);
        test::expectWholeOnClerksScreen(box, heading, named, QStringLiteral("no-invoice-notice-%1").arg(n));
    }
}

// The messages that name documents, as a clerk meets them on a 1366x768 display: a send refused
// for documents handed over or in a send, the claim refused for documents saved since the
// preview (the server's words under the window's), the sends a settlement left held; at 1, 40
// and 1,000 documents each names them one a line under its heading, every one in the box, the
// box and its button on the screen.
TEST(TransferSendMessages, EachMessageNamingDocumentsStaysOnAClerksScreen)
{
    if (!test::onClerksScreen()) {
        EXPECT_TRUE(test::passesOnClerksScreen());
        return;
    }
    const QString savedHeading = QStringLiteral("ارسال اسناد به مالي انجام نشد:\r\nسندي از اسناد پيش نمايش پس از آن دوباره ذخيره شده است؛ "
                                                "سندي ارسال نشد. دوباره «مشاهده» را بزنيد. شماره:");
    const QString heldHeading = QStringLiteral(
        "اسناد در ارسال نيمه تمام به مالي مانده اند و تا پايان آن تغيير نمي كنند: مالي محل «وماک كارخانه» با كليد اتصال Mali "
        "در دسترس نيست؛ آن را برقرار كنيد يا هرگاه در دسترس شد دوباره وارد سيستم شويد. شماره:");
    test::ClerksBoxes boxes;
    for (const int n : {1, 40, 1000}) {
        SCOPED_TRACE(n);
        QStringList numbers;
        for (int i = 0; i < n; ++i)
            numbers << QString::number(70000 + i);
        accounting::TransferSendResult taken;
        taken.status = accounting::TransferSendResult::Taken;
        taken.taken = numbers;
        accounting::UnsettledSend held;
        held.sendKey = QStringLiteral("held");
        held.target.location = *Decimal::parse(QStringLiteral("1.101"));
        held.target.key = QStringLiteral("Mali");
        held.unreachable = true;
        held.documents = numbers;
        const struct {
            const char *name;
            QString text;
            int flags;
            QString heading;
        } messages[] = {
            {"taken", accounting::sendOutcomeMessage(taken), os::MbCritical, kTsTaken + QStringLiteral("\r\nاسناد ثبت شده يا در حال ارسال:")},
            {"saved-since-preview", savedHeading + QStringLiteral("\r\n") + numbers.join(QStringLiteral("\r\n")), os::MbRightAlign | os::MbCritical,
             savedHeading},
            {"held", accounting::unsettledMessage({held}, [](const Decimal &) { return QStringLiteral("وماک كارخانه"); }),
             os::MbRightAlign | os::MbCritical, heldHeading},
        };
        for (const auto &m : messages) {
            SCOPED_TRACE(m.name);
            boxes.clear();
            os::messageBox(m.text, m.flags, QStringLiteral("سيستم وماک"));
            ASSERT_EQ(boxes.shown().size(), 1);
            test::expectWholeOnClerksScreen(boxes.shown().first(), m.heading, numbers,
                                            QStringLiteral("documents-message-%1-%2").arg(QString::fromLatin1(m.name)).arg(n));
        }
    }
}

// The accounting document is committed, then marking the warehouse documents fails: the
// screen says the send was made, the journal completes it (at once, or at the next recovery
// of this program), and the documents can never be sent a second time.
TEST_F(TransferSend, ABookedSendWhoseCompletionFailsIsReportedBookedAndSettled)
{
    addFixture();
    setSabtSanad(0);
    const server::Procedure original = *server::findProcedure(QStringLiteral("sp_ErsalAsnadMali_Complete"));
    struct Restore {
        server::Procedure procedure;
        ~Restore() { server::registerProcedure(procedure); }
    } restore{original};
    int failures = 0;
    server::Procedure failing = original;
    failing.body = [&failures, body = original.body](server::ProcContext &c) {
        if (failures > 0) {
            --failures;
            throw DbError(QStringLiteral("قفل جدول اسناد آزاد نشد"));
        }
        return body(c);
    };
    server::registerProcedure(failing);
    const struct {
        const char *name;
        int failures;
        const char *number;
        const char *sanad;
        bool settledAtOnce;
    } cases[] = {{"the retry completes it", 1, "9953", "953.101", true}, {"the next recovery completes it", 2, "9954", "954.101", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &f = openTransfer();
        preview(f, false, {QString::fromLatin1(c.number)});
        const int before = inAccounting("Mali");
        failures = c.failures;
        send(f);
        const qint32 doc = f.importer()->LastDocNo();
        ASSERT_GT(doc, 1);
        EXPECT_EQ(inAccounting("Mali"), before + 1);
        ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes.texts().value(1).startsWith(QStringLiteral("سند %1 در مالي ثبت شد. ").arg(doc))) << boxes.texts().value(1).toStdString();
        EXPECT_TRUE(boxes.texts().value(1).endsWith(QStringLiteral("قفل جدول اسناد آزاد نشد")));
        EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
        EXPECT_EQ(state(c.sanad), c.settledAtOnce ? QStringLiteral("4|1|%1").arg(doc) : QStringLiteral("1|0|"));
        EXPECT_EQ(accounting::TransferJournal::pendingSends().size(), c.settledAtOnce ? 0 : 1);
        // A second send of the same document: the recovery first completes the booked one, then
        // the document is refused as sent.
        preview(f, false, {QString::fromLatin1(c.number)});
        if (f.cmdInsertAsnadMali->isEnabled()) {
            send(f);
            EXPECT_EQ(boxes.texts().value(1), kTsTaken + QStringLiteral("\r\nاسناد ثبت شده يا در حال ارسال:\r\n") + QString::fromLatin1(c.number));
        }
        EXPECT_EQ(state(c.sanad), QStringLiteral("4|1|%1").arg(doc));
        EXPECT_EQ(inAccounting("Mali"), before + 1);
        EXPECT_TRUE(accounting::TransferJournal::pendingSends().isEmpty());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali WHERE State = 1")), 0);
    }
}

// A claim whose session the register of open sessions does not know may be a live send:
// no recovery voids it. A program whose register cannot be written sends nothing and says so,
// and it voids no other client's live send.
TEST_F(TransferSend, AnUnwritableRegisterVoidsNoOtherClientsSend)
{
    addFixture();
    setSabtSanad(0);
    exec(QStringLiteral("INSERT INTO aErsalAsnadMali (SendKey, ConnectionKey, UserID, SessionSpid, ClaimedAt, State) "
                        "VALUES ('unknown', 'Mali', 2, 0, 'now', 1)"));
    exec(QStringLiteral("INSERT INTO aErsalAsnadMaliSanad (SanadID, SendKey) VALUES (955.101, 'unknown')"));
    boxes.clear();
    openTransfer();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT State FROM aErsalAsnadMali WHERE SendKey = 'unknown'")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mali..VemakAccSendKey WHERE SendKey = 'unknown'")), 0);

    // This client claims 9953 (its send is live); then the register is replaced by a folder and
    // another program, which cannot register, tries to send 9954.
    std::shared_ptr<datalib::Connection> live = tsOpen(folder.server(), QStringLiteral("Vemak"));
    datalib::Recordset rows = tsPreview(*live, QStringLiteral("9953"));
    accounting::TransferJournal journal(*live, [&](const accounting::SendTarget &target) { return tsOpen(folder.server(), target.key); });
    ASSERT_EQ(journal.claim(QStringLiteral("live"), QStringLiteral("Mali"), 1, QStringLiteral("TEST-PC"), accounting::sentDocumentKeys(rows)),
              accounting::TransferJournal::Claim::Made);
    const QString registerFile = QDir(folder.path()).filePath(QStringLiteral("Activity.register"));
    ASSERT_TRUE(QFile::rename(registerFile, registerFile + QStringLiteral(".away")));
    ASSERT_TRUE(QDir().mkdir(registerFile));
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kTsFolderVariable), folder.server());
    env.insert(QString::fromLatin1(kTsNumbersVariable), QStringLiteral("9954"));
    QString said;
    {
        vemak::test::LineChild other(QString::fromLatin1(kTsSenderRole), env);
        ASSERT_FALSE(other.waitFor(QStringLiteral("ready")).isEmpty()) << other.output();
        other.send(QStringLiteral("go"));
        said = other.waitFor(QStringLiteral("refused"), 60000);
        EXPECT_TRUE(other.finish()) << other.output();
    }
    EXPECT_TRUE(said.startsWith(QStringLiteral("refused ")) && said.contains(server::kRegisterUnwritable)) << said.toStdString();
    QDir(registerFile).removeRecursively();
    ASSERT_TRUE(QFile::rename(registerFile + QStringLiteral(".away"), registerFile));
    EXPECT_EQ(text(QStringLiteral("SELECT State FROM aErsalAsnadMali WHERE SendKey = 'live'")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mali..VemakAccSendKey WHERE SendKey = 'live'")), 0) << "not voided";
    EXPECT_EQ(state("954.101"), QStringLiteral("1|0|"));
    // The live send goes on to its document.
    accimport::CurrentAccountingDocImporter importer;
    importer.AccountingConnection = tsOpen(folder.server(), QStringLiteral("Mali"));
    importer.SourceConnection = live.get();
    importer.SendKey = QStringLiteral("live");
    QString extra;
    importer.ImportDocuments(QStringLiteral("030230"), QStringLiteral("ارسال زنده"), 6, rows, {}, extra);
    ASSERT_GT(importer.LastDocNo(), 1);
    journal.complete(QStringLiteral("live"), importer.LastDocNo());
    EXPECT_EQ(state("953.101"), QStringLiteral("4|1|%1").arg(importer.LastDocNo()));
}

TEST_F(TransferSend, ErrorReportNumbersAcrossPagesAndRendersItsTitle)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 40; ++i)
        rows << QVariantList{QStringLiteral("اشكال شماره %1").arg(i)};
    accounting::importerror &report = accounting::importerror::instance();
    report.dataControl().setRecordset(datalib::Recordset(reportman::test::rowsOf({QStringLiteral("message")}, rows)));
    report.Run();
    ASSERT_GE(report.pages().count(), 2);
    QStringList expected;
    for (int i = 1; i <= 40; ++i)
        expected << QString::number(i);
    EXPECT_EQ(reportman::test::textsNamed(report.pages(), QStringLiteral("Labelr")), expected);
    const QStringList pageLabels = reportman::test::textsNamed(report.pages(), QStringLiteral("pagel"));
    EXPECT_EQ(pageLabels.value(1), QStringLiteral(" صفحه 2"));
    vemak::test::TempDir dir;
    reportman::PdfExport pdf;
    pdf.setFileName(dir.file(QStringLiteral("errors.pdf")));
    pdf.Export(report.pages());
    const QString text =
        reportman::test::readable(reportman::test::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}))
            .remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(text.contains(QStringLiteral("ليستاشكالاتفايلسند"))) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("عنواناشكال")));
    EXPECT_TRUE(text.contains(QStringLiteral("صفحه2")));
    // A second run numbers from 1 again.
    report.dataControl().setRecordset(datalib::Recordset(reportman::test::rowsOf({QStringLiteral("message")}, {{QStringLiteral("تنها")}})));
    report.Run();
    EXPECT_EQ(reportman::test::textsNamed(report.pages(), QStringLiteral("Labelr")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(reportman::test::textsNamed(report.pages(), QStringLiteral("pagel")), QStringList{QStringLiteral(" صفحه 1")});
}

TEST_F(TransferSend, CorpusTextsOfTheSendSideRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    addFixture();
    const std::vector<vemak::test::CorpusEntry> entries = vemak::test::corpusEntriesOf({QStringLiteral("frmSanadMasraf")});
    tsPreview(warehouse(), QStringLiteral("9953"));
    int ran = 0;
    for (const vemak::test::CorpusEntry &e : entries) {
        QString text = e.text;
        if (!(text.contains(QStringLiteral("ImportError")) || text.contains(QStringLiteral("VaziyateMali = 4")) ||
              text.contains(QStringLiteral("SabtSanad")) || text.contains(QStringLiteral("sp_InsertAsnadMali"))))
            continue;
        SCOPED_TRACE(vemak::test::corpusPlace(e));
        EXPECT_NO_THROW(vemak::test::translateEntry(e));
        // The mark by number alone is the one text no longer sent: it hit equal numbers of
        // other warehouses. It still translates and runs.
        text.replace(QStringLiteral("{HiddenShomareh}"), QStringLiteral("9953")).replace(QStringLiteral("{LastDocNo}"), QStringLiteral("40001"));
        try {
            warehouse().executeBatch(text);
        } catch (const DbError &error) {
            ADD_FAILURE() << error.message().toStdString();
        }
        ++ran;
    }
    EXPECT_EQ(ran, 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atblasnadmali WHERE accountid = 40001 AND sanadid = 953.101")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM #ImportError")), 0);
}

// The payment-order button: offered after a comprehensive send that made a document, refusing
// a changed or empty order number, cleared after a completed step.
TEST_F(TransferSend, PaymentOrderStepAfterAComprehensiveSend)
{
    addFixture();
    setSabtSanad(0);
    // The site setting names the server that offers the step: the demo's "embedded:" is this
    // folder, wherever it lies.
    const QString server = warehouse().SQLServerName();
    const struct {
        const char *name;
        QVariant setting;  // invalid: no row
        bool offered;
    } sites[] = {{"another folder", QStringLiteral("embedded:sites/fact1"), false},
                 {"this folder by its address", server, true},
                 {"no setting", QVariant(), false},
                 {"the demo's", QStringLiteral("embedded:"), true}};
    for (const auto &site : sites) {
        SCOPED_TRACE(site.name);
        exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'KhazanehServer'"));
        if (site.setting.isValid())
            exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) VALUES ('KhazanehServer', ?, 1)"),
                 {site.setting});
        auto &shownOn = openTransfer();
        EXPECT_EQ(shownOn.CmdKhazaneh->isVisibleTo(&shownOn), site.offered);
    }
    auto &f = *static_cast<frmSanadMasraf *>(screen.get());
    const QString changed = QStringLiteral("شماره درخواست چک تغيير يافته است يا هنوز ارسال سند انجام نشده است\r\n");
    ASSERT_TRUE(f.CmdKhazaneh->isVisibleTo(&f));
    EXPECT_FALSE(f.CmdKhazaneh->isEnabled());
    // A send to the current system offers nothing.
    preview(f, false, {QStringLiteral("9954")});
    retype(f.TxtOrderNO, QStringLiteral("640001"));
    send(f);
    EXPECT_FALSE(f.CmdKhazaneh->isEnabled());
    preview(f, true, {QStringLiteral("9953")});
    retype(f.TxtOrderNO, QStringLiteral("640001"));
    send(f);
    ASSERT_TRUE(f.CmdKhazaneh->isEnabled());
    EXPECT_EQ(f.keptOrderNo(), 640001);
    for (const char *typed : {"640002", ""}) {
        SCOPED_TRACE(typed);
        retype(f.TxtOrderNO, QString::fromLatin1(typed));
        boxes.clear();
        QTest::mouseClick(f.CmdKhazaneh, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{changed});
        EXPECT_TRUE(f.CmdKhazaneh->isEnabled());
    }
    retype(f.TxtOrderNO, QStringLiteral("640001"));
    bool shown = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *w = qobject_cast<accounting::frmShowKhazaneh *>(QApplication::activeModalWidget());
        if (!w)
            return;
        shown = true;
        EXPECT_EQ(core::session().gKhazanehOrderNo, 640001);
        QTest::mouseClick(w->cmdOk, Qt::LeftButton);
    });
    boxes.clear();
    timer.start(0);
    QTest::mouseClick(f.CmdKhazaneh, Qt::LeftButton);
    ASSERT_TRUE(shown);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("تغيير مرحله در سيستم خزانه داري انجام شد")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ChangedStepOrder WHERE OrderID = 2")), 1);
    EXPECT_FALSE(f.CmdKhazaneh->isEnabled());
    EXPECT_EQ(f.lastSentDocNo(), 0);
    EXPECT_EQ(f.keptOrderNo(), 0);
    EXPECT_EQ(core::session().gKhazanehOrderNo, 0);
    EXPECT_FALSE(core::session().gKhazanehStepDone);
}

class MonthlySend : public TransferSend {
protected:
    accounting::frmSanadMasrafII &openMonthly()
    {
        auto &f = openScreen<accounting::frmSanadMasrafII>("frmSanadMasrafII");
        f.documentDate()->setValue(QStringLiteral("030231"));
        return f;
    }
    static void pick(QListWidget *list, const QStringList &texts)
    {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(texts.contains(list->item(i)->text()));
    }
    // Receipts of type 1 in month `month`, warehouse and type 1.101, the kinds listed.
    void choose(accounting::frmSanadMasrafII &f, int month, const QStringList &kinds = {QStringLiteral("95 - نوع 95")}, int type = 1)
    {
        clickOption(type < 101 ? f.OptResid : f.OptHavaleh);
        pick(f.lstTarakonesh, {text(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = ?"), {type})});
        f.cmbMah->setCurrentIndex(month - 1);
        f.dcbVemak->setBoundText(vemak::test::key("1.101"));
        f.dcbNoeVemak->setBoundText(vemak::test::key("1.101"));
        pick(f.lstNoeKala, kinds);
    }
    void previewMonthly(accounting::frmSanadMasrafII &f)
    {
        boxes.clear();
        QTest::mouseClick(f.cmdTaeed, Qt::LeftButton);
        QApplication::processEvents();
    }
    void sendMonthly(accounting::frmSanadMasrafII &f)
    {
        boxes.clear();
        boxes.answer(os::MbResultYes);
        ASSERT_TRUE(f.cmdInsertAsnadMali->isEnabled());
        QTest::mouseClick(f.cmdInsertAsnadMali, Qt::LeftButton);
        QApplication::processEvents();
    }
    QStringList typeList(int input)
    {
        QStringList out;
        const ResultSet rs = warehouse().Execute(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE Disabled = 0 AND Input = ? "
                                                                "AND TarakoneshID NOT IN (81, 181) ORDER BY Tartib"),
                                                 {input}).rows();
        for (int r = 0; r < rs.rowCount(); ++r)
            out << dbvalue::toText(rs.value(r, 0));
        return out;
    }
    static QStringList shownTypes(const accounting::frmSanadMasrafII &f)
    {
        QStringList out;
        for (int i = 0; i < f.lstTarakonesh->count(); ++i)
            out << f.lstTarakonesh->item(i)->text();
        return out;
    }
};

TEST_F(MonthlySend, OpensSelectingAndCollectsEveryMissingValue)
{
    auto &f = openMonthly();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ارسال اسناد"));
    EXPECT_EQ(f.height(), accounting::frmSanadMasrafII::kCompactHeight);
    EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
    EXPECT_TRUE(f.cmdInsertAsnadMali->isVisibleTo(&f));
    EXPECT_EQ(f.cmbMah->count(), 12);
    EXPECT_TRUE(f.cmbMah->currentText().isEmpty());
    EXPECT_EQ(dbvalue::toText(f.dbcUsers->BoundText()), QStringLiteral("1"));
    // Receipts, then issues: the enabled types of each side, never 81 or 181.
    EXPECT_EQ(shownTypes(f), typeList(1));
    EXPECT_FALSE(shownTypes(f).contains(text(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 81"))));
    clickOption(f.OptHavaleh);
    EXPECT_EQ(shownTypes(f), typeList(0));
    EXPECT_FALSE(shownTypes(f).contains(text(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 181"))));
    EXPECT_GT(typeList(0).size(), 0);
    // F1 asks for the transfer's help page.
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_TRUE(services.calls.join(u'|').contains(QStringLiteral("Ersal Asnad be Hesabdari.htm"))) << services.calls.join(u'|').toStdString();

    f.documentDate()->setValue(QString());
    previewMonthly(f);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().first(), QStringLiteral("نوع سند مشخص نشده است\r\nماه مشخص نشده است\r\n تاريخ سند مشخص نشده است\r\n"
                                                    "وماک مشخص نشده است\r\nنوع وماک مشخص نشده است\r\n"));
    EXPECT_FALSE(f.previewed());
    // The clerk has no right on the send: its button is not offered.
    loginAs(2, QString::fromUtf8(kFactory));
    EXPECT_FALSE(openMonthly().cmdInsertAsnadMali->isVisibleTo(screen.get()));
}

TEST_F(MonthlySend, PreviewsTheMonthOfTheWorkingYearWithItsKinds)
{
    addFixture();
    auto &f = openMonthly();
    const struct {
        int month;
        const char *from, *to;
        bool rows;
    } cases[] = {{7, "030701", "030731", false}, {12, "031201", "031231", false}, {2, "030201", "030231", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.month);
        choose(f, c.month);
        previewMonthly(f);
        ASSERT_EQ(f.lastArgs().size(), 13);
        EXPECT_EQ(f.lastArgs().at(1).toString(), QString::fromLatin1(c.from));
        EXPECT_EQ(f.lastArgs().at(2).toString(), QString::fromLatin1(c.to));
        EXPECT_EQ(f.lastArgs().at(3).toString(), QStringLiteral("1"));
        EXPECT_EQ(f.lastArgs().at(6).toString(), QStringLiteral(" 95"));
        EXPECT_EQ(f.previewed(), c.rows);
        EXPECT_EQ(f.cmdInsertAsnadMali->isEnabled(), c.rows);
        EXPECT_EQ(f.height(), c.rows ? accounting::frmSanadMasrafII::kExpandedHeight : accounting::frmSanadMasrafII::kCompactHeight);
        EXPECT_EQ(boxes.texts(), c.rows ? QStringList{} : QStringList{QStringLiteral("ديتايي وجود ندارد")});
    }
    // Receipts 12, 9953 to 9957 of kind 95, a debit and a credit line each, no closing row.
    EXPECT_EQ(f.result().rows().rowCount(), 12);
    EXPECT_NE(dbvalue::toText(f.result().rows().value(11, 8)), QStringLiteral("جمع"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali")), 6);
    // No kind picked: every listed kind's code goes.
    choose(f, 2, {});
    previewMonthly(f);
    QStringList codes;
    for (int i = 0; i < f.lstNoeKala->count(); ++i)
        codes << f.lstNoeKala->item(i)->text().section(QStringLiteral(" - "), 0, 0);
    EXPECT_EQ(f.lastArgs().at(6).toString(), u' ' + codes.join(QStringLiteral(" , ")));
    // A failing builder: its message and the error's own text.
    warehouse().executeBatch(QStringLiteral("DROP TABLE aCodingAsnad"));
    previewMonthly(f);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("ديتايي براي نمايش موجود نميباشد\r\n")));
    EXPECT_GT(boxes.texts().first().size(), 40);
    EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
}

TEST_F(MonthlySend, SendsTheMonthOnceThroughTheJournal)
{
    addFixture();
    setSabtSanad(0);
    auto &f = openMonthly();
    // No SabtSanad row: a message, nothing sent, the preview kept.
    setSabtSanad(QVariant());
    choose(f, 2);
    previewMonthly(f);
    const int before = inAccounting("Mali");
    sendMonthly(f);
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("SabtSanad")));
    EXPECT_EQ(inAccounting("Mali"), before);
    EXPECT_TRUE(f.cmdInsertAsnadMali->isEnabled());
    setSabtSanad(1);
    sendMonthly(f);
    ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("ثبت اسناد در مالي"));
    ASSERT_NE(f.importer(), nullptr);
    EXPECT_EQ(f.importer()->className(), QStringLiteral("AccountingDocImporter"));
    EXPECT_EQ(inAccounting("Mali"), before + 1);
    const qint32 doc = f.importer()->LastDocNo();
    EXPECT_EQ(text(QStringLiteral("SELECT Sharh FROM Mali..VemakAccDoc WHERE uniqueid = ?"), {doc}),
              QStringLiteral("سند رسيد وماک در ماه ارديبهشت وماک ") + f.dcbVemak->currentText() + QStringLiteral(" نوع وماک ") +
                  f.dcbNoeVemak->currentText());
    EXPECT_EQ(text(QStringLiteral("SELECT DocDate FROM Mali..VemakAccDoc WHERE uniqueid = ?"), {doc}), QStringLiteral("030231"));
    for (const char *sanad : {"951.101", "953.101", "957.101"})
        EXPECT_EQ(state(sanad), QStringLiteral("4|1|%1").arg(doc)) << sanad;
    EXPECT_EQ(state("958.101"), QStringLiteral("1|0|"));
    EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
    EXPECT_FALSE(f.previewed());
    // The month again: nothing is left to send.
    previewMonthly(f);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ديتايي وجود ندارد")});
    EXPECT_EQ(inAccounting("Mali"), before + 1);
}

TEST_F(MonthlySend, DocumentsTheMainScreenSentMeanwhileAreRefusedAtTheClaim)
{
    addFixture();
    setSabtSanad(0);
    auto &f = openMonthly();
    choose(f, 2);
    previewMonthly(f);
    ASSERT_TRUE(f.previewed());
    // Another client sends receipt 9953 from the main screen's preview.
    std::shared_ptr<datalib::Connection> other = tsOpen(folder.server(), QStringLiteral("Vemak"));
    datalib::Recordset rows = tsPreview(*other, QStringLiteral("9953"));
    accounting::TransferJournal journal(*other, [&](const accounting::SendTarget &target) { return tsOpen(folder.server(), target.key); });
    accimport::CurrentAccountingDocImporter importer;
    importer.AccountingConnection = tsOpen(folder.server(), QStringLiteral("Mali"));
    importer.SourceConnection = other.get();
    ASSERT_EQ(accounting::sendToAccounting(journal, *other, importer, QStringLiteral("Mali"), false, QStringLiteral("030230"),
                                           QStringLiteral("ارسال ديگر"), 12, rows, 1, QStringLiteral("OTHER-PC"))
                  .status,
              accounting::TransferSendResult::Sent);
    const int before = inAccounting("Mali");
    sendMonthly(f);
    EXPECT_EQ(boxes.texts().last(), kTsTaken + QStringLiteral("\r\nاسناد ثبت شده يا در حال ارسال:\r\n9953"));
    EXPECT_EQ(inAccounting("Mali"), before);
    EXPECT_EQ(state("954.101"), QStringLiteral("1|0|"));
    EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
}

// Both sending screens open on one session: each preview rewrites the session's kept rows, so
// a send from the screen whose preview is older marks nothing; the send from the screen that
// previewed last marks exactly the documents it imported.
TEST_F(MonthlySend, WithBothScreensOpenTheDocumentsMarkedAreTheDocumentsImported)
{
    addFixture();
    setSabtSanad(0);
    auto &transfer = openTransfer();
    std::unique_ptr<QWidget> monthlyWindow(vemak::test::openRegisteredScreen("frmSanadMasrafII"));
    auto &monthly = *static_cast<accounting::frmSanadMasrafII *>(monthlyWindow.get());
    monthly.documentDate()->setValue(QStringLiteral("030231"));
    const int before = inAccounting("Mali");
    // The main screen previews 9953, the monthly screen the month after it; the main screen sends.
    preview(transfer, false, {QStringLiteral("9953")});
    choose(monthly, 2);
    previewMonthly(monthly);
    ASSERT_TRUE(monthly.previewed());
    send(transfer);
    EXPECT_EQ(boxes.texts().value(1),
              QStringLiteral("پيش نمايش ديگري پس از پيش نمايش اين صفحه ساخته شده است؛ سندي ارسال نشد. دوباره «مشاهده» را بزنيد"));
    EXPECT_EQ(inAccounting("Mali"), before);
    for (const char *sanad : {"951.101", "953.101", "954.101", "957.101"})
        EXPECT_EQ(state(sanad), QStringLiteral("1|0|")) << sanad;
    EXPECT_TRUE(transfer.cmdInsertAsnadMali->isEnabled()) << "the preview stays for a new look";
    // The monthly screen previewed last: its send marks and links what it imported, and only that.
    sendMonthly(monthly);
    ASSERT_EQ(inAccounting("Mali"), before + 1);
    const QString doc = text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"));
    const QString imported = QStringLiteral("SELECT DISTINCT SanadSN FROM Mali..VemakAccDocLine WHERE uniqueid = %1").arg(doc);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM (%1) i").arg(imported)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VaziyateMali = 4 AND SanadSN IN (%1)").arg(imported)),
              count(QStringLiteral("SELECT COUNT(*) FROM (%1) i").arg(imported)));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT sanadid) FROM atblasnadmali WHERE accountid = %1").arg(doc)),
              count(QStringLiteral("SELECT COUNT(*) FROM (%1) i").arg(imported)));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atblasnadmali WHERE accountid = %1 AND sanadid NOT IN (%2)").arg(doc, imported)), 0);
    // The other way round: the monthly screen's older preview is not sent over the main screen's.
    choose(monthly, 2, {QStringLiteral("96 - نوع 96")});
    previewMonthly(monthly);
    ASSERT_TRUE(monthly.previewed());
    // 12 of this warehouse is sent: the main screen's preview keeps no row at all now.
    preview(transfer, false, {QStringLiteral("12")});
    ASSERT_FALSE(transfer.preview().previewed);
    sendMonthly(monthly);
    EXPECT_TRUE(boxes.texts().last().startsWith(QStringLiteral("پيش نمايش ديگري"))) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(inAccounting("Mali"), before + 1);
}

// Another clerk's money save of a previewed receipt committed after the builder read it, while
// the window lays its preview out: the check value came with the lines from the builder's own
// read, so the send is refused and nothing is posted, claimed, marked or linked. On both
// sending windows; the save placed before the session's next request after the builder's call
// (where the check value used to be read), and inside the call once its read has begun.
TEST_F(MonthlySend, AMoneySaveAfterTheBuildersReadRefusesTheSendOnBothWindows)
{
    addFixture();
    setSabtSanad(0);
    const QString refused = QStringLiteral("ارسال اسناد به مالي انجام نشد:\r\nسندي از اسناد پيش نمايش پس از آن دوباره ذخيره شده است؛ "
                                           "سندي ارسال نشد. دوباره «مشاهده» را بزنيد. شماره:\r\n9953");
    vemak::test::StatementLog log;
    const std::shared_ptr<datalib::Connection> embedded = core::session().gConnection;
    core::session().gConnection = log.open(folder.server(), "Vemak");
    const auto restore = qScopeGuard([embedded] { core::session().gConnection = embedded; });
    vemak::test::SecondClerk b(folder.server());
    std::unique_ptr<QWidget> transferWindow(vemak::test::openRegisteredScreen("frmSanadMasraf"));
    auto &transfer = *static_cast<frmSanadMasraf *>(transferWindow.get());
    transfer.fromDate()->setValue(QStringLiteral("030201"));
    transfer.toDate()->setValue(QStringLiteral("030230"));
    transfer.documentDate()->setValue(QStringLiteral("030230"));
    std::unique_ptr<QWidget> monthlyWindow(vemak::test::openRegisteredScreen("frmSanadMasrafII"));
    auto &monthly = *static_cast<accounting::frmSanadMasrafII *>(monthlyWindow.get());
    monthly.documentDate()->setValue(QStringLiteral("030231"));
    // The debit the preview's lines give receipt 9953.
    const auto previewedDebit = [](const datalib::Recordset &lines) {
        Decimal sum;
        const ResultSet &rs = lines.rows();
        for (int r = 0; r < rs.rowCount(); ++r)
            if (dbvalue::toText(rs.value(r, u"HiddenShomareh")) == u"9953")
                sum = sum + dbvalue::toDecimal(rs.value(r, u"بدهكار")).value_or(Decimal());
        return sum.normalized().toString();
    };
    const struct {
        const char *name;
        bool monthly;
        bool insideTheCall;
    } cases[] = {{"main window, after the builder's call", false, false},
                 {"main window, inside the builder's call", false, true},
                 {"monthly window, after the builder's call", true, false},
                 {"monthly window, inside the builder's call", true, true}};
    int other = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        other += 15;  // each case saves the receipt anew: 30 becomes 45, 60, 75, 90
        const auto save = moneySave("953.101", 30, other);
        const QString builder = c.monthly ? QStringLiteral("sp_AsnadMasrafT") : QStringLiteral("sp_ShowAsnadMasraf_17");
        const QString held = text(QStringLiteral("SELECT SUM(GheymateVaredeh) FROM aRialeSanad WHERE SanadID = 953.101"));
        const int documents = inAccounting("Mali");
        const int sends = count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali"));
        const int marked = count(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VaziyateMali = 4"));
        const int links = count(QStringLiteral("SELECT COUNT(*) FROM atblasnadmali"));
        bool saved = false;
        bool builderCalled = false;
        log.beforeEach([&](const QString &line) {
            if (c.insideTheCall || saved)
                return;
            if (builderCalled) {
                save(b.connection());
                saved = true;
            }
            builderCalled = line.compare(QStringLiteral("call ") + builder, Qt::CaseInsensitive) == 0;
        });
        const server::Procedure original = *server::findProcedure(builder);
        const auto unwrap = qScopeGuard([&] {
            server::registerProcedure(original);
            log.beforeEach({});
        });
        if (c.insideTheCall) {
            server::Procedure inside = original;
            inside.body = [&, body = original.body](server::ProcContext &pc) {
                pc.scalar(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad"));  // the call's read has begun
                save(b.connection());
                saved = true;
                return body(pc);
            };
            server::registerProcedure(inside);
        }
        if (c.monthly) {
            choose(monthly, 2);
            previewMonthly(monthly);
            ASSERT_TRUE(monthly.previewed());
            EXPECT_EQ(previewedDebit(monthly.result()), held);
            sendMonthly(monthly);
        } else {
            preview(transfer, false, {QStringLiteral("9953")});
            ASSERT_TRUE(transfer.preview().previewed);
            EXPECT_EQ(previewedDebit(transfer.preview().rows), held);
            send(transfer);
        }
        ASSERT_TRUE(saved);
        EXPECT_EQ(text(QStringLiteral("SELECT SUM(GheymateVaredeh) FROM aRialeSanad WHERE SanadID = 953.101")), QString::number(30 + other));
        EXPECT_EQ(boxes.texts().value(1), refused) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(inAccounting("Mali"), documents);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali")), sends);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMaliSanad")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VaziyateMali = 4")), marked);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atblasnadmali")), links);
        EXPECT_EQ(state("953.101"), QStringLiteral("1|0|"));
    }
}

// From the claim until the completion the documents of a send are kept as they are sent:
// another clerk's money save, row save and state change of a claimed document, and a
// pricing run of its warehouse type, placed by the statement log just before the session
// asks for the completion, are each refused naming the document, and change nothing (the
// run none of the other documents it values either); a save of a document outside the send
// is stored meanwhile. The accounting document then holds what the documents hold. On both
// sending windows.
TEST_F(MonthlySend, TheDocumentsOfASendInFlightAreKeptAsSentOnBothWindows)
{
    addFixture();
    setSabtSanad(0);
    // Receipts 9981 to 9983 in months 3 to 5; consumption issues (104) of 20 each: 9971 and
    // 9973 in month 2, 9972 in month 6, the type coded for kind 95.
    const struct {
        const char *sn;
        int type;
        qint64 number;
        const char *date;
    } more[] = {{"981.101", 1, 9981, "030310"}, {"982.101", 1, 9982, "030410"}, {"983.101", 1, 9983, "030510"},
                {"971.101", 104, 9971, "030220"}, {"972.101", 104, 9972, "030620"}, {"973.101", 104, 9973, "030221"}};
    for (const auto &d : more) {
        const QVariant sn = vemak::test::key(d.sn);
        const bool issue = d.type > 100;
        exec(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, Vaziyat, "
                            "VaziyateMali) VALUES (?, ?, 1.101, 1.101, ?, ?, ?, 4, 1)"),
             {sn, d.type, d.number, QString::fromLatin1(d.date), QString::fromLatin1(d.date)});
        exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, %1) VALUES (?, ?, 951.101, 1)")
                 .arg(issue ? QStringLiteral("MeghdareSadereh") : QStringLiteral("MeghdareVaredeh")),
             {sn, sn});
        exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, %1) VALUES (?, ?, ?, 20)")
                 .arg(issue ? QStringLiteral("GheymateSadereh") : QStringLiteral("GheymateVaredeh")),
             {sn, sn, sn});
    }
    // 9973 has no finance state yet: a pricing run values it (it keeps the others' values).
    exec(QStringLiteral("UPDATE aSanad SET VaziyateMali = 0 WHERE SanadSN = 973.101"));
    for (const auto &[sn, code, side] : {std::tuple{"971.101", "1104", 1}, std::tuple{"972.101", "2104", 0}})
        exec(QStringLiteral("INSERT INTO aCodingAsnad (CodingSanadSN, TarakoneshId, NoeKalaID, VemakId, CodMoein, BedBes) "
                            "VALUES (?, 104, 951.101, 1.101, ?, ?)"),
             {vemak::test::key(sn), QString::fromLatin1(code), side});
    vemak::test::StatementLog log;
    const std::shared_ptr<datalib::Connection> embedded = core::session().gConnection;
    core::session().gConnection = log.open(folder.server(), "Vemak");
    const auto restore = qScopeGuard([embedded, &log] {
        log.beforeEach({});
        core::session().gConnection = embedded;
    });
    vemak::test::SecondClerk b(folder.server());
    std::unique_ptr<QWidget> transferWindow(vemak::test::openRegisteredScreen("frmSanadMasraf"));
    auto &transfer = *static_cast<frmSanadMasraf *>(transferWindow.get());
    transfer.fromDate()->setValue(QStringLiteral("030201"));
    transfer.toDate()->setValue(QStringLiteral("030230"));
    transfer.documentDate()->setValue(QStringLiteral("030230"));
    std::unique_ptr<QWidget> monthlyWindow(vemak::test::openRegisteredScreen("frmSanadMasrafII"));
    auto &monthly = *static_cast<accounting::frmSanadMasrafII *>(monthlyWindow.get());
    monthly.documentDate()->setValue(QStringLiteral("030231"));
    // What a document holds, and every money value of the warehouse, read by the second clerk
    // (the session's own connection is inside its request when the log places the write).
    const auto bText = [&](const QString &sql, const QVariantList &params = {}) { return dbvalue::toText(b.scalar(sql, params)); };
    const auto holds = [&](const char *sn) -> QString {
        const QVariant k = vemak::test::key(sn);
        return bText(QStringLiteral("SELECT CAST(SUM(ISNULL(MeghdareVaredeh, 0) + ISNULL(MeghdareSadereh, 0)) AS varchar(20)) FROM aRadifeSanad "
                                   "WHERE SanadID = ?"),
                    {k}) +
               u'|' + bText(QStringLiteral("SELECT CAST(Vaziyat AS varchar(5)) + '/' + CAST(VaziyateMali AS varchar(5)) FROM aSanad WHERE SanadSN = ?"), {k}) +
               u'|' + bText(QStringLiteral("SELECT CAST(SUM(ISNULL(GheymateVaredeh, 0) + ISNULL(GheymateSadereh, 0)) AS varchar(30)) FROM aRialeSanad "
                                          "WHERE SanadID = ?"),
                           {k});
    };
    const auto allMoney = [&]() -> QString {
        return bText(QStringLiteral("SELECT CAST(COUNT(*) AS varchar(10)) + '/' + CAST(SUM(ISNULL(GheymateVaredeh, 0) + ISNULL(GheymateSadereh, 0)) "
                                    "AS varchar(30)) FROM aRialeSanad"));
    };
    const auto statement = [](const char *sql, const char *sn) {
        return [sql, sn](datalib::Connection &c) { c.Execute(QString::fromUtf8(sql), {vemak::test::key(sn)}); };
    };
    const auto pricingRun = [](datalib::Connection &c) {
        c.Execute(QStringLiteral("EXEC spm_INVCLC7 ?, '030630', '', ''"), {vemak::test::key("1.101")});
    };
    const char *const rowSave = "UPDATE aRadifeSanad SET MeghdareVaredeh = 5 WHERE SanadID = ?";
    const char *const stateChange = "UPDATE aSanad SET VaziyateMali = 2 WHERE SanadSN = ?";
    const struct {
        const char *name;
        bool monthly;
        int monthOrType;  // the monthly window's month; the main window's transaction type
        const char *number, *sn;
        std::function<void(datalib::Connection &)> write;
    } cases[] = {
        {"main window, a money save", false, 1, "9953", "953.101", moneySave("953.101", 30, 99)},
        {"main window, a row save", false, 1, "9954", "954.101", statement(rowSave, "954.101")},
        {"main window, a state change", false, 1, "9955", "955.101", statement(stateChange, "955.101")},
        {"main window, a pricing run of its type", false, 104, "9971", "971.101", pricingRun},
        {"monthly window, a money save", true, 3, "9981", "981.101", moneySave("981.101", 30, 99)},
        {"monthly window, a row save", true, 4, "9982", "982.101", statement(rowSave, "982.101")},
        {"monthly window, a state change", true, 5, "9983", "983.101", statement(stateChange, "983.101")},
        {"monthly window, a pricing run of its type", true, 6, "9972", "972.101", pricingRun},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool issue = QByteArray(c.sn).startsWith("97");
        const bool run = QByteArray(c.name).contains("pricing run");
        QString before, after, moneyBefore, moneyAfter, refusal;
        bool placed = false, outsideStored = false;
        log.beforeEach([&](const QString &line) {
            if (placed || !line.startsWith(QStringLiteral("call sp_ErsalAsnadMali_Complete"), Qt::CaseInsensitive))
                return;

            placed = true;
            before = holds(c.sn);
            moneyBefore = allMoney();
            try {
                c.write(b.connection());
            } catch (const DbError &e) {
                refusal = e.message();
            }
            after = holds(c.sn);
            moneyAfter = allMoney();
            // A document outside the send is saved meanwhile.
            b.execute(QStringLiteral("UPDATE aSanad SET Tozih = ? WHERE SanadSN = 958.101"), {QString::fromUtf8(c.name)});
            outsideStored = bText(QStringLiteral("SELECT Tozih FROM aSanad WHERE SanadSN = 958.101")) == QString::fromUtf8(c.name);
        });
        const int documents = inAccounting("Mali");
        if (c.monthly) {
            choose(monthly, c.monthOrType, {QStringLiteral("95 - نوع 95")}, issue ? 104 : 1);
            previewMonthly(monthly);
            ASSERT_TRUE(monthly.previewed());
            sendMonthly(monthly);
        } else {
            preview(transfer, false, {QString::fromLatin1(c.number)}, {QStringLiteral("95 ")}, c.monthOrType);
            ASSERT_TRUE(transfer.preview().previewed);
            send(transfer);
        }
        log.beforeEach({});
        ASSERT_TRUE(placed);
        const QString held = QStringLiteral("سند شماره %1 در حال ارسال به مالي است و تا پايان ارسال تغيير نمي كند").arg(QString::fromLatin1(c.number));
        // A pricing run keeps the values of a document with a finance state: it is refused only
        // where it would write the claimed document, and then whole.
        if (!run || !refusal.isEmpty()) {
            EXPECT_TRUE(refusal.contains(held)) << refusal.toStdString();
            EXPECT_EQ(moneyAfter, moneyBefore);
        }
        EXPECT_EQ(after, before);
        EXPECT_TRUE(outsideStored);
        // Sent as it is held: one accounting document, its debit the document's money.
        ASSERT_EQ(inAccounting("Mali"), documents + 1) << boxes.texts().join(u'|').toStdString();
        const QString doc = text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"));
        EXPECT_EQ(text(QStringLiteral("SELECT SUM(Bedehkar) FROM Mali..VemakAccDocLine WHERE uniqueid = ?"), {doc.toInt()}),
                  text(QStringLiteral("SELECT SUM(ISNULL(GheymateVaredeh, 0) + ISNULL(GheymateSadereh, 0)) FROM aRialeSanad WHERE SanadID = ?"),
                       {vemak::test::key(c.sn)}));
        EXPECT_EQ(state(c.sn), QStringLiteral("4|1|%1").arg(doc));
        // Once sent, the write goes through (a pricing run keeps a handed-over document's values).
        EXPECT_NO_THROW(c.write(b.connection()));
    }
    // The issue outside the sends is valued by the runs.
    EXPECT_NE(text(QStringLiteral("SELECT GheymateSadereh FROM aRialeSanad WHERE SanadID = 973.101")), QStringLiteral("20"));
}

// A claim holds until it is settled: while a live send's claim stands another clerk's save of
// a claimed document is refused as in progress, after the release it is stored; a claim of a
// session the register knows closed is refused as cut off, naming the document and how it is
// finished, until a recovery settles it (a send that never reached accounting: released).
TEST_F(TransferSend, AClaimHoldsUntilItIsSettledWhetherItsSessionIsAliveOrNot)
{
    addFixture();
    setSabtSanad(0);
    std::shared_ptr<datalib::Connection> other = tsOpen(folder.server(), QStringLiteral("Vemak"));
    const datalib::Recordset rows = tsPreview(*other, QStringLiteral("9957"));
    accounting::TransferJournal journal(*other, [&](const accounting::SendTarget &target) { return tsOpen(folder.server(), target.key); });
    const QString key = QStringLiteral("released-send");
    ASSERT_EQ(journal.claim(key, QStringLiteral("Mali"), 1, QStringLiteral("OTHER-PC"), accounting::sentDocumentKeys(rows), QString()),
              accounting::TransferJournal::Claim::Made);
    vemak::test::SecondClerk b(folder.server());
    const auto save = [&](int value) {
        b.execute(QStringLiteral("UPDATE aRialeSanad SET GheymateVaredeh = ? WHERE SanadID = 957.101"), {value});
    };
    const auto refusal = [&](int value) -> QString {
        try {
            save(value);
        } catch (const DbError &e) {
            return e.message();
        }
        return QStringLiteral("(stored)");
    };
    EXPECT_EQ(refusal(18), QStringLiteral("سند شماره 9957 در حال ارسال به مالي است و تا پايان ارسال تغيير نمي كند؛ چيزي ذخيره نشد."));
    EXPECT_EQ(text(QStringLiteral("SELECT GheymateVaredeh FROM aRialeSanad WHERE SanadID = 957.101")), QStringLiteral("17"));
    journal.complete(key, 0);
    EXPECT_NO_THROW(save(19));
    EXPECT_EQ(text(QStringLiteral("SELECT GheymateVaredeh FROM aRialeSanad WHERE SanadID = 957.101")), QStringLiteral("19"));
    EXPECT_EQ(state("957.101"), QStringLiteral("1|0|"));
    // A claim whose session the register knows closed (no open session has its number).
    exec(QStringLiteral("INSERT INTO aErsalAsnadMali (SendKey, ConnectionKey, UserID, SessionSpid, ClaimedAt, State) "
                        "VALUES ('dead', 'Mali', 2, 987654, 'then', 1)"));
    exec(QStringLiteral("INSERT INTO aErsalAsnadMaliSanad (SanadID, SendKey) VALUES (957.101, 'dead')"));
    EXPECT_EQ(refusal(21), QStringLiteral("ارسال سند شماره 9957 به مالي نيمه تمام قطع شده است و سند تا پايان آن تغيير نمي كند؛ "
                                          "هرگاه آن مالي در دسترس باشد، با ورود دوباره به سيستم يا باز كردن صفحه ارسال اسناد به مالي، ارسال تمام مي شود. "
                                          "چيزي ذخيره نشد."));
    EXPECT_EQ(text(QStringLiteral("SELECT GheymateVaredeh FROM aRialeSanad WHERE SanadID = 957.101")), QStringLiteral("19"));
    // Its key never reached accounting: the recovery releases it, and the save is stored.
    EXPECT_TRUE(journal.recover().isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT State FROM aErsalAsnadMali WHERE SendKey = 'dead'")), QStringLiteral("9"));
    EXPECT_NO_THROW(save(21));
    EXPECT_EQ(text(QStringLiteral("SELECT GheymateVaredeh FROM aRialeSanad WHERE SanadID = 957.101")), QStringLiteral("21"));
    EXPECT_EQ(state("957.101"), QStringLiteral("1|0|"));
}

// A send cut off before its import, its claim recording the accounting database another client
// named, settled where the definition opens this folder's "Mali": the same folder however it
// is spelled (its path, a trailing slash, a symbolic link, "embedded:" for the folder that keeps
// the claim, outer spaces and the database's letter case), from either side, is the same
// database: the key is voided there and the claim released. A folder whose path differs only
// in letter case is another folder on this file system, there or not: the claim stays held
// and nothing is voided in the folder the definition opens. A customer server's names are
// the server's own, in any letter case and with outer spaces.
TEST_F(TransferSend, AnAccountingDatabaseIsKnownByItsFolderAndACustomerServerByItsName)
{
    addFixture();
    const QString path = folder.path();
    vemak::test::TempDir links;
    const QString link = links.file(QStringLiteral("data"));
    ASSERT_TRUE(QFile::link(path, link));
    const QFileInfo info(path);
    QString swapped = info.fileName();
    for (QChar &ch : swapped)
        ch = ch.isUpper() ? ch.toLower() : ch.toUpper();
    const QString otherCase = info.dir().filePath(swapped);
    ASSERT_NE(otherCase, path);
    ASSERT_TRUE(QDir().mkpath(otherCase));
    const auto removeOtherCase = qScopeGuard([&] { QDir(otherCase).removeRecursively(); });
    QString firstSwapped = info.fileName();
    firstSwapped[0] = firstSwapped[0].isUpper() ? firstSwapped[0].toLower() : firstSwapped[0].toUpper();
    const QString goneCase = info.dir().filePath(firstSwapped);
    ASSERT_FALSE(QFileInfo::exists(goneCase));
    const QString embedded = QStringLiteral("embedded:");
    const struct {
        const char *name;
        QString recorded;  // the claim's record: server, then database
        QString recordedDatabase;
        QString defined;  // the folder the definition opens, as this client names it
        bool same;
    } cases[] = {
        {"the same path", embedded + path, QStringLiteral("Mali"), embedded + path, true},
        {"a trailing slash", embedded + path + u'/', QStringLiteral("Mali"), embedded + path, true},
        {"through a symbolic link", embedded + link, QStringLiteral("Mali"), embedded + path, true},
        {"the definition through a symbolic link", embedded + path, QStringLiteral("Mali"), embedded + link, true},
        {"this data folder", embedded, QStringLiteral("Mali"), embedded + path, true},
        {"outer spaces, the database in another case", QStringLiteral("  ") + embedded + path + QStringLiteral(" "), QStringLiteral(" mALI "),
         embedded + path, true},
        {"a folder whose path differs only in letter case", embedded + otherCase, QStringLiteral("Mali"), embedded + path, false},
        {"such a folder no longer there", embedded + goneCase, QStringLiteral("Mali"), embedded + path, false},
    };
    std::shared_ptr<datalib::Connection> other = tsOpen(folder.server(), QStringLiteral("Vemak"));
    int spid = 987600;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QStringLiteral("spelling-%1").arg(++spid);
        exec(QStringLiteral("INSERT INTO aErsalAsnadMali (SendKey, ConnectionKey, UserID, SessionSpid, ClaimedAt, State, ConnectionLocation, "
                            "ConnectionServer, ConnectionDatabase) VALUES (?, 'Mali', 2, ?, 'then', 1, 1.101, ?, ?)"),
             {key, spid, c.recorded, c.recordedDatabase});
        exec(QStringLiteral("INSERT INTO aErsalAsnadMaliSanad (SanadID, SendKey) VALUES (957.101, ?)"), {key});
        accounting::TransferJournal journal(
            *other, [&](const accounting::SendTarget &target) { return tsOpen(c.defined, target.key); }, dec("1.101"));
        const QList<accounting::UnsettledSend> left = journal.settleEach({{key, {dec("1.101"), QStringLiteral("Mali"), {c.recorded, c.recordedDatabase}}}});
        EXPECT_EQ(left.size(), c.same ? 0 : 1);
        EXPECT_EQ(text(QStringLiteral("SELECT State FROM aErsalAsnadMali WHERE SendKey = ?"), {key}), c.same ? QStringLiteral("9") : QStringLiteral("1"));
        EXPECT_EQ(text(QStringLiteral("SELECT CAST(State AS varchar(5)) FROM Mali..VemakAccSendKey WHERE SendKey = ?"), {key}),
                  c.same ? QStringLiteral("2") : QString())
            << "voided in the database the definition opens";
        if (!c.same && left.size() == 1) {
            EXPECT_EQ(left.first().elsewhere.server, c.defined);
            EXPECT_EQ(left.first().documents, QStringList{QStringLiteral("9957")});
        }
        exec(QStringLiteral("DELETE FROM aErsalAsnadMaliSanad WHERE SendKey = ?"), {key});
    }
    // A customer server: its names as the server knows them.
    const accounting::AccountingDatabase customer{QStringLiteral("ACC-SRV\\SQL2008"), QStringLiteral("Mali")};
    const struct {
        accounting::AccountingDatabase named;
        bool same;
    } servers[] = {
        {{QStringLiteral(" acc-srv\\sql2008  "), QStringLiteral("MALI ")}, true},
        {{QStringLiteral("ACC-SRV\\SQL2012"), QStringLiteral("Mali")}, false},
        {{QStringLiteral("ACC-SRV\\SQL2008"), QStringLiteral("MasterData")}, false},
        {{embedded + QStringLiteral("ACC-SRV\\SQL2008"), QStringLiteral("Mali")}, false},
    };
    for (const auto &c : servers) {
        SCOPED_TRACE(c.named.server.toStdString() + "/" + c.named.database.toStdString());
        EXPECT_EQ(customer.sameAs(c.named), c.same);
        EXPECT_EQ(c.named.sameAs(customer), c.same);
    }
}

// A folder made before the claim recorded its location opens: its journal gets the column at
// the upgrade, and a claim it held (no location) is named stale without one, to be settled
// with the settling location's definition as before.
TEST(TransferSendFolder, AFolderMadeBeforeTheClaimsLocationOpensAndKeepsItsClaims)
{
    test::TestDataFolder older;
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(older.path()).filePath(QStringLiteral("Vemak.sqlite")).toUtf8().constData(), &db), SQLITE_OK);
        // The journal as such a folder has it (made anew: an alteration would check the
        // server's views, whose functions only the server has).
        for (const char *sql : {"DROP TABLE aErsalAsnadMali",
                                "CREATE TABLE aErsalAsnadMali (SendKey varchar(40) NOT NULL PRIMARY KEY, ConnectionKey varchar(50) NOT NULL, "
                                "UserID int NOT NULL, HostName varchar(128) NULL, SessionSpid bigint NOT NULL, ClaimedAt varchar(30) NOT NULL, "
                                "State smallint NOT NULL DEFAULT 1, AccDocID int NULL)",
                                "INSERT INTO aErsalAsnadMali (SendKey, ConnectionKey, UserID, SessionSpid, ClaimedAt, State) "
                                "VALUES ('before', 'Mali', 1, 987654, 'then', 1)",
                                "UPDATE _vemak_meta SET value = 'before' WHERE key = 'schema_hash'"})
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << " " << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    std::shared_ptr<datalib::Connection> warehouse = tsOpen(older.server(), QStringLiteral("Vemak"));
    EXPECT_EQ(dbvalue::toText(warehouse->scalar(QStringLiteral("SELECT ConnectionKey + '/' + ISNULL(CAST(ConnectionLocation AS varchar(20)), 'none') "
                                                               "FROM aErsalAsnadMali WHERE SendKey = 'before'"))),
              QStringLiteral("Mali/none"));
    // Its claims then record the location.
    warehouse->Execute(QStringLiteral("UPDATE aErsalAsnadMali SET ConnectionLocation = 1.101 WHERE SendKey = 'before'"));
    EXPECT_EQ(dbvalue::toText(warehouse->scalar(QStringLiteral("SELECT ConnectionLocation FROM aErsalAsnadMali WHERE SendKey = 'before'"))),
              QStringLiteral("1.101"));
}

TEST_F(MonthlySend, AClientKilledMidSendIsSettledWhenTheScreenOpens)
{
    addFixture();
    setSabtSanad(0);
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kTsFolderVariable), folder.server());
    env.insert(QString::fromLatin1(kTsStopVariable), QStringLiteral("imported"));
    env.insert(QString::fromLatin1(kTsNumbersVariable), QStringLiteral("9953"));
    {
        vemak::test::LineChild child(QString::fromLatin1(kTsSenderRole), env);
        ASSERT_FALSE(child.waitFor(QStringLiteral("ready")).isEmpty()) << child.output();
        child.send(QStringLiteral("go"));
        ASSERT_FALSE(child.waitFor(QStringLiteral("stopped")).isEmpty()) << child.output();
    }
    EXPECT_EQ(state("953.101"), QStringLiteral("1|0|"));
    boxes.clear();
    auto &f = openMonthly();
    tsSettlementWait();  // the window's settlement runs off its thread
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QString made = text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"));
    EXPECT_EQ(state("953.101"), QStringLiteral("4|1|%1").arg(made));
    // The month no longer offers the document the recovery completed.
    choose(f, 2);
    previewMonthly(f);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali WHERE sanadid = 953.101")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali")), 5);
}

TEST_F(MonthlySend, CorpusTextsOfTheMonthlyScreenRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    addFixture();
    const std::vector<vemak::test::CorpusEntry> entries =
        vemak::test::corpusEntriesOf({QStringLiteral("frmSanadMasrafII"), QStringLiteral("mnuSanadMasraf")});
    ASSERT_EQ(entries.size(), 9u);
    for (const vemak::test::CorpusEntry &e : entries) {
        SCOPED_TRACE(vemak::test::corpusPlace(e));
        EXPECT_NO_THROW(vemak::test::translateEntry(e));
        QString sql = e.text;
        sql.replace(QStringLiteral("{gUserID}"), QStringLiteral("1"))
            .replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{Input}"), QStringLiteral("1"))
            .replace(QStringLiteral("{from}"), QStringLiteral("030201"))
            .replace(QStringLiteral("{to}"), QStringLiteral("030231"))
            .replace(QStringLiteral("{transactions}"), QStringLiteral("1"))
            .replace(QStringLiteral("{warehouse}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{warehouse type}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{goods kinds}"), QStringLiteral(" 95"));
        datalib::Recordset rs;
        ASSERT_NO_THROW(rs = warehouse().Execute(sql));
        if (e.kind == u"exec")
            EXPECT_EQ(rs.rows().rowCount(), 12);
        else
            EXPECT_GT(rs.rows().rowCount(), 0);
    }
}

// The session of the sending windows opened again between the preview and the send: another
// screen's save after the user mended a file that every connection of the program had opened
// read-only (SQLite keeps a -shm so; the file layer holds the warehouse's -wal so here). The
// preview's kept rows went with the old connection.
class SendAfterReopening : public MonthlySend {
protected:
    void SetUp() override
    {
        m_disk = std::make_unique<test::ClosedDisk>();  // before the program's connections open
        MonthlySend::SetUp();
    }
    void TearDown() override
    {
        MonthlySend::TearDown();
        m_disk.reset();
    }
    void reopenEverySession() { ASSERT_EQ(test::reopenEverySession(folder.path()), QString()); }
    int sends() { return count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali")); }
    std::unique_ptr<test::ClosedDisk> m_disk;
};

// «مشاهده», the session opened again, «ارسال»: the window says the preview must be made
// again, shows it no more and keeps «ارسال» closed; nothing is claimed or sent. «مشاهده»
// again and «ارسال»: sent once. A session that never made the preview's table keeps SQLite's
// answer.
TEST_F(SendAfterReopening, ThePreviewGoneWithTheSessionIsToldAndMadeAgainBeforeTheSend)
{
    addFixture();
    setSabtSanad(0);
    auto &f = openTransfer();
    preview(f, false, {QStringLiteral("9953")});
    ASSERT_TRUE(f.cmdInsertAsnadMali->isEnabled());
    const int documents = inAccounting("Mali");
    const int journal = sends();
    reopenEverySession();
    send(f);
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.texts().last(), accounting::kPreviewGone);
    EXPECT_EQ(boxes.shown().last().title, f.windowTitle());
    EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
    EXPECT_FALSE(f.preview().previewed);
    EXPECT_EQ(f.preview().rows.rows().rowCount(), 0);
    EXPECT_EQ(f.Viewer()->FlexGrid()->Rows() - f.Viewer()->FlexGrid()->FixedRows(), 0) << "the grid shows no line";
    EXPECT_EQ(sends(), journal) << "nothing claimed";
    EXPECT_EQ(inAccounting("Mali"), documents);
    EXPECT_EQ(state("953.101"), QStringLiteral("1|0|"));

    preview(f, false, {QStringLiteral("9953")});
    send(f);
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(inAccounting("Mali"), documents + 1);
    EXPECT_EQ(sends(), journal + 1);
    EXPECT_EQ(state("953.101"), QStringLiteral("4|1|%1").arg(f.importer()->LastDocNo()));

    // A session whose preview table was never made.
    std::shared_ptr<datalib::Connection> fresh = open("Vemak");
    QString flag;
    try {
        fresh->CallSP(QStringLiteral("sp_CheckErsalAsnad"), {datalib::SpArg::out(flag)});
        ADD_FAILURE() << "no preview table";
    } catch (const DbError &e) {
        EXPECT_NE(e.code(), kDbSessionTableGone);
        EXPECT_EQ(e.message(), QStringLiteral("no such table: temp.#TmpAsnadMali"));
    }
}

// The monthly window alike.
TEST_F(SendAfterReopening, TheMonthlyWindowClearsAPreviewGoneWithTheSession)
{
    addFixture();
    setSabtSanad(1);
    auto &f = openMonthly();
    choose(f, 2);
    previewMonthly(f);
    ASSERT_TRUE(f.cmdInsertAsnadMali->isEnabled());
    const int documents = inAccounting("Mali");
    const int journal = sends();
    reopenEverySession();
    sendMonthly(f);
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.texts().last(), accounting::kPreviewGone);
    EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
    EXPECT_FALSE(f.previewed());
    EXPECT_EQ(f.height(), accounting::frmSanadMasrafII::kCompactHeight);
    EXPECT_EQ(sends(), journal);
    EXPECT_EQ(inAccounting("Mali"), documents);
    previewMonthly(f);
    sendMonthly(f);
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(inAccounting("Mali"), documents + 1);
    EXPECT_EQ(state("953.101"), QStringLiteral("4|1|%1").arg(f.importer()->LastDocNo()));
}

// What a settlement that cannot reach the factory's accounting ("Mali" of location 1.101) tells.
const QString kHeldAtFactory = QStringLiteral(
    "اسناد در ارسال نيمه تمام به مالي مانده اند و تا پايان آن تغيير نمي كنند: مالي محل «وماک كارخانه» با كليد اتصال Mali "
    "در دسترس نيست؛ آن را برقرار كنيد يا هرگاه در دسترس شد دوباره وارد سيستم شويد. شماره:\r\n%1");

// Both sending windows' sends, killed after the accounting document was made and before the
// completion, and killed before the import: another clerk's money save, row save and finance
// state change of a claimed document are each refused as a send cut off, naming it and how to
// finish it, and change nothing. The next login settles the claim once the window is shown
// (the launcher's, then changes of user): the documents imported are marked sent and their
// accounting lines hold what they hold, those never imported are released; the same saves are
// then stored.
TEST_F(SendSettledAtLogin, ACutOffSendHoldsItsDocumentsUntilALoginSettlesIt)
{
    const struct {
        const char *name;
        const char *stop;
        const char *numbers;
        int month;
        std::vector<const char *> sanads;
        bool imported;
    } cases[] = {
        {"main window, cut off after the import", "imported", "9953,9954", 0, {"953.101", "954.101"}, true},
        {"monthly window, cut off after the import", "imported", "", 3, {"981.101"}, true},
        {"main window, cut off before the import", "claimed", "9955", 0, {"955.101"}, false},
        {"monthly window, cut off before the import", "claimed", "", 4, {"982.101"}, false},
    };
    bool first = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int documents = inAccounting();
        cutOff(c.stop, QString::fromLatin1(c.numbers), c.month);
        ASSERT_EQ(claims(), int(c.sanads.size()));
        const QVariant k = vemak::test::key(c.sanads.front());
        const QString number = text(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {k});
        const QString cutOffText = QString::fromUtf16(server::kSendCutOffHeld).arg(number);
        const QString before = holds(k);
        EXPECT_EQ(otherClerksSaves(c.sanads.front()), QStringList(3, cutOffText));
        EXPECT_EQ(holds(k), before);
        EXPECT_TRUE(cutOffText.contains(number) && cutOffText.contains(QStringLiteral("ورود دوباره")));

        // The login leaves the settlement to the shown window.
        boxes.clear();
        if (first)
            launcherLogin();
        else
            changeUser(c.month > 0 ? QStringLiteral("2") : QStringLiteral("1"), c.month > 0 ? vemak::test::kClerkPassword : vemak::test::kAdminPassword);
        EXPECT_EQ(claims(), int(c.sanads.size())) << "settled before the window was shown";
        if (first)
            window->show();
        first = false;
        settle();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(claims(), 0);
        EXPECT_EQ(inAccounting(), documents + (c.imported ? 1 : 0));
        const QString made = text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"));
        for (const char *sn : c.sanads) {
            SCOPED_TRACE(sn);
            EXPECT_EQ(state(sn), c.imported ? QStringLiteral("4|1|%1").arg(made) : QStringLiteral("1|0|"));
            if (c.imported)
                EXPECT_EQ(text(QStringLiteral("SELECT SUM(Bedehkar) FROM Mali..VemakAccDocLine WHERE uniqueid = ? AND SanadSN = ?"),
                               {made.toInt(), vemak::test::key(sn)}),
                          text(QStringLiteral("SELECT SUM(GheymateVaredeh) FROM aRialeSanad WHERE SanadID = ?"), {vemak::test::key(sn)}));
        }
        // Settled, nothing is refused (the money save keeps a handed-over document's values).
        const QString money = before.section(u'|', 2);
        EXPECT_EQ(otherClerksSaves(c.sanads.front()), QStringList(3, QString()));
        EXPECT_EQ(holds(k), QStringLiteral("5|4/2|") + (c.imported ? money : QStringLiteral("129")));
    }
}

// Accounting cannot be reached at the login: the window opens as without a claim (nothing of
// the settlement runs before it is shown), then the failure is told in one message naming the
// documents held and the accounting, not in the connection's words, and the documents stay
// refused. The login after accounting is back settles the claim.
TEST_F(SendSettledAtLogin, WithAccountingUnreachableTheWindowOpensTellsItAndTheDocumentsStayHeld)
{
    cutOff("imported", QStringLiteral("9956"));
    const int documents = inAccounting();
    std::shared_ptr<datalib::Connection> common = openCommon();
    const QString away = QStringLiteral("UPDATE uConnection SET DatabaseName = ? WHERE ConnectionKey = 'Mali' AND SystemLocationID = 1.101");
    common->Execute(away, {QStringLiteral("MaliGone")});
    QElapsedTimer timer;
    timer.start();
    launcherLogin();
    const qint64 loginMs = timer.elapsed();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(claims(), 1);
    window->show();
    settle();
    ASSERT_EQ(boxes.texts(), QStringList{kHeldAtFactory.arg(QStringLiteral("9956"))});
    EXPECT_EQ(boxes.shown().last().title, QStringLiteral("سيستم وماک"));
    EXPECT_EQ(claims(), 1);
    EXPECT_EQ(state("956.101"), QStringLiteral("1|0|"));
    EXPECT_EQ(otherClerksSaves("956.101"), QStringList(3, QString::fromUtf16(server::kSendCutOffHeld).arg(QStringLiteral("9956"))));
    EXPECT_EQ(holds(vemak::test::key("956.101")), QStringLiteral("1|4/1|16"));

    common->Execute(away, {QStringLiteral("Mali")});
    boxes.clear();
    timer.restart();
    changeUser(QStringLiteral("2"), vemak::test::kClerkPassword);
    const qint64 changeMs = timer.elapsed();
    settle();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(inAccounting(), documents);
    EXPECT_EQ(state("956.101"), QStringLiteral("4|1|%1").arg(text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"))));
    RecordProperty("launcher_login_ms_with_accounting_unreachable", int(loginMs));
    RecordProperty("change_of_user_ms", int(changeMs));
}

// Two programs log in at once over one cut-off send: one settles it, the other finds it
// settled; one accounting document, its documents marked and linked once, and neither says
// anything.
TEST_F(SendSettledAtLogin, TwoProgramsLoggingInAtOnceSettleACutOffSendOnce)
{
    cutOff("imported", QStringLiteral("9957,12"));
    const int documents = inAccounting();
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kTsProgramVariable), programDir.path());
    env.insert(QString::fromLatin1(kTsWordsVariable),
               QStringLiteral("1  ") + session::securityAgent().credentialFor(QStringLiteral("1"), vemak::test::kAdminPassword));
    vemak::test::LineChild a(QString::fromLatin1(kTsLoginRole), env);
    vemak::test::LineChild b(QString::fromLatin1(kTsLoginRole), env);
    ASSERT_FALSE(a.waitFor(QStringLiteral("ready")).isEmpty()) << a.output();
    ASSERT_FALSE(b.waitFor(QStringLiteral("ready")).isEmpty()) << b.output();
    a.send(QStringLiteral("go"));
    b.send(QStringLiteral("go"));
    // Each says nothing: its line carries no message.
    EXPECT_EQ(a.waitFor(QStringLiteral("done"), 60000).trimmed(), QStringLiteral("done")) << a.output();
    EXPECT_EQ(b.waitFor(QStringLiteral("done"), 60000).trimmed(), QStringLiteral("done")) << b.output();
    EXPECT_TRUE(a.finish()) << a.output();
    EXPECT_TRUE(b.finish()) << b.output();
    EXPECT_EQ(inAccounting(), documents);
    const QString made = text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"));
    EXPECT_EQ(state("957.101"), QStringLiteral("4|1|%1").arg(made));
    EXPECT_EQ(state("951.101"), QStringLiteral("4|1|%1").arg(made));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM atblasnadmali WHERE accountid = ?"), {made.toInt()}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali WHERE State = 4 AND AccDocID = ?"), {made.toInt()}), 1);
    EXPECT_EQ(claims(), 0);
}

// With no claim to settle a login adds one read, the stale sends' (counted on the logged
// warehouse session of changes of user with and without the follow-up, the login as it was
// without one); the logins and the read are timed.
TEST_F(SendSettledAtLogin, ALoginWithNothingToSettleAddsOneRead)
{
    vemak::test::StatementLog log;
    openCommon()->Execute(QStringLiteral("UPDATE uConnection SET ServerName = ? WHERE ConnectionKey = 'Main' AND SystemLocationID = 1.101"),
                          {QString(vemak::test::StatementLog::kPrefix.toString() + folder.server())});
    launcherLogin();
    window->show();
    settle();
    ASSERT_FALSE(log.lines().isEmpty()) << "the warehouse session is not the logged one";
    QList<qint64> with, without;
    QStringList withLines, withoutLines;
    for (int round = 0; round < 6; ++round) {
        const bool followUp = round % 2 == 0;
        session::setLoginFollowUp(followUp ? session::LoginFollowUp(accounting::settlementAfterLogin) : session::LoginFollowUp());
        log.clear();
        QElapsedTimer timer;
        timer.start();
        changeUser(round % 4 < 2 ? QStringLiteral("2") : QStringLiteral("1"), round % 4 < 2 ? vemak::test::kClerkPassword : vemak::test::kAdminPassword);
        (followUp ? with : without) << timer.nsecsElapsed() / 1000;
        settle();
        (followUp ? withLines : withoutLines) = log.lines();
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(withLines.size(), withoutLines.size() + 1) << withLines.join(u'\n').toStdString();
    EXPECT_EQ(log.find(QStringLiteral("sp_ErsalAsnadMali_Stale")), -1) << "the last login was without it";
    QStringList added = withLines;
    for (const QString &line : withoutLines)
        added.removeOne(line);
    ASSERT_EQ(added.size(), 1) << added.join(u'\n').toStdString();
    EXPECT_TRUE(added.first().contains(QStringLiteral("sp_ErsalAsnadMali_Stale"), Qt::CaseInsensitive)) << added.first().toStdString();
    // The follow-up's own cost, what the login adds.
    QList<qint64> check;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(accounting::settlementAfterLogin()) << "nothing to settle";
        check << timer.nsecsElapsed() / 1000;
    }
    std::sort(with.begin(), with.end());
    std::sort(without.begin(), without.end());
    std::sort(check.begin(), check.end());
    RecordProperty("login_us_median_with_follow_up", QString::number(with.at(1)).toStdString());
    RecordProperty("login_us_median_without", QString::number(without.at(1)).toStdString());
    RecordProperty("follow_up_us_median", QString::number(check.at(10)).toStdString());
    std::printf("login with the settlement's read: %lld us, without: %lld us (medians of 3); the read alone: %lld us (median of 21)\n",
                with.at(1), without.at(1), check.at(10));
}

// A send of the factory (location 1.101) cut off after its import, then a change of location
// to the head office (2.101), whose "Mali" names another accounting database or nothing: the
// claim is settled against the factory's accounting, the one it was imported into (its
// documents marked sent, linked to that one document, its lines what they hold), the other
// accounting's send keys are untouched, nothing is said, and a new send of those documents is
// refused as sent.
TEST_F(SendSettledAtLogin, ACutOffSendIsSettledAgainstTheAccountingItWasSentToFromAnotherLocation)
{
    const struct {
        const char *name;
        const char *headOffice;  // what is done to the head office's "Mali"
        const char *numbers;
        std::vector<const char *> sanads;
    } cases[] = {
        {"the head office names another accounting database",
         "UPDATE uConnection SET DatabaseName = 'MasterData' WHERE ConnectionKey = 'Mali' AND SystemLocationID = 2.101", "9953,9954",
         {"953.101", "954.101"}},
        {"the head office has no such definition", "DELETE FROM uConnection WHERE ConnectionKey = 'Mali' AND SystemLocationID = 2.101",
         "9955", {"955.101"}},
    };
    launcherLogin();
    window->show();
    settle();
    // The administrator may work at the head office too (given after the login, which would
    // otherwise ask which location).
    std::shared_ptr<datalib::Connection> common = openCommon();
    common->Execute(QStringLiteral("INSERT INTO uUserAccess (UserAccessSN, UserID, SystemLocationID, UserGroupID) VALUES (6.101, 1, 2.101, 4.101)"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(core::session().gLocationSN, dec("1.101"));
        cutOff("imported", QString::fromLatin1(c.numbers), 0, "1.101");
        ASSERT_EQ(claims(), int(c.sanads.size()));
        common->Execute(QString::fromLatin1(c.headOffice));
        const int documents = inAccounting();
        const QString otherKeys = sendKeys("MasterData");
        const int otherDocuments = count(QStringLiteral("SELECT COUNT(*) FROM MasterData..VemakAccDoc"));

        boxes.clear();
        changeLocation("2.101");
        settle();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(claims(), 0);
        EXPECT_EQ(inAccounting(), documents);
        const QString made = text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali WHERE State = 4 AND AccDocID = ?"), {made.toInt()}), 1);
        QStringList numbers;
        for (const char *sn : c.sanads) {
            SCOPED_TRACE(sn);
            const QVariant k = vemak::test::key(sn);
            EXPECT_EQ(state(sn), QStringLiteral("4|1|%1").arg(made));
            EXPECT_EQ(text(QStringLiteral("SELECT SUM(Bedehkar) FROM Mali..VemakAccDocLine WHERE uniqueid = ? AND SanadSN = ?"), {made.toInt(), k}),
                      text(QStringLiteral("SELECT SUM(GheymateVaredeh) FROM aRialeSanad WHERE SanadID = ?"), {k}));
            numbers << text(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {k});
        }
        EXPECT_EQ(sendKeys("MasterData"), otherKeys) << "the head office's accounting was asked";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MasterData..VemakAccDoc")), otherDocuments);
        // A new send of them is refused as sent, naming them.
        QStringList taken;
        QStringList keys;
        for (const char *sn : c.sanads)
            keys << QString::fromLatin1(sn);
        const datalib::Recordset found =
            vemak->SPRecordset(QStringLiteral("sp_ErsalAsnadMali_Taken"), {datalib::SpArg::in(keys.join(u','), DbType::Text)});
        for (const auto &row : found.rows().rows)
            taken << dbvalue::toText(row.value(0));
        EXPECT_EQ(taken, numbers);

        changeLocation("1.101");
        settle();
    }
}

// The factory's "Mali" definition removed after its send was cut off: the login leaves the
// documents refused, voids and releases nothing, and tells a user with the right to send, in
// one message, which documents stay held and that the factory's accounting cannot be reached
// (no box of the connection's own); a clerk without the right is told nothing. Once the
// definition is back the next login settles the claim.
TEST_F(SendSettledAtLogin, ARemovedDefinitionKeepsTheDocumentsHeldAndTellsOnlyWhoMaySend)
{
    cutOff("imported", QStringLiteral("9956,9957"), 0, "1.101");
    const int documents = inAccounting();
    const QString keys = sendKeys("Mali");
    // Removed: the row is kept under another key, to be put back.
    std::shared_ptr<datalib::Connection> common = openCommon();
    const QString rename = QStringLiteral("UPDATE uConnection SET ConnectionKey = ? WHERE ConnectionKey = ? AND SystemLocationID = 1.101");
    common->Execute(rename, {QStringLiteral("MaliKept"), QStringLiteral("Mali")});

    launcherLogin();
    window->show();
    settle();
    EXPECT_EQ(boxes.texts(), QStringList{kHeldAtFactory.arg(QStringLiteral("9956\r\n9957"))});
    EXPECT_EQ(claims(), 2);
    EXPECT_EQ(state("956.101"), QStringLiteral("1|0|"));
    EXPECT_EQ(inAccounting(), documents);
    EXPECT_EQ(sendKeys("Mali"), keys) << "nothing voided";
    EXPECT_EQ(otherClerksSaves("957.101"), QStringList(3, QString::fromUtf16(server::kSendCutOffHeld).arg(QStringLiteral("9957"))));

    boxes.clear();
    changeUser(QStringLiteral("2"), vemak::test::kClerkPassword);
    settle();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(claims(), 2);

    common->Execute(rename, {QStringLiteral("Mali"), QStringLiteral("MaliKept")});
    changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
    settle();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(claims(), 0);
    EXPECT_EQ(inAccounting(), documents);
    const QString made = text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"));
    EXPECT_EQ(state("956.101"), QStringLiteral("4|1|%1").arg(made));
    EXPECT_EQ(state("957.101"), QStringLiteral("4|1|%1").arg(made));
}

// The settlement never holds the shown window: with the factory's accounting on a server that
// takes the connection and never answers, and with another program holding the folder's write
// lock 7 s from before the login, the login returns at once and the window's event loop is
// never held more than 200 ms from its show to the settlement's end, timed by a 20 ms timer. The outcome comes after (the documents held,
// told; or settled once the lock is given back), and a login once the server answers settles
// the claim.
TEST_F(SendSettledAtLogin, TheWindowNeverWaitsForTheSettlement)
{
    QTcpServer silent;  // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::shared_ptr<datalib::Connection> common = openCommon();
    const QString factoryMali = QStringLiteral("UPDATE uConnection SET ServerName = ?, Provider = ?, ConnectTimeout = ? "
                                               "WHERE ConnectionKey = 'Mali' AND SystemLocationID = 1.101");
    const QVariantList reachable{QStringLiteral("embedded:"), QStringLiteral("embedded"), 60};
    const struct {
        const char *name;
        const char *numbers;
        const char *sanad;
        bool hanging;  // else the write lock
    } cases[] = {{"a server that never answers", "9956", "956.101", true}, {"another program's write lock", "9957", "957.101", false}};
    bool first = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cutOff("imported", QString::fromLatin1(c.numbers), 0, "1.101");
        if (c.hanging)
            common->Execute(factoryMali, {QStringLiteral("127.0.0.1,%1").arg(silent.serverPort()), QStringLiteral("SQLOLEDB"), 2});
        boxes.clear();
        std::optional<vemak::test::WriteLockHolder> other;
        QElapsedTimer timer;
        timer.start();
        if (!c.hanging)
            other.emplace(folder.path(), std::chrono::seconds(7));
        if (first) {
            launcherLogin();
            window->show();
        } else {
            changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
        }
        const qint64 login = timer.elapsed();
        EXPECT_LT(login, 2000) << "the login waited";
        first = false;
        QCoreApplication::processEvents();
        EXPECT_TRUE(accounting::settlementRunning());
        const qint64 held = waitForSettlement();
        const qint64 total = timer.elapsed();
        EXPECT_FALSE(accounting::settlementRunning());
        EXPECT_LT(held, 200) << "the window's event loop was held";
        RecordProperty(c.hanging ? "longest_hold_ms_server_silent" : "longest_hold_ms_write_lock", int(held));
        std::printf("%s: the login took %lld ms, the settlement %lld ms, the window's loop held at most %lld ms\n", c.name, login, total, held);
        if (c.hanging) {
            EXPECT_EQ(boxes.texts(), QStringList{kHeldAtFactory.arg(QString::fromLatin1(c.numbers))});
            EXPECT_EQ(claims(), 1);
            EXPECT_EQ(state(c.sanad), QStringLiteral("1|0|"));
            common->Execute(factoryMali, reachable);
            boxes.clear();
            changeUser(QStringLiteral("2"), vemak::test::kClerkPassword);
            settle();
        } else {
            EXPECT_TRUE(other->releasedByWatchdog()) << "the lock was given back before the settlement ended";
            EXPECT_GE(total, 6500);
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(claims(), 0);
        EXPECT_EQ(state(c.sanad), QStringLiteral("4|1|%1").arg(text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"))));
    }
}

// While the settlement waits on a server that never answers, a change of user (to a clerk)
// and the closing of the main window (the program's end) each return at once, not after the
// connection's timeout, and nothing crashes: the settlement ends on its own and the clerk and
// the closed window are told nothing; after the change of user the next login once the
// server answers settles the claim.
TEST_F(SendSettledAtLogin, AChangeOfUserOrClosingTheWindowWaitsForNoSettlement)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::shared_ptr<datalib::Connection> common = openCommon();
    const QString factoryMali = QStringLiteral("UPDATE uConnection SET ServerName = ?, Provider = ?, ConnectTimeout = ? "
                                               "WHERE ConnectionKey = 'Mali' AND SystemLocationID = 1.101");
    const struct {
        const char *name;
        const char *numbers;
        const char *sanad;
        bool close;
    } cases[] = {{"a change of user", "9955", "955.101", false}, {"closing the main window", "9956", "956.101", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cutOff("imported", QString::fromLatin1(c.numbers), 0, "1.101");
        common->Execute(factoryMali, {QStringLiteral("127.0.0.1,%1").arg(silent.serverPort()), QStringLiteral("SQLOLEDB"), 2});
        boxes.clear();
        if (!window) {
            launcherLogin();
            window->show();
        } else {
            changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
        }
        QCoreApplication::processEvents();
        ASSERT_TRUE(accounting::settlementRunning());
        ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        QElapsedTimer timer;
        timer.start();
        if (c.close) {
            window->close();
            window.reset();
        } else {
            changeUser(QStringLiteral("2"), vemak::test::kClerkPassword);
        }
        const qint64 took = timer.elapsed();
        EXPECT_LT(took, 1000) << "waited for the settlement";
        EXPECT_TRUE(accounting::settlementRunning()) << "the settlement had ended: nothing was waited for";
        waitForSettlement();
        EXPECT_FALSE(accounting::settlementRunning());
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(claims(), 1);
        std::printf("%s: returned in %lld ms while the settlement waited\n", c.name, took);
        if (c.close)
            continue;  // the program has ended

        common->Execute(factoryMali, {QStringLiteral("embedded:"), QStringLiteral("embedded"), 60});
        changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
        settle();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(claims(), 0);
        EXPECT_EQ(state(c.sanad), QStringLiteral("4|1|%1").arg(text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"))));
    }
}

// A send of the factory cut off after its import or before it, then the factory's "Mali" set
// to another accounting database (as a site does for a new fiscal year's accounting) before
// the next login: the documents stay held and that database is never written (no key voided,
// no document), the message naming the documents, the database they were sent to and the one
// the definition names now; with the definition set back the next login settles the send once
// (one accounting document whose lines hold what the documents hold, or released and its key
// voided in its own database). A recorded database that differs from the definition's only in
// the spelling of its folder and spaces, and its name's case, is the same one; one whose
// server was only renamed since settles as before where the database knows the key.
TEST_F(SendSettledAtLogin, ASendIsSettledOnlyAgainstTheDatabaseItWasImportedInto)
{
    const QString elsewhere = QStringLiteral(
        "اسناد در ارسال نيمه تمام به مالي مانده اند و تا پايان آن تغيير نمي كنند: ارسال به بانك Mali روي سرور %1 بوده "
        "است، اما كليد اتصال Mali محل «وماک كارخانه» اكنون بانك MasterData روي سرور %1 را نام مي برد؛ هرگاه آن كليد دوباره بانك Mali را نام برد، "
        "دوباره وارد سيستم شويد. شماره:\r\n%2");
    std::shared_ptr<datalib::Connection> common = openCommon();
    const QString factoryMali = QStringLiteral("UPDATE uConnection SET DatabaseName = ? WHERE ConnectionKey = 'Mali' AND SystemLocationID = 1.101");
    const QString server = folder.server();
    const struct {
        const char *name;
        const char *stop;
        std::vector<const char *> sanads;
        const char *definition;  // the factory's "Mali" database at the login
        QString recordedServer;  // the claim's record changed to (empty: as the send made it)
        QString recordedDatabase;
        bool held;
    } cases[] = {
        {"cut off after the import, the definition pointed at another database", "imported", {"953.101", "954.101"}, "MasterData", {}, {}, true},
        {"cut off before the import, the definition pointed at another database", "claimed", {"955.101"}, "MasterData", {}, {}, true},
        // The record names the server as it was called before the definition's was renamed.
        {"cut off after the import, the server renamed since", "imported", {"956.101"}, "Mali", QStringLiteral("ACCOUNTING-OLD"),
         QStringLiteral("Mali"), false},
        {"cut off before the import, recorded by its path with a trailing slash and spaces, the database in another case", "claimed",
         {"957.101"}, "Mali", QStringLiteral(" ") + server + QStringLiteral("/  "), QStringLiteral(" mALI "), false},
    };
    bool first = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool imported = QLatin1String(c.stop) == QLatin1String("imported");
        QStringList keys, numbers;
        for (const char *sn : c.sanads) {
            keys << QString::fromLatin1(sn);
            numbers << text(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {vemak::test::key(sn)});
        }
        const int documents = inAccounting();
        const QString otherKeys = sendKeys("MasterData");
        const int otherDocuments = count(QStringLiteral("SELECT COUNT(*) FROM MasterData..VemakAccDoc"));
        cutOff(c.stop, numbers.join(u','), 0, "1.101");
        ASSERT_EQ(claims(), int(c.sanads.size()));
        const QString key = text(QStringLiteral("SELECT SendKey FROM aErsalAsnadMali WHERE State = 1"));
        // The send recorded the database its connection opened: in the folder that keeps the
        // claim, as that folder.
        EXPECT_EQ(text(QStringLiteral("SELECT ConnectionServer + '|' + ConnectionDatabase FROM aErsalAsnadMali WHERE SendKey = ?"), {key}),
                  QStringLiteral("embedded:|Mali"));
        if (!c.recordedServer.isEmpty())
            vemak->Execute(QStringLiteral("UPDATE aErsalAsnadMali SET ConnectionServer = ?, ConnectionDatabase = ? WHERE SendKey = ?"),
                           {c.recordedServer, c.recordedDatabase, key});
        common->Execute(factoryMali, {QString::fromLatin1(c.definition)});
        boxes.clear();
        if (first) {
            launcherLogin();
            window->show();
        } else {
            changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
        }
        first = false;
        settle();
        if (c.held) {
            EXPECT_EQ(boxes.texts(), QStringList{elsewhere.arg(os::shownPath(server), numbers.join(QStringLiteral("\r\n")))});
            EXPECT_EQ(claims(), int(c.sanads.size()));
            for (const char *sn : c.sanads)
                EXPECT_EQ(state(sn), QStringLiteral("1|0|")) << sn;
            EXPECT_EQ(otherClerksSaves(c.sanads.front()), QStringList(3, QString::fromUtf16(server::kSendCutOffHeld).arg(numbers.front())));
            EXPECT_EQ(sendKeys("MasterData"), otherKeys) << "a key was voided in the other database";
            // Set back: the next login settles it.
            common->Execute(factoryMali, {QStringLiteral("Mali")});
            boxes.clear();
            changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
            settle();
        }
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(claims(), 0);
        EXPECT_EQ(sendKeys("MasterData"), otherKeys) << "a key was voided in the other database";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MasterData..VemakAccDoc")), otherDocuments);
        EXPECT_EQ(inAccounting(), documents + (imported ? 1 : 0));
        EXPECT_EQ(text(QStringLiteral("SELECT State FROM aErsalAsnadMali WHERE SendKey = ?"), {key}), imported ? QStringLiteral("4") : QStringLiteral("9"));
        const QString made = text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc WHERE SendKey = ?"), {key});
        EXPECT_TRUE(sendKeys("Mali").contains(key + (imported ? QStringLiteral("/1/") + made : QStringLiteral("/2/")))) << sendKeys("Mali").toStdString();
        for (const char *sn : c.sanads) {
            SCOPED_TRACE(sn);
            const QVariant k = vemak::test::key(sn);
            EXPECT_EQ(state(sn), imported ? QStringLiteral("4|1|%1").arg(made) : QStringLiteral("1|0|"));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT uniqueid) FROM Mali..VemakAccDocLine WHERE SanadSN = ?"), {k}), imported ? 1 : 0);
            if (imported)
                EXPECT_EQ(text(QStringLiteral("SELECT SUM(Bedehkar) FROM Mali..VemakAccDocLine WHERE uniqueid = ? AND SanadSN = ?"), {made.toInt(), k}),
                          text(QStringLiteral("SELECT SUM(GheymateVaredeh) FROM aRialeSanad WHERE SanadID = ?"), {k}));
        }
    }
}

// Another program settles a cut-off send while this program's settlement waits on the
// factory's accounting (a server that takes the connection and drops it only once the other
// program is done): that send is not told, and the message names the send still held by its
// documents' numbers only, never a send's key. Once the accounting answers the next login
// settles it.
TEST_F(SendSettledAtLogin, ASendAnotherProgramSettledMeanwhileIsNotTold)
{
    cutOff("imported", QStringLiteral("9956"), 0, "1.101");
    // A second send of the factory, cut off before its import (a session the register knows
    // closed): a second cut-off child would settle the first at its start.
    vemak->Execute(QStringLiteral("INSERT INTO aErsalAsnadMali (SendKey, ConnectionKey, UserID, SessionSpid, ClaimedAt, State, ConnectionLocation, "
                                  "ConnectionServer, ConnectionDatabase) VALUES ('held', 'Mali', 1, 987654, 'then', 1, 1.101, ?, 'Mali')"),
                   {folder.server()});
    vemak->Execute(QStringLiteral("INSERT INTO aErsalAsnadMaliSanad (SanadID, SendKey) VALUES (957.101, 'held')"));
    ASSERT_EQ(claims(), 2);
    const QString settledKey = text(QStringLiteral("SELECT SendKey FROM aErsalAsnadMaliSanad WHERE SanadID = 956.101"));
    const int documents = inAccounting();
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::shared_ptr<datalib::Connection> common = openCommon();
    const QString factoryMali = QStringLiteral("UPDATE uConnection SET ServerName = ?, Provider = ?, ConnectTimeout = ? "
                                               "WHERE ConnectionKey = 'Mali' AND SystemLocationID = 1.101");
    common->Execute(factoryMali, {QStringLiteral("127.0.0.1,%1").arg(silent.serverPort()), QStringLiteral("SQLOLEDB"), 60});
    launcherLogin();
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(accounting::settlementRunning());
    ASSERT_TRUE(silent.waitForNewConnection(30000)) << "the settlement never asked the factory's accounting";
    {
        // The other program, on a session of its own, reaches the factory's accounting.
        std::shared_ptr<datalib::Connection> other = tsOpen(folder.server(), QStringLiteral("Vemak"));
        accounting::TransferJournal journal(
            *other, [&](const accounting::SendTarget &target) { return tsOpen(folder.server(), target.key); }, dec("1.101"));
        EXPECT_GT(journal.settle(settledKey, {dec("1.101"), QStringLiteral("Mali"), {folder.server(), QStringLiteral("Mali")}}), 1);
    }
    ASSERT_TRUE(accounting::settlementRunning()) << "the settlement ended before the other program settled";
    while (QTcpSocket *waiting = silent.nextPendingConnection())
        waiting->abort();
    silent.close();
    waitForSettlement();
    EXPECT_EQ(boxes.texts(), QStringList{kHeldAtFactory.arg(QStringLiteral("9957"))});
    EXPECT_EQ(claims(), 1);
    EXPECT_EQ(inAccounting(), documents);
    EXPECT_EQ(state("956.101"),
              QStringLiteral("4|1|%1").arg(text(QStringLiteral("SELECT AccDocID FROM aErsalAsnadMali WHERE SendKey = ?"), {settledKey})));
    EXPECT_EQ(state("957.101"), QStringLiteral("1|0|"));

    common->Execute(factoryMali, {QStringLiteral("embedded:"), QStringLiteral("embedded"), 60});
    boxes.clear();
    changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
    settle();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(claims(), 0);
    EXPECT_EQ(inAccounting(), documents);
    EXPECT_EQ(state("957.101"), QStringLiteral("1|0|"));
    EXPECT_EQ(text(QStringLiteral("SELECT State FROM aErsalAsnadMali WHERE SendKey = 'held'")), QStringLiteral("9"));
}

// A database file of the folder taken away while the transfer window holds its preview and a
// report is open: removed (a copy kept, put back later) or replaced by a copy of itself.
// Another screen's saves of 300 lines meanwhile are refused naming the file, nothing of them
// stored; once a file stands at the path the next save is stored and the folder is whole, and
// the windows work on the file there: «ثبت اسناد در مالي» tells once that the preview is gone,
// «مشاهده» and the send then send once, and the report's next run shows its rows.
struct MovedFileCase {
    const char *database;
    test::MovedFile::Kind kind;
};

class SendAfterAMovedFile : public TransferSend, public ::testing::WithParamInterface<MovedFileCase> {
protected:
    void SetUp() override
    {
        TransferSend::SetUp();
        reports::registerValuationReportScreens();
    }
};

TEST_P(SendAfterAMovedFile, SavesAreRefusedNamingItAndTheWindowsWorkOnTheFileThatStandsThere)
{
    const MovedFileCase c = GetParam();
    addFixture();
    setSabtSanad(0);
    // Open beside the transfer window.
    std::unique_ptr<QWidget> reportWindow(vemak::test::openRegisteredScreen("Frm_Rpt_MoghayeratVemakMali"));
    auto &report = *static_cast<reports::Frm_Rpt_MoghayeratVemakMali *>(reportWindow.get());
    datalib::FlexGrid &grid = *report.dataView()->FlexGrid();
    const auto runReport = [&] {
        boxes.clear();
        QTest::mouseClick(report.Cmd_Ok, Qt::LeftButton);
        QApplication::processEvents();
        return grid.Rows() - grid.FixedRows();
    };
    runReport();  // its table made on the session as it is now
    ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    auto &f = openTransfer();
    preview(f, false, {QStringLiteral("9953")});
    ASSERT_TRUE(f.cmdInsertAsnadMali->isEnabled());
    const int documents = inAccounting("Mali");
    const int journal = count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali"));

    // Another screen's save: a common row and 300 audit lines of 8 KB, in one transaction, on a
    // session that has read every database of the folder.
    auto other = server::Session::open(folder.path(), QStringLiteral("Vemak"));
    other->setSerialKeys(true, dec("0.101"));
    other->beginRead();
    other->commit();
    const auto save = [&]() -> QString {
        try {
            other->begin();
            other->execute(QStringLiteral("INSERT INTO Common..uSystem (SystemSN, SystemNO, Sharh) SELECT ISNULL(MAX(SystemNO), 0) + 1.101, "
                                          "ISNULL(MAX(SystemNO), 0) + 1, N'آزمون' FROM Common..uSystem"));
            for (int i = 0; i < 300; ++i)
                other->execute(QStringLiteral("EXEC _aLogs_Insert 0.101, 1, 'save', '0', 1, 'Test', '', ?, 0, '1', 0.101"),
                               {QString(4000, QChar(u'ك'))});
            other->commit();
        } catch (const DbError &e) {
            if (other->transactionCount() > 0)
                other->rollback();
            return e.message();
        }
        return {};
    };
    const auto stored = [&]() -> QString {
        return text(QStringLiteral("SELECT COUNT(*) FROM Common..uSystem")) + u'/' + text(QStringLiteral("SELECT COUNT(*) FROM aLogs"));
    };
    const QString before = stored();
    const QString file = test::ClosedDisk::real(QDir(folder.path()).filePath(QString::fromLatin1(c.database) + QStringLiteral(".sqlite")));
    std::optional<test::MovedFile> moved(std::in_place, file, c.kind);
    const auto refused = [&](const QString &message) {
        EXPECT_TRUE(message.contains(c.kind == test::MovedFile::Removed ? QStringLiteral("ديگر در جاي خود نيست")
                                                                       : QStringLiteral("با فايل ديگري جايگزين شده است")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(os::shownPath(file))) << message.toStdString();
    };
    if (c.kind == test::MovedFile::Removed) {
        for (int i = 0; i < 3; ++i)
            refused(save());
        EXPECT_EQ(stored(), before) << "nothing told stored";
        EXPECT_TRUE(moved->takenAwayUnchanged()) << "nothing written into the removed file";
        moved->putBack();
    } else {
        refused(save());
    }
    EXPECT_EQ(save(), QString()) << "the next save, in the file at the path";
    EXPECT_TRUE(moved->takenAwayUnchanged());
    moved.reset();
    {
        auto fresh = server::Session::open(folder.path(), QStringLiteral("Vemak"));  // as a new program
        fresh->attach(QStringLiteral("Common"));
        EXPECT_EQ(fresh->execute(QStringLiteral("SELECT COUNT(*) FROM Common..uSystem")).resultSets.last().value(0, 0).toString() + u'/' +
                      fresh->execute(QStringLiteral("SELECT COUNT(*) FROM aLogs")).resultSets.last().value(0, 0).toString(),
                  stored());
        for (const char *check : {"PRAGMA main.integrity_check", "PRAGMA Common.integrity_check"}) {
            sqlite3_stmt *stmt = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(fresh->handle(), check, -1, &stmt, nullptr), SQLITE_OK);
            ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
            EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "ok") << check;
            sqlite3_finalize(stmt);
        }
    }
    other.reset();

    send(f);
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.texts().last(), accounting::kPreviewGone);
    EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali")), journal) << "nothing claimed";
    preview(f, false, {QStringLiteral("9953")});
    send(f);
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(inAccounting("Mali"), documents + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsalAsnadMali")), journal + 1);
    EXPECT_EQ(state("953.101"), QStringLiteral("4|1|%1").arg(f.importer()->LastDocNo()));
    EXPECT_GT(runReport(), 0) << "the document sent";
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(FileAndWay, SendAfterAMovedFile,
                         ::testing::Values(MovedFileCase{"Vemak", test::MovedFile::Removed}, MovedFileCase{"Vemak", test::MovedFile::Replaced},
                                           MovedFileCase{"Common", test::MovedFile::Removed},
                                           MovedFileCase{"Common", test::MovedFile::Replaced}),
                         [](const ::testing::TestParamInfo<MovedFileCase> &info) {
                             return std::string(info.param.database) + (info.param.kind == test::MovedFile::Removed ? "Removed" : "Replaced");
                         });

}  // namespace
