// The procurement access of a counterparty, opened as the base-information screen opens it
// (through the main window's operation) on a copy of the demo folder: its two failure
// messages, only the contractor's rows, the contractor key on every save, a new row's
// status, leaving with a row new or edited (Escape, the close button), a user who may only
// look, and the contractor button of the base-information screen.

#include "BaseInfoFixture.h"

#include "basedata/frmCodes.h"
#include "basedata/frmPeymankarDededizer.h"
#include "mainwindow/OneWindow.h"

#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace vemak;
using namespace vemak::test;
using basedata::frmPeymankarDededizer;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

const QString kNoConnection = QStringLiteral("خطادر برقراري اتصال با تداركات");
const QString kNoContractor = QStringLiteral("خطادر پيدا كردن پيمانكار اين طرف سند");

class frmPeymankarDededizerTest : public BaseInfoScreenTest {
protected:
    // Opens the screen for a counterparty through the main window; `whileOpen` runs while the
    // screen waits modally, then the screen is closed as a user closes it. Returns whether
    // the screen was shown.
    bool openFor(double counterparty, const std::function<void(frmPeymankarDededizer &)> &whileOpen = {},
                 const std::function<void()> &open = {})
    {
        bool shown = false;
        // A timer of this call only: when no screen shows, it must not act in a later one.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *w = qobject_cast<frmPeymankarDededizer *>(QApplication::activeModalWidget());
            if (!w)
                return;
            shown = true;
            if (whileOpen)
                whileOpen(*w);
            w->close();
        });
        timer.start(0);
        if (open)
            open();
        else
            mainwindow::ShowPeymankarDededizer(counterparty);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shown;
    }
    static dataview::CXDataView &dv(frmPeymankarDededizer &w) { return *w.DataViewDededizerXPeymankar(); }
    int links(const QString &condition)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Dededizer..tDededizerXPeymankar WHERE ") + condition).toInt();
    }
};

TEST_F(frmPeymankarDededizerTest, WithoutAProcurementConnectionOrAContractorTheScreenIsNotShown)
{
    const struct {
        const char *what;
        const char *location;
        const char *setUp;  // a change of the demo's connection definitions; nullptr: none
        double counterparty;
        QStringList texts;  // the messages in order; empty: the library's own first
        QString last;
    } cases[] = {
        {"a location without the definition", "2.101", nullptr, 11.101, {QStringLiteral("Connections not defined"), kNoConnection},
         kNoConnection},
        {"a definition whose database is missing", "1.101",
         "UPDATE uConnection SET DatabaseName = 'Tadarokat' WHERE ConnectionKey = 'Dededizer'", 11.101, {}, kNoConnection},
        {"a company unit, which has no contractor", "1.101", nullptr, 1.101, {kNoContractor}, kNoContractor},
        {"no counterparty at all", "1.101", nullptr, 0, {kNoContractor}, kNoContractor},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        core::session().gLocationSN = dec(c.location);
        if (c.setUp)
            core::session().gCommonConnection->Execute(QString::fromLatin1(c.setUp));
        boxes.clear();
        EXPECT_FALSE(openFor(c.counterparty));
        if (!c.texts.isEmpty()) {
            EXPECT_EQ(boxes.texts(), c.texts);
        }
        ASSERT_FALSE(boxes.shown().isEmpty());
        const os::MessageRequest &last = boxes.shown().last();
        EXPECT_EQ(last.text, c.last);
        EXPECT_TRUE(last.systemBox) << "the plain system box";
        EXPECT_EQ(last.flags, os::MbOkOnly);
        EXPECT_EQ(last.title, QString());
        EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmPeymankarDededizer")), nullptr) << "the screen is gone";
        if (c.setUp)
            core::session().gCommonConnection->Execute(
                QStringLiteral("UPDATE uConnection SET DatabaseName = 'Dededizer' WHERE ConnectionKey = 'Dededizer'"));
    }
}

