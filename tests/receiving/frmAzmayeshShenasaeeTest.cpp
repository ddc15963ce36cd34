// The laboratory screen opened as the main window opens it (ShowAzmayeshOrKart), driven
// offscreen as the demo's clerk uses it (user 2: view, insert and update on "mnuAzmayesh",
// exactly view on "Az_Shimi" and "Az_Mic"): the laboratory mode's list of this year's notices
// with samples, the commands of final and cancelled notices, a new and an edited row's
// defaults, the sample check, the result rights by mask, the sending mode on a handed-over
// notice, the card mode on a handed-over document, the notice print, the card procedures and
// the screen's corpus texts.

#include "NoticeFixture.h"
#include "ReceivingMenuFixture.h"

#include "core/ReportManager.h"
#include "core/ShamsiCalendar.h"
#include "dataview/CReportMan.h"
#include "dataview/CXViewer.h"
#include "mainwindow/OneWindow.h"
#include "platform/reportman/Report.h"
#include "receiving/frmAzmayeshShenasaee.h"
#include "session/Connections.h"
#include "support/corpus/Corpus.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using receiving::frmAzmayeshShenasaee;

namespace {

const QString kLabClass = QStringLiteral("frmAzmayeshShenasaee");

// Fixture for the laboratory screen. SetUp extends the notice data with samples on notices that
// the list must treat differently. TearDown closes every laboratory window before the base
// tear-down, so no screen outlives the data it shows. The helpers open a mode through the main
// window, count windows, change user 2's rights or a goods row's rule, probe cells, and read
// stored rows.
class LabScreenTest : public NoticeTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the samples below hang on goods rows and notices it
        // provides, such as rows 900.101 and 901.101 of notice 902.101.
        NoticeTest::SetUp();
        // Samples on the final notice, on a cancelled one, on last year's and on the production
        // warehouse's notice.
        addNotice({"905.101", "1.101", "030302", 0});
        // Rows 905.101 and 906.101 sit on notices 900.101 and 903.101. Their samples test the year
        // and warehouse filters, which must leave those notices out of the list.
        addGoodsRow("904.101", "905.101", "1.101", "7", nullptr);
        addGoodsRow("905.101", "900.101", "1.101", "3", nullptr);
        addGoodsRow("906.101", "903.101", "1.101", "4", nullptr);
        // Each sample names its goods row second. Sample 904.101, for instance, sits on row
        // 905.101 of notice 900.101.
        addSample("902.101", "902.101", nullptr, nullptr);
        addSample("903.101", "904.101", nullptr, nullptr);
        addSample("904.101", "905.101", nullptr, nullptr);
        addSample("905.101", "906.101", nullptr, nullptr);
    }
    void TearDown() override
    {
        // Closing first keeps a laboratory window from holding views on data that the base
        // tear-down removes.
        closeLabWindows();
        NoticeTest::TearDown();
    }

    void closeLabWindows()
    {
        // Only laboratory windows are closed; other screens opened by a test are left to the base
        // fixture.
        for (QWidget *w : core::loadedWindows()) {
            if (core::screenClassName(w) != kLabClass)
                continue;
            // If the close and the flushed deferred delete already destroyed the window, the
            // QPointer turns null. Deleting null does nothing, so a window is never deleted twice.
            QPointer<QWidget> alive(w);
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete alive.data();
        }
    }
    // The window of a mode as the main window's entry leaves it.
    frmAzmayeshShenasaee &show(int mode)
    {
        // The main window's entry opens a window or focuses an existing one. Processing events
        // lets it load before the lookup by class and mode.
        mainwindow::ShowAzmayeshOrKart(mode);
        QApplication::processEvents();
        auto *w = qobject_cast<frmAzmayeshShenasaee *>(core::findLoadedScreen(kLabClass, mode));
        // On failure, the message boxes shown so far are printed, since a refused open usually
        // says why in one.
        EXPECT_NE(w, nullptr) << boxes.texts().join(u'|').toStdString();
        return *w;
    }
    int labWindows()
    {
        // Counts laboratory windows of every mode, so a second window of any mode shows up.
        int n = 0;
        for (QWidget *w : core::loadedWindows())
            n += core::screenClassName(w) == kLabClass ? 1 : 0;
        return n;
    }
    void setRights(const char *access, int mask)
    {
        // The rights belong to group 2.101. Logging in as user 2 again makes a window opened
        // afterwards see the new mask. Callers close the laboratory windows first, because show()
        // would otherwise focus the old window.
        setGroupRights("2.101", access, mask);
        loginAs(2);
    }
    void setRule(const char *goods, int rule)
    {
        // The Azmayesh column is the goods row's sample rule. The sample test shows rule 1 needs a
        // weight, rule 2 a purity, and rule 0 neither.
        warehouse().Execute(QStringLiteral("UPDATE aKala SET Azmayesh = ? WHERE KalaSN = ?"), {rule, key(goods)});
    }
    // Whether the user can type into a field's cell of the row being entered or edited.
    static bool canType(dataview::CXDataView &dv, const char *field)
    {
        // A null editor means the grid would not open the cell, so the field is read-only for this
        // user.
        QWidget *editor = openCell(dv, QString::fromLatin1(field));
        if (!editor)
            return false;
        // Committing and processing events closes the editor, so the next probe starts from a grid
        // with no open cell.
        dv.FlexGrid()->commitCellEdit();
        QApplication::processEvents();
        return true;
    }
    static QString value(dataview::CXDataView &dv, const char *field)
    {
        // Trimmed text of the current row's field. A NULL result comes out as an empty string,
        // which the tests compare against QString().
        return dbvalue::toText(dv(QString::fromLatin1(field))).trimmed();
    }
    // The first row's columns joined by "|" (NULL as "NULL"); "(none)" without a row.
    QString stored(const char *sql, const QVariantList &params = {})
    {
        // Only the first row is read. A row holding 030301, 2, 2 and 2 gives "030301|2|2|2".
        const datalib::Recordset rs = warehouse().Execute(QString::fromLatin1(sql), params);
        if (rs.eof())
            return QStringLiteral("(none)");
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells << (dbvalue::isNull(rs.value(c)) ? QStringLiteral("NULL") : dbvalue::toText(rs.value(c)).trimmed());
        return cells.join(u'|');
    }
    static QStringList sorted(QStringList l)
    {
        // Takes a copy and sorts it, so key lists compare without depending on the order the grid
        // shows.
        l.sort();
        return l;
    }
};

