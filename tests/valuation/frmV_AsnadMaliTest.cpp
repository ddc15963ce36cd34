// The read-only money document view: its layout table and rate helper as tables, and the
// window opened as the rate-types report opens it (mainwindow::ShowAsnadMali), on documents
// the tests add (goods codes 123 and 00123, rates on and off 12.346, the period's ends,
// temporary and unsent documents), with its invoice button and the remembered type.

#include "valuation/PriceScreenFixture.h"

#include "core/ui/ScreenRegistry.h"
#include "mainwindow/OneWindow.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/UserSettings.h"
#include "valuation/AsnadMaliRules.h"
#include "valuation/frmV_AsnadMali.h"
#include "platform/datalib/DataViewEngine.h"
#include "support/corpus/Corpus.h"

#include <QLabel>
#include <QPushButton>

using namespace vemak;
using namespace vemak::test;
using valuation::frmV_AsnadMali;
namespace am = valuation::asnadmali;

namespace {

TEST(AsnadMaliRules, TheLayoutOfEachTransactionType)
{
    // Each row gives a transaction type, the letters of the boxes its layout shows, and the
    // captions and reference condition it is expected to carry; an empty caption or condition
    // stands for none.
    const struct {
        int type;
        const char *shown;  // c counterparty, w other warehouse, n number, a arrival notice, r reference
        const char *counterparty, *number, *reference;
    } cases[] = {
        {1, "cna", "فرستنده", "شماره درخواست خريد", ""},
        {5, "wna", "", "شماره حواله وماکفرستنده", ""},
        {8, "cn", "", "شماره دستور ساخت", ""},
        {81, "r", "فرستنده", "شماره", "VemakID = 1.101 AND (TarakoneshID BETWEEN 100 AND 199)"},
        {101, "cr", "واحد برگشت دهنده", "", "VemakID = 1.101 AND TarakoneshID = 1"},
        {105, "w", "", "", ""},
        {181, "r", "فرستنده", "شماره", "VemakID = 1.101 AND (TarakoneshID BETWEEN 1 AND 99)"},
        {4, "cr", "فرستنده", "شماره", "VemakID = 1.101 AND TarakoneshID = 104"},
        {150, "", "فرستنده", "شماره", ""},
    };
    // Each letter in the shown string sets one flag, so a type whose string lacks a letter must
    // keep that box hidden; type 150, with "", shows no box at all.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const am::TypeLayout l = am::typeLayout(c.type);
        const QString shown = QString::fromLatin1(c.shown);
        EXPECT_EQ(l.counterparty, shown.contains(u'c'));
        EXPECT_EQ(l.otherWarehouse, shown.contains(u'w'));
        EXPECT_EQ(l.number, shown.contains(u'n'));
        EXPECT_EQ(l.notice, shown.contains(u'a'));
        EXPECT_EQ(l.reference != am::ReferenceKind::None, shown.contains(u'r'));
        EXPECT_EQ(l.counterpartyCaption, QString::fromUtf8(c.counterparty));
        EXPECT_EQ(l.numberCaption, QString::fromUtf8(c.number));
        EXPECT_EQ(am::referenceCondition(l, QStringLiteral("1.101")), QString::fromUtf8(c.reference));
        // Only types 81 and 181 are corrections here; every other type in the table must report
        // false.
        EXPECT_EQ(l.correction, c.type == 81 || c.type == 181);
    }
    // The other-warehouse caption is checked only for type 5, the one type above that shows that
    // box through the w letter.
    EXPECT_EQ(am::typeLayout(5).otherWarehouseCaption, QStringLiteral("وماک فرستنده"));
}

