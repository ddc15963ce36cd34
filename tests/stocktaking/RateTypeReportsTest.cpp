// The rate-type report with its two drill-downs into the rial document view, and the
// consumption percentage report, driven as the administrator. Receipts of the tests' own in
// warehouse 1.101, type 1.101, sent to finance: goods 100001 at 1234.5 (10 on 1403/02/15),
// 1000 ÷ 15 (15 returned from production on 02/15) and 1000 ÷ 3 (3 on 02/20); goods 100002
// at 100. The clock is 1403/03/02.

#include "basedata/BaseDataFixture.h"

#include "core/ui/ScreenRegistry.h"
#include "dataview/KeyList.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "reports/management/Screens.h"
#include "reports/management/frmDarsadMasraf.h"
#include "reports/valuation/Screens.h"
#include "reports/valuation/frmTypeOfNerkh.h"
#include "support/corpus/Corpus.h"
#include "support/gui/ColumnChooser.h"
#include "support/gui/DataViewDriver.h"
#include "valuation/Screens.h"
#include "valuation/frmV_AsnadMali.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using namespace vemak;

namespace {

// Registers the report groups and the valuation screens, so both reports and the document view
// they drill into can be opened by name.
void registerRateTypeScreens()
{
    reports::registerManagementReportScreens();
    reports::registerValuationReportScreens();
    valuation::registerValuationScreens();
}

class RateTypeReports : public vemak::test::RegisteredScreenTest<registerRateTypeScreens> {
protected:
    void SetUp() override
    {
        RegisteredScreenTest::SetUp();
        // Each document is its key, a transaction id, one date used for both Date and MoaserDate,
        // and a flag; a nonempty flag stores VaziyateMali 1, and 904.101, the only one without it,
        // stores null.
        const char *docs[][4] = {{"901.101", "1", "030215", "1"}, {"902.101", "6", "030215", "1"},
                                 {"903.101", "1", "030220", "1"}, {"904.101", "106", "030225", ""}};
        for (const auto &d : docs)
            exec(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat, "
                                "VaziyateMali, IUserId) VALUES (?, ?, 1.101, 1.101, ?, ?, 4, ?, 1)"),
                 {decValue(d[0]), QString::fromLatin1(d[1]).toInt(), QString::fromLatin1(d[2]), QString::fromLatin1(d[2]),
                  *d[3] ? QVariant(1) : QVariant()});
        // row, document, goods, in, out, value
        const char *rows[][6] = {{"901.101", "901.101", "1.101", "10", "", "12345"},
                                 {"902.101", "901.101", "2.101", "5", "", "500"},
                                 {"903.101", "902.101", "1.101", "15", "", "1000"},
                                 {"904.101", "903.101", "1.101", "3", "", "1000"},
                                 {"905.101", "904.101", "1.101", "", "20", ""}};
        // Blank quantities go in as null, and a row gets a money row keyed like itself only when
        // it has a value, so the out row 905.101 has none; the rates are 12345 ÷ 10 = 1234.5, 1000
        // ÷ 15 = 66.667 and 1000 ÷ 3.
        for (const auto &r : rows) {
            exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                "IUserId) VALUES (?, ?, ?, ?, ?, 1)"),
                 {decValue(r[0]), decValue(r[1]), decValue(r[2]), *r[3] ? QVariant(QString::fromLatin1(r[3]).toInt()) : QVariant(),
                  *r[4] ? QVariant(QString::fromLatin1(r[4]).toInt()) : QVariant()});
            if (*r[5])
                exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                                    "VALUES (?, ?, ?, ?)"),
                     {decValue(r[0]), decValue(r[1]), decValue(r[0]), QString::fromLatin1(r[5]).toInt()});
        }
        // Message boxes raised during setup are cleared so that they do not count in the tests.
        boxes.clear();
    }
    void TearDown() override
    {
        // The drill-down windows outlive the report, so they are deleted here before the base
        // teardown.
        for (QWidget *w : core::loadedWindows())
            if (core::screenClassName(w) == u"frmV_AsnadMali")
                delete w;
        RegisteredScreenTest::TearDown();
    }
    void exec(const QString &sql, const QVariantList &params = {}) { warehouse().Execute(sql, params); }
    static datalib::FlexGrid &grid(dataview::ReportFilterPanel &s) { return *s.Viewer()->FlexGrid(); }
    static void click(QPushButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Windows are gathered in loadedWindows order, and the tests take the last one as the window
    // just opened.
    static QList<valuation::frmV_AsnadMali *> views()
    {
        QList<valuation::frmV_AsnadMali *> out;
        for (QWidget *w : core::loadedWindows())
            if (auto *v = qobject_cast<valuation::frmV_AsnadMali *>(w))
                out << v;
        return out;
    }
    static int rowOfGoods(datalib::FlexGrid &g, const QString &code)
    {
        // Searches the KalaCode column from the first data row; the tests treat any result below
        // FixedRows as not found.
        return g.FindRow(code, g.FixedRows(), g.ColIndex(QStringLiteral("KalaCode")));
    }
    static QStringList selectedTexts(const dataview::KeyList *l)
    {
        QStringList out;
        // selection().value(i) gives false past the vector's end, so a short selection vector
        // counts as unmarked.
        const QVector<bool> on = l->selection();
        for (int i = 0; i < l->count(); ++i)
            if (on.value(i))
                out << l->itemText(i);
        return out;
    }
};

