// The shortage and surplus correction screens as a user works them: the list, a new header,
// the date rule, the remembered warehouse type, what each record allows, the rows and their
// stock checks, the stock box, finalising, printing, two programs drawing the last stock, and
// the screens' corpus texts. Rows the tests add use keys from 900.101.

#include "DocumentScreenFixture.h"

#include "core/ReportManager.h"
#include "dataview/CReportMan.h"
#include "documents/frmkasri.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportTestSupport.h"
#include "server/engine/Procedures.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/corpus/Corpus.h"
#include "support/db/SecondClerk.h"
#include "support/db/TestDataFolder.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <tuple>

using namespace vemak;
using namespace vemak::test;
using documents::frmkasri;

namespace {

// The messages are matched by substring in the joined box texts, never as the whole text of a box.
const QString kCorrDateAfterToday = QStringLiteral("تاريخ وارده بزرگتر از تاريخ روز است");
const QString kCorrNoServerDate = QStringLiteral("خطا در تهيه تاريخ سيستم");
const QString kCorrStockIs = QStringLiteral("موجودي = ");
const QString kCorrRepeat = QStringLiteral("كد كالا تكراري است آيا ذخيره شود؟");

using CorrectionReports = vemak::test::RecordingReports;

// A procedure replaced for one test by one that fails with a message.
class FailingProcedure {
public:
    // Dereferences the found procedure, so the name must already be registered. A copy whose body
    // throws DbError with the message replaces it, and the destructor registers the saved one
    // again. This leaves the change in force only for the object's scope.
    FailingProcedure(const QString &name, const QString &message) : m_saved(*server::findProcedure(name))
    {
        server::Procedure failing = m_saved;
        failing.body = [message](server::ProcContext &) -> int { throw DbError(message); };
        server::registerProcedure(failing);
    }
    ~FailingProcedure() { server::registerProcedure(m_saved); }

private:
    server::Procedure m_saved;
};

// Adds helpers that open a correction screen, put rows and stock in the warehouse directly, and
// read back stored values.
class Corrections : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        // Goods of the warehouse that no demo document names: their figures are the tests' own.
        const datalib::Recordset free = warehouse().Execute(
            QStringLiteral("SELECT k.KalaID FROM aKalaVemak k JOIN aKala a ON a.KalaSN = k.KalaID WHERE k.VemakID = 1.101 AND "
                           "a.IsActive <= 2 AND k.KalaID NOT IN (SELECT KalaID FROM aRadifeSanad WHERE KalaID IS NOT NULL) "
                           "ORDER BY k.KalaID"));
        // At least two free goods are needed, because several tests mix goods and other in one
        // correction.
        ASSERT_GE(free.recordCount(), 2);
        goods = dbvalue::toText(free.rows().value(0, 0)).toLatin1();
        other = dbvalue::toText(free.rows().value(1, 0)).toLatin1();
    }
    frmkasri &openCorrection(const char *name)
    {
        // The window is activated and awaited because QTest key clicks and focus checks need an
        // active window.
        frmkasri &w = openScreen<frmkasri>(name);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    frmkasri &openOnDocument(const char *name, const char *sanad)
    {
        frmkasri &w = openCorrection(name);
        showRow(*w.DV_aSanad(), key(sanad));
        return w;
    }
    void putRow(const char *rowKey, const char *sanad, const QByteArray &kala, const char *varedeh, const char *sadereh)
    {
        // Inserts a row straight into the table, skipping the screen's checks. All values go in as
        // bound parameters through key().
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                           "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                            {key(rowKey), key(sanad), key(kala.constData()), key(varedeh), key(sadereh)});
    }
    // The stock of `goods`: a final receipt of it.
    void stockOf(const char *quantity)
    {
        // A final receipt, 990.101 of type 1 with last argument 4, holding one row of goods.
        // stockOf("12.5") thus gives 12.5 of goods received.
        addDocument("990.101", 1, "030215", "1.101", "1.101", 4);
        putRow("990.101", "990.101", goods, quantity, "0");
    }
    qint64 rowsOf(const char *sanad)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = ?"), {key(sanad)}).toLongLong();
    }
    QString column(const QVariant &sanad, const char *name)
    {
        // The column name is pasted into the SQL text, so only the literal names these tests pass
        // belong here. The key stays a parameter.
        return dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM aSanad WHERE SanadSN = ?").arg(QLatin1String(name)), {sanad}));
    }
    // A row typed in: goods and quantity, then Save.
    void addRowOnScreen(frmkasri &w, const QByteArray &kala, const QString &quantity)
    {
        // New is pressed only when the rows view is not already in state 1. A refused save that
        // leaves the view in state 1 is then reused rather than pressed again.
        if (w.DV_aRadifeSanad()->State() != 1)
            press(*w.DV_aRadifeSanad(), datalib::CmdNew);
        ASSERT_EQ(w.DV_aRadifeSanad()->State(), 1) << joined().toStdString();
        datalib::DataViewFields &f = w.DV_aRadifeSanad()->Fields();
        f(QStringLiteral("KalaID")).setValue(key(kala.constData()));
        // The quantity field comes from the screen's kind, so the same helper fills the right
        // column for both correction screens.
        f(QLatin1String(w.kind().quantityField)).setValue(quantity);
        press(*w.DV_aRadifeSanad(), datalib::CmdSave);
    }
    // The box texts are joined with '|', which serves both the containment checks and the failure
    // output.
    QString joined() const { return boxes.texts().join(u'|'); }

    QByteArray goods;
    QByteArray other;
};

// ------------------------------------------------------------------ the list and a new header

TEST_F(Corrections, EachListHoldsItsTypeInTheWarehouseForTheUsersEnabledTypes)
{
    // The documents cover both types, another warehouse (3.101 with 5.101), and the warehouse type
    // 2.101 in temporary and final states.
    addDocument("901.101", 14, "030220");
    addDocument("902.101", 14, "030220", "3.101", "5.101");
    addDocument("903.101", 114, "030220");
    addDocument("904.101", 14, "030220", "2.101");
    addDocument("905.101", 114, "030220", "2.101");
    addDocument("906.101", 114, "030220", "2.101", "1.101", 4);
    // Disabling user 1's type 2.101 in warehouse 1.101 keeps 904.101 and 905.101 out of both
    // lists.
    warehouse().Execute(QStringLiteral("UPDATE aUserVemak SET Enabled = 0 WHERE UserID = 1 AND VemakID = 1.101 AND NoeVemakID = 2.101"));
    const struct {
        const char *screen;
        qint32 type;
        const char *caption;
        QStringList in;
        QStringList out;
    } cases[] = {
        {"frmkasri", 14, "اصلاحيه كسري", {"901.101", "29000.101"}, {"902.101", "903.101", "904.101", "905.101"}},
        {"frmSarak", 114, "اصلاحيه سرك", {"903.101", "29001.101"}, {"901.101", "902.101", "904.101", "905.101", "906.101"}},
    };
    // For each screen, the "in" keys must be listed, the "out" keys must not be, and every listed
    // key must carry the screen's own type.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        frmkasri &w = openCorrection(c.screen);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w.sstParent->currentIndex(), 1);
        EXPECT_EQ(w.sstChild->currentIndex(), 1);
        EXPECT_EQ(w.sstParent->tabText(0), QStringLiteral("مشاهده سند خاص"));
        EXPECT_EQ(w.sstChild->tabText(1), QStringLiteral("مشاهده"));
        const QStringList listed = rowKeys(*w.DV_aSanad());
        for (const QString &k : c.in)
            EXPECT_TRUE(listed.contains(k)) << k.toStdString();
        for (const QString &k : c.out)
            EXPECT_FALSE(listed.contains(k)) << k.toStdString();
        for (const QString &k : listed)
            EXPECT_EQ(column(key(k.toLatin1().constData()), "TarakoneshID"), QString::number(c.type));
        EXPECT_FALSE(w.txtShomareh->isEnabled());
        EXPECT_FALSE(w.dcbVemakID->isEnabled());
        EXPECT_FALSE(w.dcbTarakoneshID->isEnabled());
        // F1 alone opens the screen's help page.
        services.calls.clear();
        QTest::keyClick(&w, Qt::Key_F1, Qt::ShiftModifier);
        EXPECT_TRUE(services.calls.isEmpty());
        // The page name depends on the type: 14 opens the Kasri page and 114 opens the Sarak page.
        QTest::keyClick(&w, Qt::Key_F1);
        EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Eslahie %1.htm")
                                                  .arg(c.type == 14 ? QStringLiteral("Kasri") : QStringLiteral("Sarak"))});
    }
}

