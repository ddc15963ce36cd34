// The open permits and requests screen and its views on the monitoring fixture's movement
// permits, with a fully issued and a closed-row permit, and distribution requests of the
// central warehouse 1.101 and of 1.102: open ones, one fully issued, one not approved, issued
// ones with and without transport data. The transport dialog is a stand-in that stores a
// link row with a request type for each key it was given and signals.

#include "MonitoringFixture.h"
#include "documents/Screens.h"
#include "documents/frmAsnad_New.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MenuTree.h"

#include "monitoring/Frm_DisplayMojavez.h"
#include "permits/Rpt_MojavezPrint.h"
#include "permits/Rpt_mojavezDarkhast.h"
#include "permits/mdlPublic.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/reportman/Exports.h"
#include "support/StoredDateRanges.h"
#include "support/corpus/Corpus.h"

#include <QPushButton>
#include <map>
#include <QTabWidget>

namespace vemak::test {

// The transport dialog as the screen sees it: its request keys set before the load, and
// stored() once it has written the link rows.
class TransportDialogStandIn : public QWidget, public core::LoadableScreen {
    Q_OBJECT
    Q_PROPERTY(QString RequestKeys MEMBER RequestKeys)
public:
    // Records the load count, the keys the screen set before loading, and this instance as last.
    // All three are static, so the test can read them after the screen has built the dialog
    // through the registry.
    void Form_Load() override
    {
        ++loads;
        keysAtLoad = RequestKeys;
        last = this;
    }
    // Writes one VemakOR row with request type 1 for each non-empty key, with AO_SN counting up
    // from 951.101. For "920.101,921.101" that gives 951.101 and 952.101. Then it emits stored(),
    // even when no key was given.
    void store(datalib::Connection &db)
    {
        qint64 n = 0;
        for (const QString &k : RequestKeys.split(u',', Qt::SkipEmptyParts))
            db.Execute(QStringLiteral("INSERT INTO VemakOR (AO_SN, mojavezid, Status, RequestTypeID) VALUES (?, ?, 0, 1)"),
                       {dbvalue::fromDecimal(dec("950.101") + Decimal(++n)), dbvalue::fromDecimal(dec(k.toLatin1().constData()))});
        Q_EMIT stored();
    }