TEST_F(RateTypeReports, TheRateTypeReportLoadsRunsAndHeadsItsColumns)
{
    auto &s = openScreen<reports::frmTypeOfNerkh>("frmTypeOfNerkh");
    EXPECT_EQ(s.windowTitle(), QStringLiteral("انواع نرخ تفصيلي"));
    EXPECT_EQ(s.cmdOK->text(), QStringLiteral("اجراي گزارش"));
    EXPECT_EQ(s.cmdExcel->text(), QStringLiteral(" اکسل"));
    // At load the report marks these two types and no warehouse.
    EXPECT_EQ(selectedTexts(s.lstNoeVemak), (QStringList{QStringLiteral("مواد اوليه"), QStringLiteral("قطعات يدكي")}));
    EXPECT_TRUE(selectedTexts(s.lstVemak).isEmpty());
    // The transaction list holds every aTarakonesh row below 81, and its first key is the first of
    // them in Tartib order.
    EXPECT_EQ(s.lstTarakonesh1->count(), count(QStringLiteral("SELECT COUNT(*) FROM aTarakonesh WHERE TarakoneshID < 81")));
    EXPECT_EQ(s.lstTarakonesh1->key(0), *Decimal::parse(dbvalue::toText(scalar(QStringLiteral(
                                                "SELECT TarakoneshID FROM aTarakonesh WHERE TarakoneshID < 81 ORDER BY Tartib")))));

    // The spy records each call as the procedure's name and its arguments joined by '|', so field
    // n of a record is argument n − 1.
    vemak::test::ProcedureSpy spy({QStringLiteral("spr_TypeOfNerkh4")});
    const QString transactions = s.lstTarakonesh1->joinedKeys(dataview::KeyListForm::Spaced);
    click(s.cmdOK);
    ASSERT_EQ(spy.calls().size(), 1);
    // The third field carries the type keys; the from date 030101 and the clock's 030302 follow
    // the transactions, and the last two fields are empty.
    EXPECT_EQ(spy.calls()[0], QStringLiteral("spr_TypeOfNerkh4| 1.101 , 1.102 , 5.101| 1.101 , 2.101|") + transactions
                                  + QStringLiteral("|030101|030302||"));
    // Seven arguments, one for each field of the record after the procedure's name.
    EXPECT_EQ(s.lastCall()->arguments().size(), 7);
    datalib::FlexGrid &g = grid(s);
    QStringList headings;
    // Heading 0 is the grid's empty leading column.
    for (int c = 0; c < g.Cols(); ++c)
        headings << g.TextMatrix(0, c);
    EXPECT_EQ(headings, (QStringList{QString(), "كد كالا ", "شرح كالا", "واحد سنجش", "بالاترين نرخ ", " پايين ترين نرخ ",
                                     "نرخ ميانگين ", "انحراف - نرخ ", "انحراف - درصد"}));
    const int first = rowOfGoods(g, QStringLiteral("100001"));
    ASSERT_GE(first, g.FixedRows());
    // The figures as the server types them (the grid sets no format): rates with 3 places, the
    // average 14345 ÷ 28 as an average of a decimal column with 6, the spread 1167.833 in
    // percent of that average with 6; never a double's digits (512.32142857142856).
    QStringList figures;
    // Columns 4 to 8 carry the five figures that follow the goods code, description and unit.
    for (int c = 4; c <= 8; ++c)
        figures << g.TextMatrix(first, c);
    EXPECT_EQ(figures, (QStringList{"1234.500", "66.667", "512.321429", "1167.833", "227.949278"}));

    // No type selected: every type of the session's warehouse; a blank from date an open end.
    click(s.lstNoeVemak->cmdClear());
    s.fromDate()->setValue(QString());
    vemak::test::ProcedureSpy again({QStringLiteral("spr_TypeOfNerkh4")});
    click(s.cmdOK);
    ASSERT_EQ(again.calls().size(), 1);
    const QStringList args = again.calls()[0].split(u'|');
    // With no type marked, the type field still carries the two types of the session's warehouse.
    EXPECT_EQ(args.value(2), QStringLiteral(" 1.101 , 2.101"));
    // The blanked from date goes out as an empty field.
    EXPECT_EQ(args.value(4), QString());
    EXPECT_TRUE(boxes.shown().isEmpty()) << "no validation";
    EXPECT_GE(rowOfGoods(grid(s), QStringLiteral("100002")), grid(s).FixedRows());
}