TEST_F(LabScreenTest, TheLaboratoryListsThisYearsNoticesWithSamplesAndOnlyTheirSampledRows)
{
    frmAzmayeshShenasaee &w = show(0);
    EXPECT_EQ(w.AzmayeshOrKart, 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("آزمايشگاه"));
    // Mode 0 opens on parent tab 2 and child tab 1.
    EXPECT_EQ(w.sstParent->currentIndex(), 2);
    EXPECT_EQ(w.sstChild->currentIndex(), 1);
    EXPECT_FALSE(w.dcbVemakID->isEnabled());
    EXPECT_FALSE(w.cmdShenasaee->isVisibleTo(&w));
    // 1403's notices of the central warehouse with samples: not 900 (1402), 901 (no sample),
    // 903 (the production warehouse); the final and the cancelled ones are listed.
    EXPECT_EQ(sorted(keys(*w.DV_aBarnameh())), (QStringList{"902.101", "904.101", "905.101"}));
    showRow(*w.DV_aBarnameh(), key("902.101"));
    EXPECT_EQ(sorted(keys(*w.DV_aRadifeBarnameh())), (QStringList{"900.101", "901.101"}));

    // A second choice focuses the same window.
    EXPECT_EQ(&show(0), &w);
    EXPECT_EQ(labWindows(), 1);

    // The clerk adds and changes laboratory rows, never deletes them; a final notice closes
    // its rows, a cancelled one does not. The state box shows each notice's own state.
    const struct {
        const char *notice;
        bool open;
        const char *state;
    } notices[] = {{"902.101", true, "موقت"}, {"904.101", false, "نهايي"}, {"905.101", true, "ابطال"}};
    for (const auto &n : notices) {
        SCOPED_TRACE(n.notice);
        showRow(*w.DV_aBarnameh(), key(n.notice));
        QStringList checked;
        // Gathers every checked option, so the check fails if none or more than one is checked,
        // not only if the wrong one is.
        for (QRadioButton *option : w.fraVaziyat->findChildren<QRadioButton *>())
            if (option->isChecked())
                checked << option->text();
        EXPECT_EQ(checked, QStringList{QString::fromUtf8(n.state)});
        dataview::CXDataView &lab = *w.DV_aAzmOraKart();
        EXPECT_EQ(offered(lab, CmdNew), n.open);
        EXPECT_EQ(offered(lab, CmdEdit), n.open);
        EXPECT_FALSE(offered(lab, CmdDelete));
    }
    // With every right the final notice still offers none of the three.
    closeLabWindows();
    setRights("mnuAzmayesh", 15);
    frmAzmayeshShenasaee &all = show(0);
    showRow(*all.DV_aBarnameh(), key("904.101"));
    // Even with mask 15, the final notice 904.101 offers no New, Edit or Delete. The cancelled
    // notice 905.101 offers all three, Delete included, which the clerk's own rights lacked.
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(*all.DV_aAzmOraKart(), command)) << command;
    showRow(*all.DV_aBarnameh(), key("905.101"));
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_TRUE(offered(*all.DV_aAzmOraKart(), command)) << command;
}

// The nine boxes of a laboratory row carry the captions of their columns, so that a message
// naming a field ("وزن تقريبي را وارد نماييد") names a box the user can find; the card boxes,
// hidden in this mode, keep their labels hidden too.
TEST_F(LabScreenTest, TheLaboratoryBoxesCarryTheirColumnsCaptions)
{
    frmAzmayeshShenasaee &w = show(0);
    const struct {
        QLineEdit *box;
        const char *caption;
    } boxes9[] = {{w.txtErsalDate, "تاريخ ارسال"},         {w.txtMeghdareErsal, "مقدار ارسالي"},
                  {w.txtNatijehDate, "تاريخ نتيجه"},       {w.txtNatijehDate_Mic, "تاريخ نتيجه ميكروبيولوژي"},
                  {w.txtEnghezaDate, "تاريخ انقضاء"},      {w.txtVazneTaghribi, "وزن تقريبي به گرم"},
                  {w.txtMoshakhaseGhaleb, "مشخصه قالب"}, {w.txtDarajeh, "درجه خلوص"},
                  {w.txtTozih2, "توضيحات"}};
    // Child tab 0 holds the detail boxes. Switching to it makes isVisible() reflect boxes that are
    // really on screen.
    w.sstChild->setCurrentIndex(0);
    QApplication::processEvents();
    for (const auto &b : boxes9) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        QLabel *label = nullptr;
        // A label belongs to a box through its buddy. If several labels share one buddy, the last
        // one found is checked.
        for (QLabel *l : w.picDetails2->findChildren<QLabel *>())
            if (l->buddy() == b.box)
                label = l;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(b.caption));
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(b.box->isVisible());
    }
    EXPECT_EQ(w.picDetails2->findChild<QLabel *>(QStringLiteral("lblTozih2"))->buddy(), w.txtTozih2);
    // The card number and quantity boxes are hidden in the laboratory mode, so any label with one
    // of them as buddy must be hidden too.
    for (QWidget *card : std::initializer_list<QWidget *>{w.txtShomarehKart, w.txtMeghdar})
        for (QLabel *l : w.picDetails2->findChildren<QLabel *>())
            if (l->buddy() == card)
                EXPECT_FALSE(l->isVisible()) << card->objectName().toStdString();
}

