// The dispatch register driven as a user drives it, on a copy of the demo folder (working
// date and clock 1403/03/02 10:30, warehouse 1.101, the administrator): a new dispatch's
// defaults and the band's dates, the date messages, the transaction list text and the
// number boxes as the bulk insert sends them, the documents the bulk insert adds, the
// numbering with its question, refusals and locks, the print rule by state and delete
// right, the print call, the document list of the server's year across 1399/1400, the
// print-out's text read back from its PDF, and the register's corpus entries.

#include "basedata/BaseDataFixture.h"

#include "documents/DispatchPrintOut.h"
#include "documents/Frm_Ersal.h"
#include "documents/Screens.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportTestSupport.h"
#include "support/RecordingReports.h"
#include "support/db/SecondClerk.h"
#include "support/TempDir.h"
#include "support/corpus/Corpus.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

using namespace vemak;
using namespace vemak::test;
using documents::Frm_Ersal;

namespace {

const QString kErsalCaption = QStringLiteral("ارسال اسناد");
const QString kNoFromDate = QStringLiteral("از تاريخ مشخص نشده است");
const QString kNoToDate = QStringLiteral("تا تاريخ مشخص نشده است");
// Flags of the critical boxes: critical icon, right-aligned text, right-to-left reading.
constexpr int kCriticalRtl = os::MbCritical | os::MbRightAlign | os::MbRtlReading;
// The demo's numbered dispatch (number 1, documents 4.101 and 7.101) and open one (8.101).
const char *const kNumbered = "99001.101";
const char *const kOpen = "99002.101";

// The fixture registers the document screens, so openScreen can create "Frm_Ersal" by name.
class Frm_ErsalTest : public RegisteredScreenTest<&documents::registerDocumentScreens> {
protected:
    Frm_Ersal &open() { return openScreen<Frm_Ersal>("Frm_Ersal"); }

