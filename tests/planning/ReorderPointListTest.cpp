// The reorder-point list driven offscreen as the administrator on the demo folder (today
// 1403/03/02): the goods at or below the reorder point of their row in force, with the four
// Persian headers on the report grid's green layout; the empty result's message; the export
// of the grid before and after a run.

#include "PlanningFixture.h"

#include "dataview/Frm_ExportToExcel.h"
#include "planning/Frm_SefareshDate_Products.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/FileDialog.h"
#include "support/TempDir.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include "admin/AdminFixture.h"
#include "support/gui/MdiAreaHost.h"
#include "planning/Screens.h"

using namespace vemak;
using namespace vemak::test;
using planning::Frm_SefareshDate_Products;

namespace {

class ReorderPointListTest : public PlanningTest {
protected:
    Frm_SefareshDate_Products &openList() { return openScreen<Frm_SefareshDate_Products>("Frm_SefareshDate_Products"); }
    static QStringList reorderRows(Frm_SefareshDate_Products &w)
    {
        datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
        QStringList out;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            out << g.TextMatrix(r, g.ColIndex(QStringLiteral("KalaCode"))) + u':' +
                       g.TextMatrix(r, g.ColIndex(QStringLiteral("SefareshPoint")));
        return out;
    }
    // Exports the grid through a format of the export dialog (the first unless told) and gives
    // the file's text.
    QString exported(Frm_SefareshDate_Products &w, bool *dialogShown = nullptr, int format = 0)
    {
        test::TempDir dir;
        os::ScriptedFileDialogs files;
        const QString file = dir.file(QStringLiteral("reorder.xls"));
        files.answer(file);
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<dataview::Frm_ExportToExcel *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (dialogShown)
                *dialogShown = true;
            dialog->Opt_export(format)->click();
            QTest::mouseClick(dialog->cmdReportToExcel(), Qt::LeftButton);
            if (dialog->isVisible())
                dialog->reject();
        });
        QTest::mouseClick(w.CmdExcell, Qt::LeftButton);
        QFile saved(file);
        return saved.open(QIODevice::ReadOnly) ? QString::fromUtf8(saved.readAll()) : QStringLiteral("<no file>");
    }
};

TEST_F(ReorderPointListTest, ListsTheGoodsAtTheirPointUnderPersianHeadersAndExportsThem)
{
    // Goods 2 has 30 in stock over its point 25; goods 5's row from 1403/06/01 is not yet in force.
    warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat, IUserId) "
                                       "VALUES (900.101, 1, 1.101, 1.101, 1700000001, '030201', 4, 1)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, IUserId) VALUES "
                                       "(900.101, 900.101, 2.101, 30, 1)"));
    Frm_SefareshDate_Products &w = openList();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("نمايش کالاهايي که به نقطه سفارش رسيده اند"));
    EXPECT_EQ(w.DV_Report()->AccessRight(), 8);
    const QString goods5 = scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 5.101")).toString();
    // Before a run the list has no statement yet: the export offers no dialog and writes nothing.
    bool dialogShown = false;
    EXPECT_EQ(exported(w, &dialogShown), QStringLiteral("<no file>"));
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();

    QTest::mouseClick(w.CmdRun, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.shown().isEmpty());
    const QStringList rows = reorderRows(w);
    const QString goods2 = scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 2.101")).toString();
    EXPECT_TRUE(rows.contains(goods5 + QStringLiteral(":6"))) << rows.join(u' ').toStdString();
    EXPECT_FALSE(rows.filter(QRegularExpression(u'^' + goods2 + u':')).size()) << rows.join(u' ').toStdString();

    datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
    const struct {
        const char *key, *title;
    } titles[] = {{"KalaCode", "کد کالا"}, {"KalaDsc", "عنوان کالا"}, {"StockAmount", "موجودي"}, {"SefareshPoint", "نقطه سفارش دهي"}};
    for (const auto &t : titles) {
        const int col = g.ColIndex(QString::fromLatin1(t.key));
        ASSERT_GE(col, 0) << t.key;
        EXPECT_EQ(g.TextMatrix(g.FixedRows() - 1, col), QString::fromUtf8(t.title));
        EXPECT_EQ(g.ColAlignment(col), datalib::FlexGrid::AlignRightCenter);
        EXPECT_GT(g.ColWidth(col), 0);
    }
    EXPECT_EQ(g.BackColor(), 65280u);
    EXPECT_TRUE(w.CmdExit->isEnabled());
    EXPECT_TRUE(w.CmdExcell->isEnabled());
    EXPECT_TRUE(exported(w).contains(QStringLiteral("نقطه سفارش دهي")));

    // A second run reads the procedure again: the goods now over their point leave the list.
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, IUserId) VALUES "
                                       "(901.101, 900.101, 5.101, 7, 1)"));
    QTest::mouseClick(w.CmdRun, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(reorderRows(w).contains(goods5 + QStringLiteral(":6")));
}

TEST_F(ReorderPointListTest, AnEmptyResultSaysSo)
{
    warehouse().Execute(QStringLiteral("DELETE FROM aSefareshParam"));
    Frm_SefareshDate_Products &w = openList();
    QTest::mouseClick(w.CmdRun, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("گزارشي براي نمايش وجود ندارد !"));
    EXPECT_EQ(boxes.shown().first().flags, os::MbOkOnly);
    datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
    EXPECT_EQ(g.Rows(), g.FixedRows());
}

// The planning screens as the registry holds them.
void planningScreens()
{
    planning::registerPlanningScreens();
}
class PlanningScreensClosed : public test::AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        core::clearScreenRegistry();
        planningScreens();
    }
    void TearDown() override
    {
        core::clearScreenRegistry();
        AdminTest::TearDown();
    }
};

// Every planning screen closed while one of its boxes holds the focus: the box's focus-out
// handlers run after the window's unload and end nothing.
TEST_F(PlanningScreensClosed, EveryScreenClosesWithTheFocusInAnyOfItsBoxes)
{
    test::MdiAreaHost host(QSize(1280, 900));
    int swept = 0;
    EXPECT_EQ(host.closeEveryScreenWithFocus(swept), QStringList());
    EXPECT_GT(swept, 0);
}

}  // namespace