    // Comma-separated request keys. The Q_PROPERTY exposes this field by name so the screen can
    // set it before Form_Load runs.
    QString RequestKeys;
    // These statics are shared by every instance and outlive a test, which is why SetUp and each
    // hand-over case reset them.
    static inline int loads = 0;
    static inline QString keysAtLoad;
    static inline TransportDialogStandIn *last = nullptr;

Q_SIGNALS:
    // Emitted only by store(), after the link rows are written. The test of tab two checks that
    // the screen reads its list again on this signal.
    void stored();
};

// A transport dialog whose load the server refuses.
class RefusedTransportDialog : public QWidget, public core::LoadableScreen {
public:
    // Throws from the load itself, so the screen's error handling for a dialog that cannot open is
    // what the test sees.
    void Form_Load() override { throw DbError(QStringLiteral("جدول ارتباطي در دسترس نيست")); }
};

namespace {

using monitoring::Frm_DisplayMojavez;

class OpenPermits : public MonitoringTest {
protected:
    void SetUp() override
    {
        MonitoringTest::SetUp();
        // Clears the statics left by an earlier test, so loads, keys and the last dialog seen
        // describe only this test.
        TransportDialogStandIn::loads = 0;
        TransportDialogStandIn::keysAtLoad.clear();
        TransportDialogStandIn::last = nullptr;
        // Registers Frm_tranInfo as a top-level TransportDialogStandIn. The transport button's
        // dialog is then this class, and its load and keys can be counted.
        core::registerScreen(core::ScreenClass{QStringLiteral("Frm_tranInfo"),
                                               [] { return static_cast<QWidget *>(new TransportDialogStandIn); },
                                               core::ScreenPlacement::TopLevel, {}});
        // Key, number, warehouse, date, state; OR_Mojavez 1 for a request.
        const struct {
            const char *key;
            qint64 number;
            const char *vemak;
            const char *date;
            int state;
            // A request row gets transaction 116, VemakID_Interface 1.102 and OR_Mojavez 1. A
            // movement permit gets 104 and nulls in both columns.
            bool request;
        } records[] = {{"905.101", 70, "1.101", "030205", 4, false},  // fully issued
                       {"906.101", 80, "1.101", "030206", 4, false},  // rows closed, partly and fully issued
                       {"920.101", 920, "1.101", "030120", 4, true},  // partly issued
                       {"921.101", 921, "1.101", "030125", 4, true},
                       {"922.101", 922, "1.101", "030122", 4, true},
                       {"923.101", 923, "1.102", "030121", 4, true},  // issued, another warehouse
                       {"924.101", 924, "1.101", "030126", 2, true},  // not approved
                       {"925.101", 925, "1.101", "030127", 4, true},  // issued, transport data given
                       {"926.101", 926, "1.101", "030128", 4, true}}; // fully issued
        for (const auto &r : records)
            warehouse().Execute(
                QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, "
                               "VemakID_Interface, TarafeSanadID, TanzimKonandehID, TaeedKonandehID, TasvibKonandehID, Vaziat, "
                               "OR_Mojavez) VALUES (?, ?, 1.101, ?, 1.101, ?, ?, ?, 2.101, 2, 1, 3, ?, ?)"),
                {key(r.key), r.number, key(r.vemak), r.request ? 116 : 104, QString::fromLatin1(r.date),
                 r.request ? key("1.102") : QVariant(), r.state, r.request ? QVariant(1) : QVariant()});
        // Row, record, goods, approved count, closed.
        const struct {
            const char *key;
            const char *record;
            const char *goods;
            int tasvib;
            // Stored in Res1f; 1 marks the row closed, which takes it out of the print's open rows
            // however much of it is left.
            int closed;
        } rows[] = {{"910.101", "905.101", "2.101", 5, 0},  {"911.101", "906.101", "3.101", 8, 1},
                    {"912.101", "906.101", "2.101", 4, 0},  {"920.101", "920.101", "2.101", 10, 0},
                    {"921.101", "920.101", "3.101", 6, 0},  {"922.101", "921.101", "2.101", 3, 0},
                    {"923.101", "922.101", "3.101", 2, 0},  {"924.101", "923.101", "2.101", 7, 0},
                    {"925.101", "924.101", "2.101", 9, 0},  {"926.101", "925.101", "2.101", 5, 0},
                    {"927.101", "926.101", "3.101", 4, 0},  {"913.101", "906.101", "37.101", 2, 0}};
        // Unlike the base fixture, Tedad is set equal to the approved count here.
        for (const auto &r : rows)
            warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, "
                                               "TedadTasvib, Res1f) SELECT ?, ?, GorooheKalaID, KalaSN, ?, ?, ? FROM aKala "
                                               "WHERE KalaSN = ?"),
                                {key(r.key), key(r.record), r.tasvib, r.tasvib, r.closed, key(r.goods)});
        // Each voucher issues one permit row in part or in full. For example, 910.101 issues all 5
        // of 905's only row, so 905 is fully issued. Likewise 913.101 issues 2 of 2, 912.101
        // issues 1 of 4, and 920.101 issues 4 of 10.
        addVoucher("910.101", 104, "1.101", "910.101", 5, 7010);
        addVoucher("912.101", 104, "1.101", "912.101", 1, 7012);
        addVoucher("913.101", 104, "1.101", "913.101", 2, 7013);
        addVoucher("920.101", 116, "1.101", "920.101", 4, 9200);
        addVoucher("923.101", 116, "1.102", "924.101", 3, 9230);
        addVoucher("925.101", 116, "1.101", "926.101", 5, 9250);
        addVoucher("926.101", 116, "1.101", "927.101", 4, 9260);
        // A second, later voucher on the same request: the request is listed once.
        addVoucher("927.101", 116, "1.101", "920.101", 1, 9270);
        // A link row with request type 2 is what counts as transport data for request 925.
        warehouse().Execute(QStringLiteral("INSERT INTO VemakOR (AO_SN, mojavezid, Status, RequestTypeID) VALUES (940.101, 925.101, 0, 2)"));
        // A link row without a request type gives no transport data.
        warehouse().Execute(QStringLiteral("INSERT INTO VemakOR (AO_SN, mojavezid, Status) VALUES (941.101, 920.101, 0)"));
    }
    // Closes the permit prints and deletes every TransportDialogStandIn still loaded before the
    // base teardown runs.
    void TearDown() override
    {
        permits::closePermitPrints();
        for (QWidget *open : core::loadedWindows()) {
            if (dynamic_cast<TransportDialogStandIn *>(open))
                delete open;
        }
        MonitoringTest::TearDown();
    }

    // A final voucher of one row drawn on a permit or request row.
    void addVoucher(const char *sanad, int tarakonesh, const char *vemak, const char *row, int quantity, qint64 number)
    {
        // The voucher takes its MojavezID from the permit row it draws on, so it belongs to that
        // row's record. The date 030201, state 4 and user 2 are the same for every voucher.
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                           "Vaziyat, IUserId, Shomareh, MojavezID) SELECT ?, ?, ?, 1.101, '030201', '030201', 4, "
                                           "2, ?, MojavezID FROM tMojavezHa WHERE MojavezHaSN = ?"),
                            {key(sanad), tarakonesh, key(vemak), number, key(row)});
        // The document key is reused as the key of its single row.
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, "
                                           "MeghdareSadereh, MojavezHaID) SELECT ?, ?, KalaID, GorooheKalaID, ?, MojavezHaSN "
                                           "FROM tMojavezHa WHERE MojavezHaSN = ?"),
                            {key(sanad), key(sanad), quantity, key(row)});
    }

    // The test's own rows of a query (first column a key of the test range), cells joined by
    // "|", numbers as numbers.
    QStringList testRows(const QString &sql)
    {
        QStringList out;
        for (const QString &line : lines(sql)) {
            const QStringList cells = line.split(u'|');
            // Keeps only lines whose first cell lies between 900 and 10000, the keys this test and
            // its fixture insert. Any row of the demo folder outside that range is dropped.
            // Numeric cells are rewritten through QString::number, so "10.000" compares as "10".
            const double k = cells.value(0).toDouble();
            if (k < 900 || k >= 10000)
                continue;
            QStringList shown;
            for (const QString &c : cells) {
                bool number = false;
                const double n = c.toDouble(&number);
                shown << (number ? QString::number(n) : c);
            }
            out << shown.join(u'|');
        }
        return out;
    }

    Frm_DisplayMojavez &openScreen() { return MonitoringTest::openScreen<monitoring::Frm_DisplayMojavez>("Frm_DisplayMojavez"); }

    // Matches the grid's column keys without regard to case; -1 when the view has no such column.
    static int columnOf(dataview::CXDataView &dv, const char *key)
    {
        const datalib::FlexGrid &g = *dv.Grid();
        for (int c = g.FixedCols(); c < g.Cols(); ++c) {
            if (g.ColKey(c).compare(QString::fromLatin1(key), Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    }
    // The record keys a list shows, of the test range, top to bottom.
    static QStringList listed(dataview::CXDataView &dv, const char *keyColumn = "MojavezSN")
    {
        datalib::FlexGrid &g = *dv.Grid();
        const int c = columnOf(dv, keyColumn);
        QStringList out;
        // Walks only the view's DataRows rows below the fixed ones, so extra grid rows beyond the
        // data are never read. Keys print with three decimals, so 920.101 reads back as "920.101".
        for (int r = g.FixedRows(); r < g.FixedRows() + int(dv.DataRows()); ++r) {
            const double k = g.TextMatrix(r, c).toDouble();
            if (k >= 900 && k < 10000)
                out << QString::number(k, 'f', 3);
        }
        return out;
    }
    static int gridRowOf(dataview::CXDataView &dv, const char *record)
    {
        datalib::FlexGrid &g = *dv.Grid();
        const int c = columnOf(dv, "MojavezSN");
        for (int r = g.FixedRows(); r < g.FixedRows() + int(dv.DataRows()); ++r) {
            // Compares as numbers, so a grid text with other formatting still finds its record.
            if (g.TextMatrix(r, c).toDouble() == QString::fromLatin1(record).toDouble())
                return r;
        }
        return -1;
    }
    // A click on the record's number, which makes its row the selected one.
    static void select(dataview::CXDataView &dv, const char *record)
    {
        const int row = gridRowOf(dv, record);
        // An ASSERT inside a helper returns only from the helper, so the calling test goes on
        // after reporting the missing record.
        ASSERT_GE(row, 0) << record;
        clickGridCell(*dv.Grid(), row, columnOf(dv, "MojavezNO"));
    }
    static void tick(dataview::CXDataView &dv, const char *record)
    {
        const int row = gridRowOf(dv, record);
        ASSERT_GE(row, 0) << record;
        // A click in the Ok column ticks the record; a second click on the same record clears the
        // tick again.
        clickGridCell(*dv.Grid(), row, columnOf(dv, "Ok"));
    }
    // The goods rows a detail shows: code, approved, issued, remaining.
    static QStringList goods(dataview::CXDataView &dv)
    {
        datalib::FlexGrid &g = *dv.Grid();
        QStringList out;
        for (int r = g.FixedRows(); r < g.FixedRows() + int(dv.DataRows()); ++r) {
            QStringList cells;
            for (const char *c : {"kalaCode", "TedadTasvib", "TedadSanad", "MandehMojavez"}) {
                const QString t = g.TextMatrix(r, columnOf(dv, c));
                bool number = false;
                const double n = t.toDouble(&number);
                // Same number formatting as testRows, so "10.000" compares as "10".
                cells << (number ? QString::number(n) : t);
            }
            out << cells.join(u'|');
        }
        return out;
    }
    QString code(const char *goods)
    {
        return scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = ?"), {key(goods)}).toString();
    }
    QString printedText(const reportman::Report &r)
    {
        // Exports the report's pages to a PDF in the configuration folder and reads it back with
        // pdftotext. Both the read text and the expected text at the checks pass through
        // readable(), so they compare in the same form.
        const QString file = config.path() + QStringLiteral("/open-permit.pdf");
        reportman::PdfExport pdf;
        pdf.setFileName(file);
        pdf.Export(r.pages());
        return reportman::test::readable(reportman::test::runProgram(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}));
    }
};

TEST_F(OpenPermits, TheViewsListWhatIsStillOpenIssuedAndNotTransported)
{
    const QString c2 = code("2.101");
    const QString c3 = code("3.101");
    const QString c37 = code("37.101");
    const struct {
        const char *sql;
        QStringList expected;
    } cases[] = {
        // Approved movement permits with a row open, of every warehouse: not the fully issued
        // 905, 906 by its partly issued row beside a closed one, not the unapproved 904 nor any
        // request.
        {"SELECT MojavezSN, MojavezNO, fVemakID FROM Vw_OpenLicenses ORDER BY MojavezSN",
         {"900.101|20|1.101", "901.101|100|1.101", "902.101|30|1.102", "903.101|50|1.101", "906.101|80|1.101"}},
        // Issued requests without transport data, of every warehouse, once each with the first
        // voucher's number: 925 has transport data, 921 and 922 no voucher, 924 is not approved.
        {"SELECT MojavezSN, shomareh, fVemakID FROM Vw_NotTransport ORDER BY MojavezSN",
         {"920.101|9200|1.101", "923.101|9230|1.102", "926.101|9260|1.101"}},
        // Goods rows: approved, issued (temporary issues too), what remains.
        {"SELECT MojavezHaSN, kalaCode, TedadTasvib, TedadSanad, MandehMojavez FROM v_MojavezHa "
         "WHERE MojavezID IN (900.101, 905.101, 906.101, 920.101) ORDER BY MojavezHaSN",
         {"900.101|" + c2 + "|10|7|3", "901.101|" + c37 + "|7|0|7", "910.101|" + c2 + "|5|5|0", "911.101|" + c3 + "|8|0|8",
          "912.101|" + c2 + "|4|1|3", "913.101|" + c37 + "|2|2|0", "920.101|" + c2 + "|10|5|5", "921.101|" + c3 + "|6|0|6"}},
        {"SELECT MojavezHaSN, Kalaname, TedadSanad, MandehMojavez FROM v_MojavezHa_Transport WHERE MojavezID = 926.101",
         {"927.101|" + scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 3.101")).toString() + "|4|0"}},
        // The print's open rows: a closed row has nothing left (8 by its counts), a fully issued
        // one neither.
        {"SELECT Mojavezsn, KalaCode, Mandeh FROM V_RptMojavezNew WHERE Mojavezsn IN (905.101, 906.101) and Mandeh>0 ",
         {"906.101|" + c2 + "|3"}},
    };
    // Each case is traced by its SQL, so a failing case names the view it came from.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(testRows(QString::fromUtf8(c.sql)), c.expected);
    }
    // A record's issued quantities are searched through the document rows' permit-row index.
    const std::unique_ptr<server::Session> session = folder.open();
    const QStringList plan = queryPlan(*session, QStringLiteral("SELECT TedadSanad FROM v_MojavezHa WHERE MojavezID = 900.101"));
    EXPECT_FALSE(plan.filter(QRegularExpression(QStringLiteral("USING (COVERING )?INDEX IX_aRadifeSanad_Mojavez\\b"))).isEmpty()) << plan.join(u'\n').toStdString();
    EXPECT_TRUE(plan.filter(QRegularExpression(QStringLiteral("^SCAN (aRadifeSanad|r)\\b"))).isEmpty()) << plan.join(u'\n').toStdString();
}

TEST_F(OpenPermits, TheTabsListTheCurrentWarehouseAndTheBoxWidensTabOneOnly)
{
    Frm_DisplayMojavez &w = openScreen();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("مجوزهاي باز در سيستم"));
    // The screen opens on tab 1, the open requests, rather than on the first tab.
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.SSTab1->tabText(0), QStringLiteral("مجوز باز"));
    EXPECT_EQ(w.SSTab1->tabText(1), QStringLiteral("OR درخواست باز"));
    EXPECT_EQ(w.SSTab1->tabText(2), QStringLiteral("درخواستهاي حمل نشده"));
    EXPECT_FALSE(w.ChkOpenOrMojavez->isChecked());
    // Newest first.
    EXPECT_EQ(listed(*w.DvOpenLicense), (QStringList{"901.101", "900.101", "906.101", "903.101"}));
    // 921 (030125), 922 (030122) and 920 (030120) are listed. Left out are 923 of the other
    // warehouse, 924 that is not approved, and the fully issued 925 and 926.
    EXPECT_EQ(listed(*w.DvOpenRequest), (QStringList{"921.101", "922.101", "920.101"}));
    EXPECT_EQ(listed(*w.DvNotTransport), (QStringList{"926.101", "923.101", "920.101"}));
    EXPECT_EQ(w.DvOpenRequest->Grid()->TextMatrix(0, columnOf(*w.DvOpenRequest, "Ok")), QStringLiteral("انتخاب جهت حمل"));
    EXPECT_EQ(w.DvNotTransport->Grid()->TextMatrix(0, columnOf(*w.DvNotTransport, "shomareh")), QStringLiteral("شماره سند"));
    // All six views are opened with view rights only.
    for (dataview::CXDataView *dv : {w.DvOpenLicense, w.DvLicenseDetail, w.DvOpenRequest, w.DV_D, w.DvNotTransport, w.DvTransportDetail})
        EXPECT_EQ(dv->AccessRight(), session::RightView);

    // Each list's goods follow its selected record.
    w.SSTab1->setCurrentIndex(0);
    select(*w.DvOpenLicense, "900.101");
    // Record 900's goods show approved 10, issued 7 (4 final plus 3 temporary) and 3 left. Its
    // second row has nothing issued.
    EXPECT_EQ(goods(*w.DvLicenseDetail), (QStringList{code("2.101") + "|10|7|3", code("37.101") + "|7|0|7"}));
    w.SSTab1->setCurrentIndex(1);
    select(*w.DvOpenRequest, "920.101");
    EXPECT_EQ(goods(*w.DV_D), (QStringList{code("2.101") + "|10|5|5", code("3.101") + "|6|0|6"}));
    w.SSTab1->setCurrentIndex(2);
    select(*w.DvNotTransport, "926.101");
    EXPECT_EQ(goods(*w.DvTransportDetail), (QStringList{code("3.101") + "|4|4|0"}));

    w.SSTab1->setCurrentIndex(1);
    // Ticking the box adds 923 of warehouse 1.102 to the request list, placed by its date 030121
    // between 922 and 920. The permit list does not change, and a second click brings back the
    // first list.
    clickBox(w.ChkOpenOrMojavez);
    EXPECT_EQ(listed(*w.DvOpenRequest), (QStringList{"921.101", "922.101", "923.101", "920.101"}));
    EXPECT_EQ(listed(*w.DvOpenLicense), (QStringList{"901.101", "900.101", "906.101", "903.101"}));
    clickBox(w.ChkOpenOrMojavez);
    EXPECT_EQ(listed(*w.DvOpenRequest), (QStringList{"921.101", "922.101", "920.101"}));

    // Only F1 without a modifier opens the help page; Shift+F1 calls nothing.
    QTest::keyClick(&w, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(services.calls.filter(QStringLiteral("ShowHtmlHelp")).isEmpty());
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")),
              QStringList{QStringLiteral("ShowHtmlHelp:Html\\Show Open  Majavez.htm")});
    w.close();
    EXPECT_TRUE(w.isUnloaded());
}

