// The procurement money-value screen driven as a user drives it, on a copy of the demo folder
// (receipts 4.101, 55000.101 and 57000.101 with their invoices) and rows the tests add: the
// load, the collected messages, the number lists and the invoice import, the preview's rows
// and values, the write with its question and its refusal, the write killed halfway in a
// child process, the procurement price of a row with a fixed or special-goods money row (the
// rial document screen and the no-invoice preview reading it), the upgrade's mend of the money
// rows an older write doubled, the print-out read back from its PDF, the invoice button and the
// corpus.

#include "valuation/PriceScreenFixture.h"

#include "core/ui/ScreenRegistry.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportTestSupport.h"
#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "support/ChildProcess.h"
#include "support/DocumentedStatements.h"
#include "support/TempDir.h"
#include "support/corpus/Corpus.h"
#include "support/db/Reopening.h"
#include "support/db/SecondClerk.h"
#include "support/gui/ClerksScreen.h"
#include "support/gui/ColumnChooser.h"
#include "dataview/KeyList.h"
#include "valuation/Rpt_ResidVemak_GheymatVahedDededizer.h"
#include "valuation/frmAsnadMali.h"
#include "valuation/frmGetRialeDededizer.h"
#include "valuation/frmSetRialeAsnad.h"
#include "accounting/Screens.h"
#include "accounting/frmSanadMasraf.h"
#include "platform/os/ProgramLog.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTableView>
#include <functional>
#include <sqlite3.h>

using namespace vemak;
using namespace vemak::test;
using valuation::frmGetRialeDededizer;

namespace {

const QString kRdScreen = QStringLiteral("frmGetRialeDededizer");
const QString kRdNoType = QStringLiteral("نوع سند مشخص نشده است");
const QString kRdOutside = QStringLiteral("تاريخ مورد نظر خارج از دوره فعال وماک مي باشد");
const QString kRdFixedKept = QStringLiteral("ريال رديفهاي داراي قيمت ثابت اين اسناد تغيير نكرد:");

QStringList rdDocumentedUnitPriceSteps()
{
    return documentedStatements(QStringLiteral("- **Rows a site stored with the unit price.**"));
}

class ProcurementValues : public PriceScreenTest {
protected:
    void SetUp() override
    {
        PriceScreenTest::SetUp();
        // The demo's invoiced receipt 4.101 is linked to an accounting document and so handed
        // over (VaziyateMali 4); these cases value it as a receipt still with finance.
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = 4.101"));
    }
    frmGetRialeDededizer &open()
    {
        auto &f = openScreen<frmGetRialeDededizer>("frmGetRialeDededizer");
        // Every demo receipt lies between these days; the demo's period starts on 1403/01/01.
        f.fromDate()->setValue(QStringLiteral("030101"));
        f.toDate()->setValue(QStringLiteral("091229"));
        return f;
    }
    void preview(frmGetRialeDededizer &f)
    {
        QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        QApplication::processEvents();
    }
    static QString cell(frmGetRialeDededizer &f, int row, const char *column)
    {
        datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
        return g.TextMatrix(row, g.ColIndex(QString::fromLatin1(column)));
    }
    // The preview's rows by their row key: the columns named, joined by "|".
    static std::map<QString, QString> rowsOf(frmGetRialeDededizer &f, const QList<const char *> &columns)
    {
        std::map<QString, QString> out;
        datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
        for (int row = g.FixedRows(); row < g.Rows(); ++row) {
            QStringList cells;
            for (const char *c : columns)
                cells << cell(f, row, c);
            out[cell(f, row, "HiddenRadifeSanadSN")] = cells.join(u'|');
        }
        return out;
    }
    static void fill(datalib::FlexGrid *grid, const QStringList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            grid->setTextMatrix(i + 1, 1, values[i]);
    }
    static QStringList listed(datalib::FlexGrid *grid)
    {
        QStringList out;
        for (int row = 1; row < grid->Rows(); ++row)
            if (!grid->TextMatrix(row, 1).isEmpty())
                out << grid->TextMatrix(row, 1);
        return out;
    }
    void exec(const QString &sql, const QVariantList &params = {}) { warehouse().Execute(sql, params); }
    // A final receipt of warehouse 1.101 handed to finance (state `mali`) with one row of
    // goods 7.101.
    void receipt(const char *sanad, int quantity, int mali = 1)
    {
        exec(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat, VaziyateMali) "
                            "SELECT ?, 1, 1.101, 1.101, Date, Date, 4, ? FROM aSanad WHERE SanadSN = 4.101"),
             {key(sanad), mali});
        exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, 7.101, ?)"),
             {key(sanad), key(sanad), quantity});
    }
    void link(const char *xKey, const char *factorHa, const char *radif, int quantity)
    {
        exec(QStringLiteral("INSERT INTO Dededizer..tfactorhaxsanad (shomareh, FactorHaXSanadSN, FactorHaID, SanadID, RadifeSanadID, "
                            "Meghdar) SELECT CONVERT(varchar(20), s.Shomareh), ?, ?, s.SanadSN, r.RadifeSanadSN, ? "
                            "FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID WHERE r.RadifeSanadSN = ?"),
             {key(xKey), key(factorHa), quantity, key(radif)});
    }
    // Invoice 900.111 ("ف-900", 45 bags at 100,000) tied to receipts 901.101 (30), 902.101
    // (10) and 904.101 (5, handed to accounting), with 400,000 carriage and 80,000 of consumed
    // materials; receipt 903.101 without invoice.
    void addFixture()
    {
        receipt("901.101", 30);
        receipt("902.101", 10);
        receipt("903.101", 5);
        receipt("904.101", 5, 4);
        exec(QStringLiteral("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID) "
                            "SELECT 900.111, 'ف-900', Date, 6.101 FROM aSanad WHERE SanadSN = 4.101"));
        exec(QStringLiteral("INSERT INTO Dededizer..tFactorHa (FactorHaSN, FactorID, KalaID, Meghdar, FeeVahed, Mablagh) "
                            "VALUES (900.111, 900.111, 7.101, 45, 100000, 4500000)"));
        exec(QStringLiteral("INSERT INTO Dededizer..tHazinehFactor (HazinehFactorSN, FactorID, NoeHazineh, Mablagh) VALUES (900.111, 900.111, 1, 400000)"));
        exec(QStringLiteral("INSERT INTO Dededizer..tFactorHaAmaliat (FactorHaAmaliatSN, FactorHaID, NoeAmaliat, Mablagh) VALUES (900.111, 900.111, 1, 80000)"));
        link("901.111", "900.111", "901.101", 30);
        link("902.111", "900.111", "902.101", 10);
        link("904.111", "900.111", "904.101", 5);
    }
    // Receipt 910.101 of 80 on invoice ف-910 (80 at 100,000, 400,000 carriage), dated in the
    // working year, which the rial document screen lists; another number n gives receipt
    // n.101 on invoice ف-n alike.
    void addReceiptOf80(int n = 910)
    {
        const QByteArray sn = QByteArray::number(n) + ".101", invoice = QByteArray::number(n) + ".111";
        receipt(sn.constData(), 80);
        exec(QStringLiteral("UPDATE aSanad SET Date = '030310' WHERE SanadSN = ?"), {key(sn.constData())});
        exec(QStringLiteral("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID) "
                            "SELECT ?, ?, Date, 6.101 FROM aSanad WHERE SanadSN = 4.101"),
             {key(invoice.constData()), QStringLiteral("ف-%1").arg(n)});
        exec(QStringLiteral("INSERT INTO Dededizer..tFactorHa (FactorHaSN, FactorID, KalaID, Meghdar, FeeVahed, Mablagh) "
                            "VALUES (?, ?, 7.101, 80, 100000, 8000000)"),
             {key(invoice.constData()), key(invoice.constData())});
        exec(QStringLiteral("INSERT INTO Dededizer..tHazinehFactor (HazinehFactorSN, FactorID, NoeHazineh, Mablagh) VALUES (?, ?, 1, 400000)"),
             {key(invoice.constData()), key(invoice.constData())});
        link(invoice.constData(), invoice.constData(), sn.constData(), 80);
    }
    // The invoice cancelled in procurement: it goes with its links and costs.
    void cancelInvoice(const char *invoice)
    {
        for (const char *statement : {"DELETE FROM Dededizer..tfactorhaxsanad WHERE FactorHaID IN (SELECT FactorHaSN FROM Dededizer..tFactorHa WHERE FactorID = ?)",
                                      "DELETE FROM Dededizer..tHazinehFactor WHERE FactorID = ?", "DELETE FROM Dededizer..tFactorHa WHERE FactorID = ?",
                                      "DELETE FROM Dededizer..tFactor WHERE FactorSN = ?"})
            exec(QString::fromLatin1(statement), {key(invoice)});
    }
    // The special-goods rate screen gives the receipt's rows of goods 7.101 the rate, as a user does.
    void giveSpecialRate(const char *sanad, const QString &rate)
    {
        auto &r = openScreen<valuation::frmSetRialeAsnad>("frmSetRialeAsnad");
        const QString day = scalar(QStringLiteral("SELECT MoaserDate FROM aSanad WHERE SanadSN = ?"), {key(sanad)}).toString();
        r.fromDate()->setValue(day);
        r.toDate()->setValue(day);
        r.dcbNoeVemakID->setBoundText(key("1.101"));
        r.dbcFKala->setBoundText(key("7.101"));
        r.txtFSanad->setText(numberOf(sanad));
        r.txtTSanad->setText(numberOf(sanad));
        r.txtShomareh->setText(rate);
        boxes.clear();
        QTest::mouseClick(r.cmdInsRial, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
    // "money|procurement value|money rows" of a document row.
    QString sums(const char *radif)
    {
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT SUM(GheymateVaredeh), SUM(GheymateDededizer), COUNT(*) FROM aRialeSanad WHERE RadifeSanadID = ?"), {key(radif)});
        const auto &row = rs.rows().rows.value(0);
        return dbvalue::toText(row.value(0)) + u'|' + dbvalue::toText(row.value(1)) + u'|' + dbvalue::toText(row.value(2));
    }
    // «قيمت تداركات» as the rial document screen shows it for a receipt's row of its own key.
    QString procurementPriceShown(const char *sanad)
    {
        return moneyScreenAt(sanad, sanad).txtGheymateDededizer->text();
    }
    // The preview, then the write answered yes: the message the write ends with.
    QString previewAndWrite(frmGetRialeDededizer &f)
    {
        return previewThenWrite(f, [] {});
    }
    // The preview, then `between` (another user's work), then the write answered Yes: its message.
    QString previewThenWrite(frmGetRialeDededizer &f, const std::function<void()> &between)
    {
        preview(f);
        between();
        boxes.clear();
        boxes.answer(os::MbResultYes);
        QTest::mouseClick(f.cmdInsRialDededizer, Qt::LeftButton);
        return boxes.shown().isEmpty() ? QString() : boxes.shown().last().text;
    }
    // The key of a document row's money row of a cost kind (by Ref_Code).
    QVariant moneyRowOf(const char *radif, int refCode)
    {
        return scalar(QStringLiteral("SELECT m.RialeSanadSN FROM aRialeSanad m INNER JOIN aNoeHazine h ON h.NoeHazine_Sn = m.aNoehazineID "
                                     "WHERE m.RadifeSanadID = ? AND h.Ref_Code = ?"),
                      {key(radif), refCode});
    }
    // The rial document screen of receipts at a receipt row.
    valuation::frmAsnadMali &moneyScreenAt(const char *sanad, const char *radif)
    {
        core::session().gTarakoneshID = 1;
        core::session().gNoeTarakoneshID = 1;
        auto &w = openScreen<valuation::frmAsnadMali>("frmAsnadMali");
        showRow(*w.DV_aSanad(), key(sanad));
        showRow(*w.DV_aRadifeSanad(), key(radif));
        return w;
    }
    // Ticks «قيمت ثابت ميباشد» on its box, where the user clicks: the control is wider than its
    // box and caption.
    static void tickFixed(valuation::frmAsnadMali &w)
    {
        QStyleOptionButton option;
        option.initFrom(w.ChkFixPrice);
        const QRect box = w.ChkFixPrice->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, w.ChkFixPrice);
        QTest::mouseClick(w.ChkFixPrice, Qt::LeftButton, {}, box.center());
    }
    // A finance user adds a money row of the receipt's row of its own key there, fixed.
    void addFixedThroughMoneyScreen(const char *sanad, const QString &amount, const QString &kind)
    {
        auto &w = moneyScreenAt(sanad, sanad);
        dataview::CXDataView &rials = *w.DV_aRialeSanad();
        press(rials, datalib::CmdNew);
        ASSERT_EQ(rials.State(), 1) << boxes.texts().join(u'|').toStdString();
        typeInto(w.txtGheymat, amount);
        choose(w.Dc_Noehazine, kind);
        tickFixed(w);
        ASSERT_TRUE(w.ChkFixPrice->isChecked());
        press(rials, datalib::CmdSave);
        ASSERT_EQ(rials.State(), 0) << boxes.texts().join(u'|').toStdString();
    }
    // The finance user fixes a money row there: selects it, «اصلاح», with `kind` gives it that
    // cost kind, ticks «قيمت ثابت ميباشد», saves.
    void fixThroughMoneyScreen(const char *sanad, const char *radif, const QVariant &rialKey, const QString &kind = {})
    {
        auto &w = moneyScreenAt(sanad, radif);
        dataview::CXDataView &rials = *w.DV_aRialeSanad();
        showRow(rials, rialKey);
        press(rials, datalib::CmdEdit);
        if (!kind.isEmpty())
            choose(w.Dc_Noehazine, kind);
        ASSERT_FALSE(w.ChkFixPrice->isChecked());
        tickFixed(w);
        ASSERT_TRUE(w.ChkFixPrice->isChecked());
        press(rials, datalib::CmdSave);
        ASSERT_EQ(rials.State(), 0) << boxes.texts().join(u'|').toStdString();
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RialeSanadSN = ? AND isfix = 1 AND UUserId = 1"), {rialKey}), 1);
    }
    QString numberOf(const char *sanad)
    {
        return scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {key(sanad)}).toString();
    }
    int moneyRows() { return count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad")); }
    // A money row as a folder holds it: cost kind (Ref_Code), money, procurement value, fixed,
    // maker (IUserId), editor (UUserId). A row with an editor is a write row a finance user
    // edited: the write inserted it (of kind `madeAs` where the user changed it, its procurement
    // value as money), his edit set the rest, so that its stamps stand in their order; one
    // `unstamped` was stored whole, without the edit's stamp.
    struct MoneyRow {
        int code;
        int value;
        QVariant procurement;
        int fixed = 0;
        QVariant maker, editor;
        int madeAs = 0;
        bool unstamped = false;
    };
    QVariant kindOf(int code) { return scalar(QStringLiteral("SELECT MIN(NoeHazine_Sn) FROM aNoeHazine WHERE Ref_Code = ?"), {code}); }
    // The row's key; an edited row is left as the write made it until editRow.
    QVariant addMoneyRow(const char *radif, const MoneyRow &row, bool editNow = true)
    {
        later();
        const QVariant sn = key(QStringLiteral("%1.101").arg(97000 + ++m_moneySerial).toLatin1().constData());
        const bool edited = !row.editor.isNull() && !row.unstamped;
        exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateDededizer, aNoehazineID, "
                            "isfix, IUserId, UUserId) SELECT ?, SanadID, RadifeSanadSN, ?, ?, ?, ?, ?, ? FROM aRadifeSanad WHERE RadifeSanadSN = ?"),
             {sn, edited && !row.procurement.isNull() ? row.procurement : QVariant(row.value), row.procurement,
              kindOf(edited && row.madeAs ? row.madeAs : row.code), edited ? 0 : row.fixed, row.maker, edited ? QVariant() : row.editor,
              key(radif)});
        if (edited && editNow)
            editRow(sn, row);
        return sn;
    }
    // A finance user's edit of a write row: its money, kind and fixed mark.
    void editRow(const QVariant &sn, const MoneyRow &row)
    {
        later();
        exec(QStringLiteral("UPDATE aRialeSanad SET GheymateVaredeh = ?, aNoehazineID = ?, isfix = ?, UUserId = ? WHERE RialeSanadSN = ?"),
             {row.value, kindOf(row.code), row.fixed, row.editor, sn});
    }
    // The clock the stamps of the rows a case stores are taken from, a second on at each row.
    void later()
    {
        if (m_clock)
            m_clock->set(m_clock->now().addSecs(1));
    }
    // A run of the procurement write before it left a row with a fixed money row whole: the
    // row's unfixed money rows deleted, its own of the receipt of 80 written beside the rest.
    void olderWritesRun(const char *radif)
    {
        exec(QStringLiteral("DELETE FROM aRialeSanad WHERE RadifeSanadID = ? AND isfix = 0"), {key(radif)});
        addMoneyRow(radif, MoneyRow{1, 8000000, 8000000});
        addMoneyRow(radif, MoneyRow{2, 400000, 400000});
    }
    // The folder as a build before this one stamped it (with `unmarked`, also before the mend
    // looked at its money rows): its files of that build's version, the next connection
    // upgrades it.
    void stampedByAnEarlierBuild(bool unmarked = true)
    {
        for (const QString &name : QDir(folder.path()).entryList({QStringLiteral("*.sqlite")}, QDir::Files)) {
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open(QDir(folder.path()).filePath(name).toUtf8().constData(), &db), SQLITE_OK);
            sqlite3_busy_timeout(db, 5000);
            EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
            if (name == QLatin1String("Vemak.sqlite")) {
                EXPECT_EQ(sqlite3_exec(db, "UPDATE _vemak_meta SET value = 'earlier' WHERE key = 'schema_hash'", nullptr, nullptr, nullptr),
                          SQLITE_OK);
                if (unmarked)
                    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM _vemak_meta WHERE key = 'doubled_money_rows'", nullptr, nullptr, nullptr), SQLITE_OK);
            }
            sqlite3_close(db);
        }
    }
    // The program's log lines that name a receipt («سند شماره N وماک ...»).
    QStringList linesNaming(const os::RecordedLog &log, const char *sanad)
    {
        const QString document = QStringLiteral("سند شماره %1 ").arg(numberOf(sanad));
        QStringList out;
        for (const QString &line : log.lines())
            if (line.startsWith(document))
                out << line;
        return out;
    }

    QString moneyOf(const char *radif)
    {
        QStringList out;
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT m.GheymateVaredeh, h.Ref_Code, m.GheymateDededizer FROM aRialeSanad m LEFT JOIN aNoeHazine h "
                           "ON h.NoeHazine_Sn = m.aNoehazineID WHERE m.RadifeSanadID = ? ORDER BY h.Ref_Code, m.RialeSanadSN"),
            {key(radif)});
        for (const auto &row : rs.rows().rows)
            out << dbvalue::toText(row[1]) + u':' + dbvalue::toText(row[0]) + u'@' + dbvalue::toText(row[2]);
        return out.join(u' ');
    }
    int m_moneySerial = 0;
    os::FixedClock *m_clock = nullptr;
};