// rateText divides the price by the quantity: "1,250,000" over 2500 gives 500, so thousands
// separators are dropped, and 10 over 3 gives 3.3333, four places. A zero, empty or unreadable
// price, a zero quantity or no quantity gives an empty rate.
TEST(AsnadMaliRules, TheRateAndPriceBoxes)
{
    const struct {
        const char *price;
        const char *quantity;  // empty: none
        const char *rate;
    } rates[] = {{"1,250,000", "2500", "500"}, {"0", "2500", ""},         {"", "2500", ""},
                 {"abc", "2500", ""},          {"1250000", "0", ""},       {"1250000", "", ""},
                 {"10", "3", "3.3333"},        {"1.00005", "1", "1"},      {"1.00015", "1", "1.0002"},
                 {"0,5", "1", ""}};
    for (const auto &r : rates) {
        SCOPED_TRACE(r.price);
        // An empty quantity string becomes no quantity rather than zero, so the no-quantity row
        // and the zero-quantity row are both exercised.
        const std::optional<Decimal> quantity = *r.quantity ? Decimal::parse(QString::fromLatin1(r.quantity)) : std::nullopt;
        EXPECT_EQ(am::rateText(QString::fromUtf8(r.price), quantity), QString::fromLatin1(r.rate));
    }
    // hasPrice and leadingNumber read only the figure before the first comma, so "0,750" counts as
    // no price and "1,234" leads with 1. This matches "0,5" giving no rate above.
    EXPECT_FALSE(am::hasPrice(QStringLiteral("0,750")));
    EXPECT_TRUE(am::hasPrice(QStringLiteral("1,234")));
    EXPECT_EQ(am::leadingNumber(QStringLiteral("1,234")), Decimal(1));
    // priceText is the reverse of rateText: the rate times the quantity, written without
    // separators; an empty rate gives a null string.
    EXPECT_EQ(am::priceText(QStringLiteral("500"), Decimal(2500)), QStringLiteral("1250000"));
    EXPECT_EQ(am::priceText(QStringLiteral(""), Decimal(2500)), QString());
    // filterRate keeps three places. 12.3456 becomes 12.346, and the tie 12.3445 goes up to
    // 12.345, so 12.3456 and 12.3445 filter to different rates.
    EXPECT_EQ(am::filterRate(dec("12.3456")), dec("12.346"));
    EXPECT_EQ(am::filterRate(dec("12.3445")), dec("12.345"));
}