TEST_F(RateTypeReports, TheDrillDownsOpenTheReceiptsAtTheRowsRate)
{
    auto &s = openScreen<reports::frmTypeOfNerkh>("frmTypeOfNerkh");
    click(s.cmdResid);
    // Before any run the grid has no data rows, so the drill-down has no row to take.
    EXPECT_TRUE(views().isEmpty()) << "a grid without rows opens nothing";
    click(s.cmdOK);
    datalib::FlexGrid &g = grid(s);
    const int row = rowOfGoods(g, QStringLiteral("100001"));
    ASSERT_GE(row, g.FixedRows());
    // A figure column is flipped in the column chooser before drilling, and the drill-downs below
    // must still give the same documents.
    ASSERT_TRUE(vemak::test::flipColumnInChooser(s.cmdShowHideCols, QStringLiteral("بالاترين نرخ ")));
    g.setRow(row);
    const struct {
        QPushButton *button;
        QStringList documents;
        QStringList rows;
    } cases[] = {{s.cmdResid, {"901.101"}, {"901.101"}},
                 {s.Command1, {"902.101"}, {"903.101"}},
                 {s.cmdResid, {"901.101"}, {"901.101"}}};
    int opened = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        click(c.button);
        const auto shown = views();
        ASSERT_EQ(shown.size(), ++opened) << "every click one more window";
        valuation::frmV_AsnadMali *v = shown.last();
        EXPECT_TRUE(v->isVisible());
        // The window title ends in " _ " followed by the caption of the button that opened it.
        EXPECT_TRUE(v->windowTitle().endsWith(QStringLiteral(" _ ") + c.button->text()));
        EXPECT_EQ(vemak::test::rowKeys(*v->documents()), c.documents);
        // The document must be the current row before the rows view lists its rows.
        vemak::test::showRowOf(*v->documents(), decValue(c.documents.value(0).toLatin1().constData()));
        EXPECT_EQ(vemak::test::rowKeys(*v->rows()), c.rows);
    }

    // Filters changed after the run: the old row's goods and rate under the new filters.
    s.lstVemak->setSelected(0, true);
    g.setRow(row);
    click(s.Command1);
    ASSERT_EQ(views().size(), ++opened);
    EXPECT_EQ(vemak::test::rowKeys(*views().last()->documents()), QStringList{"902.101"}) << s.lstVemak->itemText(0).toStdString();
    // A to date of 030214 falls before the return's 030215 date, so the same drill-down finds
    // nothing.
    s.toDate()->setValue(QStringLiteral("030214"));
    g.setRow(row);
    click(s.Command1);
    ASSERT_EQ(views().size(), ++opened);
    EXPECT_TRUE(vemak::test::rowKeys(*views().last()->documents()).isEmpty()) << "the 02/15 return is out";

    // A row whose rate or goods code is empty or no number opens nothing.
    for (const auto &[col, text] : {std::pair{5, QString()}, std::pair{5, QStringLiteral("abc")},
                                    std::pair{g.ColIndex(QStringLiteral("KalaCode")), QString()}}) {
        const QString was = g.TextMatrix(row, col);
        g.setTextMatrix(row, col, text);
        g.setRow(row);
        click(s.Command1);
        EXPECT_EQ(views().size(), opened);
        g.setTextMatrix(row, col, was);
    }

    // Closing the report leaves the windows open.
    QPointer<QWidget> last = views().last();
    screen.reset();
    // Events are processed so that any deferred deletion of the windows would have run before the
    // check.
    QApplication::processEvents();
    EXPECT_FALSE(last.isNull());
    EXPECT_EQ(views().size(), opened);
}