TEST_F(LabScreenTest, ANewRowTakesTheNoticesDateAndConditionalResultsAnEditProposesAccepted)
{
    // Rule 0 on both goods means a saved sample needs neither weight nor purity, so the quantity
    // alone lets it save.
    setRule("1.101", 0);
    setRule("2.101", 0);
    frmAzmayeshShenasaee &w = show(0);
    dataview::CXDataView &lab = *w.DV_aAzmOraKart();
    showRow(*w.DV_aBarnameh(), key("902.101"));
    showRow(*w.DV_aRadifeBarnameh(), key("900.101"));
    // New on row 900.101 of notice 902.101 proposes the notice's date 030301 and result 2 on both
    // the chemical and the microbiological side.
    press(lab, CmdNew);
    EXPECT_EQ(value(lab, "ErsalDate"), QStringLiteral("030301"));
    EXPECT_EQ(value(lab, "Natijeh"), QStringLiteral("2"));
    EXPECT_EQ(value(lab, "Natijeh_Mic"), QStringLiteral("2"));
    typeCell(lab, QStringLiteral("MeghdareErsal"), QStringLiteral("3"));
    press(lab, CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // The stored row also records the inserting user, 2, which is the clerk logged in.
    EXPECT_EQ(stored("SELECT ErsalDate, Natijeh, Natijeh_Mic, IUserId FROM aAzmayesh "
                     "WHERE RadifeBarnamehID = 900.101 AND MeghdareErsal = 3"),
              QStringLiteral("030301|2|2|2"));

    // The sample without a result: Edit proposes "قبول" and names the clerk.
    showRow(lab, key("900.101"));
    // Sample 900.101 has no result yet, so Edit proposes 1 and checks the matching option. The
    // save stores 1 and records user 2 as the updater.
    press(lab, CmdEdit);
    ASSERT_EQ(lab.State(), 2);
    EXPECT_EQ(value(lab, "Natijeh"), QStringLiteral("1"));
    EXPECT_TRUE(w.opnNatijeh1->isChecked());
    press(lab, CmdSave);
    EXPECT_EQ(stored("SELECT Natijeh, UUserId FROM aAzmayesh WHERE AzmayeshSN = 900.101"), QStringLiteral("1|2"));

    // A row with a result keeps it: mode 0 edits it within the rights.
    warehouse().Execute(QStringLiteral("UPDATE aAzmayesh SET Natijeh = 3 WHERE AzmayeshSN = 901.101"));
    showRow(*w.DV_aRadifeBarnameh(), key("901.101"));
    press(lab, CmdEdit);
    ASSERT_EQ(lab.State(), 2);
    EXPECT_EQ(value(lab, "Natijeh"), QStringLiteral("3"));
    press(lab, CmdAbort);
}

TEST_F(LabScreenTest, ASampleIsSavedOnlyWhenItsQuantityPurityAndTheGoodsRuleHold)
{
    const QString sent = frmAzmayeshShenasaee::kBadSentQuantity;
    const QString range = frmAzmayeshShenasaee::kBadPurity;
    const QString weight = frmAzmayeshShenasaee::kNoWeight;
    const QString purity = frmAzmayeshShenasaee::kNoPurity;
    // Each case sets the goods rule and types three fields; empty text leaves a field untyped.
    // "lines" lists the messages expected in one box.
    const struct {
        const char *name;
        int rule;
        const char *sent, *purity, *weight;
        QStringList lines;  // empty: saved
    } cases[] = {
        {"no sent quantity", 0, "", "", "", {sent}},
        {"sent quantity 0", 0, "0", "", "", {sent}},
        {"purity 100 passes", 0, "1", "100", "", {}},
        {"purity 100.5", 0, "1", "100.5", "", {range}},
        {"purity -1", 0, "1", "-1", "", {range}},
        {"rule 2, purity 0", 2, "1", "0", "", {purity}},
        {"rule 2, purity 120", 2, "1", "120", "", {range}},
        {"rule 2, purity 40", 2, "1", "40", "", {}},
        {"rule 1, no weight", 1, "1", "", "", {weight}},
        {"rule 1, sent 0 and no weight", 1, "0", "", "", {sent, weight}},
        {"rule 1, a weight", 1, "2", "", "5", {}},
        {"rule 0 needs neither", 0, "2", "", "", {}},
    };
    frmAzmayeshShenasaee &w = show(0);
    dataview::CXDataView &lab = *w.DV_aAzmOraKart();
    showRow(*w.DV_aBarnameh(), key("902.101"));
    showRow(*w.DV_aRadifeBarnameh(), key("900.101"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rule is read as a look-up of the row view. Refreshing and showing the rows again
        // makes the screen see this case's rule.
        setRule("1.101", c.rule);
        // The rule is a look-up of the row view: read again as the screen's rows are.
        w.DV_aBarnameh()->Refresh(false, false);
        showRow(*w.DV_aBarnameh(), key("902.101"));
        showRow(*w.DV_aRadifeBarnameh(), key("900.101"));
        // Clearing the boxes makes only this case's messages count.
        boxes.clear();
        // Counting rows before and after proves whether the save wrote a row, whatever earlier
        // cases left behind.
        const qint64 before = count(QStringLiteral("aAzmayesh"), QStringLiteral("RadifeBarnamehID = 900.101"));
        press(lab, CmdNew);
        const std::pair<const char *, const char *> typed[] = {
            {"MeghdareErsal", c.sent}, {"Darajeh", c.purity}, {"VazneTaghribi", c.weight}};
        for (const auto &[field, text] : typed)
            if (*text)
                typeCell(lab, QString::fromLatin1(field), QString::fromLatin1(text));
        press(lab, CmdSave);
        const qint64 after = count(QStringLiteral("aAzmayesh"), QStringLiteral("RadifeBarnamehID = 900.101"));
        if (c.lines.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(after, before + 1);
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        // One box carries every failed check, each line ending in CRLF. "rule 1, sent 0 and no
        // weight" gives the sent-quantity text, CRLF, the weight text, CRLF.
        EXPECT_EQ(boxes.texts().first(), c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        EXPECT_EQ(after, before);
        // A refused save keeps the new row in state 1. Aborting returns the view to idle for the
        // next case.
        EXPECT_EQ(lab.State(), 1) << "the row stays in edit";
        press(lab, CmdAbort);
    }
}

TEST_F(LabScreenTest, ResultFieldsOpenOnlyToExactlyTheViewRight)
{
    // Each right group names the opposite group and the fields it governs. The first field is the
    // result the screen proposes.
    struct Name {
        const char *access;
        const char *other;
        std::vector<const char *> fields;
    };
    const Name names[] = {
        {"Az_Shimi", "Az_Mic", {"Natijeh", "NatijehDate", "MeghdareErsal", "ErsalDate", "Darajeh", "VazneTaghribi"}},
        {"Az_Mic", "Az_Shimi", {"Natijeh_Mic", "NatijehDate_Mic"}},
    };
    setRule("1.101", 0);
    for (const Name &n : names) {
        for (int mask : {0, 8, 11, 15}) {
            SCOPED_TRACE(std::string(n.access) + " mask " + std::to_string(mask));
            closeLabWindows();
            // The other group gets exactly the view right, so its own fields stay open and only
            // the tested group's mask matters.
            setRights(n.other, 8);
            setRights(n.access, mask);
            // Only a mask of exactly 8 opens the fields. Masks 0, 11 and 15 all lock them,
            // including the one with every right.
            const bool open = mask == 8;
            frmAzmayeshShenasaee &w = show(0);
            dataview::CXDataView &lab = *w.DV_aAzmOraKart();
            // The user is told why the boxes stay closed, under them and on each box.
            EXPECT_EQ(w.lblLockedResults->isVisibleTo(&w), !open);
            const QString why = w.lblLockedResults->text();
            if (!open) {
                EXPECT_TRUE(why.startsWith(QStringLiteral("شما اجازه ثبت يا تغيير «"))) << why.toStdString();
                EXPECT_TRUE(why.contains(std::string(n.access) == "Az_Mic" ? QStringLiteral("نتيجه  ميكروبيولوژي")
                                                                           : QStringLiteral("وزن تقريبي به گرم")))
                    << why.toStdString();
                EXPECT_FALSE(why.contains(std::string(n.access) == "Az_Mic" ? QStringLiteral("وزن تقريبي") : QStringLiteral("ميكروبيولوژي")))
                    << why.toStdString();
            }
            for (QWidget *box : std::initializer_list<QWidget *>{w.txtVazneTaghribi, w.txtNatijehDate_Mic}) {
                // The weight box belongs to Az_Shimi and the microbiological date box to Az_Mic.
                // For Az_Mic with mask 0, the weight box gives false == false... wait,
                // (true)==(false) is false, so it is unlocked, while the date box gives
                // false==false true and, with the fields closed, locked, so only it carries a
                // tooltip.
                const bool locked = (box == w.txtVazneTaghribi) == (std::string(n.access) == "Az_Shimi") && !open;
                EXPECT_EQ(box->toolTip().isEmpty(), !locked) << box->objectName().toStdString();
            }
            showRow(*w.DV_aBarnameh(), key("902.101"));
            showRow(*w.DV_aRadifeBarnameh(), key("900.101"));
            press(lab, CmdNew);
            for (const char *field : n.fields)
                EXPECT_EQ(canType(lab, field), open) << "new row, " << field;
            // The remark field stays typable under every mask of either group.
            EXPECT_TRUE(canType(lab, "Tozih"));
            // A locked result is not proposed either.
            const char *result = n.fields.front();
            EXPECT_EQ(value(lab, result), open ? QStringLiteral("2") : QString());
            // For Az_Mic the chemical side is open, so a row with sent quantity 6 saves. It holds
            // 2|2 when the microbiological side is open and 2|NULL when it is not. The row is then
            // deleted and the view refreshed, so the next mask starts without it.
            if (std::string(n.access) == "Az_Mic") {
                // The chemical side is open: the row saves, without a microbiological result
                // for the user who may not give one.
                typeCell(lab, QStringLiteral("MeghdareErsal"), QStringLiteral("6"));
                press(lab, CmdSave);
                EXPECT_EQ(stored("SELECT Natijeh, Natijeh_Mic FROM aAzmayesh "
                                 "WHERE RadifeBarnamehID = 900.101 AND MeghdareErsal = 6"),
                          open ? QStringLiteral("2|2") : QStringLiteral("2|NULL"));
                warehouse().Execute(QStringLiteral("DELETE FROM aAzmayesh WHERE RadifeBarnamehID = 900.101 AND MeghdareErsal = 6"));
                w.DV_aAzmOraKart()->Refresh(false, false);
            } else {
                press(lab, CmdAbort);
            }
            // Sample 900.101 still has no result. Edit opens it in state 2, and for Az_Shimi it
            // proposes 1 only when the chemical fields are open.
            showRow(lab, key("900.101"));
            press(lab, CmdEdit);
            ASSERT_EQ(lab.State(), 2);
            for (const char *field : n.fields)
                EXPECT_EQ(canType(lab, field), open) << "edit, " << field;
            if (std::string(n.access) == "Az_Shimi")
                EXPECT_EQ(value(lab, "Natijeh"), open ? QStringLiteral("1") : QString()) << "the proposed result";
            press(lab, CmdAbort);
        }
    }
}

// The result locks hold in the row's write as well as on the screen: a value that reaches a
// locked field all the same (here set on the field, past the grid that would not take it) is
// refused when the row is stored, and nothing is written; the open right stores it.
TEST_F(LabScreenTest, TheResultLocksHoldInTheWrite)
{
    // Each case sets one result field directly on the row, new or edited, under a mask. The column
    // is then read back when the mask opens it.
    const struct {
        const char *name;
        const char *access;
        int mask;
        bool newRow;
        const char *field;
        QVariant value;
        const char *column;  // as stored after the save
    } cases[] = {
        {"chemical result, every right, edited", "Az_Shimi", 15, false, "Natijeh", 3, "Natijeh"},
        {"chemical result, no right, new row", "Az_Shimi", 0, true, "Natijeh", 3, "Natijeh"},
        {"purity, every right, edited", "Az_Shimi", 11, false, "Darajeh", 50, "Darajeh"},
        {"microbiological result, no right, edited", "Az_Mic", 0, false, "Natijeh_Mic", 1, "Natijeh_Mic"},
        {"microbiological date, every right, new row", "Az_Mic", 15, true, "NatijehDate_Mic", QStringLiteral("030302"),
         "NatijehDate_Mic"},
        {"chemical result, exactly view, edited", "Az_Shimi", 8, false, "Natijeh", 3, "Natijeh"},
        {"microbiological result, exactly view, new row", "Az_Mic", 8, true, "Natijeh_Mic", 1, "Natijeh_Mic"},
    };
    setRule("1.101", 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        closeLabWindows();
        // The group not under test gets exactly the view right, so only the tested field can cause
        // a refusal.
        setRights(std::string(c.access) == "Az_Mic" ? "Az_Shimi" : "Az_Mic", 8);
        setRights(c.access, c.mask);
        const bool open = c.mask == 8;
        frmAzmayeshShenasaee &w = show(0);
        dataview::CXDataView &lab = *w.DV_aAzmOraKart();
        showRow(*w.DV_aBarnameh(), key("902.101"));
        showRow(*w.DV_aRadifeBarnameh(), key("900.101"));
        const qint64 rowsBefore = count(QStringLiteral("aAzmayesh"));
        const QString column = QString::fromLatin1(c.column);
        const QString storedBefore = stored("SELECT Natijeh, Darajeh, Natijeh_Mic, NatijehDate_Mic FROM aAzmayesh WHERE AzmayeshSN = 900.101");
        // A new row needs a sent quantity to pass the sample check. It is typed where Az_Shimi's
        // fields are open and set on the field where they are locked.
        if (c.newRow) {
            press(lab, CmdNew);
            // Typed where the sample fields are open, else set as the result is.
            if (std::string(c.access) == "Az_Mic")
                typeCell(lab, QStringLiteral("MeghdareErsal"), QStringLiteral("6"));
            else
                lab.Fields()(QStringLiteral("MeghdareErsal")).setValue(6);
        } else {
            showRow(lab, key("900.101"));
            press(lab, CmdEdit);
            ASSERT_EQ(lab.State(), 2);
        }
        // Setting the field directly goes past the grid, which would not open a locked cell, so
        // only the write can refuse it.
        lab.Fields()(QString::fromLatin1(c.field)).setValue(c.value);
        boxes.clear();
        press(lab, CmdSave);
        if (open) {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
            // New rows are found by their sent quantity 6, edits by the sample's key. Afterwards
            // the new row is removed and the results reset to NULL, so each case starts from the
            // same stored sample.
            const char *where = c.newRow ? "RadifeBarnamehID = 900.101 AND MeghdareErsal = 6" : "AzmayeshSN = 900.101";
            EXPECT_EQ(stored(QStringLiteral("SELECT %1 FROM aAzmayesh WHERE %2").arg(column, QLatin1String(where)).toLatin1().constData()),
                      dbvalue::toText(c.value));
            warehouse().Execute(QStringLiteral("DELETE FROM aAzmayesh WHERE RadifeBarnamehID = 900.101 AND MeghdareErsal = 6"));
            warehouse().Execute(QStringLiteral("UPDATE aAzmayesh SET Natijeh = NULL, Natijeh_Mic = NULL WHERE AzmayeshSN = 900.101"));
            continue;
        }
        const QString caption = lab.Fields()(QString::fromLatin1(c.field)).Caption();
        // The refusal names the field by its caption, so exactly one box with that text must
        // appear.
        EXPECT_EQ(boxes.texts(), QStringList{frmAzmayeshShenasaee::kLockedField.arg(caption)});
        // New rows stay in state 1 and edits in state 2. The row count and the stored values must
        // match what was read before the save.
        EXPECT_EQ(lab.State(), c.newRow ? 1 : 2) << "the row stays in edit";
        EXPECT_EQ(count(QStringLiteral("aAzmayesh")), rowsBefore);
        EXPECT_EQ(stored("SELECT Natijeh, Darajeh, Natijeh_Mic, NatijehDate_Mic FROM aAzmayesh WHERE AzmayeshSN = 900.101"),
                  storedBefore);
        press(lab, CmdAbort);
    }
}

// Another clerk makes the notice final while the laboratory still shows it open: the
// laboratory's save or delete of a sample of it is refused inside the write and the sample
// stays as stored.
TEST_F(LabScreenTest, ANoticeMadeFinalMeanwhileTakesNoLaboratoryChange)
{
    setRule("1.101", 0);
    for (const int command : {CmdSave, CmdDelete}) {
        SCOPED_TRACE(command == CmdSave ? "a result saved" : "a sample deleted");
        // Notice 902.101 is made state 1 first, so the screen opens showing it open. Mask 15 makes
        // Delete available on it.
        warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Vaziyat = 1 WHERE BarnamehSN = 902.101"));
        closeLabWindows();
        setRights("mnuAzmayesh", 15);
        frmAzmayeshShenasaee &w = show(0);
        dataview::CXDataView &lab = *w.DV_aAzmOraKart();
        showRow(*w.DV_aBarnameh(), key("902.101"));
        showRow(*w.DV_aRadifeBarnameh(), key("900.101"));
        showRow(lab, key("900.101"));
        const QString before = stored("SELECT Natijeh, MeghdareErsal FROM aAzmayesh WHERE AzmayeshSN = 900.101");
        if (command == CmdSave)
            press(lab, CmdEdit);
        // The notice becomes state 4 behind the screen's back, after Edit has already started for
        // the save case.
        warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Vaziyat = 4 WHERE BarnamehSN = 902.101"));
        boxes.clear();
        // Every box is answered Yes, so a delete confirmation goes ahead and the refusal has to
        // come from the write itself.
        boxes.answer(os::MbResultYes);
        press(lab, command);
        EXPECT_TRUE(boxes.texts().contains(frmAzmayeshShenasaee::kNoticeFinalised)) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(stored("SELECT Natijeh, MeghdareErsal FROM aAzmayesh WHERE AzmayeshSN = 900.101"), before);
        // The row is aborted only if the refused command left it in edit.
        if (lab.State() != 0)
            press(lab, CmdAbort);
    }
}

TEST_F(LabScreenTest, TheSendingModeShowsTheHandedOverNoticeAndLeavesResultsAlone)
{
    setRights("mnuAzmayesh", 15);
    core::SessionState &s = core::session();
    // The handed-over key must be set before show(2), since the sending mode lists only that
    // notice.
    s.gCardSanadSN = dec("902.101");
    frmAzmayeshShenasaee &w = show(2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ارسال به آزمايشگاه"));
    EXPECT_FALSE(w.fraSanadID->isVisibleTo(&w));
    EXPECT_EQ(keys(*w.DV_aBarnameh()), QStringList{"902.101"});
    // Unlike the laboratory mode, every goods row of the notice is listed, including 903.101,
    // which has no sample.
    EXPECT_EQ(sorted(keys(*w.DV_aRadifeBarnameh())), (QStringList{"900.101", "901.101", "903.101"}));
    dataview::CXDataView &lab = *w.DV_aAzmOraKart();

    // The sample with a result: neither Edit nor Delete starts, and nothing is said.
    showRow(*w.DV_aRadifeBarnameh(), key("901.101"));
    // Sample 901.101 has a result. Both commands leave the view idle without any message, and the
    // sample stays stored.
    for (int command : {CmdEdit, CmdDelete}) {
        press(lab, command);
        EXPECT_EQ(lab.State(), 0) << command;
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("aAzmayesh"), QStringLiteral("AzmayeshSN = 901.101")), 1);

    // Without a result the edit starts and proposes nothing; a new row has no result.
    showRow(*w.DV_aRadifeBarnameh(), key("900.101"));
    press(lab, CmdEdit);
    EXPECT_EQ(lab.State(), 2);
    EXPECT_EQ(value(lab, "Natijeh"), QString());
    press(lab, CmdAbort);
    showRow(*w.DV_aRadifeBarnameh(), key("903.101"));
    press(lab, CmdNew);
    // A new row in this mode still takes the notice's date but no result on either side.
    EXPECT_EQ(value(lab, "ErsalDate"), QStringLiteral("030301"));
    EXPECT_EQ(value(lab, "Natijeh"), QString());
    EXPECT_EQ(value(lab, "Natijeh_Mic"), QString());
    press(lab, CmdAbort);

    // The laboratory mode is another window; closing either sets the handed-over key to 0.
    frmAzmayeshShenasaee &labWindow = show(0);
    EXPECT_NE(&labWindow, &w);
    labWindow.close();
    // Closing the laboratory window clears the handed-over key even though it was the other window
    // that used it. Closing the sending window leaves it cleared.
    EXPECT_EQ(s.gCardSanadSN, Decimal());
    w.close();
    EXPECT_EQ(s.gCardSanadSN, Decimal());
    closeLabWindows();

    // Handed over 0: no notice.
    frmAzmayeshShenasaee &none = show(2);
    // With the key cleared, the sending mode lists no notice and therefore no goods rows.
    EXPECT_EQ(none.DV_aBarnameh()->DataRows(), 0);
    EXPECT_EQ(none.DV_aRadifeBarnameh()->DataRows(), 0);
}

TEST_F(LabScreenTest, TheNoticeReportPrintsTheCurrentNotice)
{
    // Held for the whole test, so lastReport() can return what ShowLabNoticeReport printed.
    const auto closeReports = useReportManager();
    frmAzmayeshShenasaee &w = show(0);
    for (const char *notice : {"902.101", "904.101"}) {
        SCOPED_TRACE(notice);
        showRow(*w.DV_aBarnameh(), key(notice));
        w.ShowLabNoticeReport();
        const reportman::Report *printed = lastReport();
        ASSERT_NE(printed, nullptr);
        const reportman::Report &r = *printed;
        EXPECT_EQ(r.objectName(), QStringLiteral("Barnameh"));
        // The report holds every goods row of the notice, sampled or not, and its first row
        // carries the notice's number.
        ASSERT_EQ(r.rows().rowCount(), int(count(QStringLiteral("aRadifeBarnameh"), QStringLiteral("BarnamehID = ?"), {key(notice)})));
        EXPECT_EQ(dbvalue::toText(r.rows().value(0, u"Shomareh")),
                  stored("SELECT Shomareh FROM aBarnameh WHERE BarnamehSN = ?", {key(notice)}));
    }
}

// ---- the card mode -----------------------------------------------------------------------

class LabCardTest : public LabScreenTest {
protected:
    // Adds a purchase and an issue of goods 5.101 on the same day, plus two cards on the
    // purchase's row.
    void SetUp() override
    {
        LabScreenTest::SetUp();
        // A final purchase of goods 5.101 with two cards (5 and 4), an issue of it (10 each on
        // two rows), all on the purchase's day.
        const QVariant day = QStringLiteral("030210");
        // Purchase 905.101, type 1, enters 9 of goods 5.101. It is made state 4 once its row
        // exists. The procedure test later turns it back to 1 to show that a temporary purchase
        // offers no cards.
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date) "
                                           "VALUES (905.101, 1, 1.101, 1.101, 990905, ?)"),
                            {day});
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) "
                                           "VALUES (905.101, 905.101, 5.101, 9)"));
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 905.101"));
        // Issue 906.101, type 104, has row 906.101 issuing 10 and row 907.101 entering 12 and
        // issuing 10. The card tests use these rows as the issue row and the row without an issue.
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date) "
                                           "VALUES (906.101, 104, 1.101, 1.101, 990906, ?)"),
                            {day});
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh) "
                                           "VALUES (906.101, 906.101, 5.101, 10)"));
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh) "
                                           "VALUES (907.101, 906.101, 5.101, 12, 10)"));
        // Cards 9101 with 5 and 9102 with 4 sit on the purchase row, and neither is an issue's
        // card.
        addCard("900.101", "905.101", 9101, "5", false);
        addCard("901.101", "905.101", 9102, "4", false);
    }
    void addCard(const char *cardKey, const char *row, int number, const char *quantity, bool issue)
    {
        // IsHavaleh stores 1 for an issue's card and 0 otherwise.
        warehouse().Execute(QStringLiteral("INSERT INTO aKarteShenasaee (KarteShenasaeeSN, RadifeSanadID, ShomarehKart, Meghdar, "
                                           "IsHavaleh) VALUES (?, ?, ?, ?, ?)"),
                            {key(cardKey), key(row), number, dbvalue::fromDecimal(dec(quantity)), issue ? 1 : 0});
    }
    frmAzmayeshShenasaee &openCards(const char *document, const char *row, int type, int mode = 1)
    {
        // The screen reads the document, row and type from the session when it opens. All three
        // are set before show(); mode 1 is the card mode.
        core::SessionState &s = core::session();
        s.gCardSanadSN = dec(document);
        s.gCardRadifeSanadSN = dec(row);
        s.gCardTarakoneshID = type;
        return show(mode);
    }
    // The cards of a row as "number:quantity", by number.
    QStringList cardsOf(const char *row)
    {
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT ShomarehKart, Meghdar, IsHavaleh FROM aKarteShenasaee WHERE RadifeSanadID = ? ORDER BY ShomarehKart"),
            {key(row)});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << QStringLiteral("%1:%2:%3").arg(dbvalue::toText(rs.rows().value(r, 0)), QString::number(dbvalue::toText(rs.rows().value(r, 1)).toDouble()),
                                                 dbvalue::toText(rs.rows().value(r, 2)));
        return out;
    }
};

