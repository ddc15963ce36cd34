// The usage-log report driven offscreen over two site folders of its own: the first search
// reads the head office, two searches leave only the last site's rows and connection, a site
// without a server says so, and a site that cannot be reached leaves the grid empty.

#include "AdminFixture.h"

#include "admin/Frm_DisplayLogs.h"
#include "admin/Screens.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace vemak;
using namespace vemak::test;
using admin::Frm_DisplayLogs;

namespace {

// Fixture with two site folders. The warehouse gets one log row for user 1, siteA two rows
// captioned "كالا" and siteB three captioned "كدها". Opt_fact1 and Opt_Vemak02 point at the two
// folders through Preferences.
class Frm_DisplayLogsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        admin::registerAdminScreens();
        addUsage(warehouse(), "1.101", 1, "گزارش كار سيستم وماک");
        // Different row counts and captions per site show which site a search read.
        for (auto &[site, lines] : {std::pair{&siteA, 2}, std::pair{&siteB, 3}}) {
            auto c = datalib::NewConnection(site->server(), QStringLiteral("Vemak"), QString(), QString());
            c->OpenConnection();
            for (int i = 1; i <= lines; ++i)
                addUsage(*c, QByteArray::number(i).append(".101").constData(), 2,
                         (site == &siteA ? "كالا" : "كدها"));
        }
        setServer("Opt_fact1", siteA.server());
        setServer("Opt_Vemak02", siteB.server());
    }
    static void addUsage(datalib::Connection &c, const char *sn, int user, const char *caption)
    {
        c.Execute(QStringLiteral("INSERT INTO aLogs (LogSN, SysHostName, UserID, TableName, PrimaryKey, Status, FieldsName, "
                                 "SysDateTime) VALUES (?, 'pc1', ?, 'Form', '0', 4, ?, '2024-05-21 09:15:00.000')"),
                  {key(sn), user, QString::fromUtf8(caption)});
    }
    void setServer(const char *option, const QVariant &server)
    {
        // The key is the prefix plus the radio button's object name, which lets the failure cases
        // pass objectName() straight in.
        const QString k = Frm_DisplayLogs::kServerKeyPrefix + QString::fromLatin1(option);
        // Deleting first keeps at most one row per option. A null server leaves none, which is the
        // "no server" case.
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = ?"), {k});
        if (!dbvalue::isNull(server))
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) VALUES (?, ?, 1)"),
                                {k, server});
    }
    Frm_DisplayLogs &open() { return openScreen<Frm_DisplayLogs>("Frm_DisplayLogs"); }
    dataview::CXDataView &dv() { return *static_cast<Frm_DisplayLogs *>(screen.get())->logView(); }
    // The "شرح" column of the rows shown.
    QStringList captions()
    {
        datalib::FlexGrid &g = *dv().FlexGrid();
        const int col = column(dv(), QStringLiteral("شرح"));
        QStringList list;
        // Bounded by DataRows rather than the grid's row count.
        for (int r = g.FixedRows(); r < g.FixedRows() + int(dv().DataRows()); ++r)
            list << g.TextMatrix(r, col);
        return list;
    }
    // The sessions open on a folder, seen from a connection of its own.
    static int sessionsOn(const TestDataFolder &site)
    {
        auto c = datalib::NewConnection(site.server(), QStringLiteral("Vemak"), QString(), QString());
        c->OpenConnection();
        // The count includes this asking connection itself, so a site the window holds open
        // reports 2.
        return c->SPRecordset(QStringLiteral("sp_GetActivity"), {datalib::SpArg::in(QVariant()), datalib::SpArg::in(QVariant())})
            .recordCount();
    }

    TestDataFolder siteA;
    TestDataFolder siteB;
};