    // An ASSERT inside a void helper ends only the helper, so the calling test goes on and reports
    // its own failures too.
    static void click(QPushButton *button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The item is scrolled into view first so its rect lies in the viewport, and the click lands
    // on its centre. The cases build multi-item selections from successive plain clicks, so the
    // list keeps earlier selections.
    static void clickItem(QListWidget *list, int index)
    {
        QListWidgetItem *item = list->item(index);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QApplication::processEvents();
    }
    // Sets the administrator group's rights on the access named aErsal: enable and insert always
    // on, update and delete from the arguments. RefreshAccess makes the session read the new
    // rights before the next screen opens.
    void setErsalRight(bool update, bool remove)
    {
        core::session().gCommonConnection->Execute(
            QStringLiteral("UPDATE uGroupAccess SET Enable = 1, Ins = 1, Upd = ?, Del = ? WHERE UserGroupID = 1.101 AND AccessID = "
                           "(SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name = 'aErsal')"),
            {int(update), int(remove)});
        session::frmAccess::instance().RefreshAccess();
    }
    // Keys come back sorted by SanadId, so they can be compared with the ordered expected lists.
    QStringList carried(const QVariant &ersal)
    {
        QStringList keys;
        const datalib::Recordset rs =
            warehouse().Execute(QStringLiteral("SELECT SanadId FROM aRadifeErsal WHERE ErsalId = ? ORDER BY SanadId"), {ersal});
        for (const auto &row : rs.rows().rows)
            keys << dbvalue::toText(row.first());
        return keys;
    }
    // Starts and stores a new dispatch on the screen; its key.
    QVariant newDispatch(Frm_Ersal &w)
    {
        // The key is read from the data view after the save, once the stored row has its key.
        press(*w.DV_aErsal(), datalib::CmdNew);
        press(*w.DV_aErsal(), datalib::CmdSave);
        return w.DV_aErsal()->Fields()(QStringLiteral("ErsalId")).Value();
    }
    // Codes of the transactions not disabled, in ID order, matching the band's transaction list.
    QStringList enabledTypes()
    {
        QStringList codes;
        const datalib::Recordset rs =
            warehouse().Execute(QStringLiteral("SELECT TarakoneshID FROM aTarakonesh WHERE Disabled = 0 ORDER BY TarakoneshID"));
        for (const auto &row : rs.rows().rows)
            codes << dbvalue::toText(row.first());
        return codes;
    }
};

TEST_F(Frm_ErsalTest, ANewDispatchTakesTheServersMomentTheWarehouseAndTheSender)
{
    Frm_Ersal &w = open();
    EXPECT_EQ(w.windowTitle(), kErsalCaption);
    // The fixture clock is 1403/03/02, so the band proposes 030301 to 030302.
    EXPECT_EQ(w.FromDateCtrl()->Value(), QStringLiteral("030301")) << "yesterday";
    EXPECT_EQ(w.ToDateCtrl()->Value(), QStringLiteral("030302")) << "today";
    // The header grid shows only the dispatches of the current warehouse 1.101.
    EXPECT_EQ(rowKeys(*w.DV_aErsal()).size(), count(QStringLiteral("SELECT COUNT(*) FROM aErsal WHERE VemakId = 1.101")));

    const int before = count(QStringLiteral("SELECT COUNT(*) FROM aErsal"));
    dataview::CXDataView &dv = *w.DV_aErsal();
    press(dv, datalib::CmdNew);
    // The sender text is the user's ID, " - ", then the user's name.
    const QString sender = QStringLiteral("1 - ") + core::session().gUserName;
    EXPECT_EQ(dbvalue::toText(dv.Fields()(QStringLiteral("VemakId")).Value()), QStringLiteral("1.101"));
    EXPECT_EQ(dv.Fields()(QStringLiteral("ErsalDate")).Value().toString(), QStringLiteral("030302"));
    EXPECT_EQ(dv.Fields()(QStringLiteral("ErsalTime")).Value().toString(), QStringLiteral("10:30"));
    EXPECT_EQ(dv.Fields()(QStringLiteral("UserID_Name")).Value().toString(), sender);
    // The number stays null until the dispatch is numbered; numbering is a separate step.
    EXPECT_TRUE(dbvalue::isNull(dv.Fields()(QStringLiteral("ShomarehErsal")).Value()));
    press(dv, datalib::CmdSave);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsal")), before + 1) << boxes.texts().join(u'|').toStdString();
    const datalib::Recordset stored = warehouse().Execute(
        QStringLiteral("SELECT ErsalId, VemakId, ErsalDate, ErsalTime, UserID_Name, ShomarehErsal FROM aErsal ORDER BY ErsalId DESC"));
    EXPECT_GE(dbvalue::toDecimal(stored.rows().value(0, 0)).value_or(Decimal()), Decimal(1)) << "a serial key of the site";
    EXPECT_EQ(dbvalue::toText(stored.rows().value(0, 1)), QStringLiteral("1.101"));
    EXPECT_EQ(stored.rows().value(0, 2).toString(), QStringLiteral("030302"));
    EXPECT_EQ(stored.rows().value(0, 3).toString(), QStringLiteral("10:30"));
    EXPECT_EQ(stored.rows().value(0, 4).toString(), sender);
    EXPECT_TRUE(dbvalue::isNull(stored.rows().value(0, 5)));
    // A new open dispatch offers the band and the numbering to a user with the update right.
    EXPECT_TRUE(w.cmdDarj->isEnabled());
    EXPECT_TRUE(w.cmdInsertShomareh->isEnabled());
}

TEST_F(Frm_ErsalTest, MissingDatesStopTheBulkInsertWithOneCriticalBox)
{
    const struct {
        bool from, to;
        QString text;
    } cases[] = {
        {false, false, QStringLiteral("\r") + kNoFromDate + QStringLiteral("\r") + kNoToDate},
        {false, true, QStringLiteral("\r") + kNoFromDate},
        {true, false, QStringLiteral("\r") + kNoToDate},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Frm_Ersal &w = open();
        showRow(*w.DV_aErsal(), key(kOpen));
        if (!c.from)
            retype(w.txtFDate, QString());
        if (!c.to)
            retype(w.txtTDate, QString());
        ProcedureSpy spy("sp_Insert_aErsal");
        boxes.clear();
        click(w.cmdDarj);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, c.text);
        EXPECT_EQ(boxes.shown().first().flags, kCriticalRtl);
        EXPECT_EQ(boxes.shown().first().title, kErsalCaption);
        // The check stops the procedure from being called at all.
        EXPECT_TRUE(spy.calls().isEmpty());
    }
}

TEST_F(Frm_ErsalTest, TheTypeTextAndTheNumberBoxesGoToTheBulkInsertAsTheBandReadsThem)
{
    Frm_Ersal &w = open();
    const QStringList codes = enabledTypes();
    // At least six types are needed because the cases select index 5.
    ASSERT_GE(codes.size(), 6);
    ASSERT_EQ(w.lstTarakonesh1->count(), codes.size());
    // The list is filled in type ID order, so its first item is the description of the lowest
    // enabled code.
    EXPECT_EQ(w.lstTarakonesh1->item(0)->text(),
              scalar(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = ?"), {codes.first().toInt()}).toString());
    showRow(*w.DV_aErsal(), key(kOpen));

    const struct {
        QList<int> selected;
        const char *first, *last;
        QString types, from, to;
    } cases[] = {
        {{}, "", "", QStringLiteral(" ") + codes.join(QStringLiteral(" , ")), QStringLiteral("0"), QStringLiteral("999999999999")},
        {{2}, "abc", "x1", QStringLiteral(" ") + codes[2], QStringLiteral("0"), QStringLiteral("999999999999")},
        {{0, 3, 5}, "120", "0", QStringLiteral(" ") + codes[0] + QStringLiteral(" , ") + codes[3] + QStringLiteral(" , ") + codes[5],
         QStringLiteral("120"), QStringLiteral("999999999999")},
        {{1}, "5", "40", QStringLiteral(" ") + codes[1], QStringLiteral("5"), QStringLiteral("40")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.types.toStdString());
        // The selection is cleared before each case; otherwise the clicks of earlier cases would
        // add to this one.
        w.lstTarakonesh1->clearSelection();
        for (const int i : c.selected)
            clickItem(w.lstTarakonesh1, i);
        retype(w.txtFShomareh, QString::fromLatin1(c.first));
        retype(w.txtTShomareh, QString::fromLatin1(c.last));
        EXPECT_EQ(w.tarakoneshList(), c.types);
        ProcedureSpy spy("sp_Insert_aErsal");
        click(w.cmdDarj);
        ASSERT_EQ(spy.arguments().size(), 1) << boxes.texts().join(u'|').toStdString();
        // The spy joins the eight arguments with '|': dispatch key, warehouse, from date, to date,
        // type list, first number, last number, sender.
        const QStringList args = spy.arguments().first().split(u'|');
        ASSERT_EQ(args.size(), 8);
        EXPECT_EQ(args[0], QString::fromLatin1(kOpen));
        EXPECT_EQ(args[1], QStringLiteral("1.101"));
        EXPECT_EQ(args[2], QStringLiteral("030301"));
        EXPECT_EQ(args[3], QStringLiteral("030302"));
        EXPECT_EQ(args[4], c.types);
        EXPECT_EQ(args[5], c.from);
        EXPECT_EQ(args[6], c.to);
        EXPECT_EQ(args[7], QStringLiteral("1 - ") + core::session().gUserName);
    }
}

TEST_F(Frm_ErsalTest, TheBulkInsertAddsEachUncarriedDocumentOnce)
{
    Frm_Ersal &w = open();
    const QVariant ersal = newDispatch(w);
    ASSERT_FALSE(dbvalue::isNull(ersal));
    // Every final document of the warehouse since 1400 that no dispatch carries yet.
    const QStringList expected = [this] {
        QStringList keys;
        // Years 00 to 49 in the short date are the expected range. Only final documents of enabled
        // types that no dispatch holds qualify.
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral(
            "SELECT s.SanadSN FROM aSanad s WHERE s.VemakID = 1.101 AND s.Vaziyat = 4 AND s.Date BETWEEN '000101' AND '491229' "
            "AND s.TarakoneshID IN (SELECT TarakoneshID FROM aTarakonesh WHERE Disabled = 0) "
            "AND NOT EXISTS (SELECT 1 FROM aRadifeErsal r WHERE r.SanadId = s.SanadSN) ORDER BY s.SanadSN"));
        for (const auto &row : rs.rows().rows)
            keys << dbvalue::toText(row.first());
        return keys;
    }();
    ASSERT_GE(expected.size(), 3);
    // The band's dates are widened to the same range as the query above.
    retype(w.txtFDate, QStringLiteral("000101"));
    retype(w.txtTDate, QStringLiteral("491229"));
    click(w.cmdDarj);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(carried(ersal), expected);
    for (const char *demo : {"4.101", "7.101", "8.101"})
        EXPECT_FALSE(carried(ersal).contains(QString::fromLatin1(demo))) << demo << " travels in a demo dispatch";
    EXPECT_EQ(w.DV_aRadifeErsal()->DataRows(), expected.size()) << "the rows grid shows what was added";

    // Documents already carried are not added again, so the row count stays the same.
    click(w.cmdDarj);
    EXPECT_EQ(carried(ersal), expected) << "a second run adds none";
    EXPECT_EQ(w.DV_aRadifeErsal()->DataRows(), expected.size());
}

TEST_F(Frm_ErsalTest, NumberingAsksThenNumbersAndLocksTheDispatch)
{
    Frm_Ersal &w = open();
    dataview::CXDataView &dv = *w.DV_aErsal();
    showRow(dv, key(kOpen));
    const QString date = dv.Fields()(QStringLiteral("ErsalDate")).Value().toString();
    // The next number is one above the highest among this warehouse's dispatches whose date has
    // the same two-digit year, so numbering restarts with each year. It is 1 when there are none.
    const qint64 next = scalar(QStringLiteral("SELECT ISNULL(MAX(ShomarehErsal), 0) + 1 FROM aErsal WHERE VemakId = 1.101 AND "
                                              "LEFT(ErsalDate, 2) = ?"),
                               {date.left(2)})
                            .toLongLong();

    // Answering No leaves the dispatch unnumbered. The question's flags make No the default
    // button.
    boxes.answer(os::MbResultNo);
    click(w.cmdInsertShomareh);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("آيا براي اين ارسال شماره ثبت گردد ؟"));
    EXPECT_EQ(boxes.shown().first().flags, os::MbYesNo | os::MbDefaultButton2 | os::MbQuestion | os::MbRtlReading);
    EXPECT_EQ(boxes.shown().first().title, kErsalCaption + QStringLiteral(" ") + core::session().gVemakName);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aErsal WHERE ErsalId = 99002.101 AND ShomarehErsal IS NULL")), 1);

    boxes.clear();
    boxes.answer(os::MbResultYes);
    click(w.cmdInsertShomareh);
    // After a Yes the question must be the only box: no error follows it.
    EXPECT_EQ(boxes.shown().size(), 1) << "the question alone: " << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShomarehErsal FROM aErsal WHERE ErsalId = 99002.101")).toLongLong(), next);
    EXPECT_EQ(dbvalue::toText(dv.Fields()(QStringLiteral("ShomarehErsal")).Value()), QString::number(next))
        << "the header shows the number at once";
    // Numbered: nothing of it can change any more; it prints.
    EXPECT_FALSE(offered(dv, datalib::CmdEdit));
    EXPECT_FALSE(offered(dv, datalib::CmdDelete));
    EXPECT_TRUE(offered(dv, datalib::CmdPrint));
    // Rows of a numbered dispatch can be neither added, edited nor deleted.
    for (const int command : {datalib::CmdNew, datalib::CmdEdit, datalib::CmdDelete})
        EXPECT_FALSE(offered(*w.DV_aRadifeErsal(), command)) << command;
    EXPECT_FALSE(w.cmdDarj->isEnabled());
    EXPECT_FALSE(w.frmDarj->isEnabled());
    EXPECT_FALSE(w.cmdInsertShomareh->isEnabled());
}

// A shows the open dispatch, B numbers it (the number goes out with it), A saves the dispatch or
// deletes one of its rows: refused, the number and the rows stay as B left them.
TEST_F(Frm_ErsalTest, ADispatchNumberedMeanwhileIsNeitherSavedBackNorChanged)
{
    // Round true saves the edited header; round false deletes a row.
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "the dispatch saved" : "a row deleted");
        // The number is reset at the start of each round so both rounds start from an open
        // dispatch.
        warehouse().Execute(QStringLiteral("UPDATE aErsal SET ShomarehErsal = NULL WHERE ErsalId = 99002.101"));
        SecondClerk b(folder.server());
        Frm_Ersal &w = open();
        dataview::CXDataView &dv = *w.DV_aErsal();
        showRow(dv, key(kOpen));
        const QStringList rows = carried(key(kOpen));
        ASSERT_FALSE(rows.isEmpty());
        boxes.clear();
        // The first step runs on this screen before B changes anything. In the header round it
        // puts the view into edit, and the assertion stops the round if it is not in state 2.
        readChangeSave(
            b,
            [&] {
                if (header) {
                    press(dv, datalib::CmdEdit);
                    ASSERT_EQ(dv.State(), 2);
                }
            },
            [&](datalib::Connection &db) {
                db.Execute(QStringLiteral("UPDATE aErsal SET ShomarehErsal = 77 WHERE ErsalId = 99002.101"));
            },
            [&] {
                if (header) {
                    press(dv, datalib::CmdSave);
                } else {
                    boxes.answer(os::MbResultYes);
                    press(*w.DV_aRadifeErsal(), datalib::CmdDelete);
                }
            });
        EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("شماره ثبت شده است"))) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT ShomarehErsal FROM aErsal WHERE ErsalId = 99002.101")).toInt(), 77);
        EXPECT_EQ(carried(key(kOpen)), rows);
        // The edit is aborted so the view leaves edit mode before screen.reset closes the screen.
        if (header)
            press(dv, datalib::CmdAbort);
        screen.reset();
    }
}