class AsnadMaliView : public PriceScreenTest {
protected:
    // Every statement runs on the warehouse database of the base fixture.
    void exec(const QString &sql, const QVariantList &params = {}) { warehouse().Execute(sql, params); }
    void goods(const char *sn, const char *code)
    {
        exec(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, NoeAmaliat, ManbaeTahiyeh, IsActive, Azmayesh, Unqstr) "
                            "VALUES (?, ?, ?, 3.101, 1, 1, 1, 0, ?)"),
             {key(sn), QString::fromLatin1(code), QString(QStringLiteral("كالاي آزمون ") + QString::fromLatin1(code)), QString::fromLatin1(code)});
    }
    // Each document is placed in warehouse 1.101 of warehouse type 1.101, with its effective date
    // equal to its date. vaziyat 4 and VaziyateMali 1 mark a final document sent to finance.
    void document(const char *sn, const char *date, int vaziyat, const QVariant &mali, int type = 1)
    {
        exec(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat, VaziyateMali) "
                            "VALUES (?, ?, 1.101, 1.101, ?, ?, ?, ?)"),
             {key(sn), type, QString::fromLatin1(date), QString::fromLatin1(date), vaziyat, mali});
    }
    // A row and its money line share one serial, and the money line points back to the row, so the
    // rate of a row is its value over its quantity: 123.456 over 10 gives 12.3456, which filters
    // to 12.346.
    void row(const char *sn, const char *sanad, const char *kala, const QVariant &quantity, const char *value)
    {
        exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, ?, ?)"),
             {key(sn), key(sanad), key(kala), quantity});
        exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES (?, ?, ?, ?)"),
             {key(sn), key(sanad), key(sn), dbvalue::fromDecimal(*Decimal::parse(QString::fromLatin1(value)))});
    }
    // Goods 950.101 (code 123) and 951.101 (code 00123). Documents of type 1 in 1.101:
    // 950 two rows at 12.346, one of other goods, a zero and an empty quantity; 951
    // temporary; 952 not sent to finance; 953 on the last day; 954 the day after; 955 a row
    // at 12.3445; 956 the goods 00123 at 12.346; 957 the first day.
    void addFixture()
    {
        goods("950.101", "123");
        goods("951.101", "00123");
        const struct {
            const char *sn, *date;
            int vaziyat;
            QVariant mali;
        } docs[] = {{"950.101", "030210", 4, 1}, {"951.101", "030210", 1, {}}, {"952.101", "030210", 4, {}},
                    {"953.101", "030301", 4, 1}, {"954.101", "030302", 4, 1},  {"955.101", "030210", 4, 1},
                    {"956.101", "030210", 4, 1}, {"957.101", "030201", 4, 1}};
        for (const auto &d : docs)
            document(d.sn, d.date, d.vaziyat, d.mali);
        row("950.101", "950.101", "950.101", 10, "123.456");
        row("951.101", "950.101", "950.101", 20, "246.912");
        row("952.101", "950.101", "2.101", 10, "123.456");
        row("953.101", "950.101", "950.101", 0, "5");
        row("954.101", "950.101", "950.101", QVariant(), "5");
        row("955.101", "951.101", "950.101", 10, "123.456");
        row("956.101", "952.101", "950.101", 10, "123.456");
        row("957.101", "953.101", "950.101", 10, "123.456");
        row("958.101", "954.101", "950.101", 10, "123.456");
        row("959.101", "955.101", "950.101", 10, "123.445");
        row("960.101", "956.101", "951.101", 10, "123.456");
        row("961.101", "957.101", "950.101", 10, "123.456");
    }
    // Opens the view for the period 030201 to 030301 with transactions 1, 2 and 3, as the rate
    // report does. The caption defaults to the highest-rate one and ends up in the window title.
    frmV_AsnadMali *show(const QString &vemaks, const char *nerkh, double code, const QString &button = QStringLiteral("اسناد بالاترين نرخ"))
    {
        QWidget *w = mainwindow::ShowAsnadMali(QStringLiteral("030201"), QStringLiteral("030301"), vemaks, QStringLiteral("1.101"),
                                               dbvalue::fromDecimal(*Decimal::parse(QString::fromLatin1(nerkh))),
                                               QStringLiteral("1,2,3"), code, button);
        // Lets the events queued while the window opened run before the test reads its grids.
        QApplication::processEvents();
        // The fixture owns every view it opens, so views opened in a loop stay alive until
        // teardown.
        windows.emplace_back(w);
        // Yields null when the window is not this view; each test asserts on that before use.
        return qobject_cast<frmV_AsnadMali *>(w);
    }
    // Invoice viewers opened by cmdFactor are not owned by windows, so they are deleted here by
    // class name. The views are destroyed before the base teardown runs.
    void TearDown() override
    {
        for (QWidget *w : core::loadedWindows())
            if (core::screenClassName(w) == u"frmVFactorFormV")
                delete w;
        windows.clear();
        PriceScreenTest::TearDown();
    }
    // Counts the loaded invoice viewers by class name; each comparison adds one or zero.
    static int viewers()
    {
        int n = 0;
        for (QWidget *w : core::loadedWindows())
            n += core::screenClassName(w) == u"frmVFactorFormV";
        return n;
    }
    // Owns the views opened by show, in opening order.
    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_F(AsnadMaliView, ListsTheFinalDocumentsOfTheGoodsAtTheRate)
{
    addFixture();
    // Each case gives the warehouses, the rate, the goods code and the documents expected. 951 is
    // temporary, 952 unsent, 954 past the last day, 955 only at 12.345 and 956 of goods 00123, so
    // the high rate lists 950, 953 and 957.
    const struct {
        const char *vemaks;
        const char *nerkh;
        double code;
        QStringList documents;
    } cases[] = {
        {"1.101", "12.3456", 123, {"950.101", "953.101", "957.101"}},
        {"1.101,5.101", "12.346", 123, {"950.101", "953.101", "957.101"}},
        {"1.101", "12.3445", 123, {"955.101"}},
        {"1.101", "12.3456", 0.0 + QStringLiteral("00123").toDouble(), {"950.101", "953.101", "957.101"}},
        {"5.101", "12.3456", 123, {}},
        {"1.101') OR (1=1", "12.3456", 123, {}},
        {"1.101; DELETE FROM aSanad", "12.3456", 123, {}},
    };
    const int documents = count(QStringLiteral("SELECT COUNT(*) FROM aSanad"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.vemaks + std::string(" ") + c.nerkh);
        frmV_AsnadMali *f = show(QString::fromLatin1(c.vemaks), c.nerkh, c.code);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(keys(*f->documents()), c.documents);
        // No message box may be raised while any case opens.
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad")), documents);

    // The rows of document 950 at the rate: the two rows of the goods, nothing else.
    frmV_AsnadMali *f = show(QStringLiteral("1.101"), "12.3456", 123);
    // Of the rows of document 950, row 952 has other goods and rows 953 and 954 have a zero and a
    // null quantity, so only 950 and 951 remain.
    showRow(*f->documents(), key("950.101"));
    EXPECT_EQ(keys(*f->rows()), (QStringList{"950.101", "951.101"}));
    showRow(*f->rows(), key("951.101"));
    EXPECT_EQ(keys(*f->money()), QStringList{"951.101"});
    // Row 951 holds 246.912 over 20, so the rate box shows the unfiltered 12.3456.
    EXPECT_EQ(f->txtNerkh->text(), QStringLiteral("12.3456"));

    // A rate typed while the price was 0 gives the price; the accounting part offers New
    // only while the document has none.
    f->txtGheymat->setText(QStringLiteral("0"));
    // A zero price leaves no rate, as hasPrice reports for a leading zero.
    EXPECT_EQ(f->txtNerkh->text(), QString());
    f->txtNerkh->setFocus();
    QApplication::processEvents();
    // The rate is typed between a focus-in and a focus-out. Because the price was 0 at focus-in,
    // the focus-out fills the price from 12.5 times row 951's quantity of 20, giving 250.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(f->txtNerkh, &in);
    f->txtNerkh->setText(QStringLiteral("12.5"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(f->txtNerkh, &out);
    EXPECT_EQ(f->txtGheymat->text(), QStringLiteral("250"));
    // Command 0 is New, enabled while document 950 has no finance document.
    EXPECT_TRUE(f->accounting()->CommandEnabled(0));
    exec(QStringLiteral("INSERT INTO aSanadeMali (SanadeMaliSN, SanadID, TarafeSanadID, TarakoneshID) VALUES (950.101, 950.101, 5.101, 1)"));
    // A fresh view reads the finance document just added for 950, so New turns off for 950 but
    // stays on for 953, which has none.
    frmV_AsnadMali *g = show(QStringLiteral("1.101"), "12.3456", 123);
    showRow(*g->documents(), key("950.101"));
    EXPECT_FALSE(g->accounting()->CommandEnabled(0));
    showRow(*g->documents(), key("953.101"));
    EXPECT_TRUE(g->accounting()->CommandEnabled(0));
}

TEST_F(AsnadMaliView, EachRequestOpensItsOwnTitledWindowWithItsOwnFilter)
{
    addFixture();
    frmV_AsnadMali *high = show(QStringLiteral("1.101"), "12.3456", 123);
    // The low-rate view uses its own caption and rate, so its title and its list differ from the
    // high-rate view opened before it.
    frmV_AsnadMali *low = show(QStringLiteral("1.101"), "12.3445", 123, QStringLiteral("اسناد پايين ترين نرخ"));
    ASSERT_TRUE(high && low);
    EXPECT_NE(high, low);
    EXPECT_EQ(high->windowTitle(), QStringLiteral("نمايش اسناد مالي __ رسيد ها _ اسناد بالاترين نرخ"));
    EXPECT_EQ(low->windowTitle(), QStringLiteral("نمايش اسناد مالي __ رسيد ها _ اسناد پايين ترين نرخ"));
    EXPECT_EQ(keys(*high->documents()), (QStringList{"950.101", "953.101", "957.101"}));
    EXPECT_EQ(keys(*low->documents()), QStringList{"955.101"});
    EXPECT_EQ(high->TarakoneshID(), 1);
    EXPECT_EQ(high->NoeTarakoneshID(), 1);
    EXPECT_FALSE(high->dcbVemakID->isEnabled());
    EXPECT_EQ(high->lblGheymat->text(), QStringLiteral("قيمت وارده"));

    // The layout on the controls, and what an 81 leaves for the documents after it.
    const struct {
        int type;
        bool counterparty, otherWarehouse, notice, replacement;
        const char *counterpartyCaption;
    } layouts[] = {{5, false, true, true, false, "فرستنده"},
                   {8, true, false, false, false, "فرستنده"},
                   {101, true, false, false, false, "واحد برگشت دهنده"},
                   {105, false, true, false, false, "واحد برگشت دهنده"},
                   {150, false, false, false, false, "فرستنده"},
                   {81, false, false, false, true, "فرستنده"},
                   {181, false, false, false, true, "فرستنده"},
                   {1, true, false, true, true, "فرستنده"}};
    // Types are set one after another on the same view. An empty caption in the layout leaves the
    // label as it was, so 5 and 8 keep the caption of type 1 and 105 keeps that of 101.
    for (const auto &l : layouts) {
        SCOPED_TRACE(l.type);
        high->setProperty("TarakoneshID", l.type);
        EXPECT_EQ(!high->dcbTarafeSanadID->isHidden(), l.counterparty);
        EXPECT_EQ(!high->dcbEDVemakID->isHidden(), l.otherWarehouse);
        EXPECT_EQ(!high->dcbBarnamehID->isHidden(), l.notice);
        // The replacement box stays shown for type 1 once 81 and 181 have been set earlier in this
        // loop.
        EXPECT_EQ(!high->dcbESSanadID->isHidden(), l.replacement);
        EXPECT_EQ(high->lblTarafeSanadID->text(), QString::fromUtf8(l.counterpartyCaption));
    }
    // These captions are read after the loop has ended on type 1, having passed through 5 and
    // through the correction types.
    EXPECT_EQ(high->lblEDVemakID->text(), QStringLiteral("وماکتحويل گيرنده"));
    EXPECT_EQ(high->lblShomareh1->text(), QStringLiteral("شماره درخواست خريد"));
    EXPECT_EQ(high->rows()->Fields()(QStringLiteral("MeghdareVaredeh")).Caption(), QStringLiteral("مقدار اصلاحي"));
}

TEST_F(AsnadMaliView, TheInvoiceButtonOpensAViewerWithOrWithoutACurrentRow)
{
    addFixture();
    // Warehouse 5.101 has no documents, so the button is pressed with no current row and must
    // still open one viewer.
    frmV_AsnadMali *none = show(QStringLiteral("5.101"), "12.3456", 123);
    QTest::mouseClick(none->cmdFactor, Qt::LeftButton);
    EXPECT_EQ(viewers(), 1);
    frmV_AsnadMali *some = show(QStringLiteral("1.101"), "12.3456", 123);
    QTest::mouseClick(some->cmdFactor, Qt::LeftButton);
    EXPECT_EQ(viewers(), 2);
    // Neither click may raise a message box.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(AsnadMaliView, TheOtherWarehouseTypeTakesTheRememberedOneWhenItIsListed)
{
    addFixture();
    const struct {
        const char *stored;  // null: none
        QString shown;
    } cases[] = {{"2.101", QStringLiteral("2.101")}, {"77.101", QString()}, {nullptr, QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        if (c.stored)
            os::SaveSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"), QString::fromLatin1(c.stored));
        else
            os::SaveSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"), QString());
        frmV_AsnadMali *f = show(QStringLiteral("1.101"), "12.3456", 123);
        // Type 5 shows the other-warehouse box. The bound value is cleared so that the focus
        // handler has something to fill.
        f->setProperty("TarakoneshID", 5);
        f->dcbEDNoeVemakID->setBoundText(QVariant());
        f->dcbEDNoeVemakID->setFocus();
        QApplication::processEvents();
        // The signal is emitted directly so that the combo's focus handler runs even if the focus
        // change raised none.
        Q_EMIT f->dcbEDNoeVemakID->GotFocus();
        EXPECT_EQ(dbvalue::toText(f->dcbEDNoeVemakID->BoundText()), c.shown);
    }
}

TEST_F(AsnadMaliView, TheCorpusTextsRunOnTheEmbeddedSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    addFixture();
    // Each placeholder in a corpus text is given a value fitting the fixture: rate 12.346, goods
    // code 123, the period, and warehouse 1.101.
    const std::pair<const char *, const char *> values[] = {
        {"{IN_Vemaks}", "1.101"},  {"{IN_NoeVemaks}", "1.101"},    {"{F_Date}", "030201"},        {"{T_Date}", "030301"},
        {"{IN_Tarakonesh}", "1,2,3"}, {"{rate text}", "12.346"}, {"{goods-code text}", "123"}, {"{gVemakSN}", "1.101"},
        {"{reference type}", "104"}};
    int ran = 0;
    for (const test::CorpusEntry &entry : test::corpusEntriesOf({QStringLiteral("frmV_AsnadMali")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        QString text = entry.text;
        for (const auto &[name, value] : values)
            text.replace(QString::fromLatin1(name), QString::fromLatin1(value));
        // Any placeholder left unreplaced would leave "{I" in the text and fail here, before the
        // query runs.
        ASSERT_FALSE(text.contains(QStringLiteral("{I"))) << text.toStdString();
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        // A text opening with aSanad.VemakID is a document filter; otherwise one naming
        // aRadifeSanad is a row filter. Any other text is put on aTarakonesh below.
        const bool documents = text.startsWith(QStringLiteral("aSanad.VemakID"));
        const bool rows = !documents && text.contains(QStringLiteral("aRadifeSanad"));
        view.setTableName(rows ? QStringLiteral("aRadifeSanad") : QStringLiteral("aSanad"));
        view.addField(rows ? QStringLiteral("RadifeSanadSN") : QStringLiteral("SanadSN"));
        qint64 expected = -1;
        if (entry.kind == u"orderby") {
            view.setSQLOrderBy(text);
        } else if (entry.kind == u"field") {
            view.setTableName(QStringLiteral("aRadifeSanad"));
            view.addField(text, datalib::parseControlKind(QStringLiteral("DataCombo")));
        } else if (documents) {
            view.setSQLWhere(text);
            // Document filters must list the three final documents in the period, 950, 953 and
            // 957.
            expected = 3;
        } else if (rows) {
            view.setSQLWhere(text);
            // Rows 950, 951, 955, 956, 957, 958 and 961 are the seven. Row 959 filters to 12.345,
            // row 960 has the goods 00123, and 952, 953 and 954 drop out.
            expected = 7;  // every row of goods 123 at 12.346, whatever its document
        } else {
            view.setTableName(QStringLiteral("aTarakonesh"));
            // A transaction text opening with VemakID names aSanad columns, so it is wrapped in a
            // subquery over aSanad; for these texts only a successful refresh is checked.
            view.setSQLWhere(text.startsWith(QStringLiteral("VemakID")) ? QStringLiteral("TarakoneshID IN (SELECT TarakoneshID FROM aSanad WHERE ") + text + u')'
                                                                       : text);
        }
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        if (expected >= 0)
            EXPECT_EQ(view.DataRows(), expected);
        ++ran;
    }
    // The corpus must hold eleven texts for this view, so one that is dropped or added shows up as
    // a changed count.
    EXPECT_EQ(ran, 11);
}

// No fixture rows are added; these cases read goods 100001 in the demo data for the full period
// 030101 to 091229, with transactions 1 and 2.
TEST_F(AsnadMaliView, TheDemoCitricAcidAtEachOfItsTwoRates)
{
    const struct {
        const char *rate;
        const char *vemaks;
        QStringList documents;
    } cases[] = {{"450000", "1.101,5.101", {"4.101", "58000.101"}}, {"460000", "1.101,5.101", {"58001.101"}}, {"460000", "1.101", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        QWidget *w = mainwindow::ShowAsnadMali(QStringLiteral("030101"), QStringLiteral("091229"), QString::fromLatin1(c.vemaks),
                                               QStringLiteral("1.101"), dbvalue::fromDecimal(dec(c.rate)), QStringLiteral("1,2"),
                                               100001, QStringLiteral("اسناد بالاترين نرخ"));
        windows.emplace_back(w);
        EXPECT_EQ(keys(*qobject_cast<frmV_AsnadMali *>(w)->documents()), c.documents);
    }
}

}  // namespace
