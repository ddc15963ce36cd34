// The parameter dialog of the catalogue reports on a copy of the demo folder, answered through
// its hook as a user answers it: what each kind offers and chooses first, the faults named in
// one box, cancel, and the values the report's statement gets, in SourceParams order, with the
// chosen values printed in the page header.

#include "core/SessionState.h"
#include "dataview/CReportMan.h"
#include "dataview/ReportParams.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/TitleFit.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Report.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace vemak;
using dataview::ReportParam;
using dataview::ReportParamsDialog;

namespace {

// Each test gets a demo copy plus one active and one inactive goods item and an inactive
// warehouse, so the lists can be checked for what they leave out.
class ReportParams : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSession();
        db = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        db->OpenConnection();
        // An active and an inactive goods item of the central warehouse.
        db->Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, IsActive) VALUES "
                                   "(900.101, '900900', N'كالاي آزمايشي', 1.101, 1), (901.101, '900901', N'كالاي كنار گذاشته', 1.101, 0)"));
        // Both goods are enabled for warehouse 1.101, so only IsActive tells the listed item from
        // the left-out one.
        db->Execute(QStringLiteral("INSERT INTO aKalaVemak (KalaVemakSN, KalaID, VemakID, NoeVemakID, Enabled) VALUES "
                                   "(900.101, 900.101, 1.101, 1.101, 1), (901.101, 901.101, 1.101, 1.101, 1)"));
        db->Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, IsActive) VALUES (900.101, 99, N'وماک بسته', 0)"));
    }
    void TearDown() override
    {
        // Resetting the hook keeps this test's answering lambda from reaching dialogs in the next
        // test.
        dataview::setReportParamsHook({});
        manager.Done();
        core::resetSession();
    }

    // The dialog is built for year 1403 with the given warehouse and user, and tests read and set
    // its boxes directly.
    std::unique_ptr<ReportParamsDialog> dialog(const QList<ReportParam> &params, qint32 user = 1, const char *vemak = "1.101")
    {
        return std::make_unique<ReportParamsDialog>(QStringLiteral("گزارش آزمايشي"), params, *db,
                                                    dataview::ReportParamContext{1403, dec(vemak), user});
    }
    static QStringList entries(QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    // The box is emptied with real key events and the new text is typed key by key; an empty text
    // leaves the box cleared.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    static void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A report of the test: its statement gives back the values it was given, one a column.
    void addEchoReport()
    {
        // The statement returns its five placeholders as columns A to E. SourceParams orders them
        // ToDate, VemakSN, Kala, FromNo, Year, while aReportParams lists Kala, FromNo, ToDate, so
        // the output shows which order was used.
        db->Execute(QStringLiteral("INSERT INTO aReports (ReportSN, GroupNo, Name, Dsc, Disabled, Title, SourceText, SourceParams) "
                                   "VALUES (900.101, 28, 'TestParams', N'شرح', 0, N'گزارش آزمايشي', "
                                   "'SELECT ? AS A, ? AS B, ? AS C, ? AS D, ? AS E', 'ToDate,VemakSN,Kala,FromNo,Year')"));
        const char *fields[] = {"A", "B", "C", "D", "E"};
        // The column keys 910.101 to 914.101 are built as text from 910 + i.
        for (int i = 0; i < 5; ++i)
            db->Execute(QStringLiteral("INSERT INTO aReportColumns (ReportColumnSN, ReportID, ColumnNo, FieldName, Caption, Width, "
                                       "OutputFormat, Alignment, Total, RunningSum) VALUES (?, 900.101, ?, ?, N'ستون', 1500, "
                                       "NULL, 'R', 0, 0)"),
                        {dbvalue::fromDecimal(dec(QByteArray::number(910 + i).append(".101").constData())), i + 1,
                         QString::fromLatin1(fields[i])});
        // Kala is a required goods choice, FromNo is an optional number, and ToDate is a required
        // date defaulting to Today. VemakSN and Year have no row here.
        db->Execute(QStringLiteral(
            "INSERT INTO aReportParams (ReportParamSN, ReportID, ParamNo, Name, Caption, Kind, DefaultValue, Required, Options) "
            "VALUES (920.101, 900.101, 1, 'Kala', N'كالا', 'Goods', NULL, 1, NULL), "
            "(921.101, 900.101, 2, 'FromNo', N'از شماره', 'Number', NULL, 0, NULL), "
            "(922.101, 900.101, 3, 'ToDate', N'تا تاريخ', 'Date', 'Today', 1, NULL)"));
        manager.DefineConnection(db);
        manager.SetUserID(1, false, QString(), QString(), QString());
        manager.InitBaseData(1403, dec("1.101"));
    }
    static QStringList printed(const reportman::Report &report, const QString &prefix)
    {
        QStringList texts;
        for (const reportman::Page &page : report.pages().pages())
            for (const reportman::DrawItem &item : page.items)
                if (item.kind == reportman::DrawItem::Kind::Text && item.name.startsWith(prefix))
                    texts << item.text;
        return texts;
    }

    // The fixed clock is scoped to the fixture, so Today and YearStart come out the same on every
    // run.
    os::FixedClock clock{QDateTime(QDate(2024, 6, 1), QTime(10, 0))};  // 1403/03/12
    os::ScopedClock scopedClock{clock};
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    std::shared_ptr<datalib::Connection> db;
    dataview::CReportMan manager;
    os::ScriptedMessageBoxes boxes;
};