TEST_F(ProcurementValues, LoadsItsListsDatesAndTypeWithAndWithoutTheActivePeriod)
{
    exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DorehVemak'"));
    for (const bool period : {false, true}) {
        SCOPED_TRACE(period);
        if (period)
            exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES ('DorehVemak', '030201')"));
        auto &f = openScreen<frmGetRialeDededizer>("frmGetRialeDededizer");
        EXPECT_EQ(f.windowTitle(), frmGetRialeDededizer::kCaption);
        EXPECT_EQ(f.fromDate()->Value(), period ? QStringLiteral("030201") : QStringLiteral("030101"));
        EXPECT_EQ(f.toDate()->Value(), QStringLiteral("030302"));
        EXPECT_EQ(f.lstVemak->count(), 3);
        EXPECT_EQ(f.lstNoeVemak->count(), 2);
        EXPECT_EQ(dbvalue::toText(f.dcbTarakonesh->BoundText()), QStringLiteral("1"));
        QStringList types;
        for (const auto &entry : f.dcbTarakonesh->list())
            types << dbvalue::toText(entry.key);
        EXPECT_EQ(types, (QStringList{"1", "2", "3", "12"}));
        EXPECT_TRUE(f.cmdInsRialDededizer->isEnabled());
        EXPECT_EQ(f.GrdShomarehFactor->Rows(), 1000);
        EXPECT_EQ(f.GrdShomarehSanad->Rows(), 3000);
    }
}

TEST_F(ProcurementValues, CollectsItsInputMessagesAndTestsThePeriodAlone)
{
    exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DorehVemak'"));
    auto &f = open();
    f.fromDate()->setValue(QString());
    f.toDate()->setValue(QString());
    f.dcbTarakonesh->setBoundText(QVariant());
    preview(f);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().first(), QStringLiteral("\rاز تاريخ مشخص نشده است\rتا تاريخ مشخص نشده است") + kRdNoType + QStringLiteral("\r\n"));

    // With the period, a date before its start gives its message alone, as dates (1399 after 1403 as text).
    exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES ('DorehVemak', '990101')"));
    const struct {
        const char *from;
        bool refused;
    } cases[] = {{"981229", true}, {"", true}, {"990101", false}, {"030101", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        boxes.clear();
        f.fromDate()->setValue(QString::fromLatin1(c.from));
        f.toDate()->setValue(QStringLiteral("091229"));
        preview(f);
        if (c.refused)
            EXPECT_EQ(boxes.texts(), QStringList{kRdOutside});
        else
            EXPECT_EQ(boxes.texts(), QStringList{kRdNoType + QStringLiteral("\r\n")});
    }
}