TEST_F(OpenPermits, TheHandOverButtonNeedsTabOneAndEveryRight)
{
    {
        Frm_DisplayMojavez &w = openScreen();
        // The button is enabled only on tab 1. The tab order visits each tab twice and in both
        // directions, so its state must follow the current tab and not the previous one.
        const bool expected[] = {false, true, false};
        for (int tab : {0, 2, 1, 0, 1, 2}) {
            w.SSTab1->setCurrentIndex(tab);
            EXPECT_EQ(w.CmdInsTransportation->isEnabled(), expected[tab]) << "tab " << tab;
        }
        EXPECT_TRUE(w.CmdInsTransportation->isVisible());
    }
    // After logging in as user 2, the clerk, the button stays visible but is disabled on every
    // tab, including tab 1.
    loginAs(2);
    Frm_DisplayMojavez &w = openScreen();
    for (int tab : {1, 0, 2, 1}) {
        w.SSTab1->setCurrentIndex(tab);
        EXPECT_FALSE(w.CmdInsTransportation->isEnabled()) << "the clerk, tab " << tab;
    }
    EXPECT_TRUE(w.CmdInsTransportation->isVisible());
}

TEST_F(OpenPermits, TheTickedRequestsAreHandedOverInGridOrder)
{
    const struct {
        std::vector<const char *> ticks;
        const char *selected;
        int answer;
        QString handed;
    } cases[] = {
        // The last row of the grid among them; the selected row does not matter.
        {{"920.101", "921.101"}, "922.101", 0, "921.101,920.101"},
        {{"920.101"}, "921.101", 0, "920.101"},
        // Ticked twice is not ticked.
        {{"922.101", "921.101", "922.101"}, "920.101", 0, "921.101"},
        // None ticked: Yes hands over the selected request, No nothing.
        {{}, "922.101", os::MbResultYes, "922.101"},
        {{}, "922.101", os::MbResultNo, ""},
    };
    // The grid shows 921, 922 and 920 top to bottom. Ticked keys are handed over in that order,
    // not in the order they were ticked, so ticking 920 and then 921 hands over "921.101,920.101".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.handed.toStdString() + " selected " + c.selected);
        TransportDialogStandIn::loads = 0;
        TransportDialogStandIn::keysAtLoad.clear();
        boxes.clear();
        Frm_DisplayMojavez &w = openScreen();
        select(*w.DvOpenRequest, c.selected);
        for (const char *t : c.ticks)
            tick(*w.DvOpenRequest, t);
        // A zero answer means no box is expected, so an answer is queued only for the cases with
        // nothing ticked.
        if (c.answer)
            boxes.answer(c.answer);
        QTest::mouseClick(w.CmdInsTransportation, Qt::LeftButton);
        QApplication::processEvents();
        // The question box appears only when nothing is ticked. It is a system box with Yes/No
        // buttons, right-aligned and right-to-left.
        if (c.ticks.empty()) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, Frm_DisplayMojavez::kNothingTicked);
            EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("توجه"));
            EXPECT_EQ(boxes.shown()[0].flags, os::MbYesNo | os::MbRightAlign | os::MbRtlReading);
            EXPECT_TRUE(boxes.shown()[0].systemBox);
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty());
        }
        // The dialog loads once, with exactly the handed-over keys, or not at all when nothing is
        // handed over. The screen keeps the same keys in DcShomareDarkhast's Tag.
        EXPECT_EQ(TransportDialogStandIn::loads, c.handed.isEmpty() ? 0 : 1);
        EXPECT_EQ(TransportDialogStandIn::keysAtLoad, c.handed);
        EXPECT_EQ(w.DcShomareDarkhast->property("Tag").toString(), c.handed);
        // A refresh clears the ticks.
        w.DvOpenRequest->Refresh(false, false);
        // With nothing ticked, CollectTickedRequests would ask as in the last case. The queued No
        // makes it return an empty string, so the empty result shows that the refresh cleared
        // every tick.
        boxes.answer(os::MbResultNo);
        EXPECT_EQ(w.CollectTickedRequests(), QString());
    }
}