TEST_F(ReportParams, EachKindOffersItsListAndChoosesItsDefault)
{
    // In each case, offered must appear in the given order with other entries allowed between,
    // absent must not appear at all, and current is the text chosen when the dialog opens.
    const struct {
        const char *kind, *defaultValue, *options;
        qint32 user;
        const char *vemak;
        QStringList offered;  // in this order, each present
        QStringList absent;
        QString current;
    } cases[] = {
        {"Date", "Today", "", 1, "1.101", {}, {}, QStringLiteral("03/03/12")},
        {"Date", "YearStart", "", 1, "1.101", {}, {}, QStringLiteral("03/01/01")},
        {"Date", "", "", 1, "1.101", {}, {}, QString()},
        {"Goods", "", "", 1, "1.101", {QString(), QStringLiteral("900900 - كالاي آزمايشي")},
         {QStringLiteral("900901 - كالاي كنار گذاشته")}, QString()},
        {"Goods", "900.101", "", 1, "5.101", {QString()}, {QStringLiteral("900900 - كالاي آزمايشي")}, QString()},
        {"Goods", "900.101", "", 1, "1.101", {QStringLiteral("900900 - كالاي آزمايشي")}, {}, QStringLiteral("900900 - كالاي آزمايشي")},
        {"GoodsGroup", "2.101", "", 1, "1.101", {QString(), QStringLiteral("مواد اوليه شيميايي"), QStringLiteral("قطعات يدكي مكانيكي")},
         {}, QStringLiteral("قطعات يدكي مكانيكي")},
        {"GoodsKind", "", "", 1, "1.101", {QString(), QStringLiteral("مواد اوليه"), QStringLiteral("قطعه يدكي"), QStringLiteral("محصول")},
         {}, QString()},
        {"WarehouseType", "", "", 1, "1.101", {QString(), QStringLiteral("مواد اوليه"), QStringLiteral("قطعات يدكي")},
         {QStringLiteral("محصول")}, QString()},
        {"WarehouseType", "", "", 2, "5.101", {QString()}, {QStringLiteral("محصول")}, QString()},
        {"Warehouse", "", "", 1, "1.101",
         {QString(), QStringLiteral("وماک مركزي كارخانه"), QStringLiteral("وماک توليد"), QStringLiteral("وماک دفتر مركزي")},
         {QStringLiteral("وماک بسته")}, QString()},
        {"Transaction", "", "1", 1, "1.101", {QString(), QStringLiteral("رسيد خريد داخلي"), QStringLiteral("موجودي اول دوره")},
         {QStringLiteral("رسيد خريد نقدي (قديمي)"), QStringLiteral("حواله مصرف"), QStringLiteral("برنامه ورود")}, QString()},
        {"Transaction", "", "101", 1, "1.101", {QString(), QStringLiteral("حواله مصرف"), QStringLiteral("حواله فروش")},
         {QStringLiteral("رسيد خريد داخلي"), QStringLiteral("مجوز خروج از وماک")}, QString()},
        {"Choice", "", "خير=0|بلي=1", 1, "1.101", {QStringLiteral("خير"), QStringLiteral("بلي")}, {QString()}, QStringLiteral("خير")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.defaultValue + " " + c.vemak);
        auto d = dialog({ReportParam{QStringLiteral("P"), QStringLiteral("مقدار"), QString::fromLatin1(c.kind),
                                     QString::fromLatin1(c.defaultValue), false, QString::fromUtf8(c.options)}},
                        c.user, c.vemak);
        // A Date kind gives a text box instead of a list, so only its starting text is checked.
        if (QLatin1String(c.kind) == QLatin1String("Date")) {
            ASSERT_TRUE(d->dateBox(QStringLiteral("P")));
            EXPECT_EQ(d->dateBox(QStringLiteral("P"))->text(), c.current);
            continue;
        }
        QComboBox *box = d->list(QStringLiteral("P"));
        ASSERT_TRUE(box);
        const QStringList offered = entries(box);
        // at holds where the previous entry was found, and each later entry is searched only after
        // it. With offered "", "A", "B", the empty entry is found at 0 and "A" is then looked for
        // from 1.
        int at = -1;
        for (const QString &e : c.offered) {
            const int found = int(offered.indexOf(e, at + 1));
            EXPECT_GT(found, at) << e.toStdString() << " in " << offered.join(u'|').toStdString();
            at = std::max(at, found);
        }
        for (const QString &e : c.absent)
            EXPECT_FALSE(offered.contains(e)) << e.toStdString();
        EXPECT_EQ(box->currentText(), c.current);
    }
}