TEST_F(ProcurementValues, TakesAtMost529DocumentNumbersAndOnlyWholeNumbers)
{
    auto &f = open();
    const struct {
        int numbers;
        const char *bad;  // a cell of row 3 typed with letters
        QString message;
    } cases[] = {{529, nullptr, {}},
                 {530, nullptr, QStringLiteral("لطفا بازه پارامترهاي مورد نظر براي درج اتوماتيک فاکتور را محدودتر نماييد.تعداد شماره هاي سند بيش از بازه مورد قبول براي دريافت ريال مي باشد. \r\n")},
                 {4, "12a4", QStringLiteral("شماره سند رديف 3 عدد صحيح نيست\r\n")},
                 {4, "1; drop table aSanad", QStringLiteral("شماره سند رديف 3 عدد صحيح نيست\r\n")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.numbers);
        boxes.clear();
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QStringList numbers;
        for (int i = 0; i < c.numbers; ++i)
            numbers << QString::number(100000 + i);
        if (c.bad)
            numbers[2] = QString::fromUtf8(c.bad);
        fill(f.GrdShomarehSanad, numbers);
        preview(f);
        EXPECT_EQ(boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM aSanad")), 0);
}

TEST_F(ProcurementValues, ImportsInvoiceAndDocumentNumbersWithinTheListsCapacity)
{
    auto &f = open();
    const QString number4 = scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 4.101")).toString();
    const QString number55 = scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 55000.101")).toString();
    fill(f.GrdShomarehFactor, {QStringLiteral("kept")});
    QTest::mouseClick(f.CmdInsertFactorNo, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("لطفا طرف حساب و يا شماره درخواست چک انتخاب شود\r\n")});
    EXPECT_EQ(listed(f.GrdShomarehFactor), QStringList{QStringLiteral("kept")});

    const struct {
        const char *counterparty;
        const char *order;
        QStringList invoices, documents;
    } cases[] = {{"5.101", "", {"ف-1205", "ف-1205", "ف-1207"}, {number4, number4, number4}},
                 {"", "7002", {"ف-3310"}, {number55}},
                 {"6.101", "7002", {"ف-3310"}, {number55}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        boxes.clear();
        f.DcbTarafesanad->setBoundText(*c.counterparty ? key(c.counterparty) : QVariant());
        f.TxtOrderNO->setText(QString::fromLatin1(c.order));
        QTest::mouseClick(f.CmdInsertFactorNo, Qt::LeftButton);
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(listed(f.GrdShomarehFactor), c.invoices);
        EXPECT_EQ(listed(f.GrdShomarehSanad), c.documents);
    }

    // Digits only in the order box, typed or pasted.
    f.TxtOrderNO->clear();
    typeInto(f.TxtOrderNO, QStringLiteral("70a0'2"));
    EXPECT_EQ(f.TxtOrderNO->text(), QStringLiteral("7002"));

    // An invoice of 999 links fills the list without a message; one more link overflows.
    f.TxtOrderNO->clear();
    f.DcbTarafesanad->setBoundText(key("9.101"));
    exec(QStringLiteral("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID) "
                        "SELECT 990.111, 'ف-990', Date, 9.101 FROM aSanad WHERE SanadSN = 4.101"));
    exec(QStringLiteral("INSERT INTO Dededizer..tFactorHa (FactorHaSN, FactorID, KalaID, Meghdar, FeeVahed, Mablagh) VALUES (990.111, 990.111, 7.101, 1, 1, 1)"));
    {
        datalib::TransactionGuard guard(warehouse());
        for (int i = 0; i < 999; ++i)
            exec(QStringLiteral("INSERT INTO Dededizer..tfactorhaxsanad (shomareh, FactorHaXSanadSN, FactorHaID, Meghdar) VALUES (?, ?, 990.111, 1)"),
                 {QString::number(5000 + i), dbvalue::fromDecimal(Decimal::fromParts(Decimal(1000 + i).mantissa() * 1000 + 111, 3))});
        guard.commit();
    }
    boxes.clear();
    QTest::mouseClick(f.CmdInsertFactorNo, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(listed(f.GrdShomarehFactor).size(), 999);
    EXPECT_EQ(listed(f.GrdShomarehSanad).size(), 999);
    exec(QStringLiteral("INSERT INTO Dededizer..tfactorhaxsanad (shomareh, FactorHaXSanadSN, FactorHaID, Meghdar) VALUES ('9999', 2999.111, 990.111, 1)"));
    QTest::mouseClick(f.CmdInsertFactorNo, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("لطفا بازه پارامترهاي مورد نظر براي درج اتوماتيک فاکتور را محدودتر نماييد \r\n")});
    EXPECT_TRUE(listed(f.GrdShomarehFactor).isEmpty());
    EXPECT_TRUE(listed(f.GrdShomarehSanad).isEmpty());
}

TEST_F(ProcurementValues, DeleteAsksOnAFilledCellOnlyAndTheClearButtonsEmptyTheLists)
{
    auto &f = open();
    fill(f.GrdShomarehSanad, {QStringLiteral("11"), QString(), QStringLiteral("33")});
    fill(f.GrdShomarehFactor, {QStringLiteral("ف-1")});
    const struct {
        datalib::FlexGrid *grid;
        int row;
        int answer;
        QString title;  // empty: no question
        QStringList after;
    } cases[] = {{f.GrdShomarehSanad, 2, os::MbResultYes, {}, {"11", "33"}},
                 {f.GrdShomarehSanad, 1, os::MbResultNo, QStringLiteral("حذف شماره سند"), {"11", "33"}},
                 {f.GrdShomarehSanad, 1, os::MbResultYes, QStringLiteral("حذف شماره سند"), {"33"}},
                 {f.GrdShomarehFactor, 1, os::MbResultYes, QStringLiteral("حذف شماره فاكتور"), {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        boxes.clear();
        boxes.answer(c.answer);
        const int rows = c.grid->Rows();
        c.grid->setRow(c.row);
        c.grid->setCol(1);
        c.grid->tableView()->setFocus();
        QTest::keyClick(c.grid->tableView(), Qt::Key_Delete);
        QApplication::processEvents();
        if (c.title.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().first().text, QStringLiteral("اين رديف پاك شود؟"));
            EXPECT_EQ(boxes.shown().first().title, c.title);
        }
        EXPECT_EQ(listed(c.grid), c.after);
        EXPECT_EQ(c.grid->Rows(), rows - (c.answer == os::MbResultYes && !c.title.isEmpty() ? 1 : 0));
    }
    // The title row is never a current data row: Delete there asks nothing.
    boxes.clear();
    f.GrdShomarehSanad->setRow(0);
    QTest::keyClick(f.GrdShomarehSanad->tableView(), Qt::Key_Delete);
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Enter in a cell being edited moves down and edits there.
    f.GrdShomarehSanad->setRow(1);
    QTest::keyClick(f.GrdShomarehSanad->tableView(), Qt::Key_Return);
    ASSERT_NE(f.GrdShomarehSanad->cellEditor(), nullptr);
    QTest::keyClicks(f.GrdShomarehSanad->cellEditor(), QStringLiteral("44"));
    QTest::keyClick(f.GrdShomarehSanad->cellEditor(), Qt::Key_Return);
    QTRY_VERIFY(f.GrdShomarehSanad->cellEditor() != nullptr);
    EXPECT_EQ(f.GrdShomarehSanad->Row(), 2);
    EXPECT_EQ(f.GrdShomarehSanad->TextMatrix(1, 1), QStringLiteral("44"));
    f.GrdShomarehSanad->cancelCellEdit();

    fill(f.GrdShomarehFactor, {QStringLiteral("ف-1"), QStringLiteral("ف-2")});
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_TRUE(listed(f.GrdShomarehFactor).isEmpty());
    EXPECT_EQ(f.GrdShomarehFactor->Row(), 1);
    EXPECT_NE(f.GrdShomarehFactor->cellEditor(), nullptr);
    f.GrdShomarehFactor->cancelCellEdit();
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    EXPECT_TRUE(listed(f.GrdShomarehSanad).isEmpty());
    EXPECT_EQ(f.GrdShomarehSanad->Row(), 1);
    EXPECT_EQ(f.GrdShomarehSanad->cellEditor(), nullptr);
}

TEST_F(ProcurementValues, PreviewsTheProcurementValueOfEachLinkedReceiptRow)
{
    addFixture();
    auto &f = open();
    preview(f);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QList<const char *> columns{"MeghdareVaredeh", "RialVemak",  "HazineFactor", "HazineHaml", "HazinehMavadMasrafi",
                                      "RialDededizer",   "Moghayerat", "NerkhPaymankar", "MaxNerkh", "MinNerkh", "AvgNerkh"};
    // The carriage of invoice 900.111 and its materials go 30, 10 and 5 forty-fifths to its
    // three receipts. Goods 7.101 rates: 315,000, 328,100, 110,666.667 and 110,666.7; the
    // mean weighs by quantity (42,750,667 / 160).
    const std::map<QString, QString> expected{
        {"9.101", "200|90000000|90000000|1791469|150000|91941469|1941469||459707.345|459707.345|459707.345"},
        {"10.101", "100|38000000|38000000|1008531|0|39008531|1008531||390085.31|390085.31|390085.31"},
        {"55000.101", "80|25200000|24000000|1200000|0|25200000|0|12000|328100|110666.667|267191.669"},
        // The demo values its year's receipt at what its invoice gives: no difference left.
        {"57000.101", "40|13124000|12400000|724000|0|13124000|0|11500|328100|110666.667|267191.669"},
        {"901.101", "30|0|3000000|266667|53333|3320000|3320000||328100|110666.667|267191.669"},
        {"902.101", "10|0|1000000|88889|17778|1106667|1106667||328100|110666.667|267191.669"},
    };
    std::map<QString, QString> shown = rowsOf(f, columns);
    EXPECT_EQ(shown.size(), expected.size());
    for (const auto &[radif, values] : expected) {
        SCOPED_TRACE(radif.toStdString());
        EXPECT_EQ(shown[radif], values);
    }

    // The titles, padded, and the two keys hidden, also after the column chooser.
    datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
    const QStringList titles = g.FormatString().split(u'\t');
    ASSERT_EQ(titles.size(), 23);
    EXPECT_EQ(titles[3], QStringLiteral("نام وماک").leftJustified(63));
    EXPECT_EQ(titles[17], QStringLiteral("وزن استاندارد"));
    EXPECT_EQ(titles[22], QStringLiteral("نرخ ميانگين").leftJustified(21));
    const auto keysHidden = [&] {
        return g.ColHidden(g.ColIndex(QStringLiteral("HiddenSanadSN"))) && g.ColHidden(g.ColIndex(QStringLiteral("HiddenRadifeSanadSN")));
    };
    EXPECT_TRUE(keysHidden());
    EXPECT_EQ(g.SelectionMode(), 1);
    EXPECT_TRUE(flipColumnInChooser(f.cmdShowHideCols, QStringLiteral("شرح").leftJustified(37)));
    EXPECT_TRUE(keysHidden());

    // Filters: invoice numbers, a quote or SQL text among them, document numbers, goods codes.
    const QString number = scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 901.101")).toString();
    const int documents = count(QStringLiteral("SELECT COUNT(*) FROM aSanad"));
    const struct {
        QStringList invoices, numbers;
        QStringList rows;
    } filters[] = {{{"ف-900"}, {}, {"901.101", "902.101"}},
                   {{"ف-1207"}, {}, {"9.101"}},
                   {{"x'"}, {}, {}},
                   {{"'; drop table aSanad; --"}, {}, {}},
                   {{}, {number}, {"901.101"}},
                   {{"ف-3310", "ف-5710"}, {}, {"55000.101", "57000.101"}}};
    for (const auto &c : filters) {
        SCOPED_TRACE(c.invoices.join(u',').toStdString());
        boxes.clear();
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        f.GrdShomarehFactor->cancelCellEdit();
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        fill(f.GrdShomarehFactor, c.invoices);
        fill(f.GrdShomarehSanad, c.numbers);
        preview(f);
        EXPECT_TRUE(boxes.texts().isEmpty());
        QStringList keys;
        for (const auto &[k, v] : rowsOf(f, {}))
            keys << k;
        EXPECT_EQ(keys, c.rows);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad")), documents);
}

TEST_F(ProcurementValues, WritesThePreviewedValuesWithTheirCostKindsOnlyWhenAsked)
{
    addFixture();
    auto &f = open();
    QTest::mouseClick(f.cmdInsRialDededizer, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ابتدا پيش نمايش گرفته شود؛ رديفي براي ثبت وجود ندارد")});
    boxes.clear();
    QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ابتدا پيش نمايش گرفته شود؛ گزارشي براي چاپ وجود ندارد")});

    preview(f);
    const int before = moneyRows();
    const QString held = moneyOf("9.101");
    boxes.clear();
    boxes.answer(os::MbResultNo);
    QTest::mouseClick(f.cmdInsRialDededizer, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("توجه"));
    EXPECT_EQ(moneyRows(), before);
    EXPECT_EQ(moneyOf("9.101"), held);

    // Changed filters since the preview: refused.
    boxes.clear();
    fill(f.GrdShomarehFactor, {QStringLiteral("ف-900")});
    QTest::mouseClick(f.cmdInsRialDededizer, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(moneyRows(), before);
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    f.GrdShomarehFactor->cancelCellEdit();

    // A document handed to accounting after the preview keeps its money rows, and the message
    // names it (by its number and warehouse) and no document that was written.
    exec(QStringLiteral("UPDATE aSanad SET VaziyateMali = 4 WHERE SanadSN = 902.101"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(f.cmdInsRialDededizer, Qt::LeftButton);
    const auto numberOf = [&](const char *sanad) {
        return scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {key(sanad)}).toString();
    };
    const QString vemak = scalar(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.101")).toString();
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown().last().text, QStringLiteral("ريال تداركات در وماک ثبت شد\r\nاين اسناد پس از پيش نمايش به حسابداري ارسال شده "
                                                        "اند و ريال آنها تغيير نكرد:\r\nسند شماره %1 %2")
                                             .arg(numberOf("902.101"), vemak));
    EXPECT_EQ(boxes.shown().last().title, f.windowTitle());
    // The documents written, and 904.101, handed over before the preview and so never in it.
    for (const char *other : {"4.101", "57000.101", "901.101", "904.101"})
        EXPECT_FALSE(boxes.shown().last().text.contains(QStringLiteral("سند شماره %1 ").arg(numberOf(other)))) << other;
    // Each part's value is both its money and its procurement value (the value of the row's
    // whole quantity, as the rial document screen and the no-invoice send read it).
    const struct {
        const char *radif;
        QString money;
    } written[] = {{"9.101", "1:90000000@90000000 2:1791469@1791469 3:150000@150000"},
                   {"10.101", "1:38000000@38000000 2:1008531@1008531"},
                   {"57000.101", "1:12400000@12400000 2:724000@724000"},
                   {"901.101", "1:3000000@3000000 2:266667@266667 3:53333@53333"},
                   {"902.101", ""}};
    for (const auto &w : written) {
        SCOPED_TRACE(w.radif);
        EXPECT_EQ(moneyOf(w.radif), w.money);
    }
    // The preview ran again: no difference left, and the document handed to accounting is gone.
    const std::map<QString, QString> after = rowsOf(f, {"Moghayerat"});
    EXPECT_EQ(after.size(), 5u);
    EXPECT_EQ(after.count(QStringLiteral("902.101")), 0u);
    for (const auto &[radif, difference] : after)
        EXPECT_EQ(difference, QStringLiteral("0")) << radif.toStdString();
}

// The screen's session opened again after its preview (another screen's save after the user
// mended a file every connection of the program had opened read-only): the write is told once
// that the preview's rows are gone and writes nothing; the next write asks for a preview; the
// preview makes its tables again and the write after it is stored.
class ProcurementValuesAfterReopening : public ProcurementValues {
protected:
    void SetUp() override
    {
        m_disk = std::make_unique<ClosedDisk>();  // before the program's connections open
        ProcurementValues::SetUp();
    }
    void TearDown() override
    {
        ProcurementValues::TearDown();
        m_disk.reset();
    }
    std::unique_ptr<ClosedDisk> m_disk;
};

TEST_F(ProcurementValuesAfterReopening, ThePreviewMakesItsTablesAgainAndTheWriteBeforeItIsToldOnce)
{
    addFixture();
    auto &f = open();
    preview(f);
    const int before = moneyRows();
    ASSERT_EQ(reopenEverySession(folder.path()), QString());
    boxes.clear();
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(f.cmdInsRialDededizer, Qt::LeftButton);
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.texts().last().contains(QStringLiteral("ديگر نيست"))) << boxes.texts().last().toStdString();
    EXPECT_EQ(moneyRows(), before);
    boxes.clear();
    QTest::mouseClick(f.cmdInsRialDededizer, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ابتدا پيش نمايش گرفته شود؛ رديفي براي ثبت وجود ندارد")});

    boxes.clear();
    preview(f);
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(rowsOf(f, {"Moghayerat"}).size(), 6u);
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(f.cmdInsRialDededizer, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("ريال تداركات در وماک ثبت شد")) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(moneyOf("901.101"), QStringLiteral("1:3000000@3000000 2:266667@266667 3:53333@53333"));
}

// A fixed money row (isfix, «قيمت ثابت ميباشد») is the finance user's word on the row's value:
// the write leaves such a row whole, writing neither over nor beside it, and names its document.
// The receipt of 80 after a write; the finance user fixes its purchase row through the rial
// document screen; the next preview and write keep the row at 8,400,000, not 16,400,000.
TEST_F(ProcurementValues, AFixedPurchaseRowLeavesItsReceiptRowWholeAndTheWriteNamesItsDocument)
{
    addReceiptOf80();
    addFixture();
    const QString value = QStringLiteral("1:8000000@8000000 2:400000@400000");
    {
        auto &f = open();
        EXPECT_EQ(previewAndWrite(f), QStringLiteral("ريال تداركات در وماک ثبت شد"));
    }
    ASSERT_EQ(moneyOf("910.101"), value);
    fixThroughMoneyScreen("910.101", "910.101", moneyRowOf("910.101", 1));

    auto &f = open();
    const QString done = previewAndWrite(f);
    EXPECT_EQ(moneyOf("910.101"), value);
    EXPECT_EQ(dbvalue::toDecimal(scalar(QStringLiteral("SELECT SUM(GheymateVaredeh) FROM aRialeSanad WHERE RadifeSanadID = 910.101"))),
              dec("8400000"));
    const QString vemak = scalar(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.101")).toString();
    EXPECT_TRUE(done.startsWith(QStringLiteral("ريال تداركات در وماک ثبت شد\r\n"))) << done.toStdString();
    EXPECT_TRUE(done.contains(kRdFixedKept + QStringLiteral("\r\nسند شماره %1 %2").arg(numberOf("910.101"), vemak))) << done.toStdString();
    // The rows written beside it are not named; the same preview wrote them.
    for (const char *other : {"4.101", "57000.101", "901.101", "902.101"})
        EXPECT_FALSE(done.contains(QStringLiteral("سند شماره %1 ").arg(numberOf(other)))) << other;
    EXPECT_EQ(moneyOf("901.101"), QStringLiteral("1:3000000@3000000 2:266667@266667 3:53333@53333"));

    auto &w = moneyScreenAt("910.101", "910.101");
    EXPECT_EQ(w.txtGheymateDededizer->text(), QStringLiteral("8400000"));
    EXPECT_EQ(w.DV_aRialeSanad()->DataRows(), 2);

    // Another finance user fixes a row of receipt 901.101 after this window's preview: the
    // write reads the fixed rows in its own transaction, not from the preview, and keeps it.
    auto &g = open();
    SecondClerk b(folder.server());
    const QString written = previewThenWrite(g, [&] {
        b.execute(QStringLiteral("UPDATE aRialeSanad SET isfix = 1, GheymateVaredeh = 2900000, UUserId = 1 WHERE RialeSanadSN = ?"),
                  {moneyRowOf("901.101", 1)});
    });
    EXPECT_EQ(moneyOf("901.101"), QStringLiteral("1:2900000@3000000 2:266667@266667 3:53333@53333"));
    EXPECT_TRUE(written.contains(QStringLiteral("\r\nسند شماره %1 %2").arg(numberOf("901.101"), vemak))) << written.toStdString();
}

// A row of special goods given its rate (one fixed row of the row's whole value) is left whole
// by the procurement write, while the document's other row is written; the document is named
// once. A document handed to accounting is named among those alone, fixed rows or not.
TEST_F(ProcurementValues, ARowGivenItsSpecialRateIsLeftWholeByTheWrite)
{
    addFixture();
    // Receipt 920.101: row 920.101 of goods 7.101 (10) and row 921.101 of goods 1.101 (5), both
    // on invoice ف-920 at 1,000 a unit.
    receipt("920.101", 10);
    exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (921.101, 920.101, 1.101, 5)"));
    exec(QStringLiteral("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID) "
                        "SELECT 920.111, 'ف-920', Date, 6.101 FROM aSanad WHERE SanadSN = 4.101"));
    exec(QStringLiteral("INSERT INTO Dededizer..tFactorHa (FactorHaSN, FactorID, KalaID, Meghdar, FeeVahed, Mablagh) "
                        "VALUES (920.111, 920.111, 7.101, 10, 1000, 10000), (921.111, 920.111, 1.101, 5, 1000, 5000)"));
    link("920.111", "920.111", "920.101", 10);
    link("921.111", "921.111", "921.101", 5);
    const QString number = numberOf("920.101");
    giveSpecialRate("920.101", QStringLiteral("1234.5"));
    const QString special = QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RadifeSanadID = 920.101 AND isfix = 1 AND GheymateVaredeh = 12345");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RadifeSanadID = 920.101")), 1);
    ASSERT_EQ(count(special), 1);
    const QString specialRow = moneyOf("920.101");

    auto &f = open();
    preview(f);
    // Handed to accounting after the preview, with a fixed row: named as handed over only.
    exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, isfix) "
                        "VALUES (990.101, 902.101, 902.101, 777, 1)"));
    exec(QStringLiteral("UPDATE aSanad SET VaziyateMali = 4 WHERE SanadSN = 902.101"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(f.cmdInsRialDededizer, Qt::LeftButton);
    ASSERT_FALSE(boxes.shown().isEmpty());
    const QString done = boxes.shown().last().text;
    // Its money and mark stay; its procurement value is what its invoice gives (10 at 1,000).
    EXPECT_EQ(moneyOf("920.101"), specialRow + QStringLiteral("10000"));
    EXPECT_EQ(count(special), 1);
    EXPECT_EQ(moneyOf("921.101"), QStringLiteral("1:5000@5000"));
    const QString vemak = scalar(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.101")).toString();
    const QString handed = QStringLiteral("اين اسناد پس از پيش نمايش به حسابداري ارسال شده اند و ريال آنها تغيير نكرد:\r\nسند شماره %1 %2")
                               .arg(numberOf("902.101"), vemak);
    EXPECT_TRUE(done.contains(handed)) << done.toStdString();
    EXPECT_TRUE(done.endsWith(kRdFixedKept + QStringLiteral("\r\nسند شماره %1 %2").arg(number, vemak))) << done.toStdString();
    EXPECT_EQ(done.count(QStringLiteral("سند شماره %1 ").arg(number)), 1);
    EXPECT_EQ(done.count(QStringLiteral("سند شماره %1 ").arg(numberOf("902.101"))), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RadifeSanadID = 902.101")), 1);
}

// Receipt 910.101 of 80 on invoice ف-910 (80 at 100,000, 400,000 carriage): the write gives the
// row its value, 8,400,000, which the rial document screen's «قيمت تداركات» shows (105,000 for
// one unit through its procedure); a row a site stored with the unit price before holds its
// value again once the preview and the write run over it.
TEST_F(ProcurementValues, TheProcurementValueIsTheValueOfTheRowsWholeQuantity)
{
    addReceiptOf80();
    auto &f = open();
    fill(f.GrdShomarehFactor, {QStringLiteral("ف-910")});
    const QString done = QStringLiteral("ريال تداركات در وماک ثبت شد");
    EXPECT_EQ(previewAndWrite(f), done);
    const QString value = QStringLiteral("1:8000000@8000000 2:400000@400000");
    EXPECT_EQ(moneyOf("910.101"), value);

    // As a site's rows were stored before: each part over the quantity.
    exec(QStringLiteral("UPDATE aRialeSanad SET GheymateDededizer = GheymateVaredeh / 80 WHERE RadifeSanadID = 910.101"));
    EXPECT_EQ(moneyOf("910.101"), QStringLiteral("1:8000000@100000 2:400000@5000"));
    EXPECT_EQ(previewAndWrite(f), done);
    EXPECT_EQ(moneyOf("910.101"), value);

    core::session().gTarakoneshID = 1;
    core::session().gNoeTarakoneshID = 1;
    auto &w = openScreen<valuation::frmAsnadMali>("frmAsnadMali");
    showRow(*w.DV_aSanad(), key("910.101"));
    showRow(*w.DV_aRadifeSanad(), key("910.101"));
    EXPECT_EQ(w.txtGheymateDededizer->text(), QStringLiteral("8400000"));
    for (const auto &[asked, price] : {std::pair{"1", "105000"}, std::pair{"80", "8400000"}, std::pair{"20", "2100000"}}) {
        QVariant out;
        warehouse().CallSP(QStringLiteral("_sp_GetGheymateDededizer2"),
                           {datalib::SpArg::in(key("910.101"), DbType::Decimal), datalib::SpArg::in(key(asked), DbType::Decimal),
                            datalib::SpArg::out(out)});
        EXPECT_EQ(dbvalue::toDecimal(out), Decimal::parse(QString::fromLatin1(price))) << asked;
    }
}

// The rows a site stored with the unit price (each part over the quantity), as docs/decisions.md
// gives their mend: on a receipt still invoiced the preview and write mend them, the row with a
// fixed purchase row too (its procurement values set, its money kept); once the invoice is
// cancelled the write no longer reaches them, and the documented steps, run as written, list
// them, the fixed one too, and mend them to 8,400,000.
TEST_F(ProcurementValues, TheUnitPriceRowsAreMendedByTheWriteElseByTheDocumentedSteps)
{
    const QStringList steps = rdDocumentedUnitPriceSteps();
    ASSERT_EQ(steps.size(), 2);
    ASSERT_TRUE(steps[0].startsWith(QStringLiteral("SELECT "))) << steps[0].toStdString();
    ASSERT_TRUE(steps[1].startsWith(QStringLiteral("UPDATE "))) << steps[1].toStdString();
    const auto found = [&] {
        QStringList out;
        const datalib::Recordset listed = warehouse().Execute(steps[0]);
        for (const auto &row : listed.rows().rows)
            out << dbvalue::toText(row.value(0)) + u'|' + dbvalue::toText(row.value(2));
        return out;
    };
    EXPECT_EQ(found(), QStringList()) << "nothing on the demo folder";
    addReceiptOf80();
    {
        auto &f = open();
        EXPECT_EQ(previewAndWrite(f), QStringLiteral("ريال تداركات در وماک ثبت شد"));
    }
    EXPECT_EQ(found(), QStringList()) << "the write's own rows hold the value";
    const QString value = QStringLiteral("1:8000000@8000000 2:400000@400000");
    const QString unitPrice = QStringLiteral("1:8000000@100000 2:400000@5000");
    // As the write stored them before: each part over the quantity.
    const auto storedWithUnitPrice = [&] {
        exec(QStringLiteral("UPDATE aRialeSanad SET GheymateDededizer = GheymateVaredeh / 80 WHERE RadifeSanadID = 910.101"));
        ASSERT_EQ(moneyOf("910.101"), unitPrice);
    };
    storedWithUnitPrice();
    const QString purchase = dbvalue::toText(moneyRowOf("910.101", 1));
    const QString carriage = dbvalue::toText(moneyRowOf("910.101", 2));
    EXPECT_EQ(found(), (QStringList{purchase + u"|0", carriage + u"|0"}));

    fixThroughMoneyScreen("910.101", "910.101", moneyRowOf("910.101", 1));
    {
        auto &f = open();
        EXPECT_TRUE(previewAndWrite(f).contains(kRdFixedKept));
    }
    EXPECT_EQ(moneyOf("910.101"), value);
    EXPECT_EQ(found(), QStringList());

    storedWithUnitPrice();
    cancelInvoice("910.111");
    {
        auto &f = open();
        previewAndWrite(f);
    }
    EXPECT_EQ(moneyOf("910.101"), unitPrice) << "no longer reached by the write";
    EXPECT_EQ(found(), (QStringList{purchase + u"|1", carriage + u"|0"}));
    warehouse().Execute(steps[1]);
    EXPECT_EQ(found(), QStringList());
    EXPECT_EQ(moneyOf("910.101"), value);
    EXPECT_EQ(procurementPriceShown("910.101"), QStringLiteral("8400000"));
}

// The procurement price is what the invoice gives whoever wrote the money. Receipt 910.101 of
// 80 through the windows: the procurement write (8,000,000 + 400,000), the purchase row fixed in
// the rial document screen, the special-goods rate 120,000 (one fixed row of 9,600,000), the
// procurement preview and write again: money 9,600,000, «قيمت تداركات» 8,400,000; its invoice
// then cancelled, the no-invoice preview posts it at 8,400,000. Receipt 930.101 given the rate
// before its first procurement write: the write gives it its invoice's value.
TEST_F(ProcurementValues, TheProcurementPriceOfARowSurvivesItsSpecialRate)
{
    accounting::registerAccountingScreens();
    addReceiptOf80();
    addReceiptOf80(930);
    exec(QStringLiteral("UPDATE aSanad SET MoaserDate = '030310', TarafeSanadID = 6.101 WHERE SanadSN IN (910.101, 930.101)"));
    {
        auto &f = open();
        fill(f.GrdShomarehFactor, {QStringLiteral("ف-910")});
        EXPECT_EQ(previewAndWrite(f), QStringLiteral("ريال تداركات در وماک ثبت شد"));
    }
    fixThroughMoneyScreen("910.101", "910.101", moneyRowOf("910.101", 1));
    giveSpecialRate("910.101", QStringLiteral("120000"));
    giveSpecialRate("930.101", QStringLiteral("120000"));
    EXPECT_EQ(sums("910.101"), QStringLiteral("9600000|8400000|1"));
    EXPECT_EQ(sums("930.101"), QStringLiteral("9600000||1")) << "never valued: nothing to carry";
    {
        auto &f = open();
        EXPECT_TRUE(previewAndWrite(f).contains(kRdFixedKept));
    }
    for (const char *receipt : {"910.101", "930.101"}) {
        SCOPED_TRACE(receipt);
        EXPECT_EQ(sums(receipt), QStringLiteral("9600000|8400000|1"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RadifeSanadID = ? AND isfix = 1"), {key(receipt)}), 1);
        EXPECT_EQ(procurementPriceShown(receipt), QStringLiteral("8400000"));
    }

    // Its invoice cancelled, the no-invoice preview of the sending window closes at its
    // procurement value.
    cancelInvoice("910.111");
    auto &t = openScreen<accounting::frmSanadMasraf>("frmSanadMasraf");
    t.fromDate()->setValue(QStringLiteral("030301"));
    t.toDate()->setValue(QStringLiteral("030331"));
    t.documentDate()->setValue(QStringLiteral("030331"));
    clickOption(t.OptMasterData);
    t.dcbTarakonesh->setBoundText(1);
    t.dcbTarakonesh_Change();
    t.dcbVemak->setBoundText(key("1.101"));
    t.dcbNoeVemak->setBoundText(key("1.101"));
    for (int i = 0; i < t.lstNoeKala->count(); ++i)
        t.lstNoeKala->item(i)->setSelected(true);
    QTest::mouseClick(t.Command1, Qt::LeftButton);
    t.GrdShomarehSanad->setTextMatrix(1, 1, numberOf("910.101"));
    t.ChKNoFactor->setChecked(true);
    boxes.clear();
    QTest::mouseClick(t.cmdTaeed, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const ResultSet &lines = t.preview().rows.rows();
    ASSERT_GT(lines.rowCount(), 0);
    EXPECT_EQ(dbvalue::toText(lines.value(lines.rowCount() - 1, u"بدهكار")), QStringLiteral("8400000"));
    EXPECT_EQ(dbvalue::toText(lines.value(lines.rowCount() - 1, u"بستانكار")), QStringLiteral("8400000"));
}

// The upgrade's mend of the money rows the older procurement write doubled, on folders laid out
// as the builds before it left them (their files of version 1; a finance user's edit of a write
// row stored after its insert, so that the rows carry their stamps in order) and opened by this
// program. Receipts of 80 worth 8,400,000 (purchase 8,000,000, carriage 400,000): only the
// write's row that a later run wrote beside the fixed row a finance user made of the write's
// own row of that kind, the fixed row still holding the write's figure for that kind, goes, its
// procurement value onto that row; a pair the stored facts do not prove (a row re-kinded while
// fixed, an earlier invoice's figure, a unit price on a row whose money was changed at the fix,
// another kind's two write rows, a clock behind, a fix without its stamp) and a user's own fixed
// row stay and are named, each line for its own reason and without a Latin letter. The lines are kept in the folder and go to the program's log
// once; the statement docs/decisions.md gives lists the named and the mended documents again; a
// later change of schema mends and names nothing.
TEST_F(ProcurementValues, AnEarlierFoldersDoublesAreMendedOnlyWhereProvedAndOnce)
{
    os::FixedClock clock(QDateTime::currentDateTime());
    os::ScopedClock scoped(clock);
    m_clock = &clock;
    // 910.101 and 911.101 through the windows: written; 910's purchase row fixed, then the older
    // write's second run (its unfixed rows deleted and written anew beside the fixed one); 911's
    // carriage row given the kind «خريد» and fixed, no write after.
    addReceiptOf80();
    addReceiptOf80(911);
    {
        auto &f = open();
        EXPECT_EQ(previewAndWrite(f), QStringLiteral("ريال تداركات در وماک ثبت شد"));
    }
    later();
    fixThroughMoneyScreen("910.101", "910.101", moneyRowOf("910.101", 1));
    fixThroughMoneyScreen("911.101", "911.101", moneyRowOf("911.101", 2), QStringLiteral("خريد"));
    olderWritesRun("910.101");

    const QVariant none;
    const MoneyRow purchase{1, 8000000, 8000000}, carriage{2, 400000, 400000};
    // Round figures of other receipts: 10 at 100,000 with carriage 100,000; 20 at 20,000 with
    // carriage 400,000; the carriage of 20 at 400,000 grown to 450,000 by the later invoice.
    const MoneyRow purchase10{1, 1000000, 1000000}, carriage10{2, 100000, 100000}, purchaseAt20000{1, 400000, 400000},
        carriage450{2, 450000, 450000}, carriage20000{2, 20000, 20000};
    // A money row a finance user made and fixed (the money screen's, the special-goods rate's).
    const auto usersRow = [&](int code, int value) { return MoneyRow{code, value, none, 1, 1}; };
    // A write row of kind `madeAs` (0: `code`) fixed by a finance user editing it, holding the
    // procurement value the write gave it.
    const auto editedRow = [&](int code, int value, const QVariant &procurement, int editor = 1, int madeAs = 0) {
        return MoneyRow{code, value, procurement, 1, none, editor, madeAs};
    };
    const QString mended = QStringLiteral("رديفهاي ريالي كه ثبت ريال تداركات كنار آن نوشته بود حذف شد");
    const QString unproved = QStringLiteral("برنامه آن را تغيير نداد، چون");
    const QString older = QStringLiteral("پيش از اصلاح رديف داراي قيمت ثابت نوشته شده است");
    const QString figure = QStringLiteral("براي اين نوع هزينه داده است برابر نيست");
    const QString other = QStringLiteral("براي نوع هزينه ديگري از همين رديف داده است هم برابر است");
    const QString unitOnly =
        QStringLiteral("هنگام اصلاح تغيير كرده است و قيمت تداركات آن با آنچه ثبت ريال تداركات براي اين نوع هزينه داده است تنها به عنوان قيمت واحد برابر است");
    const QString twoRows = QStringLiteral("از نوع هزينه ديگري چند رديف ريالي ثبت ريال تداركات دارد");
    const QString unstamped = QStringLiteral("زمان ثبت يا اصلاح آنها در پرونده نيست");
    const QString user = QStringLiteral("ثابتي كه كاربر ثبت كرده است");
    const QString two = QStringLiteral("چند رديف ريالي ثبت ريال تداركات از يك نوع هزينه");
    const QString beside = QStringLiteral("شايد دوبار ثبت شده باشد و برنامه آن را حذف نكرد");
    const QString handed = QStringLiteral("به حسابداري ارسال شده است");
    const QString sending = QStringLiteral("در حال ارسال به حسابداري است");
    const struct {
        const char *receipt;
        int quantity;  // of its one document row
        QList<MoneyRow> rows;  // in the order stored; the edited ones edited after them all
        QList<MoneyRow> rerun;  // the older write's run after the edits: the row's unfixed rows deleted, these stored
        const char *what;
        QString before, after;  // "money|procurement value|money rows"
        QStringList logged;  // what each line naming the receipt holds, in order
        int mali = 1;
        bool claimed = false;
        bool clockBehind = false;  // `rerun` written by a machine whose clock is an hour behind
    } cases[] = {
        {"910.101", 80, {}, {}, "through the windows", "16400000|16400000|3", "8400000|8400000|2", {mended}},
        {"911.101", 80, {}, {}, "the carriage row re-kinded and fixed through the windows", "8400000|8400000|2", "8400000|8400000|2",
         {older}},
        {"920.101", 80, {purchase, carriage, usersRow(2, 50000)}, {}, "a hand carriage row", "8450000|8400000|3", "8450000|8400000|3", {user}},
        {"921.101", 80, {purchase, carriage, usersRow(3, 100000)}, {}, "a hand materials row", "8500000|8400000|3", "8500000|8400000|3", {user}},
        {"922.101", 80, {purchase, carriage, usersRow(1, 8000000)}, {}, "a hand purchase row", "16400000|8400000|3", "16400000|8400000|3", {user}},
        {"923.101", 80, {usersRow(1, 7500000), carriage}, {}, "the user's purchase row in place of the write's", "7900000|400000|2",
         "7900000|400000|2", {user}},
        {"924.101", 80, {editedRow(1, 8000000, 7000000)}, {purchase, carriage}, "the double of a row an earlier invoice valued",
         "16400000|15400000|3", "16400000|15400000|3", {figure}},
        {"925.101", 80, {editedRow(1, 8000000, 7000000), usersRow(1, 8000000)}, {purchase, carriage}, "the same beside a hand purchase row",
         "24400000|15400000|4", "24400000|15400000|4", {figure, user}},
        {"926.101", 80, {editedRow(1, 8000000, none)}, {purchase, carriage}, "a document screen's row given a kind and fixed",
         "16400000|8400000|3", "16400000|8400000|3", {beside}},
        {"927.101", 80, {editedRow(1, 8000000, 8000000), editedRow(1, 8000000, 8000000, 2)}, {purchase, carriage},
         "two fixed write rows of one kind", "24400000|24400000|4", "24400000|24400000|4", {two}},
        {"928.101", 80, {editedRow(1, 8000000, 8000000)}, {purchase, carriage}, "handed to accounting", "16400000|16400000|3",
         "16400000|16400000|3", {handed}, 4},
        {"929.101", 80, {editedRow(1, 8000000, 8000000)}, {purchase, carriage}, "held by a send", "16400000|16400000|3",
         "16400000|16400000|3", {sending}, 1, true},
        {"930.101", 80, {usersRow(1, 9600000)}, {purchase, carriage}, "the special-goods rate's row", "18000000|8400000|3",
         "18000000|8400000|3", {user}},
        {"931.101", 80, {editedRow(1, 8000000, 100000)}, {purchase, carriage}, "fixed when the write stored the unit price",
         "16400000|8500000|3", "8400000|8400000|2", {mended}},
        {"932.101", 80, {editedRow(1, 8000000, 8000000)}, {MoneyRow{1, 8000000, 8000000, 0, none, 2}, carriage},
         "the double edited since by a finance user", "16400000|16400000|3", "16400000|16400000|3", {beside}},
        {"933.101", 80, {editedRow(1, 8000000, 8000000), carriage}, {}, "as this program leaves it", "8400000|8400000|2", "8400000|8400000|2", {}},
        {"934.101", 80, {purchase, editedRow(1, 400000, 400000, 1, 2)}, {}, "the carriage row re-kinded «خريد» and fixed, no write after",
         "8400000|8400000|2", "8400000|8400000|2", {older}},
        {"935.101", 80, {editedRow(2, 8000000, 8000000, 1, 1), carriage}, {}, "the purchase row re-kinded «حمل و عوارض» and fixed",
         "8400000|8400000|2", "8400000|8400000|2", {older}},
        {"936.101", 80, {purchase, editedRow(1, 400000, 400000, 1, 2)}, {purchase, carriage}, "the re-kinded row with the older write after",
         "8800000|8800000|3", "8800000|8800000|3", {figure}},
        {"937.101", 80, {editedRow(1, 8000000, 8000000)}, {purchase, carriage}, "the older write's double written by a clock behind",
         "16400000|16400000|3", "16400000|16400000|3", {older}, 1, false, true},
        {"938.101", 80, {editedRow(1, 7000000, 8000000)}, {purchase, carriage}, "a double fixed at 7,000,000", "15400000|16400000|3",
         "7400000|8400000|2", {mended}},
        {"939.101", 80, {MoneyRow{1, 8000000, 8000000, 1, none, 1, 0, true}}, {purchase, carriage}, "a fix stored without its stamp",
         "16400000|16400000|3", "16400000|16400000|3", {unstamped}},
        // The fixed row's figure taken only as the kind of figure its money tells: the re-kinded
        // carriage row's 400,000 (its whole figure) is no unit price of the purchase, whatever
        // the quantity makes of it.
        {"940.101", 20, {purchase, editedRow(1, 400000, 400000, 1, 2)}, {purchase, carriage},
         "the carriage row re-kinded «خريد» at 20 units, the older write after", "8800000|8800000|3", "8800000|8800000|3", {figure}},
        {"941.101", 10, {purchase10, editedRow(1, 100000, 100000, 1, 2)}, {purchase10, carriage10},
         "the same at 10 units of 100,000 with carriage 100,000", "1200000|1200000|3", "1200000|1200000|3", {figure}},
        {"942.101", 20, {purchase, editedRow(1, 400000, 400000, 1, 2)}, {purchase, carriage450},
         "the same with the carriage at 450,000 when the older write ran", "8850000|8850000|3", "8850000|8850000|3", {figure}},
        {"943.101", 20, {purchase, editedRow(2, 400000, 400000)}, {purchase, carriage},
         "the carriage write row fixed without a change of kind at 20 units, the older write after", "8800000|8800000|3",
         "8400000|8400000|2", {mended}},
        {"944.101", 20, {editedRow(1, 8000000, 400000)}, {purchase, carriage},
         "a unit-price double at 20 units, its unit price the carriage's figure", "16400000|8800000|3", "8400000|8400000|2", {mended}},
        // Where the money was changed at the fix, only the whole figure proves: a figure that
        // reads as the write's only as its unit price is named, a true double of that form too.
        {"945.101", 20, {purchase, editedRow(1, 300000, 400000, 1, 2)}, {purchase, carriage},
         "the re-kinded row's money changed while fixed, its figure the carriage's and the purchase's unit price",
         "8700000|8800000|3", "8700000|8800000|3", {unitOnly}},
        {"947.101", 20, {purchase, editedRow(1, 300000, 400000, 1, 2)}, {purchase, carriage450},
         "the same with the carriage at 450,000 when the older write ran", "8750000|8850000|3", "8750000|8850000|3", {unitOnly}},
        {"948.101", 20, {purchase, editedRow(1, 500000, 400000, 1, 2)}, {purchase, carriage450},
         "the same, its money changed to 500,000", "8950000|8850000|3", "8950000|8850000|3", {unitOnly}},
        {"949.101", 80, {editedRow(1, 7000000, 100000)}, {purchase, carriage}, "a unit-price double fixed at 7,000,000",
         "15400000|8500000|3", "15400000|8500000|3", {unitOnly}},
        // A figure that reads as well as another kind's proves nothing, with the money changed
        // in either reading.
        {"946.101", 20, {purchaseAt20000, editedRow(1, 400000, 400000, 1, 2)}, {purchaseAt20000, carriage},
         "the carriage row re-kinded «خريد» where purchase and carriage are both 400,000", "1200000|1200000|3", "1200000|1200000|3",
         {other}},
        {"950.101", 20, {editedRow(2, 300000, 20000, 1, 1)}, {purchaseAt20000, carriage20000},
         "a unit-price purchase row of 20 at 20,000 re-kinded «حمل و عوارض», its money changed, beside carriage 20,000",
         "720000|440000|3", "720000|440000|3", {other}},
        // Another kind with two write rows: its figures are not all at hand.
        {"951.101", 80, {editedRow(1, 8000000, 8000000)}, {purchase, MoneyRow{2, 150000, 150000}, MoneyRow{2, 250000, 250000}},
         "a double beside two carriage write rows", "16400000|16400000|4", "16400000|16400000|4", {twoRows}},
    };
    for (const auto &c : cases) {
        if (c.rows.isEmpty())
            continue;
        receipt(c.receipt, c.quantity, c.mali);
        QList<std::pair<QVariant, MoneyRow>> edits;
        for (const MoneyRow &row : c.rows)
            edits.append({addMoneyRow(c.receipt, row, false), row});
        for (const auto &[sn, row] : edits)
            if (!row.editor.isNull() && !row.unstamped)
                editRow(sn, row);
        if (!c.rerun.isEmpty()) {
            exec(QStringLiteral("DELETE FROM aRialeSanad WHERE RadifeSanadID = ? AND isfix = 0"), {key(c.receipt)});
            const QDateTime now = clock.now();
            if (c.clockBehind)
                clock.set(now.addSecs(-3600));
            for (const MoneyRow &row : c.rerun)
                addMoneyRow(c.receipt, row);
            clock.set(now.addSecs(60));
        }
        // In the working year, which the rial document screen lists.
        exec(QStringLiteral("UPDATE aSanad SET Date = '030310' WHERE SanadSN = ?"), {key(c.receipt)});
        if (c.claimed) {
            exec(QStringLiteral("INSERT INTO aErsalAsnadMali (SendKey, ConnectionKey, UserID, SessionSpid, ClaimedAt, State) "
                                "VALUES ('mend', 'Mali', 1, 1, '1403-03-10 10:00:00', 1)"));
            exec(QStringLiteral("INSERT INTO aErsalAsnadMaliSanad (SanadID, SendKey) VALUES (?, 'mend')"), {key(c.receipt)});
        }
    }
    m_clock = nullptr;
    for (const auto &c : cases)
        ASSERT_EQ(sums(c.receipt), c.before) << c.what;
    // The stamps of the rows that prove a double, which the mend leaves as the fix set them.
    const auto stampsOf = [&](const char *receipt) {
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT IDate, UDate, UUserId FROM aRialeSanad WHERE RadifeSanadID = ? AND isfix = 1"), {key(receipt)});
        QStringList out;
        for (const auto &row : rs.rows().rows)
            out << dbvalue::toText(row.value(0)) + u'|' + dbvalue::toText(row.value(1)) + u'|' + dbvalue::toText(row.value(2));
        return out;
    };
    std::map<std::string, QStringList> stamps;
    for (const char *receipt : {"910.101", "931.101", "938.101"}) {
        stamps[receipt] = stampsOf(receipt);
        ASSERT_EQ(stamps[receipt].size(), 1) << receipt;
        ASSERT_FALSE(stamps[receipt][0].contains(QStringLiteral("||"))) << "a fix with its stamp and user: " << receipt;
    }

    os::RecordedLog log;
    stampedByAnEarlierBuild();
    BaseDataScreenTest::open("Vemak");
    QStringList named;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sums(c.receipt), c.after);
        const QStringList lines = linesNaming(log, c.receipt);
        ASSERT_EQ(lines.size(), c.logged.size()) << log.lines().join(u'\n').toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].contains(c.logged[i])) << lines[i].toStdString();
            EXPECT_EQ(lines[i].contains(unproved), QStringList({older, figure, other, unitOnly, twoRows, unstamped}).contains(c.logged[i]))
                << lines[i].toStdString();
            EXPECT_FALSE(lines[i].contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << lines[i].toStdString();
        }
        if (!c.logged.isEmpty())
            named << numberOf(c.receipt);
    }
    EXPECT_TRUE(linesNaming(log, "931.101").value(0).contains(QStringLiteral(": 8000000"))) << "the removed row and its value";
    // The proving row holds what the write last gave, its stamps and user those of the fix; no
    // other row's procurement value moved.
    EXPECT_EQ(moneyOf("910.101"), QStringLiteral("1:8000000@8000000 2:400000@400000"));
    EXPECT_EQ(moneyOf("931.101"), QStringLiteral("1:8000000@8000000 2:400000@400000"));
    EXPECT_EQ(moneyOf("938.101"), QStringLiteral("1:7000000@8000000 2:400000@400000"));
    EXPECT_EQ(moneyOf("911.101"), QStringLiteral("1:8000000@8000000 1:400000@400000"));
    EXPECT_EQ(moneyOf("920.101"), QStringLiteral("1:8000000@8000000 2:400000@400000 2:50000@"));
    for (const auto &[receipt, before] : stamps)
        EXPECT_EQ(stampsOf(receipt.c_str()), before) << receipt;
    for (const char *receipt : {"910.101", "911.101", "920.101", "934.101", "935.101", "938.101"})
        EXPECT_EQ(procurementPriceShown(receipt), QStringLiteral("8400000")) << receipt;

    // The statement docs/decisions.md gives lists the named and the mended documents again, the
    // log lost; a mended one with the line that tells what the mend removed. It is run as a
    // SQLite tool runs it: on the file, with none of the program's functions or collations.
    const QString listing = documentedStatements(QStringLiteral("- **Money rows the procurement write doubled.**")).value(0);
    ASSERT_TRUE(listing.startsWith(QStringLiteral("SELECT "))) << listing.toStdString();
    QStringList listed;
    sqlite3 *plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite")).toUtf8().constData(), &plain,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    const int prepared = sqlite3_prepare_v2(plain, listing.toUtf8().constData(), -1, &stmt, nullptr);
    EXPECT_EQ(prepared, SQLITE_OK) << sqlite3_errmsg(plain);
    int stepped = SQLITE_DONE;
    while (prepared == SQLITE_OK && (stepped = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto text = [&](int column) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column))); };
        if (!listed.contains(text(0)))
            listed << text(0);
        if (text(0) == numberOf("931.101"))
            EXPECT_TRUE(text(4).contains(QStringLiteral(": 8000000"))) << text(4).toStdString();
    }
    EXPECT_EQ(stepped, SQLITE_DONE) << sqlite3_errmsg(plain);
    sqlite3_finalize(stmt);
    sqlite3_close(plain);
    listed.sort();
    named.sort();
    EXPECT_EQ(listed, named);

    // The unit-price steps, run after the upgrade as docs/decisions.md writes them, change no
    // receipt here.
    const QStringList steps = rdDocumentedUnitPriceSteps();
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(warehouse().Execute(steps[0]).rows().rowCount(), 0);
    warehouse().Execute(steps[1]);
    for (const auto &c : cases)
        EXPECT_EQ(sums(c.receipt), c.after) << c.what;

    // Opened again after a later change of schema: nothing mended, nothing named.
    const int rows = count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad"));
    const qsizetype told = log.lines().size();
    stampedByAnEarlierBuild(false);
    BaseDataScreenTest::open("Vemak");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad")), rows);
    EXPECT_EQ(log.lines().size(), told) << log.lines().join(u'\n').toStdString();
}

// A folder this program made and valued: the write, hand fixed rows of the write's kinds and of
// another, the write again, a write row fixed by editing it, a special-goods rate. A later
// change of schema leaves every money row and «قيمت تداركات» as they were: the folder carries
// the mend's mark from its making. The same folder as the last build left it (no mark) is
// looked at once: nothing changes, the user's rows beside the write's are named.
TEST_F(ProcurementValues, AFolderThisProgramOrTheLastBuildValuedKeepsItsMoneyThroughLaterUpgrades)
{
    const struct {
        int receipt;
        const char *kind;   // a hand fixed row of this kind, else none
        const char *amount;
        bool fixedByEditing, special;
    } receipts[] = {{910, "حمل و عوارض", "50,000", false, false},
                    {940, "خريد", "8,000,000", false, false},
                    {950, "مواد مصرفي", "100,000", false, false},
                    {960, nullptr, nullptr, true, false},
                    {970, nullptr, nullptr, false, true}};
    QStringList invoices;
    for (const auto &r : receipts) {
        addReceiptOf80(r.receipt);
        exec(QStringLiteral("UPDATE aSanad SET MoaserDate = '030310' WHERE SanadSN = ?"), {key(QByteArray(QByteArray::number(r.receipt) + ".101").constData())});
        invoices << QStringLiteral("ف-%1").arg(r.receipt);
    }
    const auto write = [&] {
        auto &f = open();
        fill(f.GrdShomarehFactor, invoices);
        previewAndWrite(f);
    };
    write();
    for (const auto &r : receipts) {
        const QByteArray sn = QByteArray(QByteArray::number(r.receipt) + ".101");
        if (r.kind)
            addFixedThroughMoneyScreen(sn.constData(), QString::fromUtf8(r.amount), QString::fromUtf8(r.kind));
        if (r.fixedByEditing)
            fixThroughMoneyScreen(sn.constData(), sn.constData(), moneyRowOf(sn.constData(), 1));
    }
    write();
    giveSpecialRate("970.101", QStringLiteral("120000"));
    EXPECT_EQ(sums("910.101"), QStringLiteral("8450000|8400000|3"));
    EXPECT_EQ(sums("940.101"), QStringLiteral("16400000|8400000|3"));
    EXPECT_EQ(sums("970.101"), QStringLiteral("9600000|8400000|1"));

    const auto state = [&] {
        QStringList out;
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT * FROM aRialeSanad ORDER BY RialeSanadSN"));
        for (const auto &row : rs.rows().rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << dbvalue::toText(v);
            out << cells.join(u'|');
        }
        // «قيمت تداركات» of the whole row, as the rial document screen asks its procedure.
        for (const auto &r : receipts) {
            QVariant price;
            warehouse().CallSP(QStringLiteral("_sp_GetGheymateDededizer2"),
                               {datalib::SpArg::in(key(QByteArray(QByteArray::number(r.receipt) + ".101").constData()), DbType::Decimal),
                                datalib::SpArg::in(key("80"), DbType::Decimal), datalib::SpArg::out(price)});
            out << dbvalue::toText(price);
        }
        return out;
    };
    const QStringList before = state();
    os::RecordedLog log;
    stampedByAnEarlierBuild(false);
    BaseDataScreenTest::open("Vemak");
    EXPECT_EQ(state(), before);
    EXPECT_EQ(log.lines(), QStringList());

    // As the last build left it: stamped by it, without the mark.
    stampedByAnEarlierBuild();
    BaseDataScreenTest::open("Vemak");
    EXPECT_EQ(state(), before);
    QStringList named;
    for (const auto &r : receipts)
        if (!linesNaming(log, QByteArray(QByteArray::number(r.receipt) + ".101").constData()).isEmpty())
            named << QString::number(r.receipt);
    EXPECT_EQ(named, (QStringList{"910", "940", "950"})) << log.lines().join(u'\n').toStdString();
    const qsizetype lines = log.lines().size();
    stampedByAnEarlierBuild(false);
    BaseDataScreenTest::open("Vemak");
    EXPECT_EQ(state(), before);
    EXPECT_EQ(log.lines().size(), lines);
    for (const char *receipt : {"910.101", "940.101", "960.101", "970.101"})
        EXPECT_EQ(procurementPriceShown(receipt), QStringLiteral("8400000")) << receipt;
}

// ------------------------------------------------------------------ killed halfway

const char *const kRdFolderVariable = "VEMAK_RD_FOLDER";
const char *const kRdPauseVariable = "VEMAK_RD_PAUSE";

// The write as the screen runs it on one session: the session tables, the preview, then the
// write; with the pause, the child stops inside the write at its second new money row.
int rdWriterRole()
{
    server::registerServerObjects();
    auto s = server::Session::open(qEnvironmentVariable(kRdFolderVariable), QStringLiteral("Vemak"));
    s->setBusyTimeout(30000);
    for (const QString &statement : frmGetRialeDededizer::sessionTableStatements())
        s->execute(statement);
    s->execute(QStringLiteral("EXEC spm_ViewRialeDededizer_Divided '', ' 1.101 , 5.101', ' 1.101', '1', '010101', '091229', '', '', '', ''"));
    int seen = 0;
    if (qEnvironmentVariableIsSet(kRdPauseVariable))
        sqlite3_update_hook(
            s->handle(),
            [](void *p, int op, const char *, const char *table, sqlite3_int64) {
                if (op == SQLITE_INSERT && qstrcmp(table, "aRialeSanad") == 0 && ++*static_cast<int *>(p) == 2) {
                    test::tellParent("halfway");
                    test::readParentLine();
                }
            },
            &seen);
    s->execute(QStringLiteral("EXEC spm_SabtRialeVemakFromDededizer_Divided"));
    test::tellParent("done");
    return 0;
}
const test::ChildRoleRegistration kRdWriter("procurement-value-writer", rdWriterRole);

QStringList rdMoney(server::Session &s)
{
    QStringList out;
    const BatchResult r = s.execute(QStringLiteral("SELECT RadifeSanadID, GheymateVaredeh, aNoehazineID FROM aRialeSanad ORDER BY RadifeSanadID, aNoehazineID, GheymateVaredeh"));
    for (const auto &row : r.resultSets.last().rows)
        out << dbvalue::toText(row[0]) + u':' + dbvalue::toText(row[1]) + u':' + dbvalue::toText(row[2]);
    return out;
}

bool rdRunWriter(const QString &folder, bool pause, std::string *output)
{
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kRdFolderVariable), folder);
    if (pause)
        env.insert(QString::fromLatin1(kRdPauseVariable), QStringLiteral("1"));
    test::LineChild child(QStringLiteral("procurement-value-writer"), env);
    const QString line = child.waitFor(pause ? QStringLiteral("halfway") : QStringLiteral("done"), 60000);
    *output = child.output();
    if (line.isEmpty())
        return false;
    return pause || child.finish();
}

