// The two last-status screens: the last document each site registered and the last status of
// each warehouse, shown from their views and read again by their buttons (the date column
// keeping its slashes after a refresh), F1 on the first only, and the views' rules: the latest
// registration wins, temporary documents are counted, the latest date is read across 1399/1400.

#include "MonitoringFixture.h"

#include "monitoring/Frm_wh_V_LastDocs.h"
#include "monitoring/frmStatusLastVemak.h"

#include <QPushButton>
#include "admin/AdminFixture.h"
#include "support/gui/MdiAreaHost.h"
#include "monitoring/Screens.h"

using namespace vemak;
using namespace vemak::test;

namespace {

class LastStatus : public MonitoringTest {
protected:
    // The shown texts of a grid's data rows, cells joined by "|" from column 1.
    static QStringList shown(const datalib::FlexGrid &g)
    {
        QStringList out;
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            QStringList cells;
            for (int c = g.FixedCols(); c < g.Cols(); ++c)
                cells << g.Cell(datalib::FlexGrid::CellTextDisplay, r, c).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // A document the server registers at a given moment of the clock (after every demo one).
    void registered(const char *sanad, const char *vemak, int state, const char *date, QTime moment, int user)
    {
        clock.set(QDateTime(QDate(2030, 1, 1), moment));
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, IUserId) "
                                           "VALUES (?, 1, ?, 1.101, ?, ?, ?)"),
                            {key(sanad), key(vemak), QString::fromLatin1(date), state, user});
    }
};

TEST_F(LastStatus, LastDocsShowsTheViewAndReadsItAgain)
{
    auto &f = openScreen<monitoring::Frm_wh_V_LastDocs>("Frm_wh_V_LastDocs");
    const datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
    const QString view = QStringLiteral("SELECT * FROM wh_V_LastDocs");
    EXPECT_EQ(shown(g), lines(view));
    EXPECT_EQ(g.FontName(), QStringLiteral("Tahoma"));
    EXPECT_EQ(g.FontSize(), 9);
    ASSERT_FALSE(lines(view).isEmpty());

    registered("950.101", "1.101", 1, "030301", QTime(8, 15), 3);
    EXPECT_NE(shown(g), lines(view)) << "not read yet";
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    EXPECT_EQ(shown(g), lines(view));
    const QString user3 = scalar(QStringLiteral("SELECT UserName FROM TorveloSecurity..Users WHERE UserId = 3")).toString();
    EXPECT_TRUE(shown(g).join(u'\n').contains(QStringLiteral("|08:15|") + user3));

    QTest::keyClick(&f, Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_F1, Qt::AltModifier);
    EXPECT_TRUE(services.calls.filter(QStringLiteral("ShowHtmlHelp")).isEmpty());
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")),
              QStringList{QStringLiteral("ShowHtmlHelp:Html\\Re Meghdari Last Ersali Information.htm")});
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_TRUE(f.isUnloaded());
}

TEST_F(LastStatus, LastVaziyatKeepsItsDateSlashesAfterARefresh)
{
    auto &f = openScreen<monitoring::frmStatusLastVemak>("frmStatusLastVemak");
    const datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
    const auto dates = [&] {
        QStringList out;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            out << g.Cell(datalib::FlexGrid::CellTextDisplay, r, 1).toString();
        return out;
    };
    const QStringList stored = lines(QStringLiteral("SELECT [آخرين تاريخ سند] FROM Vw_LastVaziyatVemak"));
    ASSERT_EQ(dates().size(), stored.size());
    QStringList slashed;
    for (const QString &d : stored)
        slashed << (d.isEmpty() ? d : d.left(4) + u'/' + d.mid(4, 2) + u'/' + d.right(2));
    QStringList seen = dates();
    seen.sort();
    slashed.sort();
    EXPECT_EQ(seen, slashed);
    EXPECT_TRUE(slashed.join(QString()).contains(u'/')) << "some warehouse has documents";

    // A document of 1445 after one of 1399: the later day wins, however the texts sort.
    registered("950.101", "1.102", 1, "991230", QTime(9, 0), 1);
    registered("951.101", "1.102", 4, "450101", QTime(9, 30), 1);
    QTest::mouseClick(f.cmdLastVaziyat, Qt::LeftButton);
    EXPECT_EQ(dates().size(), stored.size());
    EXPECT_TRUE(dates().contains(QStringLiteral("1445/01/01")));
    EXPECT_EQ(lines(QStringLiteral("SELECT [آخرين تاريخ سند], [اسناد موقت], CASE WHEN [آخرين سند نهايي] = (SELECT Shomareh FROM aSanad "
                                   "WHERE SanadSN = 951.101) THEN 1 ELSE 0 END FROM Vw_LastVaziyatVemak WHERE [وماک] = (SELECT Dsc FROM aVemak WHERE VemakSN = 1.102)")),
              QStringList{QStringLiteral("14450101|1|1")});
    EXPECT_EQ(f.findChildren<QPushButton *>().size(), 1) << "no close button of its own";
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_TRUE(services.calls.filter(QStringLiteral("ShowHtmlHelp")).isEmpty());
}

// The monitoring screens as the registry holds them.
void monitoringScreens()
{
    monitoring::registerMonitoringScreens();
}
class MonitoringScreensClosed : public test::AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        core::clearScreenRegistry();
        monitoringScreens();
    }
    void TearDown() override
    {
        core::clearScreenRegistry();
        AdminTest::TearDown();
    }
};

// Every monitoring screen closed while one of its boxes holds the focus: the box's focus-out
// handlers run after the window's unload and end nothing.
TEST_F(MonitoringScreensClosed, EveryScreenClosesWithTheFocusInAnyOfItsBoxes)
{
    test::MdiAreaHost host(QSize(1280, 900));
    int swept = 0;
    EXPECT_EQ(host.closeEveryScreenWithFocus(swept), QStringList());
    EXPECT_GT(swept, 0);
}

}  // namespace