// The 10 of 02/15 get a carriage money row of 2000: one row worth 14345, rate 1434.5, the
// highest; the average (14345 + 1000 + 1000) ÷ 28 = 583.75 counts its quantity once; the
// highest-rate drill-down finds the receipt at that one rate. The catalogue report's source,
// for the warehouse and year of these receipts, rates them alike (its carriage alone, 200, is no
// rate, and the 10 count once).
TEST_F(RateTypeReports, AReceiptPricedInTwoMoneyRowsIsOneRateAndTheDrillDownFindsIt)
{
    // A second money row of 2000 for row 901.101 makes it worth 12345 + 2000 = 14345, so its 10
    // cost 1434.5 each.
    exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                        "VALUES (911.101, 901.101, 901.101, 2000)"));
    auto &s = openScreen<reports::frmTypeOfNerkh>("frmTypeOfNerkh");
    click(s.cmdOK);
    datalib::FlexGrid &g = grid(s);
    const int row = rowOfGoods(g, QStringLiteral("100001"));
    ASSERT_GE(row, g.FixedRows());
    EXPECT_EQ(g.TextMatrix(row, 4), QStringLiteral("1434.500"));
    EXPECT_EQ(g.TextMatrix(row, 5), QStringLiteral("66.667"));
    EXPECT_EQ(g.TextMatrix(row, 6), QStringLiteral("583.750000"));
    g.setRow(row);
    click(s.cmdResid);
    // Despite its two money rows the receipt opens as one document with one row at 1434.5.
    ASSERT_EQ(views().size(), 1);
    EXPECT_EQ(vemak::test::rowKeys(*views().last()->documents()), QStringList{"901.101"});
    vemak::test::showRowOf(*views().last()->documents(), decValue("901.101"));
    EXPECT_EQ(vemak::test::rowKeys(*views().last()->rows()), QStringList{"901.101"});

    // V_TypeOfNerkh is read for warehouse 1.101, year 1403 and goods 100001, the receipts inserted
    // above.
    const datalib::Recordset catalogue = warehouse().Execute(
        QStringLiteral("SELECT BalatarinNerkh, PaeentarinNerkh, NerkhMiangin FROM V_TypeOfNerkh "
                       "WHERE VemakSN = 1.101 AND SalMali = 1403 AND KalaCode = '100001'"));
    ASSERT_EQ(catalogue.recordCount(), 1);
    EXPECT_DOUBLE_EQ(catalogue.rows().value(0, 0).toDouble(), 1434.5);
    EXPECT_DOUBLE_EQ(catalogue.rows().value(0, 1).toDouble(), 66.667);
    // EXPECT_DOUBLE_EQ allows a few ulps, and 16345 ÷ 28 is exactly 583.75, the average the grid
    // shows.
    EXPECT_DOUBLE_EQ(catalogue.rows().value(0, 2).toDouble(), 16345.0 / 28);
}