TEST_F(Frm_ErsalTest, TheServersRefusalsAreShown)
{
    Frm_Ersal &w = open();
    // Numbering a dispatch without documents.
    const QVariant empty = newDispatch(w);
    boxes.answer(os::MbResultYes);
    click(w.cmdInsertShomareh);
    // Two boxes: the Yes/No question, then the refusal with only right-aligned flags.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("اين ارسال سندي ندارد"));
    EXPECT_EQ(boxes.shown()[1].flags, int(os::MbRightAlign));
    EXPECT_TRUE(dbvalue::isNull(scalar(QStringLiteral("SELECT ShomarehErsal FROM aErsal WHERE ErsalId = ?"), {empty})));

    // A dispatch another user numbered while this screen showed it open.
    showRow(*w.DV_aErsal(), key(kOpen));
    // The number is written behind the screen's back, so the screen still treats the dispatch as
    // open.
    warehouse().Execute(QStringLiteral("UPDATE aErsal SET ShomarehErsal = 77 WHERE ErsalId = 99002.101"));
    const QStringList before = carried(key(kOpen));
    boxes.clear();
    // Widening the from date means there would be documents to add, so only the numbered check
    // stops the insert.
    retype(w.txtFDate, QStringLiteral("000101"));
    click(w.cmdDarj);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("براي اين ارسال قبلا شماره ثبت شده است"));
    EXPECT_EQ(boxes.shown().first().flags, kCriticalRtl);
    EXPECT_EQ(carried(key(kOpen)), before);
}