TEST_F(Corrections, ANewHeaderTakesItsDefaultsAndTheServersNumberAndTheRowsTakeTheFocus)
{
    for (const auto &[screen, type] : {std::pair{"frmkasri", 14}, std::pair{"frmSarak", 114}}) {
        SCOPED_TRACE(screen);
        frmkasri &w = openCorrection(screen);
        // New switches the parent tab to index 0 and fills the defaults checked below.
        press(*w.DV_aSanad(), datalib::CmdNew);
        datalib::DataViewFields &f = w.DV_aSanad()->Fields();
        EXPECT_EQ(w.sstParent->currentIndex(), 0);
        EXPECT_EQ(dbvalue::toText(f(QStringLiteral("TarakoneshID")).Value()), QString::number(type));
        EXPECT_EQ(dbvalue::toText(f(QStringLiteral("VemakID")).Value()), QStringLiteral("1.101"));
        EXPECT_EQ(dbvalue::toText(f(QStringLiteral("Date")).Value()), QStringLiteral("030302"));
        EXPECT_EQ(dbvalue::toText(f(QStringLiteral("IUserId")).Value()), QStringLiteral("1"));
        EXPECT_FALSE(w.cmdChangeVaziat->isEnabled());
        EXPECT_FALSE(w.cmdErsal->isEnabled());
        EXPECT_FALSE(w.fraVaziyat->isEnabled());
        EXPECT_TRUE(w.dcbNoeVemakID->isEnabled());
        // NewHeader stays true from New until the first successful save of the header.
        EXPECT_TRUE(w.NewHeader());
        f(QStringLiteral("NoeVemakID")).setValue(key("1.101"));
        f(QStringLiteral("Tozih")).setValue(QStringLiteral("شمارش"));
        // Boxes are cleared so that a failure message lists only what this save showed.
        boxes.clear();
        press(*w.DV_aSanad(), datalib::CmdSave);
        ASSERT_EQ(w.DV_aSanad()->State(), 0) << joined().toStdString();
        // The key the save gave the header, used to read the stored columns back.
        const QVariant stored = f(QStringLiteral("SanadSN")).Value();
        EXPECT_FALSE(column(stored, "Shomareh").isEmpty());
        EXPECT_EQ(column(stored, "Vaziyat"), QStringLiteral("1"));
        EXPECT_EQ(column(stored, "TarakoneshID"), QString::number(type));
        EXPECT_EQ(column(stored, "MoaserDate"), QStringLiteral("030302"));
        EXPECT_EQ(column(stored, "Date"), QStringLiteral("030302"));
        // Straight on to the rows: the grid's entry line at the goods.
        datalib::FlexGrid *grid = w.DV_aRadifeSanad()->FlexGrid();
        EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(grid->Col(), grid->ColIndex(QStringLiteral("aKala_KalaID")));
        EXPECT_FALSE(w.NewHeader());
        // An edited date moves the effective date; the focus stays where it was.
        press(*w.DV_aSanad(), datalib::CmdEdit);
        f(QStringLiteral("Date")).setValue(QStringLiteral("030301"));
        w.txtTozih->setFocus();
        press(*w.DV_aSanad(), datalib::CmdSave);
        ASSERT_EQ(w.DV_aSanad()->State(), 0) << joined().toStdString();
        EXPECT_EQ(column(stored, "MoaserDate"), QStringLiteral("030301"));
        EXPECT_FALSE(grid->hasFocus());
    }
}

TEST_F(Corrections, TheRememberedWarehouseTypeFillsOnlyAnEmptyComboFromItsList)
{
    frmkasri &w = openCorrection("frmkasri");
    const auto saved = [] {
        return os::GetSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"), QStringLiteral("<none>"));
    };
    const struct {
        const char *name;
        const char *setting;  // nullptr: none saved
        const char *before;   // the combo's value on entering; nullptr: empty
        const char *after;    // nullptr: empty
    } cases[] = {
        {"restored", "2.101", nullptr, "2.101"},
        {"kept", "2.101", "1.101", "1.101"},
        {"not in the list", "3.101", nullptr, nullptr},
        {"none saved", nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are cleared at the start of each case, so no case sees the value an earlier
        // case saved.
        clearSettings();
        if (c.setting)
            os::SaveSetting(core::exeSettingsApp(), QStringLiteral("Setting"), QStringLiteral("NoeVemakID"),
                            QString::fromLatin1(c.setting));
        press(*w.DV_aSanad(), datalib::CmdNew);
        if (c.before) {
            // Both the field and the combo are set, so the combo shows the earlier value when it
            // gets the focus.
            w.DV_aSanad()->Fields()(QStringLiteral("NoeVemakID")).setValue(key(c.before));
            w.dcbNoeVemakID->setBoundText(key(c.before));
        }
        // Moving the focus from txtTozih to the combo fires the combo's enter handling, and
        // processEvents delivers the focus events before the checks.
        w.txtTozih->setFocus();
        w.dcbNoeVemakID->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(dbvalue::toText(w.dcbNoeVemakID->BoundText()), c.after ? QString::fromLatin1(c.after) : QString());
        EXPECT_EQ(dbvalue::toText(w.DV_aSanad()->Fields()(QStringLiteral("NoeVemakID")).Value()),
                  c.after ? QString::fromLatin1(c.after) : QString());
        press(*w.DV_aSanad(), datalib::CmdAbort);
    }
    // Leaving the combo keeps a value of its list, never a typed text that is none.
    clearSettings();
    press(*w.DV_aSanad(), datalib::CmdNew);
    // A typed text that is not in the list saves nothing on leaving. A listed value, 2.101, is
    // saved.
    choose(w.dcbNoeVemakID, QStringLiteral("ناموجود"));
    leave(w.dcbNoeVemakID);
    EXPECT_EQ(saved(), QStringLiteral("<none>"));
    w.dcbNoeVemakID->setBoundText(key("2.101"));
    leave(w.dcbNoeVemakID);
    EXPECT_EQ(saved(), QStringLiteral("2.101"));
    press(*w.DV_aSanad(), datalib::CmdAbort);
}

// ------------------------------------------------------------------ the date rule

TEST_F(Corrections, ADateAfterTheServersTodayIsRefusedAndNothingStored)
{
    // Each case sets the server clock and a six-digit date. With a clock of 2024-05-22, 030302 is
    // stored and 030303 is refused. Without a clock, only kCorrNoServerDate is shown.
    const struct {
        const char *name;
        QDateTime now;
        const char *date;
        QString expected;
    } cases[] = {
        {"1403: today", QDateTime(QDate(2024, 5, 22), QTime(10, 0)), "030302", {}},
        {"1403: tomorrow", QDateTime(QDate(2024, 5, 22), QTime(10, 0)), "030303", kCorrDateAfterToday},
        {"1399: its last day", QDateTime(QDate(2021, 3, 20), QTime(9, 0)), "991230", {}},
        {"1399: the next year's first day", QDateTime(QDate(2021, 3, 20), QTime(9, 0)), "000101", kCorrDateAfterToday},
        {"1400: a 1399 date", QDateTime(QDate(2021, 3, 21), QTime(9, 0)), "991230", {}},
        {"1400: today", QDateTime(QDate(2021, 3, 21), QTime(9, 0)), "000101", {}},
        {"no server date", QDateTime(), "030301", kCorrNoServerDate},
    };
    frmkasri &w = openCorrection("frmSarak");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clock.set(c.now);
        press(*w.DV_aSanad(), datalib::CmdNew);
        w.DV_aSanad()->Fields()(QStringLiteral("NoeVemakID")).setValue(key("1.101"));
        w.DV_aSanad()->Fields()(QStringLiteral("Date")).setValue(QString::fromLatin1(c.date));
        // Counting the headers before and after the save shows whether a refused save stored
        // nothing.
        const qint64 before = scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad")).toLongLong();
        boxes.clear();
        w.txtTozih->setFocus();
        press(*w.DV_aSanad(), datalib::CmdSave);
        const qint64 after = scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad")).toLongLong();
        if (c.expected.isEmpty()) {
            EXPECT_EQ(w.DV_aSanad()->State(), 0) << joined().toStdString();
            EXPECT_EQ(after, before + 1);
            continue;
        }
        EXPECT_TRUE(joined().contains(c.expected)) << joined().toStdString();
        // The no-clock case must not also show the after-today message, so that refusal comes
        // alone.
        EXPECT_FALSE(c.expected == kCorrNoServerDate && joined().contains(kCorrDateAfterToday)) << joined().toStdString();
        EXPECT_EQ(after, before);
        // A refused save leaves the view in state 1 with the focus on txtDate. Abort then clears
        // it for the next case.
        EXPECT_EQ(w.DV_aSanad()->State(), 1);
        EXPECT_TRUE(w.txtDate->hasFocus());
        press(*w.DV_aSanad(), datalib::CmdAbort);
    }
    // A window opened before midnight takes the new day after it.
    clock.set(QDateTime(QDate(2024, 5, 22), QTime(23, 59)));
    frmkasri &evening = openCorrection("frmkasri");
    datalib::ErrorList errors;
    evening.txtDate->setText(QStringLiteral("03/03/03"));
    evening.DV_aSanad_GetDataValidation({}, errors);
    EXPECT_EQ(errors.entries().size(), 1);
    clock.set(QDateTime(QDate(2024, 5, 23), QTime(0, 1)));
    datalib::ErrorList later;
    evening.DV_aSanad_GetDataValidation({}, later);
    EXPECT_TRUE(later.entries().empty());
}

