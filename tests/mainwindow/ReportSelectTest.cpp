// The report list on the demo folder: "_sp_Reports" per group, the two kinds with their
// captions and places, the catalogue's own columns for the users who keep it, and the choice
// of a report asked of the report manager and logged each time.

#include "core/FieldCaptions.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "mainwindow/CatalogueReports.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/MenuTreeSupport.h"
#include "mainwindow/OneWindow.h"
#include "mainwindow/frmReportSelect.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace vemak;
using namespace vemak::test;
using namespace vemak::mainwindow;

namespace {

const QString kBaseCaption = QStringLiteral("اسامي گزارش هاي");
const QString kQuantitySuffix = QStringLiteral(" مقداري");
const QString kMoneySuffix = QStringLiteral(" ريالي");

class ReportSelect : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        core::clearScreenRegistry();
        setMenuBuilder(buildMenuTree);
        setLauncherWords(QStringLiteral("1"), kAdminPassword);
        makeWindow().show();
        closeLists();
        boxes.clear();
    }
    void TearDown() override
    {
        closeLists();
        MainWindowTest::TearDown();
        core::clearScreenRegistry();
    }

    void closeLists()
    {
        if (window)
            window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmReportSelect *open(qint32 kind)
    {
        ShowReportList(kind);
        return qobject_cast<frmReportSelect *>(core::findLoadedScreen(kReportListScreen, kind));
    }

    static QStringList column(datalib::FlexGrid *grid, const char *name)
    {
        QStringList values;
        const int col = grid->ColIndex(QString::fromLatin1(name));
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            values << grid->TextMatrix(row, col);
        return values;
    }
};

TEST_F(ReportSelect, TheProcedureGivesTheReportsOfAGroupInCatalogueOrder)
{
    const struct {
        qint16 group;
        int rows;
        const char *first;
        const char *last;
    } cases[] = {{28, 14, "ViewSarjam", "ResidhaRozaneh"}, {45, 10, "ViewSarjamRiali", "VemakGardaniRiali"}, {7, 0, "", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        datalib::Recordset rs = core::session().gConnection->SPRecordset(
            QStringLiteral("_sp_Reports"), {datalib::SpArg::in(c.group, DbType::Int16)});
        ASSERT_EQ(rs.fieldCount(), 4);
        EXPECT_EQ((QStringList{rs.fieldName(0), rs.fieldName(1), rs.fieldName(2), rs.fieldName(3)}),
                  (QStringList{"ReportSN", "Name", "Dsc", "Disabled"}));
        ASSERT_EQ(rs.recordCount(), c.rows);
        if (c.rows == 0)
            continue;
        QStringList names;
        Decimal previous;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            names << rs.value(u"Name").toString();
            const Decimal sn = dbvalue::toDecimal(rs.value(u"ReportSN")).value_or(Decimal());
            EXPECT_GT(sn, previous);
            previous = sn;
        }
        EXPECT_EQ(names.first(), QString::fromLatin1(c.first));
        EXPECT_EQ(names.last(), QString::fromLatin1(c.last));
    }
}

TEST_F(ReportSelect, EachKindListsItsGroupUnderItsCaption)
{
    const struct {
        qint32 kind;
        QString caption;
        int rows;
    } cases[] = {{1, kBaseCaption + kQuantitySuffix, 14}, {2, kBaseCaption + kMoneySuffix, 10}, {3, kBaseCaption, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        frmReportSelect *list = open(c.kind);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->NoeReports, c.kind);
        EXPECT_EQ(list->windowTitle(), c.caption);
        datalib::FlexGrid *grid = list->viewer()->FlexGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->Rows() - grid->FixedRows(), c.rows);
        if (c.rows > 0) {  // the grid is set up when the viewer is handed rows
            EXPECT_EQ(grid->SelectionMode(), 1);
            EXPECT_EQ(grid->AutoSizeMode(), 0);
        }
    }
    // Asked again, each kind's window is focused, not made anew.
    frmReportSelect *quantity = open(1);
    EXPECT_EQ(window->mdiArea()->activeSubWindow()->widget(), quantity);
    int lists = 0;
    for (QWidget *w : core::loadedWindows())
        lists += core::screenClassName(w) == kReportListScreen ? 1 : 0;
    EXPECT_EQ(lists, 3);
}

TEST_F(ReportSelect, OnlyTheCatalogueKeepersSeeTheCataloguesOwnColumns)
{
    const struct {
        qint32 user;
        bool sees;
    } cases[] = {{1, false}, {2, false}, {69, true}, {42, true}, {70, false}};
    // The warehouse connection's caption list, as the login declares it.
    core::DefineFieldCaptions(*core::session().gConnection);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        core::SetTemplateUserID(c.user);
        frmReportSelect *list = open(2);
        ASSERT_NE(list, nullptr);
        datalib::FlexGrid *grid = list->viewer()->FlexGrid();
        for (const char *name : {"ReportSN", "Name", "Disabled"})
            EXPECT_EQ(grid->ColHidden(grid->ColIndex(QString::fromLatin1(name))), !c.sees) << name;
        EXPECT_FALSE(grid->ColHidden(grid->ColIndex(QStringLiteral("Dsc"))));
        EXPECT_EQ(column(grid, "Name").first(), QStringLiteral("ViewSarjamRiali"));
        // Each column titled by what it holds (never a caption another table declares for
        // "Dsc" or "Name").
        const struct {
            const char *column;
            const char *title;
        } titles[] = {{"ReportSN", "شماره گزارش"}, {"Name", "نام گزارش"}, {"Dsc", "شرح گزارش"}, {"Disabled", "غير فعال"}};
        for (const auto &t : titles)
            EXPECT_EQ(grid->TextMatrix(0, grid->ColIndex(QString::fromLatin1(t.column))), QString::fromUtf8(t.title)) << t.column;
        closeLists();
    }
}