TEST_F(OpenPermits, AfterTheDialogStoresTheRequestLeavesTabTwo)
{
    Frm_DisplayMojavez &w = openScreen();
    tick(*w.DvOpenRequest, "920.101");
    QTest::mouseClick(w.CmdInsTransportation, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(TransportDialogStandIn::last, nullptr);
    // Request 920 is still untransported after the dialog opens. Once store() writes its link row
    // with a request type and emits stored(), the list drops it without the test asking for a
    // refresh.
    EXPECT_EQ(listed(*w.DvNotTransport), (QStringList{"926.101", "923.101", "920.101"}));
    TransportDialogStandIn::last->store(warehouse());
    EXPECT_EQ(listed(*w.DvNotTransport), (QStringList{"926.101", "923.101"}));
}

TEST_F(OpenPermits, ADialogThatFailsToOpenIsTold)
{
    // Frm_tranInfo is registered again with a class whose load throws.
    core::registerScreen(core::ScreenClass{QStringLiteral("Frm_tranInfo"),
                                           [] { return static_cast<QWidget *>(new RefusedTransportDialog); },
                                           core::ScreenPlacement::TopLevel, {}});
    Frm_DisplayMojavez &w = openScreen();
    tick(*w.DvOpenRequest, "921.101");
    QTest::mouseClick(w.CmdInsTransportation, Qt::LeftButton);
    QApplication::processEvents();
    // The load's error text is shown in a box. The keys stay in the Tag and the screen stays open.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("جدول ارتباطي در دسترس نيست")});
    EXPECT_EQ(w.DcShomareDarkhast->property("Tag").toString(), QStringLiteral("921.101"));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(OpenPermits, PrintFromEachGoodsListPrintsTheSelectedRecord)
{
    const QString c2 = code("2.101");
    const QString c37 = code("37.101");
    // Numbers that no date or quantity of the page can hold.
    for (const auto &[record, number] : {std::pair{"900.101", 404040111}, {"906.101", 404040222}, {"921.101", 404040333},
                                         {"926.101", 404040444}})
        warehouse().Execute(QStringLiteral("UPDATE tMojavez SET MojavezNo = ? WHERE MojavezSN = ?"), {number, key(record)});
    Frm_DisplayMojavez &w = openScreen();
    const struct {
        int tab;
        dataview::CXDataView *master;
        dataview::CXDataView *detail;
        const char *record;
        bool permit;
        QString number;
    } cases[] = {
        {0, w.DvOpenLicense, w.DvLicenseDetail, "900.101", true, "404040111"},
        {0, w.DvOpenLicense, w.DvLicenseDetail, "906.101", true, "404040222"},
        {1, w.DvOpenRequest, w.DV_D, "921.101", false, "404040333"},
        {2, w.DvNotTransport, w.DvTransportDetail, "926.101", false, "404040444"},
    };
    // Open prints are closed before each case, so openPermitPrint and openRequestPrint return only
    // the print this case made. Tab 0 prints a permit and the other tabs print a request, and a
    // permit print must leave no request print behind.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        permits::closePermitPrints();
        w.SSTab1->setCurrentIndex(c.tab);
        select(*c.master, c.record);
        press(*c.detail, datalib::CmdPrint);
        reportman::Report *report = c.permit ? static_cast<reportman::Report *>(permits::openPermitPrint())
                                             : static_cast<reportman::Report *>(permits::openRequestPrint());
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(c.permit ? permits::openRequestPrint() : nullptr, nullptr);
        const QString text = printedText(*report);
        EXPECT_TRUE(text.contains(c.number)) << text.toStdString();
        EXPECT_FALSE(text.contains(reportman::test::readable(QStringLiteral("فاقد اعتبار"))));
        EXPECT_FALSE(c.permit ? permits::openPermitPrint()->notApprovedMarkShown()
                              : permits::openRequestPrint()->notApprovedMarkShown());
        // Record 906 shows how rows are chosen: the open 2.101 row is printed, while the closed
        // 3.101 row and the fully issued 37.101 row are left out.
        if (QString::fromLatin1(c.record) == u"900.101") {
            EXPECT_TRUE(text.contains(c2) && text.contains(c37)) << "both rows are open";
        } else if (QString::fromLatin1(c.record) == u"906.101") {
            EXPECT_TRUE(text.contains(c2)) << "the open row";
            EXPECT_FALSE(text.contains(code("3.101"))) << "the closed row is left out";
            EXPECT_FALSE(text.contains(c37)) << "the fully issued row is left out";
        }
    }
    // The fully issued row of 905 is left out: its print has no goods row.
    ASSERT_EQ(lines(QStringLiteral("SELECT COUNT(*) FROM V_RptMojavezNew WHERE Mojavezsn = 905.101 and Mandeh>0 ")),
              QStringList{"0"});
}

TEST_F(OpenPermits, WithNoRecordListedPrintShowsNothing)
{
    // Moving every permit of 1.101 to 1.102 leaves tab 0 with nothing to list for the current
    // warehouse. Print then has no selected record and opens neither report.
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET FVemakID = 1.102 WHERE FVemakID = 1.101"));
    Frm_DisplayMojavez &w = openScreen();
    ASSERT_EQ(w.DvOpenLicense->DataRows(), 0);
    w.SSTab1->setCurrentIndex(0);
    press(*w.DvLicenseDetail, datalib::CmdPrint);
    EXPECT_EQ(permits::openPermitPrint(), nullptr);
    EXPECT_EQ(permits::openRequestPrint(), nullptr);
}

TEST_F(OpenPermits, TheTotalsButtonShowsTheOneTotalsWindow)
{
    Frm_DisplayMojavez &w = openScreen();
    QTest::mouseClick(w.CmdOpenRequestTotal, Qt::LeftButton);
    QApplication::processEvents();
    QWidget *totals = core::findLoadedScreen(QStringLiteral("Frm_OpenRequestTotal"));
    ASSERT_NE(totals, nullptr);
    EXPECT_TRUE(totals->isVisible());
    // A second click must not open another totals window: exactly one Frm_OpenRequestTotal is
    // loaded afterwards.
    QTest::mouseClick(w.CmdOpenRequestTotal, Qt::LeftButton);
    QApplication::processEvents();
    int open = 0;
    for (QWidget *x : core::loadedWindows())
        open += core::screenClassName(x) == u"Frm_OpenRequestTotal";
    EXPECT_EQ(open, 1);
    totals->close();
    delete totals;
}

// The screen's texts of the corpus on the fixture: each filter and order on its view, the
// tick column, the two print statements.
TEST_F(OpenPermits, TheCorpusTextsRunOnTheEmbeddedSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    // Maps each data view that owns corpus texts to the view its filters, orders and fields are
    // run against.
    const std::map<QString, QString> views{{QStringLiteral("DvOpenLicense"), QStringLiteral("Vw_OpenLicenses")},
                                           {QStringLiteral("DvOpenRequest"), QStringLiteral("v_Mojavez_New")},
                                           {QStringLiteral("DvNotTransport"), QStringLiteral("Vw_NotTransport")}};
    int ran = 0;
    for (const CorpusEntry &entry : corpusEntriesOf({QStringLiteral("DvOpenLicense"), QStringLiteral("DvOpenRequest"),
                                                     QStringLiteral("DvNotTransport"), QStringLiteral("SetMojavezDarkhast"),
                                                     QStringLiteral("PrintMojavezNew")})) {
        // Entries from other files are skipped and not counted.
        if (!entry.file.contains(QStringLiteral("planning-monitoring")))
            continue;  // the stage screens' own request print
        SCOPED_TRACE(corpusPlace(entry));
        CorpusEntry concrete = entry;
        // The print texts get permit 900.101; the other texts get request 920.101.
        concrete.text.replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{MojavezSn}"), entry.owner == u"PrintMojavezNew" ? QStringLiteral("900.101") : QStringLiteral("920.101"));
        QString text = concreteText(concrete);
        QString sql;
        // A text's kind decides the statement. A where text T of DvOpenLicense becomes "SELECT *
        // FROM Vw_OpenLicenses WHERE T". A field text loses its braces and is selected from the
        // owner's view. Any other kind runs as it stands.
        if (entry.kind == u"where")
            sql = QStringLiteral("SELECT * FROM ") + views.at(entry.owner) + QStringLiteral(" WHERE ") + text;
        else if (entry.kind == u"orderby")
            sql = QStringLiteral("SELECT * FROM ") + views.at(entry.owner) + QStringLiteral(" ORDER BY ") + text;
        else if (entry.kind == u"field")
            sql = QStringLiteral("SELECT ") + text.remove(u'{').remove(u'}') + QStringLiteral(" FROM ") + views.at(entry.owner);
        else
            sql = text;
        const datalib::Recordset rs = warehouse().Execute(sql);
        EXPECT_GT(rs.recordCount(), 0) << sql.toStdString();
        ++ran;
    }
    // Ten texts of the monitoring file must run; a change in the corpus shows up here.
    EXPECT_EQ(ran, 10);
}

}  // namespace