TEST_F(Frm_ErsalTest, PrintIsOfferedByStateAndDeleteRightAndShowsTheDispatch)
{
    const struct {
        const char *dispatch;
        bool remove;
        bool edit, erase, print;
    } cases[] = {
        {kOpen, true, true, true, false},  // an open dispatch prints only without the delete right
        {kOpen, false, true, false, true},
        {kNumbered, true, false, false, true},
        {kNumbered, false, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dispatch) + (c.remove ? " with" : " without") + " the delete right");
        setErsalRight(true, c.remove);
        Frm_Ersal &w = open();
        showRow(*w.DV_aErsal(), key(c.dispatch));
        EXPECT_EQ(offered(*w.DV_aErsal(), datalib::CmdEdit), c.edit);
        EXPECT_EQ(offered(*w.DV_aErsal(), datalib::CmdDelete), c.erase);
        EXPECT_EQ(offered(*w.DV_aErsal(), datalib::CmdPrint), c.print);
    }

    // RecordingReports replaces the session's report manager and records each report shown and
    // each base-data init. It is reset at the end.
    auto reports = std::make_shared<RecordingReports>();
    core::session().gReportMan = reports;
    setErsalRight(true, true);
    Frm_Ersal &w = open();
    showRow(*w.DV_aErsal(), key(kNumbered));
    press(*w.DV_aErsal(), datalib::CmdPrint);
    // The recorded text is the report name, an empty middle part and the dispatch key, joined by
    // '|'.
    EXPECT_EQ(reports->shown, QStringList{QStringLiteral("Ersal||99001.101")});
    EXPECT_EQ(reports->inits, 1) << "the report's base data first";
    core::session().gReportMan.reset();
}