TEST_F(frmPeymankarDededizerTest, OnlyTheContractorsRowsAreListedAndEverySaveKeepsTheContractor)
{
    const int before = links(QStringLiteral("1 = 1"));
    ASSERT_TRUE(openFor(11.101, [&](frmPeymankarDededizer &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("دسترسي طرف سند وماک به تداركات"));
        EXPECT_EQ(w.Frame1->title(), QStringLiteral("تعلق پيمانكار به تداركات"));
        EXPECT_EQ(w.PeymankarID(), dec("11.111"));
        dataview::CXDataView &v = dv(w);
        EXPECT_EQ(v.TableName(), QStringLiteral("tDededizerXPeymankar"));
        EXPECT_EQ(v.SQLWhere(), QStringLiteral(" PeymankarID = 11.111"));
        EXPECT_EQ(v.AccessRight(), 15);
        ASSERT_EQ(v.DataRows(), links(QStringLiteral("PeymankarID = 11.111")));
        ASSERT_EQ(v.DataRows(), 3);
        datalib::FlexGrid &g = *v.FlexGrid();
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(dbvalue::toText(v.DataView().engine().cellValue(row - 1, g.ColIndex(QStringLiteral("PeymankarID")) - 1)),
                      QStringLiteral("11.111"));
        EXPECT_TRUE(g.ColHidden(g.ColIndex(QStringLiteral("PeymankarID"))));

        // A new row: the contractor and the status "active" come with it.
        ASSERT_TRUE(typeInCell(g, entryRow(v), QStringLiteral("Tozih"), QStringLiteral("قرارداد تازه")));
        ASSERT_EQ(v.State(), 1);
        EXPECT_EQ(dbvalue::toText(v.Fields()(QStringLiteral("PeymankarID")).Value()), QStringLiteral("11.111"));
        EXPECT_EQ(v.Fields()(QStringLiteral("Res2f")).Text(), QStringLiteral("فعال"));
        int unitColumn = -1;
        for (int col = 1; col < g.Cols(); ++col) {
            if (g.ColKey(col).endsWith(QStringLiteral("_DededizerID"), Qt::CaseInsensitive))
                unitColumn = col;
        }
        ASSERT_GE(unitColumn, 0);
        ASSERT_TRUE(retypeCell(g, g.Row(), g.ColKey(unitColumn), QStringLiteral("خريد")));
        EXPECT_EQ(dbvalue::toText(v.Fields()(QStringLiteral("DededizerID")).Value()), QStringLiteral("3.111"));
        press(v, CmdSave);
        ASSERT_EQ(v.State(), 0) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(v.DataRows(), 4);

        // An edited row is saved under the contractor whatever its hidden column held.
        showRow(v, key("4.111"));
        press(v, CmdEdit);
        v.Fields()(QStringLiteral("PeymankarID")).setValue(key("12.111"));
        v.Fields()(QStringLiteral("Res2f")).setValue(1);
        press(v, CmdSave);
        ASSERT_EQ(v.State(), 0) << boxes.texts().join(u'|').toStdString();
    }));
    EXPECT_EQ(links(QStringLiteral("1 = 1")), before + 1);
    EXPECT_EQ(links(QStringLiteral("PeymankarID = 11.111 AND Tozih = N'قرارداد تازه' AND Res2f = 1 AND DededizerID = 3.111")), 1);
    EXPECT_EQ(links(QStringLiteral("DededizerXPeymankarSN = 4.111 AND PeymankarID = 11.111 AND Res2f = 1")), 1);
    EXPECT_EQ(links(QStringLiteral("PeymankarID = 12.111")), 1) << "the other contractor's rows are untouched";
    EXPECT_EQ(logLines(QStringLiteral("tDededizerXPeymankar")).size(), 0) << "nothing goes to the audit log";
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// Leaving the dialog while a row is new or edited, by Escape (the dialog's own way out, which
// passes by the window's close) or by its close button: the question every screen asks, and
// each answer as the user gives it. A kept dialog waits on with the row as typed.
TEST_F(frmPeymankarDededizerTest, LeavingWithARowNewOrEditedAsksYesSavesNoDropsCancelKeeps)
{
    const QString typed = QStringLiteral("قرارداد تمديد شده");
    const QString tooLong(251, QChar(u'ب'));  // the remark's column holds 250
    const struct {
        bool escape;   // else the window's close button
        bool newRow;   // else the remark of 4.111 is edited
        int answer;
        bool refused;  // the remark typed is too long: the save is refused
    } cases[] = {
        {true, true, os::MbResultYes, false},     {true, true, os::MbResultNo, false},
        {true, true, os::MbResultCancel, false},  {true, true, os::MbResultYes, true},
        {true, false, os::MbResultYes, false},    {true, false, os::MbResultNo, false},
        {true, false, os::MbResultCancel, false}, {true, false, os::MbResultYes, true},
        {false, true, os::MbResultYes, false},    {false, true, os::MbResultNo, false},
        {false, false, os::MbResultCancel, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.escape ? "Escape, " : "close, ") + (c.newRow ? "new, " : "edited, ") +
                     std::to_string(c.answer) + (c.refused ? ", too long" : ""));
        warehouse().Execute(QStringLiteral("DELETE FROM Dededizer..tDededizerXPeymankar WHERE (Tozih = ? OR LEN(Tozih) > 250) "
                                           "AND DededizerXPeymankarSN <> 4.111"),
                            {typed});
        warehouse().Execute(
            QStringLiteral("UPDATE Dededizer..tDededizerXPeymankar SET Tozih = N'قرارداد پايان يافته' WHERE DededizerXPeymankarSN = 4.111"));
        const int before = links(QStringLiteral("1 = 1"));
        const QString text = c.refused ? tooLong : typed;
        const bool closes = c.answer == os::MbResultNo || (c.answer == os::MbResultYes && !c.refused);
        const bool stored = c.answer == os::MbResultYes && !c.refused;
        boxes.clear();
        ASSERT_TRUE(openFor(11.101, [&](frmPeymankarDededizer &w) {
            dataview::CXDataView &v = dv(w);
            datalib::FlexGrid &g = *v.FlexGrid();
            ASSERT_TRUE(c.newRow ? typeInCell(g, entryRow(v), QStringLiteral("Tozih"), text)
                                 : retypeCell(g, gridRowOf(v, key("4.111")), QStringLiteral("Tozih"), text));
            const int state = v.State();
            ASSERT_EQ(state, c.newRow ? 1 : 2);
            boxes.answer(c.answer);
            if (c.escape)
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                w.close();

            ASSERT_FALSE(boxes.shown().isEmpty());
            EXPECT_EQ(boxes.shown().first().text, QStringLiteral("تغييرات ذخيره شود؟"));
            EXPECT_EQ(boxes.shown().first().title, w.windowTitle());
            EXPECT_EQ(w.isVisible(), !closes);
            if (closes) {
                EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
                return;
            }
            // Kept (Cancel, or a save refused after saying why): the row is still being
            // entered or edited with what was typed.
            EXPECT_EQ(v.State(), state);
            EXPECT_EQ(v.Fields()(QStringLiteral("Tozih")).Text(), text);
            EXPECT_EQ(boxes.shown().size(), c.refused ? 2 : 1) << boxes.texts().join(u'|').toStdString();
            // The user gives up on the row: No drops it and the dialog goes.
            boxes.clear();
            boxes.answer(os::MbResultNo);
            QTest::keyClick(&w, Qt::Key_Escape);
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("تغييرات ذخيره شود؟")});
            EXPECT_FALSE(w.isVisible());
        }));
        EXPECT_EQ(links(QStringLiteral("1 = 1")), before + (c.newRow && stored ? 1 : 0));
        EXPECT_EQ(links(QStringLiteral("Tozih = N'قرارداد تمديد شده'")), stored ? 1 : 0);
        EXPECT_EQ(links(QStringLiteral("DededizerXPeymankarSN = 4.111 AND Tozih = N'قرارداد پايان يافته'")),
                  !c.newRow && stored ? 0 : 1);
        EXPECT_EQ(links(QStringLiteral("LEN(Tozih) > 250")), 0);
    }
}