namespace {

// Inside the main window: the menu item and the document screen's button show one window, each
// writing its usage line.
TEST_F(MainWindowTest, TheOpenPermitsScreenIsOneWindowFromTheMenuAndTheDocumentScreen)
{
    mainwindow::setMenuBuilder(mainwindow::buildMenuTree);
    monitoring::registerMonitoringScreens();
    documents::registerDocumentScreens();
    // Logs in as user 1 with the administrator's password, so the menu item is open to the
    // session.
    setLauncherWords(QStringLiteral("1"), kAdminPassword);
    mainwindow::mdiMain &w = makeWindow();
    w.show();
    QWidget *first = openFromMenu(w, "MnuOpenMojavez", "Frm_DisplayMojavez");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(qobject_cast<monitoring::Frm_DisplayMojavez *>(first)->SSTab1->currentIndex(), 1);
    // Opening the item again returns the window already open.
    EXPECT_EQ(openFromMenu(w, "MnuOpenMojavez", "Frm_DisplayMojavez"), first);

    // Sets the session's transaction and transaction type to 101 before the document screen is
    // built; the ASSERT below then requires its Cmd_DisplayMojavez button to be enabled.
    core::session().gTarakoneshID = 101;
    core::session().gNoeTarakoneshID = 101;
    QWidget *sanad = core::createScreen(QStringLiteral("frmAsnad_New"));
    core::showScreen(sanad);
    QApplication::processEvents();
    QPushButton *button = qobject_cast<documents::frmAsnad_New *>(sanad)->Cmd_DisplayMojavez;
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    // The button brings back the window the menu opened rather than a second one.
    int open = 0;
    for (QWidget *x : core::loadedWindows())
        open += core::screenClassName(x) == u"Frm_DisplayMojavez";
    EXPECT_EQ(open, 1);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("Frm_DisplayMojavez")), first);

    // Usage lines are read in LogSN order. The two menu opens write the first text and the
    // document screen's button writes the second, giving the first text twice and then the second
    // once.
    const datalib::Recordset rs = openVemak()->Execute(
        QStringLiteral("SELECT FieldsName FROM aLogs WHERE TableName = 'Form' AND FieldsName IN (?, ?) ORDER BY LogSN"),
        {QStringLiteral("نمايش مجوزهاي باز"), QStringLiteral("مجوزهاي باز در سيستم")});
    QStringList usage;
    for (int r = 0; r < rs.recordCount(); ++r)
        usage << dbvalue::toText(rs.rows().value(r, 0));
    EXPECT_EQ(usage, (QStringList{QStringLiteral("نمايش مجوزهاي باز"), QStringLiteral("نمايش مجوزهاي باز"),
                                  QStringLiteral("مجوزهاي باز در سيستم")}));
}

}  // namespace
}  // namespace vemak::test

#include "OpenPermitsTest.moc"