// ------------------------------------------------------------------ what a record allows

TEST_F(Corrections, WhatARecordAllowsFollowsItsStateAndTheExactMasks)
{
    // correctionDisplay is called without a screen. The header mask is passed twice (for the
    // header and the rows), and the eight digits follow the order in the comment below.
    const struct {
        const char *vaziyat;
        const char *mali;
        qint32 headerMask;
        qint32 printMask;
        qint32 changeMask;
        bool fetched;
        // edit, delete, print, change, send, rows new, rows edit, rows delete
        const char *expected;
    } cases[] = {
        {"1", "", 15, 8, 15, true, "11010111"},
        {"4", "", 15, 8, 15, true, "00101000"},
        {"4", "", 15, 15, 15, true, "00001000"},
        {"4", "", 15, 9, 15, true, "00001000"},
        {"1", "", 15, 8, 13, true, "11000111"},
        {"1", "1", 15, 8, 15, true, "01000111"},
        {"4", "1", 15, 8, 15, true, "00100000"},
        {"1", "", 11, 8, 15, true, "10010110"},
        {"1", "", 13, 8, 15, true, "01000101"},
        {"1", "", 8, 8, 15, true, "00000000"},
        {"1", "", 15, 8, 0, false, "11010111"},
        {"1", "", 14, 8, 15, false, "11000011"},
        {"4", "", 15, 8, 15, false, "00100000"},
        {"2", "", 15, 8, 15, true, "11010111"},
        {"5", "", 15, 8, 15, true, "11011111"},
    };
    for (const auto &c : cases) {
        const documents::CorrectionDisplay d = documents::correctionDisplay(
            {QLatin1String(c.vaziyat), QLatin1String(c.mali), c.fetched, c.headerMask, c.headerMask, c.printMask, c.changeMask});
        // Each flag becomes one digit, so a failure shows every permission at once next to the
        // expected string.
        const QString got = QStringLiteral("%1%2%3%4%5%6%7%8")
                                .arg(int(d.headerEdit))
                                .arg(int(d.headerDelete))
                                .arg(int(d.headerPrint))
                                .arg(int(d.changeVaziat))
                                .arg(int(d.ersal))
                                .arg(int(d.rowsNew))
                                .arg(int(d.rowsEdit))
                                .arg(int(d.rowsDelete));
        EXPECT_EQ(got, QLatin1String(c.expected))
            << c.vaziyat << '/' << c.mali << '/' << c.headerMask << '/' << c.printMask << '/' << c.changeMask << '/' << c.fetched;
    }
    // On the screen, with the demo's rights: the administrator prints a final correction and
    // finalises a temporary one; the clerk enters rows but neither finalises nor deletes.
    frmkasri &w = openOnDocument("frmSarak", "29001.101");
    using datalib::CmdDelete, datalib::CmdEdit, datalib::CmdNew, datalib::CmdPrint;
    EXPECT_TRUE(offered(*w.DV_aSanad(), CmdPrint));
    EXPECT_FALSE(offered(*w.DV_aSanad(), CmdEdit));
    EXPECT_FALSE(offered(*w.DV_aSanad(), CmdDelete));
    EXPECT_TRUE(w.cmdErsal->isEnabled());
    EXPECT_FALSE(w.cmdChangeVaziat->isEnabled());
    EXPECT_FALSE(offered(*w.DV_aRadifeSanad(), CmdNew));
    EXPECT_FALSE(offered(*w.DV_aRadifeSanad(), CmdEdit));
    EXPECT_TRUE(w.opnVaziyat4->isChecked());
    // 15.101 shows the reverse: it can be edited, deleted, changed and given rows, but not printed
    // or sent.
    showRow(*w.DV_aSanad(), key("15.101"));
    EXPECT_FALSE(offered(*w.DV_aSanad(), CmdPrint));
    EXPECT_TRUE(offered(*w.DV_aSanad(), CmdEdit));
    EXPECT_TRUE(offered(*w.DV_aSanad(), CmdDelete));
    EXPECT_TRUE(w.cmdChangeVaziat->isEnabled());
    EXPECT_FALSE(w.cmdErsal->isEnabled());
    EXPECT_TRUE(offered(*w.DV_aRadifeSanad(), CmdNew));
    // User 2 with the factory warehouse has access right 11 on both views. That allows editing and
    // new rows, but not deleting or changing the state.
    loginAs(2, QString::fromUtf8(kFactory));
    frmkasri &clerk = openOnDocument("frmSarak", "15.101");
    EXPECT_EQ(clerk.DV_aSanad()->AccessRight(), 11);
    EXPECT_EQ(clerk.DV_aRadifeSanad()->AccessRight(), 11);
    EXPECT_TRUE(offered(*clerk.DV_aSanad(), CmdEdit));
    EXPECT_FALSE(offered(*clerk.DV_aSanad(), CmdDelete));
    EXPECT_FALSE(clerk.cmdChangeVaziat->isEnabled());
    EXPECT_TRUE(offered(*clerk.DV_aRadifeSanad(), CmdNew));
}

