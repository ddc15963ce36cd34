// The permit and request prints as the stage screens start them: the record's header, rows
// and users on the page and in the PDF, the company under the title once however often the
// open window prints, the mark of a record not approved on every page (and not on an approved
// one printed into a window that carried it), the sheets, margins and right-to-left columns,
// the print date and time across the 1399/1400 change, the request's sums, the toolbar's
// export and page files, and what a missing record or a failing query gives.

#include "PermitPrintFixture.h"

#include "dataview/CReportMan.h"
#include "platform/os/ShownPath.h"
#include "platform/reportman/Format.h"
#include "support/gui/PreviewTools.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace vemak;
using namespace vemak::test;
using permits::PrintMojavez;
using permits::SetMojavezDarkhast;

namespace {

class PermitPrint : public PermitPrintTest {
protected:
    void SetUp() override
    {
        PermitPrintTest::SetUp();
        // A permit of three rows written out of goods order, one row closed and one issued in
        // part; a request of the same rows to the branch.
        addRecord("900.101", 30215901, 4, false);
        addRow("900.101", "900.101", "216.101", 40, 30);
        addRow("901.101", "900.101", "215.101", 120, 100);
        addRow("902.101", "900.101", "217.101", 10, 10);
        warehouse().Execute(QStringLiteral("UPDATE tMojavezHa SET Res1f = 1 WHERE MojavezHaSN = 902.101"));
        addRecord("901.101", 30215902, 2, true, "ارسال آزمون به شعبه");
        addRow("903.101", "901.101", "216.101", 40, 30);
        addRow("904.101", "901.101", "215.101", 120, 100);
        addRow("905.101", "901.101", "217.101", 10, 10);
    }

    QString text(const char *sql) { return scalar(QString::fromUtf8(sql)).toString(); }
    QString userName(int user)
    {
        return scalar(QStringLiteral("SELECT UserName FROM TorveloSecurity..Users WHERE UserId = ?"), {user}).toString();
    }
    // The company's line that pdftotext gives after the title's (the date line, beside the
    // title, may come between them).
    static QString lineUnderTitle(const QString &pdf)
    {
        const QStringList lines = pdf.split(u'\n');
        const QString title = nfkc(QString::fromUtf16(permits::PermitPrintLayout::kTitle).trimmed());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].trimmed() != title)
                continue;
            for (qsizetype j = i + 1; j < lines.size(); ++j) {
                if (lines[j].contains(nfkc(QStringLiteral("شركت"))))
                    return lines[j].trimmed();
            }
        }
        return QStringLiteral("(no title)");
    }
    // The title as drawn: its caption, a line break, " شركت " and the company.
    static QString titleWithCompany()
    {
        return QString::fromUtf16(permits::PermitPrintLayout::kTitle) + QStringLiteral("\n شركت ") + QString::fromUtf8(kCompany);
    }
};

