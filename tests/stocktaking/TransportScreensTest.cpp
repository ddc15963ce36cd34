// The transport request screen and the requests-against-vouchers report driven as a user
// drives them on the demo folder: the clerk's companies and their requests, a new request and
// its document list, rights; the report's date checks, lists, goods range, layout and export.

#include "DistributionLinkFixture.h"

#include "core/ui/ShamsiD.h"
#include "dataview/Frm_ExportToExcel.h"
#include "dataview/KeyList.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/FileDialog.h"
#include "stocktaking/Frm_SanadDarkhast_Conflicts.h"
#include "stocktaking/Frm_TransportationRequest.h"
#include "support/TempDir.h"

#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

using namespace vemak;
using namespace vemak::test;
using stocktaking::Frm_SanadDarkhast_Conflicts;
using stocktaking::Frm_TransportationRequest;

namespace {

// The texts of a grid column (by key) in its data rows.
QStringList columnTexts(datalib::FlexGrid &g, const char *key)
{
    // Collects the texts of the grid's data rows for the column with the given key.
    QStringList texts;
    const int col = g.ColIndex(QString::fromLatin1(key));
    // A key with no column is reported as a test failure, naming the key.
    EXPECT_GE(col, 0) << key;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        texts << g.TextMatrix(r, col);
    return texts;
}

// Every test in this fixture starts logged in as user 2 at the factory's warehouse.
class TransportRequestScreen : public DistributionLinkTest {
protected:
    void SetUp() override
    {
        DistributionLinkTest::SetUp();
        loginAs(2, QString::fromUtf8(kFactory));
    }
    Frm_TransportationRequest &openRequests() { return openScreen<Frm_TransportationRequest>("Frm_TransportationRequest"); }
    // The company rows by their departments' names, and the current company's requests by
    // their applicants.
    static QStringList companies(Frm_TransportationRequest &w)
    {
        datalib::FlexGrid &g = *w.DV_Company()->FlexGrid();
        // Companies are identified by their department names in the company grid.
        return columnTexts(g, "V_Departeman_DepName");
    }
    static QStringList requests(Frm_TransportationRequest &w)
    {
        QStringList names;
        // Empty applicant cells are skipped, so only the named requests are listed.
        for (const QString &name : columnTexts(*w.DV_TranRequest()->FlexGrid(), "ApplicatorName")) {
            if (!name.isEmpty())
                names << name;
        }
        return names;
    }
    // Looks up a company's CompanySN from its department key; this is the row key that showRow
    // expects.
    QVariant companyOf(const char *dep)
    {
        return scalar(QStringLiteral("SELECT CompanySN FROM aCompany WHERE DepID = ?"), {test::key(dep)});
    }
    // The entries are sorted, so two combos compare equal whatever order they load in.
    static QStringList entries(const datalib::DataCombo *combo)
    {
        QStringList texts;
        for (const datalib::DataCombo::Entry &e : combo->list())
            texts << e.text;
        texts.sort();
        return texts;
    }
};

TEST_F(TransportRequestScreen, ListsTheCompaniesOfEnabledRequesterRowsAndTheirRequests)
{
    const struct {
        qint32 user;
        QStringList names;
    } users[] = {
        // The clerk's row for the repairs unit is disabled: its company stays out.
        {2, {QStringLiteral("واحد توليد"), QStringLiteral("واحد فروش")}},
        {1, {}},
        {3, {}},
    };
    // Each user logs in and opens a new window, so the company list is read again for that user.
    for (const auto &u : users) {
        SCOPED_TRACE(u.user);
        loginAs(u.user, QString::fromUtf8(kFactory));
        Frm_TransportationRequest &w = openRequests();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("درخواست انتقال کالا"));
        EXPECT_EQ(companies(w), u.names);
        // Row 0 is the header and holds the column caption, not a company.
        EXPECT_EQ(w.DV_Company()->FlexGrid()->TextMatrix(0, w.DV_Company()->FlexGrid()->ColIndex(QStringLiteral("V_Departeman_DepName"))),
                  QStringLiteral("نام شرکت"));
        // A user with no companies sees no requests.
        if (u.names.isEmpty()) {
            EXPECT_TRUE(requests(w).isEmpty());
        }
        w.close();
    }