TEST_F(LabCardTest, AnIssueRowTakesAChosenCardAtMostWhatItLacksAndWhatTheCardHolds)
{
    const struct {
        const char *name;
        // Cards the issue row already holds before the choice, given numbers and quantities.
        std::vector<std::pair<int, const char *>> given;  // cards the row already has
        int chosen;
        const char *inserted;  // the chosen card's new line; nullptr: nothing added
    } cases[] = {
        {"10 with 7 given and a card of 5 gives 3", {{9001, "7"}}, 9101, "9101:3:1"},
        {"no card yet and a card of 4 gives 4", {}, 9102, "9102:4:1"},
        {"a card the row already has adds nothing", {{9101, "2"}}, 9101, nullptr},
        {"a covered row adds nothing", {{9001, "10"}}, 9102, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        closeLabWindows();
        // Removing the row's cards makes each case start with only its listed cards.
        warehouse().Execute(QStringLiteral("DELETE FROM aKarteShenasaee WHERE RadifeSanadID = 906.101"));
        int k = 0;
        for (const auto &[number, quantity] : c.given) {
            // The existing cards get keys 910.101, 911.101 and so on, in order.
            const QByteArray cardKey = QByteArray::number(910 + k++) + ".101";
            addCard(cardKey.constData(), "906.101", number, quantity, true);
        }
        const QStringList before = cardsOf("906.101");
        frmAzmayeshShenasaee &w = openCards("906.101", "906.101", 104);
        // Type 104 makes the screen an issue card screen. The view offers no New, and cards are
        // added only through the chosen line and the button.
        ASSERT_TRUE(w.IsIssueCard);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("ايجاد كارت شناسايي"));
        EXPECT_TRUE(w.cmdShenasaee->isVisibleTo(&w));
        EXPECT_TRUE(w.picViewKart->isVisibleTo(&w));
        EXPECT_FALSE(offered(*w.DV_aAzmOraKart(), CmdNew));
        EXPECT_EQ(w.DV_aAzmOraKart()->AccessRight(), 6);
        EXPECT_EQ(value(*w.DV_aRadifeBarnameh(), "RadifeSanadSN"), QStringLiteral("906.101"));
        // Choose the card's line in the list, then the button.
        datalib::FlexGrid &list = *w.CardViewer()->FlexGrid();
        int line = -1;
        // Column 4 of the card list holds the card number. The last matching line is chosen.
        for (int r = list.FixedRows(); r < list.Rows(); ++r)
            if (list.TextMatrix(r, 4).trimmed() == QString::number(c.chosen))
                line = r;
        ASSERT_GE(line, 0) << "the card is offered";
        list.setRow(line);
        QTest::mouseClick(w.cmdShenasaee, Qt::LeftButton);
        QApplication::processEvents();
        // The expected list is the old cards plus the inserted line, sorted the same way as the
        // stored list.
        QStringList expected = before;
        if (c.inserted) {
            expected << QString::fromLatin1(c.inserted);
            expected.sort();
        }
        QStringList after = cardsOf("906.101");
        after.sort();
        EXPECT_EQ(after, expected);
        // The card grid's row count must match the stored cards, which shows the grid was read
        // again after the insert.
        EXPECT_EQ(w.DV_aAzmOraKart()->DataRows(), after.size()) << "the card grid is read again";
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }
}