TEST_F(RateTypeReports, TheConsumptionReportSendsItsListsAndDayWindows)
{
    auto &s = openScreen<reports::frmDarsadMasraf>("frmDarsadMasraf");
    EXPECT_EQ(s.windowTitle(), QStringLiteral("گزارش درصد مصرف مقداري /ريالي"));
    // The first list takes ids below 100 except 80, 81, 181 and 14; the second takes ids above 100
    // and also leaves out 114.
    EXPECT_EQ(s.lstTarakonesh1->count(), count(QStringLiteral("SELECT COUNT(*) FROM aTarakonesh WHERE TarakoneshID < 100 AND "
                                                              "TarakoneshID NOT IN (80,81,181,14)")));
    EXPECT_EQ(s.LstHavale->count(), count(QStringLiteral("SELECT COUNT(*) FROM aTarakonesh WHERE TarakoneshID > 100 AND "
                                                         "TarakoneshID NOT IN (80,81,181,14,114)")));
    for (const dataview::KeyList *l : {s.lstTarakonesh1, s.LstHavale})
        EXPECT_FALSE(l->selection().contains(false)) << "every row marked at load";
    // The day box accepts at most four characters.
    EXPECT_EQ(s.txtBeforDay->maxLength(), 4);
    EXPECT_EQ(s.txtBeforDayMasraf->toolTip(), QStringLiteral("صرفنظر از حواله هاي ... روز گذشته"));

    vemak::test::ProcedureSpy spy({QStringLiteral("spr_DarsadMasraf_2")});
    click(s.cmdOK);
    for (dataview::KeyList *l : {s.lstTarakonesh1, s.LstHavale})
        l->clearSelection();
    click(s.cmdOK);
    ASSERT_EQ(spy.calls().size(), 2);
    // A run with every row marked and a run with none marked send the same call, so an empty
    // selection means all.
    EXPECT_EQ(spy.calls()[0], spy.calls()[1]) << "unmarking every row sends every row again";
    const QStringList args = spy.calls()[0].split(u'|');
    // Eighteen fields are the name and seventeen arguments; fields 16 and 17 carry the two lists'
    // keys.
    ASSERT_EQ(args.size(), 18);
    EXPECT_EQ(args.value(16), s.lstTarakonesh1->joinedKeys(dataview::KeyListForm::Spaced));
    EXPECT_TRUE(args.value(16).startsWith(QStringLiteral(" 1 , ")));
    EXPECT_EQ(args.value(17), s.LstHavale->joinedKeys(dataview::KeyListForm::Spaced));
    // Argument 8, field 9 of the record, is bound as a 16-bit integer.
    EXPECT_EQ(s.lastCall()->arguments().value(8).dbType(), DbType::Int16);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_GT(s.Viewer()->DataRows(), 0);

    const struct {
        const char *typed;
        const char *sent;
    } windows[] = {{"", ""}, {"0", ""}, {"abc", ""}, {"15", "15"}, {"2.5", "2.5"}, {"-3", "-3"}, {"7x", "7"}};
    for (const auto &w : windows) {
        SCOPED_TRACE(w.typed);
        vemak::test::ProcedureSpy windowSpy({QStringLiteral("spr_DarsadMasraf_2")});
        retype(s.txtBeforDayMasraf, QString::fromLatin1(w.typed));
        // The other day box is reset to 1 on each pass, and field 14 must carry it.
        retype(s.txtBeforDay, QStringLiteral("1"));
        click(s.cmdOK);
        ASSERT_EQ(windowSpy.calls().size(), 1);
        const QStringList sent = windowSpy.calls()[0].split(u'|');
        EXPECT_EQ(sent.value(13), QString::fromLatin1(w.sent));
        EXPECT_EQ(sent.value(14), QStringLiteral("1"));
        EXPECT_EQ(sent.mid(9, 2), (QStringList{"4", ""}));
        // Argument 12 is field 13, and an empty window binds the literal Null rather than an empty
        // string.
        EXPECT_EQ(s.lastCall()->arguments().value(12).literal(), *w.sent ? QString::fromLatin1(w.sent) : QStringLiteral("Null"));
        EXPECT_EQ(s.lastCall()->arguments().value(9).literal(), QStringLiteral("''"));
    }
}