    loginAs(2, QString::fromUtf8(kFactory));
    Frm_TransportationRequest &w = openRequests();
    // Production's two requests, one without urgency or document; then the sales company's.
    showRow(*w.DV_Company(), companyOf("1.101"));
    EXPECT_EQ(requests(w), (QStringList{QStringLiteral("رضا احمدي"), QStringLiteral("مريم کريمي")}));
    datalib::FlexGrid &g = *w.DV_TranRequest()->FlexGrid();
    // Only the first two rows are compared: the first request has an urgency and the second has
    // none.
    EXPECT_EQ(columnTexts(g, "Vw_Urgency_UrgencyDsc").mid(0, 2), (QStringList{QStringLiteral("فوري"), QString()}));
    // A view joined twice shows each side through its own key.
    EXPECT_EQ(columnTexts(g, "Vw_province_Province1").first(), QStringLiteral("تهران"));
    EXPECT_EQ(columnTexts(g, "Vw_province_Province2").first(), QStringLiteral("خراسان رضوي"));
    EXPECT_EQ(columnTexts(g, "Vw_city_city2").first(), QStringLiteral("مشهد"));
    // The request's document is shown by the number stored in aSanad, not by its key.
    EXPECT_EQ(columnTexts(g, "Vw_Sanad_1_shomarehsanad").first(),
              dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 52000.101"))));
    // Moving to the sales company (department 34001.101) reloads the request grid with that
    // company's one request.
    showRow(*w.DV_Company(), companyOf("34001.101"));
    EXPECT_EQ(requests(w), QStringList{QStringLiteral("علي رضايي")});
}

TEST_F(TransportRequestScreen, ANewRequestTakesTheCompanyTodayAndYesAndADocumentOnOffer)
{
    Frm_TransportationRequest &w = openRequests();
    showRow(*w.DV_Company(), companyOf("34001.101"));
    dataview::CXDataView &dv = *w.DV_TranRequest();
    // Pressing New puts the view in state 1. Saving returns it to state 0, which is checked after
    // CmdSave.
    press(dv, datalib::CmdNew);
    ASSERT_EQ(dv.State(), 1);
    // Both dates default to the working date, 030302.
    EXPECT_EQ(dv(QStringLiteral("RequestDate")).toString(), QStringLiteral("030302"));
    EXPECT_EQ(dv(QStringLiteral("LadingDate")).toString(), QStringLiteral("030302"));
    // The new row stores 1 in DeliveryInTwoPlaces and shows it as the yes text.
    EXPECT_EQ(dv(QStringLiteral("DeliveryInTwoPlaces")).toInt(), 1);
    EXPECT_EQ(dv.Fields()(QStringLiteral("DeliveryInTwoPlaces")).Text(), QStringLiteral("بله"));

    // The document cell offers the final issues no request names, by number.
    QApplication::setActiveWindow(&w);
    // Opening the document cell for editing returns its editor, and the cast fails unless that
    // editor is a DataCombo.
    auto *combo = qobject_cast<datalib::DataCombo *>(
        openEditedCell(dv, dv.FlexGrid()->ColIndex(QStringLiteral("Vw_Sanad_1_shomarehsanad"))));
    ASSERT_NE(combo, nullptr);
    QApplication::processEvents();
    // The expected offer is every number the offered-documents view returns, sorted so it can be
    // compared with entries().
    const QStringList offered = [&] {
        QStringList numbers;
        for (const QString &n : rowTexts(QStringLiteral("SELECT shomareh FROM Vw_SanadTranRequest")))
            numbers << n;
        numbers.sort();
        return numbers;
    }();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(entries(combo), offered);
    // The form's own document combo holds the same list as the grid cell's editor.
    EXPECT_EQ(entries(w.Dc_shomareh), offered);
    // The document with the lowest key is picked, so the choice is the same on every run.
    const QVariant document = scalar(QStringLiteral("SELECT sanadsn FROM Vw_SanadTranRequest ORDER BY sanadsn"));
    const QString number = dbvalue::toText(scalar(QStringLiteral("SELECT shomareh FROM Vw_Sanad_1 WHERE SanadSN = ?"), {document}));
    // The typed number has to match a list entry before the edit is committed.
    typeInto(combo, number);
    ASSERT_TRUE(combo->MatchedWithList());
    dv.FlexGrid()->commitCellEdit();
    ASSERT_TRUE(typeInGridCell(*dv.FlexGrid(), editedGridRow(dv), QStringLiteral("ApplicatorName"), QStringLiteral("سارا نوري")));
    boxes.clear();
    press(dv, datalib::CmdSave);
    // If saving fails, the first message shown is printed to explain why.
    ASSERT_EQ(dv.State(), 0) << (boxes.shown().isEmpty() ? std::string() : boxes.shown().first().text.toStdString());

    const QStringList stored = rowTexts(
        QStringLiteral("SELECT CompanyID, RequestDate, LadingDate, DeliveryInTwoPlaces, SanadID FROM aTransportationRequest "
                       "WHERE ApplicatorName = N'سارا نوري'"));
    // The stored row is compared as one text: company, both dates, the flag 1 and the document
    // key, joined by '|'.
    const QString expected = QStringList{dbvalue::toText(companyOf("34001.101")), QStringLiteral("030302"), QStringLiteral("030302"),
                                         QStringLiteral("1"), dbvalue::toText(document)}
                                 .join(u'|');
    EXPECT_EQ(stored, QStringList{expected});
    // The server numbered the request; the grid shows it with its document's number, which
    // is no longer offered.
    EXPECT_EQ(requests(w), (QStringList{QStringLiteral("علي رضايي"), QStringLiteral("سارا نوري")}));
    EXPECT_TRUE(columnTexts(*dv.FlexGrid(), "Vw_Sanad_1_shomarehsanad").contains(number));
    // Once a request names the document, the view no longer offers it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Vw_SanadTranRequest WHERE sanadsn = ?"), {document}), 0);
    EXPECT_EQ(rowKeys(dv).size(), 2);
    // After saving, neither of the two rows has the key "0".
    EXPECT_FALSE(rowKeys(dv).contains(QStringLiteral("0")));
}

TEST_F(TransportRequestScreen, SenderAndReceiverListsAreReadWhenTheirCombosGetTheFocus)
{
    Frm_TransportationRequest &w = openRequests();
    const struct {
        datalib::DataCombo *combo;
        const char *field;
        const char *table;
    } combos[] = {{w.dbcFVemak, "Vw_sender_SenderDsc", "aSender"}, {w.Dcb_Vemak_Interface, "Vw_Reciever_RecieverDsc", "aReciever"}};
    dataview::CXDataView &dv = *w.DV_TranRequest();
    // A new row is needed so the look-up cells can be opened for editing.
    press(dv, datalib::CmdNew);
    for (const auto &c : combos) {
        SCOPED_TRACE(c.field);
        // A look-up added while the screen is open is offered at the next focus.
        warehouse().Execute(QStringLiteral("INSERT INTO %1 VALUES (950.101, N'آزمون %2')").arg(QString::fromLatin1(c.table),
                                                                                            QString::fromLatin1(c.field)));
        QApplication::setActiveWindow(&w);
        auto *cell = qobject_cast<datalib::DataCombo *>(openEditedCell(dv, dv.FlexGrid()->ColIndex(QString::fromLatin1(c.field))));
        ASSERT_NE(cell, nullptr);
        QApplication::processEvents();
        // The row added after the screen opened is listed, so the cell's list is read when it gets
        // the focus.
        EXPECT_TRUE(entries(cell).contains(QStringLiteral("آزمون ") + QString::fromLatin1(c.field)));
        EXPECT_EQ(entries(cell), entries(c.combo));
        // Cancelling the edit leaves the grid free for the next cell to open.
        dv.FlexGrid()->cancelCellEdit();
    }
}

TEST_F(TransportRequestScreen, ViewOnlyRightsOfferNoCommand)
{
    // All three rights on the requests are turned off for group 2.101.
    setGroupRight("2.101", QStringLiteral("aTransportationRequest"), false, false, false);
    Frm_TransportationRequest &w = openRequests();
    showRow(*w.DV_Company(), companyOf("1.101"));
    dataview::CXDataView &dv = *w.DV_TranRequest();
    ASSERT_EQ(requests(w).size(), 2);
    // None of the three commands (New, Edit, Delete) is offered.
    for (int command : {datalib::CmdNew, datalib::CmdEdit, datalib::CmdDelete})
        EXPECT_FALSE(offered(dv, command)) << command;
    // Typing in a cell changes nothing either.
    EXPECT_FALSE(typeInGridCell(*dv.FlexGrid(), dv.FlexGrid()->FixedRows(), QStringLiteral("ApplicatorName"), QStringLiteral("x")));
    EXPECT_EQ(dv.State(), 0);
    // The company list has no commands whatever the rights.
    EXPECT_EQ(w.DV_Company()->DataView().commandButton(datalib::CmdNew), nullptr);
}

}  // namespace