TEST_F(Frm_DisplayLogsTest, TheDemoConfiguresTheHeadOfficeAndTheFirstFactory)
{
    TestDataFolder demo;
    auto c = datalib::NewConnection(demo.server(), QStringLiteral("Vemak"), QString(), QString());
    c->OpenConnection();
    const datalib::Recordset rs = c->Execute(QStringLiteral(
        "SELECT PreferenceKey, PrefVarCharValue FROM Preferences WHERE PreferenceKey LIKE 'LogServer!_%' ESCAPE '!' "
        "ORDER BY PreferenceKey"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.rows().rows[0].value(0).toString(), QStringLiteral("LogServer_Opt_center"));
    EXPECT_EQ(rs.rows().rows[0].value(1).toString(), QStringLiteral("embedded:"));
    EXPECT_EQ(rs.rows().rows[1].value(0).toString(), QStringLiteral("LogServer_Opt_fact1"));
    EXPECT_EQ(rs.rows().rows[1].value(1).toString(), QStringLiteral("embedded:sites/fact1"));
}

TEST_F(Frm_DisplayLogsTest, TheGridIsEmptyUntilASearchAndTheFirstSearchReadsTheHeadOffice)
{
    Frm_DisplayLogs &w = open();
    EXPECT_EQ(w.fraSite->title(), QStringLiteral("انتخاب محل"));
    const QStringList sites{QStringLiteral("دفتر مركزي"), QStringLiteral("كارخانه تورلو 1"), QStringLiteral("كارخانه تورلو 2"),
                            QStringLiteral("وماک شماره دو"), QStringLiteral("وماک سارول")};
    const QList<QRadioButton *> options{w.Opt_center, w.Opt_fact1, w.Opt_fact2, w.Opt_Vemak02, w.Opt_Vemak01};
    for (int i = 0; i < options.size(); ++i)
        EXPECT_EQ(options[i]->text(), sites[i]);
    EXPECT_TRUE(w.Opt_center->isChecked());
    EXPECT_EQ(dv().DataRows(), 0);
    EXPECT_EQ(dv().AccessRight(), 8);
    for (int command : {datalib::CmdNew, datalib::CmdEdit, datalib::CmdDelete})
        EXPECT_FALSE(offered(dv(), command));
    // The columns of V_Logs1 exist before any search, though no rows are shown.
    EXPECT_GE(column(dv(), QStringLiteral("نام كاربر")), 0) << "the columns of V_Logs1";

    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(captions(), QStringList{QStringLiteral("گزارش كار سيستم وماک")});
    ASSERT_NE(w.siteConnection(), nullptr);
    EXPECT_EQ(w.siteConnection()->SQLServerName(), folder.server()) << "\"embedded:\" is the warehouse's own folder";
    EXPECT_EQ(w.siteConnection()->SQLDatabaseName(), QStringLiteral("Vemak"));
    EXPECT_EQ(w.siteConnection()->SQLUserId(), QStringLiteral("kuzprogrammer"));
    const int userCol = column(dv(), QStringLiteral("نام كاربر"));
    // Row 1 is the first row below the header. User 1 is shown by name.
    EXPECT_EQ(dv().FlexGrid()->TextMatrix(1, userCol), QStringLiteral("مدير سيستم"));
    EXPECT_EQ(dv().FlexGrid()->TextMatrix(1, column(dv(), QStringLiteral("تاريخ"))), QStringLiteral("1403/03/01"));
}

TEST_F(Frm_DisplayLogsTest, TwoSearchesLeaveOnlyTheLastSitesRowsAndConnection)
{
    Frm_DisplayLogs &w = open();
    clickBox(w.Opt_fact1);
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("كالا"), QStringLiteral("كالا")}));
    // Two sessions: the window's site connection and the asking connection.
    EXPECT_EQ(sessionsOn(siteA), 2) << "the window's connection and the one that asks";

    clickBox(w.Opt_Vemak02);
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("كدها"), QStringLiteral("كدها"), QStringLiteral("كدها")}));
    EXPECT_EQ(w.siteConnection()->SQLServerName(), siteB.server());
    // siteA drops to 1, so switching sites closes the previous connection.
    EXPECT_EQ(sessionsOn(siteA), 1) << "the first site's connection is closed";
    EXPECT_EQ(sessionsOn(siteB), 2);

    w.close();
    EXPECT_EQ(sessionsOn(siteB), 1) << "the unload releases the site's connection";
}

TEST_F(Frm_DisplayLogsTest, ASiteWithoutAServerOrOutOfReachSaysSo)
{
    Frm_DisplayLogs &w = open();
    clickBox(w.Opt_Vemak02);
    QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
    ASSERT_EQ(dv().DataRows(), 3);
    // Kept so the failure cases can check that a site without a server does not replace it.
    datalib::Connection *kept = w.siteConnection();

    const struct {
        const char *what;
        QRadioButton *option;
        QVariant server;
        const char *message;  // the start of the message
        qint64 rows;          // what the grid shows afterwards
        bool connection;      // a site connection remains
    } cases[] = {
        {"no server", w.Opt_fact2, QVariant(), "سرور «كارخانه تورلو 2» تعريف نشده است", 3, true},
        {"an empty server", w.Opt_Vemak01, QStringLiteral("  "), "سرور «وماک سارول» تعريف نشده است", 3, true},
        {"a folder that is not there", w.Opt_Vemak01, QStringLiteral("embedded:sites/none"), "پوشه داده‌هاي", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        setServer(c.option->objectName().toLatin1().constData(), c.server);
        clickBox(c.option);
        QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(QString::fromUtf8(c.message))) << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(dv().DataRows(), c.rows);
        EXPECT_EQ(w.siteConnection() != nullptr, c.connection);
        if (c.connection) {
            EXPECT_EQ(w.siteConnection(), kept);
        }
    }
}

}  // namespace