TEST_F(PermitPrint, ThePermitPrintShowsTheRecordItsRowsAndItsUsers)
{
    PrintMojavez(key("900.101"), 4);
    permits::Rpt_MojavezPrint *r = permits::openPermitPrint();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->viewer()->isVisible());
    ASSERT_EQ(r->pages().count(), 1);

    // The rows in the order the view gives them, with their counts, remainder and state.
    QStringList viewOrder;
    const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT KalaCode FROM V_RptMojavez WHERE Mojavezsn = 900.101"));
    for (int i = 0; i < rs.recordCount(); ++i)
        viewOrder << dbvalue::toText(rs.rows().value(i, 0));
    EXPECT_EQ(drawn(*r, "F_KalaCode"), viewOrder);
    ASSERT_EQ(viewOrder.size(), 3);
    const int at = int(viewOrder.indexOf(QStringLiteral("600001")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(drawn(*r, "F_TedadTanzimi").value(at), QStringLiteral("120"));
    EXPECT_EQ(drawn(*r, "F_TedadTasvibi").value(at), QStringLiteral("100"));
    EXPECT_EQ(drawn(*r, "F_Mandeh").value(at), QStringLiteral("100"));
    EXPECT_EQ(drawn(*r, "FldKalaPrice").value(at), QStringLiteral("125000"));
    EXPECT_EQ(drawn(*r, "F_KalaName").value(at), text("SELECT Dsc FROM aKala WHERE KalaSN = 215.101"));
    EXPECT_EQ(drawn(*r, "F_Status"), (QStringList{QStringLiteral("باز"), QStringLiteral("باز"), QStringLiteral("بسته")}));

    EXPECT_EQ(drawn(*r, "lblReportDate"), QStringList{titleWithCompany()});
    const QString pdf = pdfText(*r);
    EXPECT_EQ(lineUnderTitle(pdf), nfkc(QStringLiteral("شركت ") + QString::fromUtf8(kCompany))) << pdf.toStdString();
    EXPECT_EQ(pdf.count(nfkc(QString::fromUtf8(kCompany))), 1);
    for (const QString &shown : {QStringLiteral("30215901"), text("SELECT Dsc FROM aVemak WHERE VemakSN = 5.101"),
                                 text("SELECT Dsc FROM aNoeVemak WHERE NoeVemakSN = 3.101"),
                                 text("SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 8.101"), QStringLiteral("رديف هاي آزمون"),
                                 userName(2), userName(3),
                                 QStringLiteral("تهيه کننده"), QStringLiteral("گزارش گيرنده")}) {
        EXPECT_TRUE(pdf.contains(nfkc(shown))) << shown.toStdString() << "\n" << pdf.toStdString();
    }
    // The reporter is the user who printed, beside its caption; the approver too is named.
    EXPECT_EQ(drawn(*r, "Label32"), QStringList{QStringLiteral(" : گزارش گيرنده ")});
    EXPECT_EQ(drawn(*r, "lblReporter"), QStringList{core::session().gUserName});
    EXPECT_EQ(drawn(*r, "F_Tanzim"), QStringList{userName(2)});
    EXPECT_EQ(drawn(*r, "F_Taeed"), QStringList{userName(1)});
    EXPECT_EQ(drawn(*r, "F_Tasvib"), QStringList{userName(3)});
    EXPECT_TRUE(drawn(*r, "lblAdamTasvib").isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// The demo's approved consumption permit and its request to the branch, as a new user prints
// them: number, warehouses, type, receiver and description in the PDF, the request's rows in
// goods order with their price, weight and volume.
TEST_F(PermitPrint, TheDemoRecordsPrint)
{
    const struct {
        bool request;
        const char *record;
        int state;
        const char *receiver;  // the SQL of the receiver's name
    } cases[] = {
        {false, "5.101", 4, "SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 1.101"},
        {true, "9.101", 1, "SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 8.101"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        const QVariant record = key(c.record);
        if (c.request)
            SetMojavezDarkhast(record, qint16(c.state));
        else
            PrintMojavez(record, qint16(c.state));
        reportman::Report *r = c.request ? static_cast<reportman::Report *>(permits::openRequestPrint())
                                         : static_cast<reportman::Report *>(permits::openPermitPrint());
        ASSERT_NE(r, nullptr);
        const QString pdf = pdfText(*r);
        for (const QString &shown :
             {scalar(QStringLiteral("SELECT MojavezNo FROM tMojavez WHERE MojavezSN = ?"), {record}).toString(),
              scalar(QStringLiteral("SELECT v.Dsc FROM tMojavez m JOIN aVemak v ON v.VemakSN = m.FVemakID WHERE m.MojavezSN = ?"), {record}).toString(),
              scalar(QStringLiteral("SELECT n.Dsc FROM tMojavez m JOIN aNoeVemak n ON n.NoeVemakSN = m.NoeVemakID WHERE m.MojavezSN = ?"), {record}).toString(),
              scalar(QStringLiteral("SELECT Tozih FROM tMojavez WHERE MojavezSN = ?"), {record}).toString(), text(c.receiver)}) {
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_TRUE(pdf.contains(nfkc(shown))) << shown.toStdString() << "\n" << pdf.toStdString();
        }
        EXPECT_EQ(drawn(*r, "F_KalaCode").size(), count(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezID = ?"), {record}));
        EXPECT_EQ(pdf.contains(nfkc(QString::fromUtf16(permits::PermitPrintLayout::kMark))), c.state != 4);
        if (c.request) {
            EXPECT_EQ(drawn(*r, "F_KalaCode"), (QStringList{QStringLiteral("600001"), QStringLiteral("600002")}));
            EXPECT_EQ(drawn(*r, "FldKalaPrice").value(0), QStringLiteral("125,000"));
            EXPECT_EQ(drawn(*r, "Field2").value(0), QStringLiteral("60")) << "0.5 a unit, 120 approved";
            EXPECT_EQ(drawn(*r, "Field1").value(1), QStringLiteral("60")) << "1.5 a unit, 40 approved";
            EXPECT_EQ(drawn(*r, "F_Branch"), QStringList{text("SELECT Dsc FROM aVemak WHERE VemakSN = 1.102")});
        }
    }
}

// A permit to a warehouse names that warehouse as the receiver, not its counterparty.
TEST_F(PermitPrint, TheReceiverIsTheReceivingWarehouseWhereTheRecordHasOne)
{
    warehouse().Execute(QStringLiteral("UPDATE tMojavez SET TVemakID = 1.101 WHERE MojavezSN = 900.101"));
    PrintMojavez(key("900.101"), 4);
    ASSERT_NE(permits::openPermitPrint(), nullptr);
    EXPECT_EQ(drawn(*permits::openPermitPrint(), "F_Taraf"), QStringList{text("SELECT Dsc FROM aVemak WHERE VemakSN = 1.101")});
}

TEST_F(PermitPrint, TheMarkStandsOnEveryPageOfARecordNotApproved)
{
    addRecord("902.101", 30215903, 0, false);
    addManyRows("902.101", 30);
    addRecord("903.101", 30215904, 0, true);
    addManyRows("903.101", 40);
    const struct {
        int state;
        bool marked;
    } cases[] = {{0, true}, {1, true}, {2, true}, {6, true}, {4, false}};
    for (const bool request : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(request ? "request" : "permit") + " in state " + std::to_string(c.state));
            warehouse().Execute(QStringLiteral("UPDATE tMojavez SET Vaziat = ? WHERE MojavezSN IN (902.101, 903.101)"), {c.state});
            if (request)
                SetMojavezDarkhast(key("903.101"), qint16(c.state));
            else
                PrintMojavez(key("902.101"), qint16(c.state));
            reportman::Report *r = request ? static_cast<reportman::Report *>(permits::openRequestPrint())
                                           : static_cast<reportman::Report *>(permits::openPermitPrint());
            ASSERT_NE(r, nullptr);
            ASSERT_GE(r->pages().count(), 2);
            for (int p = 0; p < r->pages().count(); ++p) {
                SCOPED_TRACE("page " + std::to_string(p + 1));
                EXPECT_EQ(drawnOnPage(*r, p, "lblAdamTasvib"), c.marked ? 1 : 0);
                EXPECT_EQ(pdfText(*r, p + 1).contains(nfkc(QString::fromUtf16(permits::PermitPrintLayout::kMark))), c.marked);
            }
            for (const reportman::test::Found &f : reportman::test::itemsNamed(r->pages(), QStringLiteral("lblAdamTasvib")))
                EXPECT_EQ(f.item->foreColor, QColor(Qt::red));
        }
    }
}

// An approved record printed into the window that still shows one not approved: no mark, and
// the title keeps its one company line.
TEST_F(PermitPrint, ASecondPrintInTheOpenWindowShowsItsOwnRecord)
{
    addRecord("902.101", 30215903, 1, false);
    addRow("906.101", "902.101", "215.101", 5, 5);
    PrintMojavez(key("902.101"), 1);
    permits::Rpt_MojavezPrint *first = permits::openPermitPrint();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(drawn(*first, "lblAdamTasvib").size(), 1);

    PrintMojavez(key("900.101"), 4);
    EXPECT_EQ(permits::openPermitPrint(), first) << "the open window's report object";
    EXPECT_TRUE(first->viewer()->isVisible());
    EXPECT_TRUE(drawn(*first, "lblAdamTasvib").isEmpty());
    EXPECT_EQ(drawn(*first, "F_MojavezNo"), QStringList{QStringLiteral("30215901")});
    const QString pdf = pdfText(*first);
    EXPECT_FALSE(pdf.contains(nfkc(QString::fromUtf16(permits::PermitPrintLayout::kMark))));
    EXPECT_EQ(pdf.count(nfkc(QString::fromUtf8(kCompany))), 1);
    EXPECT_EQ(lineUnderTitle(pdf), nfkc(QStringLiteral("شركت ") + QString::fromUtf8(kCompany)));
    EXPECT_EQ(drawn(*first, "lblReportDate"), QStringList{titleWithCompany()});

    // Closed with the toolbar's back tool, the object ends; the next print makes a new one.
    reportman::ReportViewer *v = first->viewer();
    v->clickTool(v->toolByCaption(QStringLiteral("بازگشت"))->index());
    QApplication::processEvents();
    EXPECT_EQ(permits::openPermitPrint(), nullptr);
    PrintMojavez(key("902.101"), 1);
    ASSERT_NE(permits::openPermitPrint(), nullptr);
    EXPECT_EQ(drawn(*permits::openPermitPrint(), "lblAdamTasvib").size(), 1);
}

// The prints offer what the user logged in may: a clerk who may only look at reports (as the
// report manager was told at his login) no tool to keep or export them, the engine's print as
// before; the administrator every tool. The window still open when the user changed follows
// the new one at its next print.
TEST_F(PermitPrint, ThePrintsOfferWhatTheUserLoggedInMay)
{
    auto reports = std::make_shared<dataview::CReportMan>();
    core::session().gReportMan = reports;
    auto forget = qScopeGuard([] { core::session().gReportMan.reset(); });
    for (const bool viewOnly : {true, false, true}) {
        SCOPED_TRACE(viewOnly ? "view only" : "every right");
        reports->SetUserID(viewOnly ? 2 : 1, viewOnly, QStringLiteral("12"), QString(), QString());
        PrintMojavez(key("900.101"), 4);
        ASSERT_NE(permits::openPermitPrint(), nullptr);
        expectOffered(*permits::openPermitPrint()->viewer(), viewOnly, true);
        SetMojavezDarkhast(key("901.101"), 2);
        ASSERT_NE(permits::openRequestPrint(), nullptr);
        expectOffered(*permits::openRequestPrint()->viewer(), viewOnly, true);
    }
    permits::closePermitPrints();
}

TEST_F(PermitPrint, SheetsMarginsAndTheFirstColumnAtTheRight)
{
    addRecord("902.101", 30215903, 4, false);
    addManyRows("902.101", 30);
    const struct {
        bool request;
        const char *record;
        double width, height;  // points
        int bottom, right;     // the stored margins kept
        int titleTop;          // under the report header
    } cases[] = {{false, "902.101", 841.9, 595.3, 100, 100, 180 + 142}, {true, "901.101", 612, 792, 1440, 500, 180}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request ? "request" : "permit");
        if (c.request)
            SetMojavezDarkhast(key(c.record), 4);
        else
            PrintMojavez(key(c.record), 4);
        reportman::Report *r = c.request ? static_cast<reportman::Report *>(permits::openRequestPrint())
                                         : static_cast<reportman::Report *>(permits::openPermitPrint());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->pageSettings().topMargin, 0);
        EXPECT_EQ(r->pageSettings().leftMargin, 0);
        EXPECT_EQ(r->pageSettings().bottomMargin, c.bottom);
        EXPECT_EQ(r->pageSettings().rightMargin, c.right);
        // Measured from the sheet's top left corner.
        const QList<reportman::test::Found> title = reportman::test::itemsNamed(r->pages(), QStringLiteral("lblReportDate"));
        ASSERT_FALSE(title.isEmpty());
        EXPECT_EQ(title[0].item->rect.top(), c.titleTop);
        EXPECT_EQ(title[0].item->rect.left(), c.request ? 3150 : 5811);

        const QString bbox = pdfText(*r, 1, {QStringLiteral("-bbox")});  // the sheet's size in points
        const QRegularExpressionMatch page =
            QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\"")).match(bbox);
        ASSERT_TRUE(page.hasMatch()) << bbox.left(400).toStdString();
        EXPECT_NEAR(page.captured(1).toDouble(), c.width, 1);
        EXPECT_NEAR(page.captured(2).toDouble(), c.height, 1);
        // The goods code of the first row stands right of every other word of its line.
        const QList<reportman::test::Word> words = reportman::test::pdfWords(exportPdf(*r));
        const QString code = drawn(*r, "F_KalaCode").value(0);
        const auto codeWord = std::find_if(words.begin(), words.end(), [&code](const auto &w) { return w.text == code; });
        ASSERT_NE(codeWord, words.end()) << code.toStdString();
        int others = 0;
        for (const reportman::test::Word &w : words) {
            if (w.page == codeWord->page && qAbs(w.yMin - codeWord->yMin) < 3 && w.text != code) {
                ++others;
                EXPECT_LT(w.xMax, codeWord->xMin) << w.text.toStdString();
            }
        }
        EXPECT_GE(others, 3) << "the row's other cells";
        // The right-aligned goods name keeps off its cell's right border.
        const QRect nameCell = reportman::test::itemsNamed(r->pages(), QStringLiteral("F_KalaName")).value(0).item->rect;
        const double cellLeft = nameCell.left() / 20.0, cellRight = (nameCell.left() + nameCell.width()) / 20.0;
        double nameRight = -1;
        for (const reportman::test::Word &w : words) {
            if (w.page == codeWord->page && qAbs(w.yMin - codeWord->yMin) < 3 && w.xMin >= cellLeft && w.xMax <= cellRight + 3)
                nameRight = qMax(nameRight, w.xMax);
        }
        ASSERT_GT(nameRight, 0);
        EXPECT_LT(nameRight, cellRight - 1.5);
        EXPECT_GT(nameRight, cellRight - 6) << "still at the right of its cell";
    }
    // The long permit runs to a second page, numbered.
    reportman::Report &permit = *permits::openPermitPrint();
    ASSERT_EQ(permit.pages().count(), 2);
    EXPECT_EQ(drawn(permit, "txtpageno"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    const QString second = pdfText(permit, 2);
    EXPECT_TRUE(second.contains(nfkc(QStringLiteral("صفحه")))) << second.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\\s)2(\\s|$)")).match(second).hasMatch()) << second.toStdString();
    EXPECT_EQ(drawn(permit, "F_MojavezNo").size(), 2) << "the record's header again on the second page";
}

TEST_F(PermitPrint, ThePrintDateIsTheStoredFormAcrossTheCenturies)
{
    const struct {
        QDateTime now;
        const char *line;
    } cases[] = {{QDateTime(QDate(2024, 3, 29), QTime(9, 5)), "03/01/10 - 09:05"},
                 {QDateTime(QDate(2021, 3, 19), QTime(14, 40)), "99/12/29 - 14:40"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        permits::closePermitPrints();
        clock.set(c.now);
        PrintMojavez(key("900.101"), 4);
        ASSERT_NE(permits::openPermitPrint(), nullptr);
        EXPECT_EQ(drawn(*permits::openPermitPrint(), "lblDateTime"), QStringList{QString::fromLatin1(c.line)});
        EXPECT_TRUE(pdfText(*permits::openPermitPrint()).contains(QString::fromLatin1(c.line)));
    }
}

TEST_F(PermitPrint, TheRequestPrintSumsItsRowsInGoodsOrderWithoutNames)
{
    addRecord("902.101", 30215903, 4, true);
    addRow("906.101", "902.101", "216.101", 5, 4);
    const struct {
        const char *record;
        QStringList codes;
        const char *price, *weight, *volume, *requested, *approved;
    } cases[] = {
        {"901.101", {QStringLiteral("600001"), QStringLiteral("600002"), QStringLiteral("600003")}, "223,000", "165", "83",
         "170", "140"},
        {"902.101", {QStringLiteral("600002")}, "98,000", "6", "4.4", "5", "4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        SetMojavezDarkhast(key(c.record), 4);
        permits::Rpt_mojavezDarkhast *r = permits::openRequestPrint();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(drawn(*r, "F_KalaCode"), c.codes);
        EXPECT_EQ(drawn(*r, "Field6"), QStringList{QString::fromLatin1(c.price)});
        EXPECT_EQ(drawn(*r, "Field5"), QStringList{QString::fromLatin1(c.weight)});
        EXPECT_EQ(drawn(*r, "Field4"), QStringList{QString::fromLatin1(c.volume)});
        EXPECT_EQ(drawn(*r, "Field8"), QStringList{QString::fromLatin1(c.requested)});
        EXPECT_EQ(drawn(*r, "Field3"), QStringList{QString::fromLatin1(c.approved)});
        // The same sums as the view's rows give.
        const datalib::Recordset sums = warehouse().Execute(
            QStringLiteral("SELECT SUM(price1), SUM(vazn), SUM(hajm), SUM(Tedad), SUM(TedadTasvib) FROM Vw_RptDarkhast "
                           "WHERE Mojavezsn = ?"),
            {key(c.record)});
        const char *fields[] = {"Field6", "Field5", "Field4", "Field8", "Field3"};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(drawn(*r, fields[i]).value(0), reportman::formatValue(sums.rows().value(0, i), i == 0 ? QStringLiteral("#,###") : QString()))
                << fields[i];

        const QString pdf = pdfText(*r);
        EXPECT_EQ(lineUnderTitle(pdf), nfkc(QStringLiteral("شركت ") + QString::fromUtf8(kCompany)));
        EXPECT_EQ(drawn(*r, "lblReportDate"), QStringList{titleWithCompany()});
        EXPECT_EQ(drawn(*r, "Label47"), QStringList{QStringLiteral("مجموع تاييد")});
        EXPECT_EQ(drawn(*r, "Label42"), QStringList{QStringLiteral("مجموع تصويب")});
        for (const QString &shown : {text("SELECT Dsc FROM aVemak WHERE VemakSN = 1.102"), QStringLiteral("03/02/15"),
                                     text("SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 8.101"), QStringLiteral("تاييد"),
                                     QStringLiteral("تصويب"), QString::fromLatin1(c.price)}) {
            EXPECT_TRUE(pdf.contains(nfkc(shown))) << shown.toStdString() << "\n" << pdf.toStdString();
        }
        // The footer's fields are bound but show nothing.
        EXPECT_EQ(r->field(QStringLiteral("F_Tanzim"))->dataField(), QStringLiteral("Tanzim"));
        for (const char *name : {"Label35", "F_Tanzim", "F_Taeed", "F_Tasvib", "Label32", "lblReporter"})
            EXPECT_TRUE(drawn(*r, name).isEmpty()) << name;
        for (const QString &hidden : {userName(2), userName(3), QStringLiteral("تهيه کننده"), QStringLiteral("گزارش گيرنده")})
            EXPECT_FALSE(pdf.contains(nfkc(hidden))) << hidden.toStdString();
    }
}

TEST_F(PermitPrint, TheToolbarExportsAndKeepsAndReloadsThePages)
{
    PrintMojavez(key("900.101"), 4);
    permits::Rpt_MojavezPrint *r = permits::openPermitPrint();
    ASSERT_NE(r, nullptr);
    reportman::ReportViewer *v = r->viewer();
    const auto click = [v](const QString &caption) {
        reportman::ToolbarTool *tool = v->toolByCaption(caption);
        ASSERT_NE(tool, nullptr) << caption.toStdString();
        v->clickTool(tool->index());
        QApplication::processEvents();
    };

    const QString pdf = config.path() + QStringLiteral("/permit.pdf");
    dialogs.answer(pdf);
    click(QStringLiteral("PDF"));
    ASSERT_TRUE(QFile::exists(pdf));
    // The export says where the file went; nothing else is said.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(os::shownPath(pdf))) << boxes.texts().join(u'|').toStdString();
    boxes.clear();
    EXPECT_TRUE(reportman::test::runProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("30215901")));

    const QString pages = config.path() + QStringLiteral("/permit.rdf");
    dialogs.answer(pages);
    click(QStringLiteral("ذخيره"));
    ASSERT_TRUE(QFile::exists(pages));
    // Another record into the window, then the kept pages back.
    addRecord("902.101", 30215903, 4, false);
    addRow("906.101", "902.101", "215.101", 5, 5);
    PrintMojavez(key("902.101"), 4);
    EXPECT_EQ(drawn(*r, "F_MojavezNo"), QStringList{QStringLiteral("30215903")});
    dialogs.answer(pages);
    click(QStringLiteral("بازيابي"));
    EXPECT_EQ(drawn(*r, "F_MojavezNo"), QStringList{QStringLiteral("30215901")});
    EXPECT_EQ(drawn(*r, "F_KalaCode").size(), 3);
    ASSERT_EQ(dialogs.asked().size(), 3);
    EXPECT_EQ(dialogs.asked()[1].filter, QStringLiteral("Report Document File (*.rdf)|*.rdf"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(PermitPrint, AKeyWithoutRowsPrintsTheEmptyLayoutAndAFailingQueryNoWindow)
{
    for (const QVariant &missing : {key("999.101"), QVariant()}) {
        PrintMojavez(missing, 4);
        permits::Rpt_MojavezPrint *r = permits::openPermitPrint();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->viewer()->isVisible());
        ASSERT_EQ(r->pages().count(), 1);
        EXPECT_EQ(drawn(*r, "lblReportDate").size(), 1);
        EXPECT_TRUE(drawn(*r, "F_KalaCode").isEmpty());
        EXPECT_TRUE(drawn(*r, "F_MojavezNo").isEmpty());
    }
    permits::closePermitPrints();

    warehouse().Execute(QStringLiteral("DROP VIEW Vw_RptDarkhast"));
    SetMojavezDarkhast(key("901.101"), 2);
    EXPECT_EQ(permits::openRequestPrint(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("Vw_RptDarkhast"), Qt::CaseInsensitive)) << boxes.texts()[0].toStdString();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<reportman::ReportViewer *>(w) && w->isVisible()) << "no print window";
}

}  // namespace

namespace {

// The bands and the headings' and values' look on the page: heights of the layouts' sections,
// every heading framed on light yellow, every value framed, the goods name right-aligned, the
// title on light yellow and the mark red.
TEST_F(PermitPrint, TheLayoutsDrawTheirBandsAndControlsAsLaidOut)
{
    const struct {
        bool request;
        int heights[7];  // report header, page header, group header, detail, group footer, page footer, report footer
        int headings;
    } cases[] = {{false, {180, 1275, 1380, 420, 0, 1260, 360}, 11}, {true, {0, 1380, 1995, 450, 675, 1320, 360}, 18}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request ? "request" : "permit");
        if (c.request)
            SetMojavezDarkhast(key("901.101"), 2);
        else
            PrintMojavez(key("900.101"), 2);
        reportman::Report *r = c.request ? static_cast<reportman::Report *>(permits::openRequestPrint())
                                         : static_cast<reportman::Report *>(permits::openPermitPrint());
        ASSERT_NE(r, nullptr);
        const QList<reportman::Section *> bands = r->sections();
        ASSERT_EQ(bands.size(), 7);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(bands[i]->height(), c.heights[i]) << bands[i]->name().toStdString();
        int headings = 0;
        for (const reportman::DrawItem &item : r->pages().page(0).items) {
            SCOPED_TRACE(item.name.toStdString());
            if (item.kind != reportman::DrawItem::Kind::Text)
                continue;
            const bool heading = item.name.startsWith(u"Label") && item.backColor.isValid();
            if (item.name == u"lblReportDate" || heading) {
                EXPECT_EQ(item.backColor, QColor(255, 255, 192));
                EXPECT_TRUE(item.border.any());
                headings += heading;
            }
            const bool footerName = item.name == u"F_Tanzim" || item.name == u"F_Taeed" || item.name == u"F_Tasvib";
            if (item.name.startsWith(u"F_") && !footerName) {
                EXPECT_TRUE(item.border.any());
                EXPECT_EQ(item.align, item.name == u"F_KalaName" ? reportman::Align::Right : reportman::Align::Center);
            }
            if (item.name == u"lblAdamTasvib") {
                EXPECT_EQ(item.foreColor, QColor(Qt::red));
            }
        }
        EXPECT_EQ(headings, c.headings);
    }
}

}  // namespace