namespace {

class ConflictsScreen : public DistributionLinkTest {
protected:
    // The administrator in the product warehouse, where the demo's distribution requests are.
    void SetUp() override
    {
        DistributionLinkTest::SetUp();
        // The session warehouse is the product warehouse, 5.101.
        core::session().gVemakSN = dec("5.101");
        // The date of permit 52000.101 is used later as both ends of the report's range.
        day = scalar(QStringLiteral("SELECT Date FROM tMojavez WHERE MojavezSN = 52000.101")).toString();
    }
    Frm_SanadDarkhast_Conflicts &openReport()
    {
        // The report's dates are set to that single day, so the demo's two lines fall inside the
        // range.
        Frm_SanadDarkhast_Conflicts &w = openScreen<Frm_SanadDarkhast_Conflicts>("Frm_SanadDarkhast_Conflicts");
        w.FDate->setDateString(day);
        w.TDate->setDateString(day);
        return w;
    }
    // The report's lines after a run, each as request serial, goods, approved and issued.
    static QStringList run(Frm_SanadDarkhast_Conflicts &w)
    {
        // Clicking Calc runs the report, and processing events lets the grid fill before it is
        // read.
        QTest::mouseClick(w.CmdCalc, Qt::LeftButton);
        QApplication::processEvents();
        datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
        QStringList lines;
        const QStringList numbers = columnTexts(g, "MojavezNo"), goods = columnTexts(g, "KalaDsc"),
                          approved = columnTexts(g, "TotalDarkhast"), issued = columnTexts(g, "Totalhavaheh");
        for (int i = 0; i < numbers.size(); ++i)
            lines << QStringList{numbers[i].right(3), goods[i], approved[i], issued[i]}.join(u'|');
        return lines;
    }
    QString line(const char *serial, const char *kala, const char *approved, const char *issued)
    {
        // The expected goods text is the goods' description in aKala, matching the KalaDsc column.
        const QString dsc = scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = ?"), {test::key(kala)}).toString();
        return QStringList{QString::fromLatin1(serial), dsc, QString::fromLatin1(approved), QString::fromLatin1(issued)}.join(u'|');
    }
    static void pickGoods(datalib::DataCombo *combo, const char *kala)
    {
        // Finds the list entry whose key matches, chooses its text, then leaves the box so the
        // choice is applied.
        for (const datalib::DataCombo::Entry &e : combo->list()) {
            if (dbvalue::toText(e.key) == QLatin1String(kala)) {
                choose(combo, e.text);
                ASSERT_TRUE(combo->MatchedWithList());
                leave(combo);
                return;
            }
        }
        // Reached only if no entry has that key.
        FAIL() << "no goods " << kala;
    }