TEST_F(ReportParams, ConfirmNamesEveryFaultInOneBox)
{
    // Kala is required, FromDate is optional and defaults to the year's start, ToDate is required
    // and defaults to today, and FromNo is an optional number.
    const QList<ReportParam> params = {
        {QStringLiteral("Kala"), QStringLiteral("كالا"), QStringLiteral("Goods"), QString(), true, QString()},
        {QStringLiteral("FromDate"), QStringLiteral("از تاريخ"), QStringLiteral("Date"), QStringLiteral("YearStart"), false, QString()},
        {QStringLiteral("ToDate"), QStringLiteral("تا تاريخ"), QStringLiteral("Date"), QStringLiteral("Today"), true, QString()},
        {QStringLiteral("FromNo"), QStringLiteral("از شماره"), QStringLiteral("Number"), QString(), false, QString()},
    };
    // faults lists the lines of the single expected box, in parameter order, and the box text is
    // these lines joined by newlines.
    const struct {
        const char *name;
        std::function<void(ReportParamsDialog &)> answer;
        QStringList faults;  // empty: accepted
    } cases[] = {
        {"required goods missing", [](ReportParamsDialog &) {}, {QStringLiteral("كالا را مشخص نماييد")}},
        {"all given",
         [](ReportParamsDialog &d) { d.list(QStringLiteral("Kala"))->setCurrentText(QStringLiteral("900900 - كالاي آزمايشي")); },
         {}},
        {"invalid date",
         [](ReportParamsDialog &d) {
             // Index 1 is the first goods entry after the empty one.
             d.list(QStringLiteral("Kala"))->setCurrentIndex(1);
             // Month 13 and day 40 cannot form a valid date.
             type(d.dateBox(QStringLiteral("FromDate")), QStringLiteral("03/13/40"));
         },
         {QStringLiteral("از تاريخ صحيح نيست")}},
        {"from after to",
         [](ReportParamsDialog &d) {
             d.list(QStringLiteral("Kala"))->setCurrentIndex(1);
             // A four-digit year is accepted too, and this FromDate falls after ToDate's default.
             type(d.dateBox(QStringLiteral("FromDate")), QStringLiteral("1403/05/01"));
         },
         {QStringLiteral("تاريخ شروع بعد از تاريخ پايان است")}},
        {"from after to across 1399/1400",
         [](ReportParamsDialog &d) {
             d.list(QStringLiteral("Kala"))->setCurrentIndex(1);
             // Two-digit years are read across the century change, 00 as 1400 and 99 as 1399, so
             // 00/01/01 comes after 99/12/29.
             type(d.dateBox(QStringLiteral("FromDate")), QStringLiteral("00/01/01"));
             type(d.dateBox(QStringLiteral("ToDate")), QStringLiteral("99/12/29"));
         },
         {QStringLiteral("تاريخ شروع بعد از تاريخ پايان است")}},
        {"three faults",
         [](ReportParamsDialog &d) {
             // The empty required Kala, the cleared ToDate and the non-numeric FromNo give the
             // three faults, in parameter order.
             type(d.dateBox(QStringLiteral("ToDate")), QString());
             type(d.numberBox(QStringLiteral("FromNo")), QStringLiteral("12x"));
         },
         {QStringLiteral("كالا را مشخص نماييد"), QStringLiteral("تا تاريخ را مشخص نماييد"), QStringLiteral("از شماره صحيح نيست")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        auto d = dialog(params);
        bool accepted = false;
        // The hook gets the dialog when askReportParams shows it. It presses OK, and presses
        // Cancel if OK was refused, so the call always returns.
        dataview::setReportParamsHook([&](ReportParamsDialog &shown) {
            c.answer(shown);
            click(shown.okButton());
            accepted = shown.result() == QDialog::Accepted;
            if (!accepted)
                click(shown.cancelButton());
        });
        // askReportParams gives values only after an accepted dialog.
        const auto values = dataview::askReportParams(*d);
        EXPECT_EQ(accepted, c.faults.isEmpty());
        EXPECT_EQ(values.has_value(), c.faults.isEmpty());
        if (c.faults.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, c.faults.join(u'\n'));
        EXPECT_EQ(boxes.shown().first().flags, 1572880);
        // The box is titled with the dialog's own title.
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("گزارش آزمايشي"));
    }
}

// A catalogue report's value dialog is as wide as its title needs, a short title or the long
// ones the catalogue holds, though its few boxes ask for less.
TEST_F(ReportParams, TheValueDialogIsWideEnoughForTheReportsTitle)
{
    addEchoReport();
    const struct {
        const char *title;
        bool widerThanTheBoxes;
    } cases[] = {
        {"گزارش آزمايشي", false},
        {"وضعيت عملكرد(ورودي-خروجي-موجودي) به تفكيك وماک و نوع وماک", true},
    };
    for (const auto &[title, widerThanTheBoxes] : cases) {
        SCOPED_TRACE(title);
        // Only the title changes between cases, while the same three boxes are offered.
        db->Execute(QStringLiteral("UPDATE aReports SET Title = ? WHERE ReportSN = 900.101"), {QString::fromUtf8(title)});
        bool shown = false;
        dataview::setReportParamsHook([&](ReportParamsDialog &d) {
            shown = true;
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(title));
            // The short title fits within the boxes' own width and the long one needs more, yet
            // the dialog's width covers the title bar in both cases.
            EXPECT_EQ(d.sizeHint().width() < datalib::titleBarWidth(d), widerThanTheBoxes);
            EXPECT_GE(d.width(), datalib::titleBarWidth(d));
            // Cancelling lets GetReport return without running anything.
            click(d.cancelButton());
        });
        manager.GetReport(0, QStringLiteral("TestParams"), QString());
        EXPECT_TRUE(shown);
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(ReportParams, TheStatementGetsTheValuesInSourceParamsOrderAndCancelRunsNothing)
{
    addEchoReport();
    // Cancel: no report, no message.
    dataview::setReportParamsHook([](ReportParamsDialog &d) { click(d.cancelButton()); });
    // Cancelling leaves no report open and raises no message.
    manager.GetReport(0, QStringLiteral("TestParams"), QString());
    EXPECT_TRUE(manager.openReports().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Kala is chosen, ToDate is typed with a four-digit year, and FromNo is left empty.
    dataview::setReportParamsHook([](ReportParamsDialog &d) {
        d.list(QStringLiteral("Kala"))->setCurrentText(QStringLiteral("900900 - كالاي آزمايشي"));
        type(d.dateBox(QStringLiteral("ToDate")), QStringLiteral("1399/12/30"));
        click(d.okButton());
    });
    // This time the report is found by its own key given as text.
    manager.GetReport(QStringLiteral("900.101"), QStringLiteral("TestParams"), QString());
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(manager.openReports().size(), 1);
    const reportman::Report &report = *manager.openReports().first();
    // ToDate as stored, the warehouse and the goods key as decimals, the empty number NULL.
    const QStringList expected = {QStringLiteral("991230"), QStringLiteral("1.101"), QStringLiteral("900.101"), QString(),
                                  QStringLiteral("1,403")};
    // The values follow SourceParams: ToDate as stored text, the warehouse, the goods key, the
    // empty FromNo as NULL printed as nothing, and the year, which is formatted as a number with a
    // separator.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(printed(report, QStringLiteral("txtCol%1").arg(i + 1)).value(0), expected[i]) << i;
    // The header lists each given parameter as its caption and display text, in the dialog's
    // order, and leaves out the empty FromNo.
    EXPECT_EQ(printed(report, QStringLiteral("lblParams")),
              QStringList{QStringLiteral("كالا : 900900 - كالاي آزمايشي   تا تاريخ : 1399/12/30")});
}

}  // namespace