TEST_F(LabCardTest, WithoutAnIssueANewCardProposesTheNextNumberAndTheLargerQuantity)
{
    // Type 1 is not an issue, so there is no card list and no button. Cards are entered through
    // New.
    frmAzmayeshShenasaee &w = openCards("906.101", "907.101", 1);
    EXPECT_FALSE(w.IsIssueCard);
    EXPECT_FALSE(w.cmdShenasaee->isVisibleTo(&w));
    EXPECT_EQ(w.CardViewer(), nullptr);
    EXPECT_EQ(value(*w.DV_aRadifeBarnameh(), "RadifeSanadSN"), QStringLiteral("907.101"));
    dataview::CXDataView &cards = *w.DV_aAzmOraKart();
    // The proposed number is one above the largest card number in the whole table, not just on
    // this row.
    const qint64 highest = scalar(QStringLiteral("SELECT MAX(ShomarehKart) FROM aKarteShenasaee")).toLongLong();
    press(cards, CmdNew);
    EXPECT_EQ(value(cards, "ShomarehKart"), QString::number(highest + 1));
    // Row 907.101 entered 12 and issued 10. The proposed quantity is the larger one, 12.
    EXPECT_EQ(QString::number(dbvalue::toText(cards(QStringLiteral("Meghdar"))).toDouble()), QStringLiteral("12"));
    press(cards, CmdSave);
    EXPECT_EQ(cardsOf("907.101"), QStringList{QStringLiteral("%1:12:0").arg(highest + 1)}) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(keys(cards).size(), 1);
}