TEST(ProcurementValueWrite, KilledHalfwayChangesNoMoneyRowAndRunsAgainAsAnUninterruptedWrite)
{
    TestDataFolder folder{TestDataFolder::WithDemo};
    test::TempDir copy;
    {
        const QDir dir(folder.path());
        for (const QString &name : dir.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(dir.filePath(name), QDir(copy.path()).filePath(name)));
    }
    QStringList before;
    {
        auto s = folder.open();
        before = rdMoney(*s);
    }
    std::string output;
    ASSERT_TRUE(rdRunWriter(folder.path(), true, &output)) << output;
    {
        auto s = folder.open();
        EXPECT_EQ(rdMoney(*s), before);
    }
    ASSERT_TRUE(rdRunWriter(folder.path(), false, &output)) << output;
    ASSERT_TRUE(rdRunWriter(copy.path(), false, &output)) << output;
    auto s = folder.open();
    auto c = server::Session::open(copy.path(), QStringLiteral("Vemak"));
    EXPECT_EQ(rdMoney(*s), rdMoney(*c));
    EXPECT_NE(rdMoney(*s), before);
}

TEST_F(ProcurementValues, PrintsTheWarehouseGroupsWithTheirTotalsAndTheGrandTotal)
{
    addFixture();
    exec(QStringLiteral("UPDATE aSanad SET VemakID = 1.102 WHERE SanadSN IN (901.101, 902.101)"));
    exec(QStringLiteral("UPDATE Dededizer..tFactorHa SET FeeVahed = 0 WHERE FactorHaSN = 900.111"));
    exec(QStringLiteral("DELETE FROM Dededizer..tFactorHaAmaliat WHERE FactorHaID = 900.111"));
    auto &f = open();
    preview(f);
    QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
    auto *report = f.shownReport();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->caption(), frmGetRialeDededizer::kCaption);
    const reportman::Pages &pages = report->pages();
    using reportman::test::textsNamed;
    // By warehouse name: production, the head office (receipts 901 and 902, carriage only),
    // the central factory.
    EXPECT_EQ(textsNamed(pages, QStringLiteral("F_Vemak")),
              (QStringList{"وماک توليد", "وماک دفتر مركزي", "وماک مركزي كارخانه"}));
    EXPECT_EQ(textsNamed(pages, QStringLiteral("F_RialKolS")), (QStringList{"13,124,000", "355,556", "156,150,000"}));
    EXPECT_EQ(textsNamed(pages, QStringLiteral("F_NerkhFactor_S")), (QStringList{"12,400,000", "", "152,000,000"}));
    EXPECT_EQ(textsNamed(pages, QStringLiteral("F_HazineHaml_s")), (QStringList{"724,000", "355,556", "4,000,000"}));
    EXPECT_EQ(textsNamed(pages, QStringLiteral("F_HazinehMavadMasrafi_s")), (QStringList{"", "", "150,000"}));
    EXPECT_EQ(textsNamed(pages, QStringLiteral("F_RialKolSs")), (QStringList{"13,124,000", "13,479,556", "169,629,556"}));
    EXPECT_EQ(textsNamed(pages, QStringLiteral("lblReporter")).value(0), core::session().gUserName);

    TempDir dir;
    reportman::PdfExport pdf;
    pdf.setFileName(dir.file(QStringLiteral("summary.pdf")));
    pdf.Export(pages);
    const QString text = reportman::test::readable(
        reportman::test::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
    const qsizetype production = text.indexOf(QStringLiteral("وماک توليد"));
    const qsizetype office = text.indexOf(QStringLiteral("وماک دفتر مركزي"));
    const qsizetype factory = text.indexOf(QStringLiteral("وماک مركزي كارخانه"));
    EXPECT_TRUE(production >= 0 && production < office && office < factory) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("169,629,556")));
}