// ------------------------------------------------------------------ rows

TEST_F(Corrections, AShortageRowNeedsAQuantityAboveZero)
{
    addDocument("901.101", 14, "030220");
    // IsActive 2 keeps goods offered, while 3 drops other from the goods list.
    warehouse().Execute(QStringLiteral("UPDATE aKala SET IsActive = 2 WHERE KalaSN = ?"), {key(goods.constData())});
    warehouse().Execute(QStringLiteral("UPDATE aKala SET IsActive = 3 WHERE KalaSN = ?"), {key(other.constData())});
    frmkasri &w = openOnDocument("frmkasri", "901.101");
    // The goods offered: active up to 2, of the current warehouse.
    const QStringList offered = offeredKeys(*w.DV_aRadifeSanad(), QStringLiteral("KalaID"));
    EXPECT_TRUE(offered.contains(QLatin1String(goods)));
    EXPECT_FALSE(offered.contains(QLatin1String(other)));
    EXPECT_FALSE(offered.contains(QStringLiteral("215.101")));  // the product warehouse's
    EXPECT_TRUE(offered.contains(QStringLiteral("1.101")));
    const struct {
        const char *quantity;
        bool saved;
    } cases[] = {{"0", false}, {"-2", false}, {"3", true}};
    // 0 and -2 are refused with the quantity message, and 3 is stored.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        boxes.clear();
        const qint64 before = rowsOf("901.101");
        addRowOnScreen(w, goods, QString::fromLatin1(c.quantity));
        EXPECT_EQ(rowsOf("901.101"), before + (c.saved ? 1 : 0));
        EXPECT_EQ(joined().contains(QStringLiteral("مقدار وارده نادرست است")), !c.saved) << joined().toStdString();
        // After a refusal, Abort leaves the New state. After a save, the view is out of state 1,
        // so the next add presses New again.
        if (!c.saved)
            press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
    }
    // Only the row with 3 reached the table.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MeghdareVaredeh FROM aRadifeSanad WHERE SanadID = 901.101"))),
              QStringLiteral("3"));
}

TEST_F(Corrections, ASurplusRowDrawsNoMoreThanTheStockItsOwnQuantityLeftOut)
{
    stockOf("12.5");
    addDocument("901.101", 114, "030220");
    // Setting MoaserDate to Date gives the correction the same effective date, 030220, as the one
    // the stock procedure is called with.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = Date WHERE SanadSN = 901.101"));
    frmkasri &w = openOnDocument("frmSarak", "901.101");
    const struct {
        const char *quantity;
        QString message;  // empty: saved
    } cases[] = {
        {"12.501", kCorrStockIs + QStringLiteral("12.5")},
        {"0", QStringLiteral("مقدار صادره نادرست است")},
        {"-1", QStringLiteral("مقدار صادره نادرست است")},
        {"12.5", {}},
    };
    // A quantity with letters is refused before any row is stored (the data view's number
    // check comes first).
    boxes.clear();
    // "3x" is refused with a box and no row is stored. Abort clears the unsaved row.
    addRowOnScreen(w, goods, QStringLiteral("3x"));
    EXPECT_FALSE(boxes.texts().isEmpty());
    EXPECT_EQ(rowsOf("901.101"), 0);
    press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        boxes.clear();
        const qint64 before = rowsOf("901.101");
        addRowOnScreen(w, goods, QString::fromLatin1(c.quantity));
        if (c.message.isEmpty()) {
            EXPECT_EQ(rowsOf("901.101"), before + 1) << joined().toStdString();
            continue;
        }
        EXPECT_TRUE(joined().contains(c.message)) << joined().toStdString();
        // Exactly one of the two refusals is shown, never the stock message together with the
        // quantity message.
        EXPECT_EQ(joined().count(kCorrStockIs) + joined().count(QStringLiteral("مقدار صادره نادرست است")), 1);
        EXPECT_EQ(rowsOf("901.101"), before);
        press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
    }
    // The whole stock is this row's: an edit of it is not counted against itself, and the
    // stock procedure hears the row's key while it is edited, no key for a new one.
    ProcedureSpy spy({QStringLiteral("sp_GetVaredehSadereh")});
    const QString row = dbvalue::toText(scalar(QStringLiteral("SELECT RadifeSanadSN FROM aRadifeSanad WHERE SanadID = 901.101")));
    showRow(*w.DV_aRadifeSanad(), key(row.toLatin1().constData()));
    press(*w.DV_aRadifeSanad(), datalib::CmdEdit);
    w.DV_aRadifeSanad()->Fields()(QStringLiteral("MeghdareSadereh")).setValue(QStringLiteral("12.5"));
    boxes.clear();
    spy.clear();
    press(*w.DV_aRadifeSanad(), datalib::CmdSave);
    EXPECT_EQ(w.DV_aRadifeSanad()->State(), 0) << joined().toStdString();
    ASSERT_FALSE(spy.calls().isEmpty());
    // The arguments are warehouse, type, date, goods and the edited row's key. Because the row's
    // own key is passed, its 12.5 is not counted against the 12.5 in stock.
    EXPECT_EQ(spy.calls().first(),
              QStringLiteral("sp_GetVaredehSadereh|1.101|1.101|030220|") + QLatin1String(goods) + u'|' + row);
    // A header without a warehouse type passes an empty one.
    w.DV_aSanad()->Fields()(QStringLiteral("NoeVemakID")).setValue(QVariant());
    spy.clear();
    w.VaredehSadereh();
    ASSERT_EQ(spy.calls().size(), 1);
    EXPECT_EQ(spy.calls().first(), QStringLiteral("sp_GetVaredehSadereh|1.101||030220|") + QLatin1String(goods) + u'|');
}

// A temporary surplus correction moved to an earlier day draws its goods there, in the
// header's own write: received 100 on 03/02/12 and 20 on 03/02/22, issued 100 on 03/02/20;
// the correction's 20 on 03/02/25 leaves 0, on 03/02/15 it would leave -20 on 03/02/20.
TEST_F(Corrections, AReDatedSurplusCorrectionIsRefusedWhereItWouldTakeTheStockBelowZero)
{
    // Timeline: 100 received on 030212 and 20 on 030222, 100 issued on 030220, and the correction
    // issues 20 on 030225. All effective dates are set equal to the dates.
    addDocument("990.101", 1, "030212", "1.101", "1.101", 4);
    putRow("990.101", "990.101", goods, "100", "0");
    addDocument("991.101", 1, "030222", "1.101", "1.101", 4);
    putRow("991.101", "991.101", goods, "20", "0");
    addDocument("992.101", 101, "030220", "1.101", "1.101", 4);
    putRow("992.101", "992.101", goods, "0", "100");
    addDocument("901.101", 114, "030225");
    putRow("901.101", "901.101", goods, "0", "20");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = Date"));
    frmkasri &w = openOnDocument("frmSarak", "901.101");
    for (const char *day : {"030215", "030226"}) {
        SCOPED_TRACE(day);
        // 030215 is refused because issuing 20 before 030220 would take the stock below zero
        // there. 030226 is accepted.
        const bool refused = QLatin1String(day) == QLatin1String("030215");
        boxes.clear();
        press(*w.DV_aSanad(), datalib::CmdEdit);
        ASSERT_EQ(w.DV_aSanad()->State(), 2) << joined().toStdString();
        for (const char *field : {"Date", "MoaserDate"})
            w.DV_aSanad()->Fields()(QLatin1String(field)).setValue(QString::fromLatin1(day));
        press(*w.DV_aSanad(), datalib::CmdSave);
        const QString stored = column(key("901.101"), "MoaserDate");
        // The row's SanadMoaserDate follows the header. On refusal both keep 030225, so the header
        // and its rows are stored or refused together.
        const QString rowDay = dbvalue::toText(scalar(QStringLiteral("SELECT SanadMoaserDate FROM aRadifeSanad WHERE RadifeSanadSN = 901.101")));
        if (refused) {
            EXPECT_TRUE(joined().contains(kCorrStockIs + QStringLiteral("0"))) << joined().toStdString();
            EXPECT_EQ(stored, QStringLiteral("030225"));
            EXPECT_EQ(rowDay, QStringLiteral("030225"));
            press(*w.DV_aSanad(), datalib::CmdAbort);
        } else {
            EXPECT_EQ(w.DV_aSanad()->State(), 0) << joined().toStdString();
            EXPECT_EQ(stored, QString::fromLatin1(day));
            EXPECT_EQ(rowDay, QString::fromLatin1(day));
        }
    }
}