TEST_F(Frm_ErsalTest, TheDocumentListOffersTheFinalDocumentsOfTheServersYear)
{
    const struct {
        const char *key;
        const char *date;
        int state;
        const char *vemak;
    } documents[] = {
        {"99101.101", "991228", 4, "1.101"}, {"99102.101", "000103", 4, "1.101"}, {"99103.101", "000103", 1, "1.101"},
        {"99104.101", "000103", 4, "5.101"}, {"99105.101", "011110", 4, "1.101"},
    };
    for (const auto &d : documents)
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, IUserId) "
                                           "VALUES (?, 1, ?, 1.101, ?, ?, 1)"),
                            {key(d.key), key(d.vemak), QString::fromLatin1(d.date), d.state});
    const struct {
        QDate today;
        QStringList offered;
        QStringList notOffered;
    } cases[] = {
        // 1399/12/25: the last days of 1399, and nothing of 1400.
        {QDate(2021, 3, 15), {QStringLiteral("99101.101")}, {QStringLiteral("99102.101"), QStringLiteral("99105.101")}},
        // 1400/01/05: the first days of 1400 (the first two characters of its short date are "14").
        {QDate(2021, 3, 25), {QStringLiteral("99102.101")},
         {QStringLiteral("99101.101"), QStringLiteral("99103.101"), QStringLiteral("99104.101"), QStringLiteral("99105.101")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // The clock is set per case so the server's year changes between them. A fresh screen is
        // opened each time so the list is built under that clock.
        clock.set(QDateTime(c.today, QTime(9, 0)));
        Frm_Ersal &w = open();
        datalib::DvField &sanad = w.DV_aRadifeErsal()->Fields()(QStringLiteral("SanadId"));
        sanad.RefreshCombo(3, 3);
        const QStringList keys = comboKeysOf(sanad);
        for (const QString &k : c.offered)
            EXPECT_TRUE(keys.contains(k)) << k.toStdString();
        for (const QString &k : c.notOffered)
            EXPECT_FALSE(keys.contains(k)) << k.toStdString();
        // The list's text is the document's number, type and date.
        const QString number =
            scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = ?"), {key(c.offered.first().toLatin1().constData())})
                .toString();
        bool described = false;
        // Each entry's text must start with the document number followed by " - ".
        for (const datalib::ComboEntry &e : sanad.comboList())
            described = described || (dbvalue::toText(e.key) == c.offered.first() && e.text.startsWith(number + QStringLiteral(" - ")));
        EXPECT_TRUE(described);
    }
}

TEST_F(Frm_ErsalTest, ATypedRowCopiesItsDocumentAndACarriedDocumentIsRefused)
{
    Frm_Ersal &w = open();
    showRow(*w.DV_aErsal(), key(kOpen));
    dataview::CXDataView &rows = *w.DV_aRadifeErsal();
    // A final document of the warehouse that no dispatch carries.
    const QVariant free = scalar(QStringLiteral("SELECT MIN(SanadSN) FROM aSanad s WHERE VemakID = 1.101 AND Vaziyat = 4 AND NOT EXISTS "
                                                "(SELECT 1 FROM aRadifeErsal r WHERE r.SanadId = s.SanadSN)"));
    ASSERT_FALSE(dbvalue::isNull(free));
    press(rows, datalib::CmdNew);
    rows.Fields()(QStringLiteral("SanadId")).setValue(free);
    press(rows, datalib::CmdSave);
    const datalib::Recordset stored = warehouse().Execute(
        QStringLiteral("SELECT r.ErsalId, r.UserID_Name, r.NoeVemakId, r.TarakoneshID, s.NoeVemakID, s.TarakoneshID FROM aRadifeErsal r "
                       "INNER JOIN aSanad s ON s.SanadSN = r.SanadId WHERE r.SanadId = ?"),
        {free});
    ASSERT_EQ(stored.recordCount(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(dbvalue::toText(stored.rows().value(0, 0)), QString::fromLatin1(kOpen));
    EXPECT_EQ(stored.rows().value(0, 1).toString(), QStringLiteral("1 - ") + core::session().gUserName);
    // The row's warehouse type and transaction are copied from its document.
    EXPECT_EQ(dbvalue::toText(stored.rows().value(0, 2)), dbvalue::toText(stored.rows().value(0, 4)));
    EXPECT_EQ(stored.rows().value(0, 3).toInt(), stored.rows().value(0, 5).toInt());
    // Checked separately so that the equality above cannot pass with two nulls.
    EXPECT_FALSE(dbvalue::isNull(stored.rows().value(0, 3)));

    // 4.101 travels in the numbered dispatch.
    boxes.clear();
    const QStringList before = carried(key(kOpen));
    press(rows, datalib::CmdNew);
    rows.Fields()(QStringLiteral("SanadId")).setValue(key("4.101"));
    // The save is clicked on the view's own command button.
    QAbstractButton *save = rows.DataView().commandButton(datalib::CmdSave);
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("اين سند قبلا در ارسال ديگري ثبت شده است")))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(carried(key(kOpen)), before);
    // The numbered dispatch still carries exactly 4.101 and 7.101.
    EXPECT_EQ(carried(key(kNumbered)), (QStringList{QStringLiteral("4.101"), QStringLiteral("7.101")}));
}

TEST_F(Frm_ErsalTest, F1OpensTheRegistersHelpPage)
{
    Frm_Ersal &w = open();
    const struct {
        Qt::KeyboardModifiers modifiers;
        bool opens;
    } cases[] = {{Qt::NoModifier, true}, {Qt::ShiftModifier, false}, {Qt::ControlModifier, false}, {Qt::AltModifier, false}};
    for (const auto &c : cases) {
        services.calls.clear();
        // The event is sent directly so each case has exactly the modifiers listed.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, c.modifiers);
        QApplication::sendEvent(&w, &press);
        EXPECT_EQ(services.calls, c.opens ? QStringList{QStringLiteral("ShowHtmlHelp:Html\\Ersal Asnad.htm")} : QStringList())
            << int(c.modifiers);
    }
}

// Runs a report, exports its pages to a PDF in a temporary directory, and reads the text back with
// pdftotext in layout mode to standard output.
class ErsalPrintOut : public Frm_ErsalTest {
protected:
    QString pdfText(reportman::Report &report)
    {
        report.Run();
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QStringLiteral("ersal.pdf")));
        pdf.Export(report.pages());
        return reportman::test::readable(reportman::test::runProgram(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
    }
    // All whitespace is removed on both sides of the comparisons, so spacing and line breaks in
    // the extracted text do not matter.
    static QString squeezed(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); }
    TempDir dir;
};