TEST_F(LabCardTest, TheCardProceduresNumberInsertAndOfferTheOpenCards)
{
    const auto highest = [this] {
        QVariant out;
        // The procedure returns the largest card number through its output argument. The fixture's
        // cards make it 9102.
        warehouse().CallSP(QStringLiteral("sp_ShomarehKartMax"), {datalib::SpArg::out(out)});
        return out.toLongLong();
    };
    EXPECT_EQ(highest(), 9102);
    // One card given back with the site's key, its document filled in.
    QVariant cardKey = key("0.101");
    warehouse().CallSP(QStringLiteral("aKarteShenasaee_Insert"),
                       {datalib::SpArg::inOut(cardKey), datalib::SpArg::in(key("906.101"), DbType::Decimal),
                        datalib::SpArg::in(9101, DbType::Int32), datalib::SpArg::in(dbvalue::fromDecimal(dec("2")), DbType::Decimal),
                        datalib::SpArg::in(1, DbType::Int32)});
    const QString keyText = dbvalue::toText(cardKey);
    EXPECT_TRUE(keyText.endsWith(QStringLiteral(".101"))) << keyText.toStdString();
    EXPECT_EQ(stored("SELECT SanadID, ShomarehKart, IsHavaleh FROM aKarteShenasaee WHERE KarteShenasaeeSN = ?",
                     {cardKey}),
              QStringLiteral("906.101|9101|1"));
    // Refused: an unknown row, no quantity.
    for (const char *row : {"999.101", "906.101"}) {
        QVariant k = key("0.101");
        // Row 999.101 does not exist, so it is tried with quantity 1. Row 906.101 exists, so it is
        // tried with quantity 0. Each call must raise DbError.
        const char *quantity = QByteArray(row) == "906.101" ? "0" : "1";
        EXPECT_THROW(warehouse().CallSP(QStringLiteral("aKarteShenasaee_Insert"),
                                        {datalib::SpArg::inOut(k), datalib::SpArg::in(key(row), DbType::Decimal),
                                         datalib::SpArg::in(9101, DbType::Int32),
                                         datalib::SpArg::in(dbvalue::fromDecimal(dec(quantity)), DbType::Decimal),
                                         datalib::SpArg::in(1, DbType::Int32)}),
                     DbError)
            << row;
    }
    // The open cards: 9101 has 3 left, 9102 all 4; none before the purchase's day, none of a
    // temporary purchase.
    const auto offeredOn = [this](const char *date) {
        const datalib::Recordset rs = warehouse().SPRecordset(
            QStringLiteral("spr_KarteHavaleh"),
            {datalib::SpArg::in(key("5.101"), DbType::Decimal), datalib::SpArg::in(QString::fromLatin1(date), DbType::Text)});
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << dbvalue::toText(rs.rows().value(r, 3)) + u':' + QString::number(dbvalue::toText(rs.rows().value(r, 4)).toDouble());
        return out;
    };
    // Card 9101 held 5 and gave 2 to row 906.101 just above, so it has 3 left. Card 9102 still has
    // all 4.
    EXPECT_EQ(offeredOn("030210"), (QStringList{"9101:3", "9102:4"}));
    // Both date forms, compact and slashed, are accepted. The day before the purchase and an empty
    // date both offer nothing.
    EXPECT_EQ(offeredOn("1403/03/02"), (QStringList{"9101:3", "9102:4"}));
    EXPECT_TRUE(offeredOn("030209").isEmpty());
    EXPECT_TRUE(offeredOn("").isEmpty());
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN = 905.101"));
    EXPECT_TRUE(offeredOn("030210").isEmpty());
}