TEST_F(Corrections, ARepeatedGoodsCodeAsksOncePerOtherLine)
{
    addDocument("901.101", 14, "030220");
    // goods already stands on two lines (911.101 and 912.101), and other on one (913.101).
    putRow("911.101", "901.101", goods, "1", "0");
    putRow("912.101", "901.101", goods, "2", "0");
    putRow("913.101", "901.101", other, "3", "0");
    frmkasri &w = openOnDocument("frmkasri", "901.101");
    datalib::FlexGrid *grid = w.DV_aRadifeSanad()->FlexGrid();
    const int codeCol = grid->ColIndex(QStringLiteral("aKala_KalaID1"));
    ASSERT_GE(codeCol, 0);
    const struct {
        QList<int> answers;
        bool saved;
    } cases[] = {
        {{os::MbResultNo, os::MbResultYes}, false},
        {{os::MbResultYes, os::MbResultNo}, false},
        {{os::MbResultYes, os::MbResultYes}, true},
    };
    for (const auto &c : cases) {
        boxes.clear();
        for (const int a : c.answers)
            boxes.answer(a);
        addRowOnScreen(w, goods, QStringLiteral("4"));
        EXPECT_EQ(boxes.texts(), QStringList({kCorrRepeat, kCorrRepeat}));
        // The first box's flags are compared as a plain number.
        EXPECT_EQ(boxes.shown().value(0).flags, 1048868);
        EXPECT_EQ(rowsOf("901.101"), c.saved ? 4 : 3);
        if (!c.saved) {
            EXPECT_EQ(grid->Col(), codeCol);
            press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
        }
    }
    // Another goods item asks nothing.
    boxes.clear();
    // other stands on 913.101, so adding it again raises the question once.
    addRowOnScreen(w, other, QStringLiteral("1"));
    EXPECT_EQ(boxes.texts(), QStringList({kCorrRepeat}));
}

TEST_F(Corrections, TheStockBoxShowsWholeFiguresWithTheirSigns)
{
    // Stock figures for goods: 1234.4 received final, 5 received open, 2000 issued final and 3.4
    // issued open. The stock figure -769 equals 1234.4 - 2000 - 3.4, with the open receipt of 5
    // not counted.
    stockOf("1234.4");
    addDocument("902.101", 1, "030220");
    putRow("912.101", "902.101", goods, "5", "0");
    addDocument("903.101", 104, "030215", "1.101", "1.101", 4);
    putRow("913.101", "903.101", goods, "0", "2000");
    addDocument("901.101", 114, "030220");
    putRow("911.101", "901.101", goods, "0", "3.4");
    // Row 914.101 holds other with zero quantities, so every figure in its box is 0.
    putRow("914.101", "901.101", other, "0", "0");
    addDocument("904.101", 114, "030220");
    frmkasri &w = openOnDocument("frmSarak", "901.101");
    datalib::FlexGrid *grid = w.DV_aRadifeSanad()->FlexGrid();
    const int nameCol = grid->ColIndex(QStringLiteral("aKala_KalaID"));
    ASSERT_GE(nameCol, 0);
    const QString crlf = QStringLiteral("\r\n");
    const struct {
        const char *row;
        const char *figures[5];  // in final, in open, out final, out open, stock
    } cases[] = {
        {"911.101", {"1,234", "5", "2,000", "3", "-769"}},
        {"914.101", {"0", "0", "0", "0", "0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // The box reads the shown row's goods. Its name line is taken from the grid's cell in the
        // current row.
        showRow(*w.DV_aRadifeSanad(), key(c.row));
        boxes.clear();
        click(w.cmdMojoodi);
        ASSERT_EQ(boxes.shown().size(), 1);
        // Figures are shown whole with thousands separators, so 1234.4 becomes "1,234" and 3.4
        // becomes "3". Lines are separated by CR LF.
        const QString expected = QStringLiteral("نام : ") + grid->TextMatrix(grid->Row(), nameCol) + crlf + crlf +
                                 QStringLiteral("مقداروارده تاييد شده = ") + QLatin1String(c.figures[0]) + crlf +
                                 QStringLiteral("مقداروارده تاييد نشده = ") + QLatin1String(c.figures[1]) + crlf + crlf +
                                 QStringLiteral("مقدارصادره تاييد شده = ") + QLatin1String(c.figures[2]) + crlf +
                                 QStringLiteral("مقدارصادره تاييد نشده = ") + QLatin1String(c.figures[3]) + crlf + crlf +
                                 QStringLiteral("موجودي كالا = ") + QLatin1String(c.figures[4]) + crlf;
        EXPECT_EQ(boxes.shown().first().text, expected);
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("موجودي كالا "));
        EXPECT_EQ(boxes.shown().first().flags, 524288);
    }
    EXPECT_FALSE(grid->TextMatrix(grid->Row(), nameCol).isEmpty());
    // The refusal carries the sign and the fraction the box leaves out.
    boxes.clear();
    // The answer Yes goes to the repeat question, since 911.101 already holds goods. The stock
    // check then refuses the row with -769.
    boxes.answer(os::MbResultYes);
    addRowOnScreen(w, goods, QStringLiteral("1"));
    EXPECT_TRUE(joined().contains(kCorrStockIs + QStringLiteral("-769"))) << joined().toStdString();
    press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
    // A correction without rows shows nothing.
    showRow(*w.DV_aSanad(), key("904.101"));
    boxes.clear();
    click(w.cmdMojoodi);
    EXPECT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
}

// ------------------------------------------------------------------ finalising

TEST_F(Corrections, FinalisingCallsTheServerShowsItsAnswerAndReadsTheRecordAgain)
{
    // Stock is 10. 901.101 issues 4, 902.101 has no rows, 903.101 is sent to finance, 904.101 has
    // a row of 0, and 905.101 issues 1.
    stockOf("10");
    addDocument("901.101", 114, "030220");
    putRow("911.101", "901.101", goods, "0", "4");
    addDocument("902.101", 114, "030220");
    addDocument("903.101", 114, "030220");
    putRow("913.101", "903.101", goods, "0", "1");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE SanadSN = 903.101"));
    addDocument("904.101", 114, "030220");
    putRow("914.101", "904.101", goods, "0", "0");
    addDocument("905.101", 114, "030220");
    putRow("915.101", "905.101", goods, "0", "1");
    ProcedureSpy spy({QStringLiteral("_sp_ChangeSanadVaziat_6")});
    frmkasri &w = openOnDocument("frmSarak", "902.101");
    // No row, or sent to finance: nothing at all.
    for (const char *sanad : {"902.101", "903.101"}) {
        SCOPED_TRACE(sanad);
        showRow(*w.DV_aSanad(), key(sanad));
        boxes.clear();
        w.cmdChangeVaziat_Click();
        EXPECT_TRUE(spy.calls().isEmpty());
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
    EXPECT_FALSE(w.cmdChangeVaziat->isEnabled());
    // Refusals: the warning icon when the state comes back 1 (a row of 0), else the critical
    // one (another user finalised the correction since it was shown).
    const struct {
        const char *sanad;
        int flags;
        bool finalElsewhere;
    } refusals[] = {{"904.101", 48, false}, {"905.101", 16, true}};
    // The procedure is called as key|4|1. Flags 48 appear when the returned state stays 1, and 16
    // when another connection has already made it 4.
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.sanad);
        showRow(*w.DV_aSanad(), key(r.sanad));
        if (r.finalElsewhere)
            open("Vemak")->Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = ?"), {key(r.sanad)});
        boxes.clear();
        spy.clear();
        click(w.cmdChangeVaziat);
        EXPECT_EQ(spy.calls(), QStringList{QStringLiteral("_sp_ChangeSanadVaziat_6|%1|4|1").arg(QLatin1String(r.sanad))});
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().flags, r.flags);
        EXPECT_TRUE(boxes.shown().first().title.isEmpty());
        EXPECT_EQ(column(key(r.sanad), "Vaziyat"), r.finalElsewhere ? QStringLiteral("4") : QStringLiteral("1"));
        // Read again: what the server holds.
        EXPECT_EQ(w.opnVaziyat4->isChecked(), r.finalElsewhere);
    }
    // A procedure that fails: its message, then the record read again.
    showRow(*w.DV_aSanad(), key("901.101"));
    {
        // The failing procedure lasts only for this block. Tozih is changed behind the screen, so
        // the value shown afterwards proves the record was read again.
        FailingProcedure failing(QStringLiteral("_sp_ChangeSanadVaziat_6"), QStringLiteral("ارتباط با سرور قطع شد"));
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Tozih = N'خوانده شد' WHERE SanadSN = 901.101"));
        boxes.clear();
        click(w.cmdChangeVaziat);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("ارتباط با سرور قطع شد"))) << joined().toStdString();
        EXPECT_EQ(boxes.shown().first().flags, 16);
        EXPECT_EQ(dbvalue::toText(w.DV_aSanad()->Fields()(QStringLiteral("Tozih")).Value()), QStringLiteral("خوانده شد"));
        EXPECT_EQ(column(key("901.101"), "Vaziyat"), QStringLiteral("1"));
    }
    // Finalised: read-only, printable with the print item at exactly 8.
    boxes.clear();
    // The procedure is registered again here, and 901.101 issues 4 against a stock of 10, so
    // finalising succeeds with no box.
    click(w.cmdChangeVaziat);
    EXPECT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
    EXPECT_EQ(column(key("901.101"), "Vaziyat"), QStringLiteral("4"));
    EXPECT_TRUE(w.opnVaziyat4->isChecked());
    EXPECT_FALSE(offered(*w.DV_aSanad(), datalib::CmdEdit));
    EXPECT_FALSE(offered(*w.DV_aSanad(), datalib::CmdDelete));
    EXPECT_TRUE(offered(*w.DV_aSanad(), datalib::CmdPrint));
    EXPECT_FALSE(offered(*w.DV_aRadifeSanad(), datalib::CmdNew));
    EXPECT_FALSE(offered(*w.DV_aRadifeSanad(), datalib::CmdEdit));
    EXPECT_FALSE(offered(*w.DV_aRadifeSanad(), datalib::CmdDelete));
    EXPECT_FALSE(w.cmdChangeVaziat->isEnabled());
    // Sending to finance is not done here.
    ASSERT_TRUE(w.cmdErsal->isEnabled());
    spy.clear();
    boxes.clear();
    click(w.cmdErsal);
    EXPECT_TRUE(spy.calls().isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(column(key("901.101"), "VaziyateMali").isEmpty());
    EXPECT_EQ(column(key("901.101"), "Vaziyat"), QStringLiteral("4"));
}