TEST_F(ErsalPrintOut, TheDispatchItsDocumentsAndTheirCountPrint)
{
    auto report = documents::dispatchPrintOut({key(kNumbered)});
    report->setUserName(QStringLiteral("admin"));
    report->setPrintDate(QStringLiteral("1403/03/02"));
    const QString text = squeezed(pdfText(*report));
    EXPECT_TRUE(text.contains(squeezed(kErsalCaption)));
    const datalib::Recordset head = warehouse().Execute(
        QStringLiteral("SELECT e.ShomarehErsal, e.ErsalTime, v.Dsc, t.Dsc, e.UserID_Name FROM aErsal e INNER JOIN aVemak v ON "
                       "v.VemakSN = e.VemakId INNER JOIN aTarafeSanad t ON t.TarafeSanadSN = e.TarafeSanadId WHERE e.ErsalId = 99001.101"));
    ASSERT_EQ(head.recordCount(), 1);
    // Columns 1 to 4 (time, warehouse, receiving party, sender) must each appear in the print-out.
    for (int c = 1; c < 5; ++c)
        EXPECT_TRUE(text.contains(squeezed(dbvalue::toText(head.rows().value(0, c))))) << c;
    const datalib::Recordset lines = warehouse().Execute(
        QStringLiteral("SELECT s.Shomareh, k.Dsc FROM aRadifeErsal r INNER JOIN aSanad s ON s.SanadSN = r.SanadId "
                       "INNER JOIN aTarakonesh k ON k.TarakoneshID = s.TarakoneshID WHERE r.ErsalId = 99001.101"));
    ASSERT_EQ(lines.recordCount(), 2);
    for (const auto &row : lines.rows().rows) {
        // Document numbers are compared unsqueezed; only the descriptions go through squeezed.
        EXPECT_TRUE(text.contains(dbvalue::toText(row.value(0))));
        EXPECT_TRUE(text.contains(squeezed(dbvalue::toText(row.value(1)))));
    }
    // The count may come before or after its label, since extraction of right-to-left text can
    // give either order.
    EXPECT_TRUE(text.contains(squeezed(QStringLiteral("تعداد اسناد :")) + QStringLiteral("2")) ||
                text.contains(QStringLiteral("2") + squeezed(QStringLiteral("تعداد اسناد :"))));
    EXPECT_TRUE(text.contains(QStringLiteral("1403/03/02")));
    EXPECT_TRUE(text.contains(QStringLiteral("admin")));
}