// The write's message as a clerk meets it on a 1366x768 display: 1, 40 and 1,000 receipts of
// one invoice, previewed, then handed to accounting before the write: each named by its number
// and warehouse, the box and its button on the screen, up within half a second.
TEST_F(ProcurementValues, TheDocumentsTheWriteKeptAreNamedOnAClerksScreen)
{
    if (!onClerksScreen()) {
        EXPECT_TRUE(passesOnClerksScreen());
        return;
    }
    const QString heading = QStringLiteral("ريال تداركات در وماک ثبت شد\nاين اسناد پس از پيش نمايش به حسابداري ارسال شده اند و ريال آنها تغيير نكرد:");
    const QString vemak = scalar(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.101")).toString();
    ClerksBoxes real;
    auto &f = open();
    int round = 0;
    for (const int n : {1, 40, 1000}) {
        SCOPED_TRACE(n);
        ++round;
        const QVariant invoice = key(QStringLiteral("%1.111").arg(800 + round).toLatin1().constData());
        {
            datalib::TransactionGuard transaction(warehouse());
            exec(QStringLiteral("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID) "
                                "SELECT ?, ?, Date, 6.101 FROM aSanad WHERE SanadSN = 4.101"),
                 {invoice, QStringLiteral("ف-%1").arg(800 + round)});
            exec(QStringLiteral("INSERT INTO Dededizer..tFactorHa (FactorHaSN, FactorID, KalaID, Meghdar, FeeVahed, Mablagh) "
                                "VALUES (?, ?, 7.101, ?, 1000, ?)"),
                 {invoice, invoice, n, n * 1000});
            for (int i = 0; i < n; ++i) {
                const QByteArray sn = QStringLiteral("%1.101").arg(100000 * round + i).toLatin1();
                receipt(sn.constData(), 1);
                link(sn.constData(), invoice.toString().toLatin1().constData(), sn.constData(), 1);
            }
            transaction.commit();
        }
        real.clear();
        preview(f);
        ASSERT_TRUE(real.shown().isEmpty()) << real.shown().value(0).request.text.toStdString();
        exec(QStringLiteral("UPDATE aSanad SET VaziyateMali = 4 WHERE SanadSN >= ? AND SanadSN < ?"), {100000 * round, 100000 * (round + 1)});
        QTest::mouseClick(f.cmdInsRialDededizer, Qt::LeftButton);
        ASSERT_EQ(real.shown().size(), 2);
        const ShownBox box = real.shown().last();
        QStringList named;
        const datalib::Recordset kept = warehouse().Execute(
            QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN >= ? AND SanadSN < ? ORDER BY Shomareh"), {100000 * round, 100000 * (round + 1)});
        for (const auto &row : kept.rows().rows)
            named << QStringLiteral("سند شماره %1 %2").arg(dbvalue::toText(row.value(0)), vemak);
        ASSERT_EQ(named.size(), n);
        EXPECT_EQ(box.icon, QMessageBox::Information);
        expectWholeOnClerksScreen(box, heading, named, QStringLiteral("kept-documents-notice-%1").arg(n));
    }
}

TEST_F(ProcurementValues, TheInvoiceButtonOpensOneMoreViewerPerClick)
{
    auto &f = open();
    QTest::mouseClick(f.cmdFactor, Qt::LeftButton);
    const auto viewers = [] {
        int n = 0;
        for (QWidget *w : core::loadedWindows())
            n += core::screenClassName(w) == u"frmVFactorFormV";
        return n;
    };
    EXPECT_EQ(viewers(), 0);
    preview(f);
    datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
    const int row = g.FindRow(QStringLiteral("57000.101"), g.ColIndex(QStringLiteral("HiddenRadifeSanadSN")));
    ASSERT_GT(row, 0);
    g.setRow(row);
    QTest::mouseClick(f.cmdFactor, Qt::LeftButton);
    QTest::mouseClick(f.cmdFactor, Qt::LeftButton);
    EXPECT_EQ(viewers(), 2);
    const QString number = scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 57000.101")).toString();
    const QString kala = scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 7.101")).toString();
    for (QWidget *w : core::loadedWindows()) {
        if (core::screenClassName(w) != u"frmVFactorFormV")
            continue;
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" رسيد : ") + number + QStringLiteral(" براي كالاي : ") + kala +
                                              QStringLiteral(" به شرح : ") + cell(f, row, "Sharh") + QStringLiteral(" مقدار وارده : 40")))
            << w->windowTitle().toStdString();
        delete w;
    }
}