TEST_F(RateTypeReports, LeavingTheToDateStartsTheFromDateAtItsYear)
{
    auto &s = openScreen<reports::frmDarsadMasraf>("frmDarsadMasraf");
    // The screen is made the active window so that the focus changes below take effect offscreen.
    QApplication::setActiveWindow(&s);
    retype(s.txtFDate, QStringLiteral("1403/02/10"));
    s.txtTDate->setFocus();
    // Focus moves are waited for, so that the check below runs after the to date has been left.
    EXPECT_TRUE(QTest::qWaitFor([&s] { return s.txtTDate->hasFocus(); }));
    s.toDate()->setValue(QStringLiteral("020520"));
    s.txtFDate->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&s] { return s.txtFDate->hasFocus(); }));
    // Leaving a to date of 020520 sets the from date to 020101, its first two digits followed by
    // 0101.
    EXPECT_EQ(s.fromDate()->Value(), QStringLiteral("020101")) << "over the from date typed before";
    s.fromDate()->setValue(QStringLiteral("020301"));
    EXPECT_EQ(s.fromDate()->Value(), QStringLiteral("020301")) << "a from date typed afterwards stays";
}

// The screens' texts as the corpus holds them give exactly what their lists offer.
TEST_F(RateTypeReports, TheCorpusTextsGiveWhatTheListsOffer)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    int ran = 0;
    for (const char *name : {"frmTypeOfNerkh", "frmDarsadMasraf"}) {
        // Each screen is opened as the common panel type, and the two casts below tell which
        // screen it is, one of them null.
        auto &s = openScreen<dataview::ReportFilterPanel>(name);
        auto *rate = qobject_cast<reports::frmTypeOfNerkh *>(&s);
        auto *darsad = qobject_cast<reports::frmDarsadMasraf *>(&s);
        // Picks the widget a corpus text fills from the table or condition in the text; aVemak,
        // aNoeVemak and aKala come first, then "TarakoneshID > 100" for the consumption screen's
        // second list, and any other text maps to the screen's first transaction list.
        const auto listed = [&](const QString &text) -> QStringList {
            const auto texts = [](const dataview::KeyList *l) {
                QStringList out;
                for (int i = 0; i < l->count(); ++i)
                    out << l->itemText(i);
                return out;
            };
            if (text.contains(QStringLiteral("From aVemak")))
                return texts(s.lstVemak);
            if (text.contains(QStringLiteral("From aNoeVemak")))
                return texts(s.lstNoeVemak);
            if (text.contains(QStringLiteral("From aKala"))) {
                QStringList out;
                for (int i = 0; i < s.dbcFKala->count(); ++i)
                    out << s.dbcFKala->itemText(i);
                return out;
            }
            if (text.contains(QStringLiteral("TarakoneshID > 100")))
                return texts(darsad->LstHavale);
            return texts(rate ? rate->lstTarakonesh1 : darsad->lstTarakonesh1);
        };
        for (const vemak::test::CorpusEntry &entry : vemak::test::corpusEntriesOf({QString::fromLatin1(name)})) {
            SCOPED_TRACE(vemak::test::corpusPlace(entry));
            vemak::test::CorpusEntry ours = entry;
            // The placeholders are filled with the session's user id and warehouse before the text
            // runs.
            ours.text.replace(QStringLiteral("{gUserID}"), QString::number(core::session().gUserID));
            ours.text.replace(QStringLiteral("{gVemakSN}"), core::session().gVemakSN.toString());
            const datalib::Recordset rs = warehouse().Execute(vemak::test::concreteText(ours));
            // The compared column is Dsc when the result has one, else the result's second field.
            const QString shown = rs.hasField(u"Dsc") ? QStringLiteral("Dsc") : rs.fieldName(1);
            QStringList texts;
            for (int r = 0; r < rs.recordCount(); ++r)
                texts << dbvalue::toText(rs.rows().value(r, shown));
            // A nonempty result keeps an empty query from matching an empty list.
            EXPECT_FALSE(texts.isEmpty());
            EXPECT_EQ(texts, listed(ours.text));
            ++ran;
        }
    }
    // The two screens hold nine corpus entries between them.
    EXPECT_EQ(ran, 9);
}

}  // namespace