// The register's texts as the corpus holds them, on the demo folder: the receiver and
// dispatch conditions, the document field and the list of transaction types.
TEST_F(Frm_ErsalTest, TheCorpusEntriesRunOnTheEmbeddedSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    const std::vector<CorpusEntry> entries = corpusEntriesOf({QStringLiteral("Frm_Ersal")});
    // Five entries: a select, a field and three conditions. The branches below tell the conditions
    // apart by the table or view named in their text.
    ASSERT_EQ(entries.size(), 5u);
    for (const CorpusEntry &entry : entries) {
        SCOPED_TRACE(corpusPlace(entry));
        QString text = entry.text;
        text.replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"));
        // The two digits of a year that has final documents of the warehouse.
        const QString year = scalar(QStringLiteral("SELECT LEFT(Date, 2) FROM aSanad WHERE SanadSN = 4.101")).toString();
        text.replace(QStringLiteral("{server year two digits}"), QStringLiteral("'") + year + QStringLiteral("'"));
        text = concreteText(CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, text});
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        if (entry.kind == u"select") {
            // The select must give one row per enabled transaction type.
            EXPECT_EQ(warehouse().Execute(text).recordCount(), int(enabledTypes().size()));
        } else if (entry.kind == u"field") {
            view.setTableName(QStringLiteral("aRadifeErsal"));
            view.addField(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_EQ(view.DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aRadifeErsal")));
        } else if (text.contains(QStringLiteral("aTarafeSanad"))) {
            view.setTableName(QStringLiteral("aTarafeSanad"));
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            // The receiving-party condition must keep the parties whose NoeVahedID is set.
            EXPECT_EQ(view.DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad WHERE NoeVahedID IS NOT NULL")));
        } else if (text.contains(QStringLiteral("V_AsnadErsal"))) {
            view.setViewName(QStringLiteral("V_AsnadErsal"));
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            const int expected = count(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VemakID = 1.101 AND Vaziyat = 4 AND "
                                                      "LEFT(Date, 2) = ?"),
                                       {year});
            EXPECT_GE(expected, 1);
            EXPECT_EQ(view.DataRows(), expected);
        } else {
            // The remaining condition is the dispatch filter, which must yield every dispatch of
            // warehouse 1.101.
            view.setTableName(QStringLiteral("aErsal"));
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_EQ(view.DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aErsal WHERE VemakId = 1.101")));
        }
    }
}

}  // namespace