// ------------------------------------------------------------------ printing

TEST_F(Corrections, PrintingHandsTheReportManagerTheKeyAndTheScreensType)
{
    // The recording manager stands in the session, so each print adds a line instead of showing a
    // report.
    auto spy = std::make_shared<CorrectionReports>();
    core::session().gReportMan = spy;
    for (const auto &[screen, sanad, type] :
         {std::tuple{"frmkasri", "14.101", "14"}, std::tuple{"frmSarak", "29001.101", "114"}}) {
        SCOPED_TRACE(screen);
        frmkasri &w = openOnDocument(screen, sanad);
        // A print line is report|procedure|key|type, where the type is the screen's: 14 or 114.
        const QString expected =
            QStringLiteral("ResidOrHavaleh|spr_ResidOrHavaleh|") + QLatin1String(sanad) + u'|' + QLatin1String(type);
        spy->shown.clear();
        press(*w.DV_aSanad(), datalib::CmdPrint);
        press(*w.DV_aRadifeSanad(), datalib::CmdPrint);
        EXPECT_EQ(spy->shown, QStringList({expected, expected}));
        // A type the combo does not list: the rows still print under the screen's own type.
        w.dcbTarakoneshID->setBoundText(999);
        spy->shown.clear();
        press(*w.DV_aSanad(), datalib::CmdPrint);
        press(*w.DV_aRadifeSanad(), datalib::CmdPrint);
        EXPECT_EQ(spy->shown, QStringList{expected});
        EXPECT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
    }
    // The manager was initialised at least four times across the two screens.
    EXPECT_GE(spy->inits, 4);
    core::session().gReportMan.reset();

    // The print-out itself, read back from its PDF.
    auto manager = std::make_shared<dataview::CReportMan>();
    manager->DefineConnection(core::session().gConnection);
    manager->SetUserID(1, false, QStringLiteral("12"), QStringLiteral("شركت نمونه"), QString());
    core::session().gReportMan = manager;
    TempDir dir;
    frmkasri &w = openOnDocument("frmSarak", "29001.101");
    press(*w.DV_aSanad(), datalib::CmdPrint);
    ASSERT_EQ(manager->openReports().size(), 1);
    reportman::PdfExport pdf;
    pdf.setFileName(dir.file(QStringLiteral("sarak.pdf")));
    pdf.Export(manager->openReports().last()->pages());
    // pdftotext with -layout writes the text to stdout. The text must hold the correction's
    // number, the goods code of 4.101, 2.5, and the quantity caption.
    const QString text = reportman::test::readable(reportman::test::runProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
    const QString number = column(key("29001.101"), "Shomareh");
    const QString code = dbvalue::toText(scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 4.101")));
    for (const QString &expected : {number, code, QStringLiteral("2.5"), QStringLiteral("مقدار صادره")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    manager->Done();
    core::session().gReportMan.reset();
}

}  // namespace

namespace {

// ------------------------------------------------------------------ two programs

const char *const kCorrFolderVariable = "VEMAK_CORRECTION_FOLDER";
// These variables carry the data folder, the correction and the goods from the parent to each
// child program.
const char *const kCorrSanadVariable = "VEMAK_CORRECTION_SANAD";
const char *const kCorrGoodsVariable = "VEMAK_CORRECTION_GOODS";
const char kCorrLastStockRole[] = "correction-rows-last-stock";

// Another program with the surplus screen open on the test's data folder.
class CorrectionProgram : public Corrections {
public:
    // An empty body lets the fixture be built outside a gtest run. start() calls SetUp itself.
    void TestBody() override {}
    frmkasri &start()
    {
        SetUp();
        core::SessionState &s = core::session();
        // Keeps references to the connections SetUp opened while the session is pointed at the
        // parent's folder.
        ownConnections = {s.gCommonConnection, s.gConnection};
        // Access is unloaded before the connections change and refreshed after, so rights are read
        // from the new database.
        session::frmAccess::Unload();
        // Both connections open the parent's folder through the embedded server, so the two
        // children share one warehouse.
        const QString server = QStringLiteral("embedded:") + qEnvironmentVariable(kCorrFolderVariable);
        s.gCommonConnection = datalib::NewConnection(server, QStringLiteral("Common"), QStringLiteral("kuzprogrammer"), QString());
        s.gCommonConnection->OpenConnection();
        s.gConnection = datalib::NewConnection(server, QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        s.gConnection->OpenConnection();
        s.gConnection->setCreateSetSNTrigger(true);
        core::DefineFieldCaptions(*s.gConnection);
        session::frmAccess::instance().RefreshAccess();
        goods = qEnvironmentVariable(kCorrGoodsVariable).toLatin1();
        sanad = qEnvironmentVariable(kCorrSanadVariable).toLatin1();
        return openOnDocument("frmSarak", sanad.constData());
    }
    void end() { TearDown(); }
    // A surplus row of 10 typed and saved: the rows the correction then holds and what the
    // boxes said.
    QString save(frmkasri &w)
    {
        boxes.clear();
        addRowOnScreen(w, goods, QStringLiteral("10"));
        return QStringLiteral("%1 %2").arg(rowsOf(sanad.constData())).arg(joined());
    }
    QByteArray sanad;
    std::vector<std::shared_ptr<datalib::Connection>> ownConnections;
};

int correctionLastStockRole()
{
    CorrectionProgram p;
    frmkasri &w = p.start();
    // The child says "ready" and waits for "go", and returns 1 on any other line. The parent can
    // then start both saves only after both screens are open.
    test::tellParent("ready");
    if (test::readParentLine() != "go")
        return 1;
    test::tellParent(QString(QStringLiteral("stored ") + p.save(w)).toStdString());
    p.end();
    return 0;
}
// Registers the role by name, so a LineChild started with that role runs correctionLastStockRole.
const test::ChildRoleRegistration kCorrLastStock(kCorrLastStockRole, correctionLastStockRole);

TEST_F(Corrections, TwoProgramsTakingTheLastStockInSurplusRowsStoreOne)
{
    // Stock is 10, and each child adds a surplus row of 10 to its own correction, 901.101 or
    // 902.101.
    stockOf("10");
    addDocument("901.101", 114, "030220");
    addDocument("902.101", 114, "030220");
    const auto environment = [this](const char *sanad) {
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(kCorrFolderVariable), folder.path());
        env.insert(QString::fromLatin1(kCorrGoodsVariable), QString::fromLatin1(goods));
        env.insert(QString::fromLatin1(kCorrSanadVariable), QString::fromLatin1(sanad));
        return env;
    };
    test::LineChild first(QString::fromLatin1(kCorrLastStockRole), environment("901.101"));
    ASSERT_FALSE(first.waitFor(QStringLiteral("ready")).isEmpty()) << first.output();
    test::LineChild second(QString::fromLatin1(kCorrLastStockRole), environment("902.101"));
    ASSERT_FALSE(second.waitFor(QStringLiteral("ready")).isEmpty()) << second.output();
    first.send(QStringLiteral("go"));
    second.send(QStringLiteral("go"));
    const QStringList answers{first.waitFor(QStringLiteral("stored")), second.waitFor(QStringLiteral("stored"))};
    EXPECT_TRUE(first.finish()) << first.output();
    EXPECT_TRUE(second.finish()) << second.output();
    // Exactly one answer is "stored 1" with no box text, and the other is "stored 0" with the
    // stock-is-0 message. Only one row exists in all.
    ASSERT_EQ(answers.filter(QRegularExpression(QStringLiteral("^stored 1 *$"))).size(), 1) << answers.join(u'\n').toStdString();
    const QString refused = answers.filter(QRegularExpression(QStringLiteral("^stored 0 "))).value(0);
    EXPECT_TRUE(refused.contains(kCorrStockIs + QStringLiteral("0"))) << answers.join(u'\n').toStdString();
    EXPECT_EQ(rowsOf("901.101") + rowsOf("902.101"), 1);
}

// ------------------------------------------------------------------ two clerks

// Clerk A has a temporary correction on screen; clerk B makes it final from another program.
// A's save of the header's edit and A's delete of the header are refused with the screen's
// final-document message, and the stored correction stays as B left it.
TEST_F(Corrections, ACorrectionMadeFinalByAnotherClerkIsNeitherChangedNorDeleted)
{
    // The second clerk writes through its own connection to the same folder.
    SecondClerk b(folder.server());
    const auto makeFinal = [&b](const char *sanad) {
        b.execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = ?"), {key(sanad)});
    };
    const struct {
        const char *screen;
        qint32 type;
        const char *sanad;
        bool remove;  // else: Edit, B finalises, A saves
    } cases[] = {
        {"frmkasri", 14, "901.101", false},
        {"frmkasri", 14, "902.101", true},
        {"frmSarak", 114, "903.101", false},
        {"frmSarak", 114, "904.101", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sanad);
        addDocument(c.sanad, c.type, "030220");
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Tozih = N'پيش از' WHERE SanadSN = ?"), {key(c.sanad)});
        // The row key is the header key with "90" replaced by "95", so 901.101 gets the row
        // 951.101.
        putRow(QByteArray(c.sanad).replace("90", "95").constData(), c.sanad, goods, "1", "1");
        frmkasri &w = openOnDocument(c.screen, c.sanad);
        dataview::CXDataView &header = *w.DV_aSanad();
        boxes.clear();
        // To delete, B finalises before A presses Delete. To edit, B finalises after A's Edit and
        // before A's Save.
        if (c.remove) {
            makeFinal(c.sanad);
            boxes.answer(os::MbResultYes);
            press(header, datalib::CmdDelete);
        } else {
            press(header, datalib::CmdEdit);
            ASSERT_EQ(header.State(), 2) << joined().toStdString();
            header.Fields()(QStringLiteral("Tozih")).setValue(QStringLiteral("پس از"));
            makeFinal(c.sanad);
            press(header, datalib::CmdSave);
        }
        EXPECT_TRUE(joined().contains(QStringLiteral("سند نهايي شده است . نمي توان آنرا اصلاح كرد"))) << joined().toStdString();
        EXPECT_EQ(column(key(c.sanad), "Vaziyat"), QStringLiteral("4"));
        EXPECT_EQ(column(key(c.sanad), "Tozih"), QStringLiteral("پيش از"));
        EXPECT_EQ(rowsOf(c.sanad), 1);
        // A refused save can leave the header in edit, so Abort brings it back to state 0 before
        // the next case.
        if (header.State() != 0)
            press(header, datalib::CmdAbort);
    }
}

// Clerk A has a temporary correction of two rows on screen; clerk B, from another program,
// changes one of its rows, adds one or removes one. A's delete of the correction, which takes
// its rows with it, is refused once with the changed-row words, and B's rows stay as B left
// them and are shown. A's own row save is A's: the delete goes after it, and without B it goes.
TEST_F(Corrections, ACorrectionIsDeletedOnlyWhileItsRowsStandAsTheWindowReadThem)
{
    enum Step { Nothing, OwnSave };
    // In each change, %1 stands for the screen's quantity column, and the texts are compared by
    // pointer to pick the checks below.
    const char *const changed = "UPDATE aRadifeSanad SET %1 = 7 WHERE RadifeSanadSN = 952.101";
    const char *const added = "INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, %1) "
                              "SELECT 953.101, SanadID, KalaID, 3 FROM aRadifeSanad WHERE RadifeSanadSN = 951.101";
    const char *const removed = "DELETE FROM aRadifeSanad WHERE RadifeSanadSN = 952.101";
    const char *const card = "INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, SanadID, RadifeSanadID, KalaID, ShomarehKart, "
                             "MeghdareVaredeh, IUserId) SELECT 980.101, SanadID, RadifeSanadSN, KalaID, 980, 1, 2 "
                             "FROM aRadifeSanad WHERE RadifeSanadSN = 952.101";
    const struct {
        const char *what;
        const char *change;  // B's, %1 the screen's quantity column; nullptr: no second clerk
        Step before;         // what A does after B's change, before the delete
        qint64 rowsKept;     // 0: the correction went with its rows
    } cases[] = {
        {"no second clerk", nullptr, Nothing, 0},
        {"row 952 changed to 7", changed, Nothing, 2},
        {"a row added", added, Nothing, 3},
        {"row 952 removed", removed, Nothing, 1},
        {"a card made on row 952", card, Nothing, 2},
        {"A's own row save", nullptr, OwnSave, 0},
        {"row 952 changed to 7, then A's own save of row 951", changed, OwnSave, 2},
    };
    SecondClerk b(folder.server());
    stockOf("10");
    // in is true for type 14, and it decides which quantity column holds the 1 in both rows.
    for (const documents::CorrectionKind *kind : {&documents::kShortageCorrection, &documents::kSurplusCorrection}) {
        const QString quantity = QLatin1String(kind->quantityField);
        const bool in = kind->type == 14;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(kind->screenName) + ": " + c.what);
            // The correction is deleted first, since a case that refuses the delete leaves 901.101
            // stored.
            warehouse().Execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 901.101"));
            addDocument("901.101", kind->type, "030220");
            putRow("951.101", "901.101", goods, in ? "1" : "0", in ? "0" : "1");
            putRow("952.101", "901.101", other, in ? "1" : "0", in ? "0" : "1");
            frmkasri &w = openOnDocument(kind->screenName, "901.101");
            dataview::CXDataView &header = *w.DV_aSanad();
            dataview::CXDataView &rows = *w.DV_aRadifeSanad();
            ASSERT_EQ(rows.DataRows(), 2);
            if (c.change)
                b.execute(QString::fromLatin1(c.change).replace(QStringLiteral("%1"), quantity));
            // A's own edit of 951.101 to 2 must store. After that, the delete still goes when B
            // changed nothing and is refused when B changed 952.101.
            if (c.before == OwnSave) {
                showRow(rows, key("951.101"));
                press(rows, datalib::CmdEdit);
                rows.Fields()(quantity).setValue(QStringLiteral("2"));
                boxes.clear();
                press(rows, datalib::CmdSave);
                ASSERT_EQ(rows.State(), 0) << joined().toStdString();
                ASSERT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM aRadifeSanad WHERE RadifeSanadSN = 951.101")
                                                     .arg(quantity))),
                          QStringLiteral("2"));
            }
            boxes.clear();
            boxes.answer(os::MbResultYes);
            press(header, datalib::CmdDelete);
            EXPECT_EQ(rowsOf("901.101"), c.rowsKept);
            if (c.rowsKept == 0) {
                // Only the delete question is shown, and the header is gone.
                EXPECT_EQ(boxes.texts().size(), 1) << joined().toStdString();
                EXPECT_TRUE(column(key("901.101"), "SanadSN").isEmpty());
                screens.clear();
                continue;
            }
            // The question, then one refusal; B's rows as B left them, and shown.
            ASSERT_EQ(boxes.texts().size(), 2) << joined().toStdString();
            EXPECT_EQ(boxes.texts()[1], datalib::kStaleRowMessage);
            EXPECT_EQ(column(key("901.101"), "SanadSN"), QStringLiteral("901.101"));
            EXPECT_EQ(rows.DataRows(), c.rowsKept);
            if (c.change == changed)
                EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM aRadifeSanad WHERE RadifeSanadSN = 952.101")
                                                     .arg(quantity))),
                          QStringLiteral("7"));
            if (c.change == card)
                EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1 WHERE RadifeSanadID = 952.101")).toLongLong(), 1);
            if (c.change == added)
                EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM aRadifeSanad WHERE RadifeSanadSN = 953.101")
                                                     .arg(quantity))),
                          QStringLiteral("3"));
            screens.clear();
        }
    }
}