// ---- the corpus ----------------------------------------------------------------------------

TEST_F(LabScreenTest, TheScreensCorpusTextsRunOnTheirTables)
{
    // The test is skipped where the corpus is missing.
    VEMAK_SKIP_WITHOUT_CORPUS();
    int ran = 0;
    for (const CorpusEntry &e : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (e.owner != kLabClass)
            continue;
        SCOPED_TRACE(QString(e.file + u':' + QString::number(e.line) + u' ' + e.text).toStdString());
        EXPECT_NO_THROW(translateEntry(e));
        // The placeholders take the warehouse 1.101, the year digits 03 and notice 902.101, so
        // every text runs against the fixture's data.
        const QString text = QString(e.text)
                                 .replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
                                 .replace(QStringLiteral("{yy}"), QStringLiteral("03"))
                                 .replace(QStringLiteral("{gSanadSN}"), QStringLiteral("902.101"));
        if (e.kind == u"select") {
            // The fixed key names no notice of ours: the screen prints the current one instead.
            EXPECT_NO_THROW(warehouse().Execute(text));
            ++ran;
            continue;
        }
        // The table is picked from the text: card texts go to aKarteShenasaee, texts on the insert
        // and update dates go to aAzmayesh, and texts naming KalaID or starting with
        // aRadifeBarnameh go to the goods rows. Any other text goes to aBarnameh.
        QString table = QStringLiteral("aBarnameh");
        if (text.contains(u"KarteShenasaee"))
            table = QStringLiteral("aKarteShenasaee");
        else if (text.contains(u"aAzmayesh.IDate") || text.contains(u"aAzmayesh.UDate"))
            table = QStringLiteral("aAzmayesh");
        else if (text.contains(u"KalaID") || text.startsWith(u" aRadifeBarnameh"))
            table = QStringLiteral("aRadifeBarnameh");
        qint64 rows = 0;
        EXPECT_EQ(runViewText(table, e.kind, text, &rows), QString()) << table.toStdString();
        // A where text on notices must match at least one row, so a filter that excludes
        // everything fails.
        if (e.kind == u"where" && table == u"aBarnameh")
            EXPECT_GE(rows, 1);
        ++ran;
    }
    // The corpus holds exactly ten texts for this screen. A text missing or added changes the
    // count.
    EXPECT_EQ(ran, 10);
}