TEST_F(frmPeymankarDededizerTest, AUserWithTheViewRightAloneSeesTheRowsOnly)
{
    loginAs(2, QString::fromUtf8(kFactory));
    ASSERT_TRUE(openFor(12.101, [&](frmPeymankarDededizer &w) {
        dataview::CXDataView &v = dv(w);
        EXPECT_EQ(v.AccessRight(), 8);
        EXPECT_EQ(v.DataRows(), 1);
        EXPECT_FALSE(offered(v, CmdNew));
        EXPECT_FALSE(offered(v, CmdEdit));
        EXPECT_FALSE(offered(v, CmdDelete));
        EXPECT_FALSE(typeInCell(*v.FlexGrid(), 1, QStringLiteral("Tozih"), QStringLiteral("x")));
        EXPECT_EQ(v.State(), 0);
    }));
}

TEST_F(frmPeymankarDededizerTest, TheContractorButtonOfTheBaseInformationScreenOpensItForTheCurrentCounterparty)
{
    std::unique_ptr<basedata::frmCodes> codes(static_cast<basedata::frmCodes *>(core::createScreen(QStringLiteral("frmCodes"))));
    codes->setAttribute(Qt::WA_DeleteOnClose, false);
    core::loadScreen(codes.get());
    codes->show();
    QApplication::processEvents();
    showRow(*codes->DataView(), key("12.101"));
    bool hourglassWhileWaiting = true;
    ASSERT_TRUE(openFor(
        0,
        [&](frmPeymankarDededizer &w) {
            EXPECT_EQ(w.PeymankarID(), dec("12.111"));
            EXPECT_EQ(dv(w).DataRows(), 1);
            hourglassWhileWaiting = QApplication::overrideCursor() != nullptr;
        },
        [&] { QTest::mouseClick(codes->Command1, Qt::LeftButton); }));
    EXPECT_FALSE(hourglassWhileWaiting) << "the screen waits for the user with the ordinary pointer";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is off again";
    EXPECT_EQ(codes->CurrentTabCode(), 32);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

}  // namespace