// ------------------------------------------------------------------ the corpus

// The two screens' texts on the demo folder with the factory's warehouse and its
// administrator: the list filters find the demo's corrections, the look-up conditions give
// their lists, the fields and the order run on their views.
TEST(CorrectionCorpus, TheCorrectionScreensTextsRunOnTheDemoFolder)
{
    // Skips when no corpus is present. The demo folder is opened on the Vemak database without a
    // user.
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.owner != u"frmkasri" && entry.owner != u"frmSarak")
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        QString text = entry.text;
        // Session placeholders become warehouse 1.101 and user 1 before concreteText fills the
        // entry's other values.
        text.replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101")).replace(QStringLiteral("{gUserID}"), QStringLiteral("1"));
        text = test::concreteText(test::CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, text});
        // Texts naming aRadifeSanad or Kala (in any case) run on the rows table, and all others on
        // the headers.
        const bool rows = text.contains(QStringLiteral("aRadifeSanad")) || text.contains(QStringLiteral("Kala"), Qt::CaseInsensitive);
        datalib::DataViewEngine view(*conn);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(rows ? QStringLiteral("aRadifeSanad") : QStringLiteral("aSanad"));
        ++ran;
        // Fields are added to the view, order texts are set as the order, and texts starting with
        // "aSanad." become the WHERE. The rest are combo conditions.
        if (entry.kind == u"field") {
            // The goods' own columns come through the rows' goods look-up, as on the screens.
            if (rows && !text.startsWith(QStringLiteral("KalaID")))
                view.addField(QStringLiteral("KalaID"), datalib::parseControlKind(QStringLiteral("DataCombo")));
            view.addField(text);
        } else if (entry.kind == u"orderby") {
            view.setSQLOrderBy(text);
        } else if (text.trimmed().startsWith(QStringLiteral("aSanad."))) {
            view.setSQLWhere(text);
        } else {
            // The combo field is picked by the text: NoeVemakSN goes to the warehouse type, akala
            // to goods, and anything else to the type.
            const QString field = text.contains(QStringLiteral("NoeVemakSN"))  ? QStringLiteral("NoeVemakID")
                                  : text.contains(QStringLiteral("akala"))      ? QStringLiteral("KalaID")
                                                                                : QStringLiteral("TarakoneshID");
            datalib::DvField &f = view.addField(field, datalib::parseControlKind(QStringLiteral("DataCombo")));
            f.setComboWhereCondition(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            f.RefreshCombo();
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            // The condition must give a non-empty list on the demo folder.
            EXPECT_FALSE(f.comboList().isEmpty());
            continue;
        }
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        EXPECT_GT(view.DataRows(), 0);
    }
    // Exactly 24 entries from the two screens ran, so an entry added to or dropped from the corpus
    // is noticed.
    EXPECT_EQ(ran, 24);
}

}  // namespace