TEST_F(ProcurementValues, TheCorpusTextsRunOnTheEmbeddedSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    datalib::Connection &c = warehouse();
    int ran = 0;
    for (const test::CorpusEntry &entry : test::corpusEntriesOf({kRdScreen, QStringLiteral("Rpt_ResidVemak_GheymatVahedDededizer")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        QString text = entry.text;
        const std::pair<const char *, const char *> values[] = {
            {"{gUserID}", "1"},           {"{gVemakSN}", "1.101"},       {"{warehouse keys}", " 1.101 , 5.101"},
            {"{warehouse-type keys}", " 1.101"}, {"{document type}", "1"}, {"{from date}", "010101"},
            {"{to date}", "091229"},      {"{from goods code}", ""},     {"{to goods code}", ""},
            {"{document numbers}", ""},   {"{invoice numbers}", ""},     {"{counterparty key}", "5.101"},
            {"{TxtOrderNO}", "7001"}};
        for (const auto &[name, value] : values)
            text.replace(QString::fromLatin1(name), QString::fromLatin1(value));
        ASSERT_FALSE(text.contains(u'{')) << text.toStdString();
        if (entry.kind == u"exec" || entry.owner != kRdScreen) {
            for (const QString &statement : frmGetRialeDededizer::sessionTableStatements())
                c.executeBatch(statement);
        }
        if (entry.kind == u"exec")
            EXPECT_EQ(c.Execute(text).rows().rowCount(), 4);
        else if (entry.owner != kRdScreen)
            EXPECT_EQ(c.Execute(text).rows().rowCount(), 0);
        else
            c.executeBatch(text);
        ++ran;
    }
    EXPECT_EQ(ran, 14);
}

}  // namespace