TEST_F(ReportSelect, TheSameReportChosenTwiceIsAskedForAndLoggedTwice)
{
    auto reports = std::make_shared<RecordingReportManager>();
    core::session().gReportMan = reports;
    frmReportSelect *list = open(1);
    ASSERT_NE(list, nullptr);
    datalib::FlexGrid *grid = list->viewer()->FlexGrid();
    grid->setRow(grid->FixedRows() + 1);
    const QString sn = grid->TextMatrix(grid->Row(), grid->ColIndex(QStringLiteral("ReportSN")));
    const QString dsc = grid->TextMatrix(grid->Row(), grid->ColIndex(QStringLiteral("Dsc")));
    EXPECT_EQ(sn, QStringLiteral("2.101"));
    const double before = lastLogSN();
    QTest::mouseClick(list->cmdReportSelect(), Qt::LeftButton);
    QTest::mouseClick(list->cmdReportSelect(), Qt::LeftButton);

    const core::SessionState &s = core::session();
    const QString base = QStringLiteral("InitBaseData:%1,%2").arg(s.gWorkYear).arg(s.gVemakSN.toString());
    const QString asked = QStringLiteral("GetReport:2.101,ViewKardexKalaNew,") + dsc;
    EXPECT_EQ(reports->calls, (QStringList{base, asked, base, asked}));
    const QString line = QStringLiteral("Form|0|4|ViewKardexKalaNew||");
    EXPECT_EQ(usageLinesAfter(before), (QStringList{line, line}));
    EXPECT_TRUE(list->isVisible());  // the list stays open
}

TEST_F(ReportSelect, AChoiceOnAnEmptyListDoesNothing)
{
    auto reports = std::make_shared<RecordingReportManager>();
    core::session().gReportMan = reports;
    // A defined report's columns, groups and parameters go with it.
    for (const char *table : {"aReportColumns", "aReportGroups", "aReportParams"})
        openVemak()->Execute(QStringLiteral("DELETE FROM %1 WHERE ReportID IN (SELECT ReportSN FROM aReports WHERE GroupNo = 28)")
                                 .arg(QString::fromLatin1(table)));
    openVemak()->Execute(QStringLiteral("DELETE FROM aReports WHERE GroupNo = 28"));
    frmReportSelect *list = open(1);
    ASSERT_NE(list, nullptr);
    const double before = lastLogSN();
    QTest::mouseClick(list->cmdReportSelect(), Qt::LeftButton);
    EXPECT_TRUE(reports->calls.isEmpty());
    EXPECT_TRUE(usageLinesAfter(before).isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ReportSelect, WithoutAReportManagerAChoiceSaysSoAndLogsNothing)
{
    core::session().gReportMan.reset();
    frmReportSelect *list = open(2);
    ASSERT_NE(list, nullptr);
    const double before = lastLogSN();
    QTest::mouseClick(list->cmdReportSelect(), Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, noReportManagerMessage());
    EXPECT_TRUE(usageLinesAfter(before).isEmpty());
}

TEST_F(ReportSelect, BothKindsOpenSideBySideTheQuantityListFurtherRight)
{
    frmReportSelect *money = open(2);
    frmReportSelect *quantity = open(1);
    ASSERT_NE(money, nullptr);
    ASSERT_NE(quantity, nullptr);
    const QWidget *moneyFrame = money->parentWidget();
    const QWidget *quantityFrame = quantity->parentWidget();
    ASSERT_NE(qobject_cast<const QMdiSubWindow *>(moneyFrame), nullptr);
    EXPECT_EQ(quantityFrame->size(), moneyFrame->size());
    // 1,000 twips at 15 twips a pixel.
    EXPECT_EQ(quantityFrame->x() - moneyFrame->x(), 67);
    EXPECT_EQ(quantityFrame->y(), moneyFrame->y());
}

TEST_F(ReportSelect, ExitClosesTheListAndTheMenuMakesAFreshOne)
{
    frmReportSelect *list = open(1);
    ASSERT_NE(list, nullptr);
    QMdiSubWindow *frame = qobject_cast<QMdiSubWindow *>(list->parentWidget());
    ASSERT_NE(frame, nullptr);
    QTest::mouseClick(list->CmdExit(), Qt::LeftButton);
    // Its frame goes with it: nothing is left in the area, not even hidden.
    EXPECT_FALSE(frame->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::findLoadedScreen(kReportListScreen, 1), nullptr);
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    // Nothing blocks the warehouse choice.
    boxes.clear();
    window->mnuVemakSelect_Click();
    QWidget *chooser = core::findLoadedScreen(QStringLiteral("frmSelectVemak"));
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    chooser->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QAction *item = window->findMenuItem(QStringLiteral("mnuAllReports"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto *fresh = qobject_cast<frmReportSelect *>(core::findLoadedScreen(kReportListScreen, 1));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->viewer()->FlexGrid()->Rows() - fresh->viewer()->FlexGrid()->FixedRows(), 14);
}

}  // namespace