    QString day;
};

TEST_F(ConflictsScreen, OpensOnTheYearAndTheUsersListsAndChecksBothDates)
{
    Frm_SanadDarkhast_Conflicts &w = openScreen<Frm_SanadDarkhast_Conflicts>("Frm_SanadDarkhast_Conflicts");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("مغايرت درخواست پخش با حواله توليدي"));
    // The two dates come back in different lengths: six digits for the start, eight for the end.
    EXPECT_EQ(w.FDate->DateString(), QStringLiteral("030101"));
    EXPECT_EQ(w.TDate->DateString(), QStringLiteral("14030302"));
    // The administrator's warehouses and the types he holds in the product warehouse, all selected.
    const QStringList warehouses =
        rowTexts(QStringLiteral("SELECT Dsc FROM Vw_aVemak WHERE VemakSN IN (SELECT VemakID FROM aUserVemak WHERE UserID = 1 "
                                "AND Enabled = 1)"));
    ASSERT_EQ(w.LstVemak->count(), warehouses.size());
    EXPECT_EQ(w.LstNoeVemak->count(), 1);
    // In the product warehouse the administrator holds a single type, 3.101.
    EXPECT_EQ(w.LstNoeVemak->key(0), dec("3.101"));
    for (dataview::KeyList *list : {w.LstVemak, w.LstNoeVemak})
        EXPECT_EQ(list->selection(), QVector<bool>(list->count(), true));
    // The goods lists: active goods, code and name.
    EXPECT_EQ(w.DcFkala->list().size(), count(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE IsActive = 1")));
    // The first goods entry is the lowest code, shown as code, an underscore and the description.
    EXPECT_EQ(w.DcFkala->list().first().text,
              scalar(QStringLiteral("SELECT KalaCode + '_' + Dsc FROM aKala WHERE IsActive = 1 ORDER BY KalaCode")).toString());

    // Enter moves on to the next box.
    QApplication::setActiveWindow(&w);
    w.FDate->setFocus();
    // Waits until some widget holds the focus before pressing Enter.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }));
    QWidget *before = QApplication::focusWidget();
    QTest::keyClick(before, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), before);

    // The start date is checked first, so clearing both dates still gives only the start-date
    // message.
    const struct {
        const char *from, *to, *message;
    } cases[] = {
        {"", "030302", "تاريخ شروع را صحيح وارد بفرماييد"},
        {"030101", "", "تاريخ پايان را صحيح وارد بفرماييد"},
        {"", "", "تاريخ شروع را صحيح وارد بفرماييد"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        boxes.clear();
        w.FDate->setDateString(QString::fromLatin1(c.from));
        w.TDate->setDateString(QString::fromLatin1(c.to));
        QTest::mouseClick(w.CmdCalc, Qt::LeftButton);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("خطاي ورود داده کاربر"));
        EXPECT_EQ(boxes.shown().first().flags, os::MbCritical);
        EXPECT_TRUE(boxes.shown().first().systemBox);
        // An empty select text shows the report never queried after a failed check.
        EXPECT_TRUE(w.DV_Report()->SQLSelect().isEmpty());
        // Exit stays enabled after a failed date check.
        EXPECT_TRUE(w.CmdExit->isEnabled());
    }
}

TEST_F(ConflictsScreen, TheListsAndTheGoodsRangeChooseTheLines)
{
    // The missing line: request 523 approved 12 of goods 217.101 and none was issued.
    const QString missing = line("523", "217.101", "12", "0");
    // The short line: request 524 approved 10 of goods 216.101 and 6 were issued.
    const QString shortLine = line("524", "216.101", "10", "6");
    const struct {
        const char *name;
        std::function<void(Frm_SanadDarkhast_Conflicts &)> criteria;
        QStringList expected;
    } cases[] = {
        {"all selected", [](Frm_SanadDarkhast_Conflicts &) {}, {missing, shortLine}},
        {"none selected", [](Frm_SanadDarkhast_Conflicts &w) {
             QTest::mouseClick(w.LstVemak->cmdClear(), Qt::LeftButton);
             w.CmdSelectNoeVemak_Click(1);
         }, {missing, shortLine}},
        {"another warehouse alone", [](Frm_SanadDarkhast_Conflicts &w) {
             // Every warehouse except 5.101 is selected, so the demo's lines drop out and a
             // no-rows message appears.
             w.CmdSelect_Click(1);
             for (int i = 0; i < w.LstVemak->count(); ++i)
                 w.LstVemak->setSelected(i, w.LstVemak->key(i) != dec("5.101"));
         }, {}},
        {"first goods alone", [](Frm_SanadDarkhast_Conflicts &w) { pickGoods(w.DcFkala, "217.101"); }, {missing}},
        {"last goods alone", [](Frm_SanadDarkhast_Conflicts &w) { pickGoods(w.DcTkala, "216.101"); }, {shortLine}},
        {"a range", [](Frm_SanadDarkhast_Conflicts &w) {
             pickGoods(w.DcFkala, "215.101");
             pickGoods(w.DcTkala, "217.101");
         }, {missing, shortLine}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Frm_SanadDarkhast_Conflicts &w = openReport();
        c.criteria(w);
        boxes.clear();
        EXPECT_EQ(run(w), c.expected);
        // An empty result shows exactly one message; a result with lines shows none.
        EXPECT_EQ(boxes.shown().size(), c.expected.isEmpty() ? 1 : 0);
        if (QString(QString::fromLatin1(c.name)) == u"first goods alone") {
            EXPECT_EQ(dbvalue::toText(w.DcTkala->BoundText()), QStringLiteral("217.101"));
        }
        w.close();
    }
}

TEST_F(ConflictsScreen, ARunWithoutRowsSaysSoAndKeepsTheHeaderRow)
{
    Frm_SanadDarkhast_Conflicts &w = openReport();
    // A range from the previous year holds no demo lines.
    w.FDate->setDateString(QStringLiteral("020101"));
    w.TDate->setDateString(QStringLiteral("020201"));
    EXPECT_TRUE(run(w).isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("گزارشي براي نمايش وجود ندارد !"));
    EXPECT_EQ(boxes.shown().first().flags, os::MbOkOnly);
    EXPECT_TRUE(boxes.shown().first().systemBox);
    datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
    // The grid keeps its header rows and no data rows, and it freezes no columns.
    EXPECT_EQ(g.Rows(), g.FixedRows());
    EXPECT_EQ(g.TextMatrix(g.FixedRows() - 1, g.ColIndex(QStringLiteral("KalaDsc"))), QStringLiteral("عنوان کالا"));
    EXPECT_EQ(g.FrozenCols(), 0);
}

TEST_F(ConflictsScreen, ARunIsLaidOutTitledAndExported)
{
    Frm_SanadDarkhast_Conflicts &w = openReport();
    // Exit and Excel are off while the report runs.
    QList<bool> duringRun;
    // The grid-properties signal fires during the run, so each record shows whether Exit and Excel
    // were enabled at that moment.
    QObject::connect(w.DV_Report(), &dataview::CXDataView::GetGridProperties, &w,
                     [&] { duringRun << w.CmdExit->isEnabled() << w.CmdExportToExcell->isEnabled(); });
    ASSERT_EQ(run(w).size(), 2);
    ASSERT_FALSE(duringRun.isEmpty());
    EXPECT_FALSE(duringRun.contains(true));
    EXPECT_TRUE(w.CmdExit->isEnabled());
    EXPECT_TRUE(w.CmdExportToExcell->isEnabled());

    datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
    const struct {
        const char *key, *title;
    } titles[] = {{"Vemak", "وماک"},
                  {"NoeVemak", "نوع وماک"},
                  {"MojavezNo", "شماره درخواست"},
                  {"Shomareh", "شماره حواله"},
                  {"MojavezDate", "تاريخ درخواست"},
                  {"SanadDate", "تاريخ حواله"},
                  {"KalaDsc", "عنوان کالا"},
                  {"TotalDarkhast", "مقدار درخواست"},
                  {"Totalhavaheh", "مقدار حواله"}};
    for (const auto &t : titles) {
        SCOPED_TRACE(t.key);
        const int col = g.ColIndex(QString::fromLatin1(t.key));
        ASSERT_GE(col, 0);
        EXPECT_EQ(g.TextMatrix(g.FixedRows() - 1, col), QString::fromUtf8(t.title));
        // Only the warehouse and type columns merge cells.
        const bool merged = QByteArray(t.key) == "Vemak" || QByteArray(t.key) == "NoeVemak";
        EXPECT_EQ(g.MergeCol(col), merged);
        // Only the two Total columns have the "#,#" format.
        const bool total = QByteArray(t.key).startsWith("Total");
        EXPECT_EQ(g.ColFormat(col), total ? QStringLiteral("#,#") : QString());
        EXPECT_EQ(g.ColAlignment(col), datalib::FlexGrid::AlignRightCenter);
    }
    // Both lines are of the product warehouse and its type: one merged range each.
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    // Both data rows share one warehouse, so the merged range from the first data row spans two
    // rows.
    g.GetMergedRange(g.FixedRows(), g.ColIndex(QStringLiteral("Vemak")), row1, col1, row2, col2);
    EXPECT_EQ(row2 - row1, 1);
    EXPECT_EQ(g.MergeCells(), datalib::FlexGrid::MergeFree);
    EXPECT_EQ(g.FrozenCols(), 2);
    // The expected frozen-column colour is packed as 180 × 65536 + 250 × 256 + 103.
    EXPECT_EQ(g.BackColorFrozen(), 180u << 16 | 250u << 8 | 103u);
    EXPECT_EQ(g.BackColor(), 65280u);
    EXPECT_EQ(g.ExplorerBar(), 5);
    EXPECT_GT(g.ColWidth(g.ColIndex(QStringLiteral("KalaDsc"))), 0);

    // Excel: the export dialog, format I, into the file the user names.
    test::TempDir dir;
    // The scripted file dialog answers the save prompt with the temporary file.
    os::ScriptedFileDialogs files;
    const QString file = dir.file(QStringLiteral("conflicts.xls"));
    files.answer(file);
    bool shown = false;
    // The export click blocks inside the modal dialog, so a zero-time timer drives that dialog. It
    // picks option 0, exports, and rejects the dialog if it is still open, so the click can
    // return.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<dataview::Frm_ExportToExcel *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        clickOption(dialog->Opt_export(0));
        QTest::mouseClick(dialog->cmdReportToExcel(), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(w.CmdExportToExcell, Qt::LeftButton);
    // If the timer found no modal export dialog, shown stays false.
    EXPECT_TRUE(shown);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // The saved file holds the issued-quantity column title and the description of goods 216.101.
    EXPECT_TRUE(text.contains(QStringLiteral("مقدار حواله")));
    EXPECT_TRUE(text.contains(scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 216.101")).toString()));
}

}  // namespace