// ---- from the menu -------------------------------------------------------------------------

class LabMenuTest : public ReceivingMenuTest {
protected:
    frmAzmayeshShenasaee *choose(mainwindow::mdiMain &main)
    {
        // Opens the screen from the clerk's menu entry mnuAzmayesh and returns the laboratory
        // window it leaves.
        return openFromMenu<frmAzmayeshShenasaee>(main, "mnuAzmayesh", "frmAzmayeshShenasaee");
    }
};

TEST_F(LabMenuTest, TheClerksMenuOpensTheLaboratoryOnceOnTheWarehousesSampledNoticesOfTheYear)
{
    mainwindow::mdiMain &main = clerksWindow();
    core::SessionState &s = core::session();
    // The working day is the demo folder's day, the day its newest notice was entered.
    const QString day = dbvalue::toText(s.gConnection->scalar(QStringLiteral("SELECT MAX(Date) FROM aBarnameh")));
    // The Shamsi day is converted to a Gregorian yyyyMMdd string before it becomes a QDate.
    core::SetWorkingDate(QDate::fromString(core::ShamsiToMiladi(day, QStringLiteral("long")), QStringLiteral("yyyyMMdd")));
    frmAzmayeshShenasaee *w = choose(main);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->AzmayeshOrKart, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("آزمايشگاه"));
    // The demo's sampled notices of the central warehouse in the working year, and of each only
    // the goods rows with samples.
    const QString year = QString::number(s.gWorkYear).mid(2, 2);
    const QStringList listed = rowKeys(*w->DV_aBarnameh());
    EXPECT_FALSE(listed.isEmpty());
    for (const QString &notice : listed) {
        SCOPED_TRACE(notice.toStdString());
        // For each listed notice, one query reads its warehouse, its date and its count of samples
        // across all its goods rows.
        const datalib::Recordset rs = s.gConnection->Execute(
            QStringLiteral("SELECT VemakID, Date, (SELECT COUNT(*) FROM aAzmayesh a INNER JOIN aRadifeBarnameh r ON "
                           "r.RadifeBarnamehSN = a.RadifeBarnamehID WHERE r.BarnamehID = b.BarnamehSN) FROM aBarnameh b "
                           "WHERE BarnamehSN = ?"),
            {notice.toDouble()});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(dbvalue::toText(rs.value(0)), QStringLiteral("1.101"));
        EXPECT_TRUE(dbvalue::toText(rs.value(1)).startsWith(year));
        EXPECT_GT(rs.value(2).toLongLong(), 0);
        showRowOf(*w->DV_aBarnameh(), notice.toDouble());
        // Each goods row listed under a notice must have at least one sample.
        for (const QString &row : rowKeys(*w->DV_aRadifeBarnameh()))
            EXPECT_GT(s.gConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM aAzmayesh WHERE RadifeBarnamehID = ?"),
                                            {row.toDouble()}).toLongLong(),
                      0)
                << row.toStdString();
    }
    // Counts the year's notices of the warehouse that have no sample. A nonzero count shows the
    // list really filters.
    const qint64 unsampled = s.gConnection
                                 ->scalar(QStringLiteral("SELECT COUNT(*) FROM aBarnameh b WHERE b.VemakID = 1.101 AND b.Date LIKE ? "
                                                         "AND NOT EXISTS (SELECT 1 FROM aRadifeBarnameh r INNER JOIN aAzmayesh a ON "
                                                         "a.RadifeBarnamehID = r.RadifeBarnamehSN WHERE r.BarnamehID = b.BarnamehSN)"),
                                          {QVariant(year + u'%')})
                                 .toLongLong();
    EXPECT_GT(unsampled, 0) << "the demo has notices the list leaves out";
    // A second choice focuses the same window.
    EXPECT_EQ(choose(main), w);
    int open = 0;
    for (QWidget *x : core::loadedWindows())
        open += core::screenClassName(x) == kLabClass ? 1 : 0;
    EXPECT_EQ(open, 1);
}

}  // namespace
