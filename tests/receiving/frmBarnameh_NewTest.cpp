// The arrival notice screen driven offscreen as the demo's clerk (user 2: view, insert and
// update on goods rows and samples, no delete, no dock right) uses it: the list of the current
// warehouse from its from-date and the filter button, a notice made through the view, goods rows
// typed in the grid with their checks and the permit row's limit, samples with theirs, the
// internal-request controls, the date lock, and the expiry typed in either calendar.

#include "NoticeFixture.h"

#include "platform/datalib/ui/DateCtrl.h"
#include "platform/os/UserSettings.h"

#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

using namespace vemak;
using namespace vemak::test;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using receiving::frmBarnameh_New;

// Where a user looks, Persian: every tab and every shown column title of the screen's grids
// has Persian letters (a table's or column's own name has none), and the goods rows show the
// unit of measure by its name, not by its key.
TEST_F(NoticeTest, TabsColumnTitlesAndUnitsArePersian)
{
    frmBarnameh_New &s = open();
    static const QRegularExpression persian(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
    for (QTabWidget *tabs : s.findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_TRUE(tabs->tabText(i).contains(persian)) << tabs->objectName().toStdString() << " " << tabs->tabText(i).toStdString();
    }
    const QList<datalib::FlexGrid *> grids = s.findChildren<datalib::FlexGrid *>();
    ASSERT_GE(grids.size(), 3);
    for (datalib::FlexGrid *g : grids) {
        for (const int col : shownGridColumns(*g))
            EXPECT_TRUE(g->TextMatrix(0, col).contains(persian)) << g->ColKey(col).toStdString() << ": " << g->TextMatrix(0, col).toStdString();
    }

    datalib::FlexGrid &goods = *s.DV_aRadifeBarnameh()->FlexGrid();
    const int code = goods.ColIndex(QStringLiteral("aKala_KalaID1"));
    const int unit = goods.ColIndex(QStringLiteral("aVahedeSanjesh_aKala_VahedeSanjeshID"));
    ASSERT_GE(code, 0);
    ASSERT_GE(unit, 0) << "the unit is looked up through the combo's table";
    EXPECT_FALSE(goods.ColHidden(unit));
    const int key = goods.ColIndex(QStringLiteral("aKala_VahedeSanjeshID"));
    EXPECT_TRUE(key < 0 || goods.ColHidden(key)) << "the unit's key is not shown";
    int checked = 0;
    for (int r = goods.FixedRows(); r < goods.Rows(); ++r) {
        if (goods.TextMatrix(r, code).isEmpty())
            continue;  // the entry row of a grid edited in place
        ++checked;
        SCOPED_TRACE(goods.TextMatrix(r, code).toStdString());
        const QString name = dbvalue::toText(scalar(QStringLiteral("SELECT v.Dsc FROM aKala k INNER JOIN aVahedeSanjesh v ON "
                                                                  "v.VahedeSanjeshSN = k.VahedeSanjeshID WHERE k.KalaCode = ?"),
                                                    {goods.TextMatrix(r, code)}));
        ASSERT_FALSE(name.isEmpty());
        EXPECT_EQ(goods.TextMatrix(r, unit), name);
    }
    EXPECT_GT(checked, 0);
}

TEST_F(NoticeTest, TheListStartsOnTheFirstDayOfTheServersYearAndTheFilterButtonKeepsAValidDate)
{
    frmBarnameh_New &s = open();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("اطلاعيه ورود"));
    EXPECT_EQ(s.sstParent->currentIndex(), 1);
    EXPECT_EQ(s.sstChild->currentIndex(), 1);
    // No setting: the server's year 1403 from its first day, the warehouse's own notices.
    EXPECT_EQ(s.listFromDate(), QStringLiteral("030101"));
    EXPECT_EQ(testKeysShown(), (QStringList{"901.101", "902.101", "904.101"}));

    const struct {
        const char *name;
        const char *typed;
        const char *saved;  // the setting afterwards
        QStringList shown;
    } cases[] = {
        {"a valid date is stored and filters", "03/03/01", "030301", {"902.101", "904.101"}},
        {"a date of the year before", "02/12/01", "021201", {"900.101", "901.101", "902.101", "904.101"}},
        {"a day that does not exist is not stored", "03/13/45", "021201", {"900.101", "901.101", "902.101", "904.101"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        filterFrom(c.typed);
        EXPECT_EQ(savedFromDate(), QString::fromLatin1(c.saved));
        EXPECT_EQ(testKeysShown(), c.shown);
    }
    // The stored date is where the next opening starts.
    screen.reset();
    open();
    EXPECT_EQ(w().listFromDate(), QStringLiteral("021201"));
}

TEST_F(NoticeTest, ANewNoticeIsSavedThroughTheViewAndNumberedByTheDatabase)
{
    relaxWarehouseRules();
    frmBarnameh_New &s = open();
    const qint64 before = count(QStringLiteral("aBarnameh"));
    press(notices(), CmdNew);
    retype(s.txtShomarehMashin, QStringLiteral("77 ج 123 ايران 44"));
    retype(s.txtNameRanandeh, QStringLiteral("رضا كريمي"));
    notices().Fields()(QStringLiteral("TarafeSanadID")).setValue(key("5.101"));
    notices().Fields()(QStringLiteral("PeymankarID")).setValue(key("1.101"));
    press(notices(), CmdSave);
    ASSERT_EQ(count(QStringLiteral("aBarnameh")), before + 1) << boxes.texts().join(u'|').toStdString();
    const datalib::Recordset rs = warehouse().Execute(
        QStringLiteral("SELECT Date, VemakID, Vaziyat, IUserId, Shomareh, IDate FROM aBarnameh WHERE NameRanandeh = ?"),
        {QStringLiteral("رضا كريمي")});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(dbvalue::toText(rs.value(0)), QStringLiteral("030302"));
    EXPECT_EQ(dbvalue::toText(rs.value(1)), QStringLiteral("1.101"));
    EXPECT_EQ(dbvalue::toText(rs.value(2)), QStringLiteral("1"));
    EXPECT_EQ(dbvalue::toText(rs.value(3)), QStringLiteral("2"));
    // The warehouse's notices of 1403 so far are the tests' three of 1.101.
    EXPECT_EQ(dbvalue::toText(rs.value(4)), QStringLiteral("4"));
    EXPECT_FALSE(dbvalue::isNull(rs.value(5)));
    EXPECT_FALSE(s.txtShomareh->isEnabled());
    // The list still shows it, under the warehouse type on which the warehouse requires notices.
    const QVariant saved = scalar(QStringLiteral("SELECT BarnamehSN FROM aBarnameh WHERE NameRanandeh = ?"), {QStringLiteral("رضا كريمي")});
    EXPECT_TRUE(keys(notices()).contains(dbvalue::toText(saved)));
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT NoevemakSN FROM aBarnameh WHERE BarnamehSN = ?"), {saved})),
              QStringLiteral("1.101"));
}

TEST_F(NoticeTest, GoodsRowsAreTypedInTheGridWithAQuantityAndGoodsOfTheWarehousesNoticeTypes)
{
    // Goods 6.101 is no longer assigned to the warehouse, goods 7.101 is inactive, goods 5.101
    // is assigned only in the spare parts type (2.101), on which the warehouse requires no notices.
    warehouse().Execute(QStringLiteral("DELETE FROM aKalaVemak WHERE KalaID IN (5.101, 6.101)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aKalaVemak (KalaVemakSN, KalaID, VemakID, NoeVemakID, Enabled) "
                                       "VALUES (900.101, 5.101, 1.101, 2.101, 1)"));
    warehouse().Execute(QStringLiteral("UPDATE aKala SET IsActive = 0 WHERE KalaSN = 7.101"));
    open();
    showRow(notices(), key("902.101"));
    ASSERT_EQ(keys(goods()), (QStringList{"900.101", "901.101", "903.101"}));
    press(goods(), CmdNew);
    QStringList offeredGoods;
    for (const datalib::ComboEntry &e : goods().Fields()(QStringLiteral("KalaID")).comboList())
        offeredGoods << dbvalue::toText(e.key);
    EXPECT_TRUE(offeredGoods.contains(QStringLiteral("1.101")));
    EXPECT_TRUE(offeredGoods.contains(QStringLiteral("3.101")));
    EXPECT_FALSE(offeredGoods.contains(QStringLiteral("5.101")));
    EXPECT_FALSE(offeredGoods.contains(QStringLiteral("6.101")));
    EXPECT_FALSE(offeredGoods.contains(QStringLiteral("7.101")));
    const QString goodsText = scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 3.101")).toString();
    typeCell(goods(), QStringLiteral("KalaID"), goodsText);
    typeCell(goods(), QStringLiteral("MeghdareVaredeh"), QStringLiteral("0"));
    press(goods(), CmdSave);
    EXPECT_TRUE(shownMessage(frmBarnameh_New::kBadQuantity)) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("aRadifeBarnameh"), QStringLiteral("BarnamehID = 902.101")), 3);
    // A typed row on a notice without a permit has no upper limit.
    boxes.clear();
    typeCell(goods(), QStringLiteral("MeghdareVaredeh"), QStringLiteral("250000"));
    press(goods(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("aRadifeBarnameh"), QStringLiteral("BarnamehID = 902.101 AND KalaID = 3.101 AND "
                                                                       "MeghdareVaredeh = 250000 AND IUserId = 2")),
              1);
}

TEST_F(NoticeTest, ARowFromAPermitTakesAtMostWhatThePermitRowStillHasOpen)
{
    // The demo's permit row 1.101 approves 100 of goods 2.101; another notice took 30.
    addNotice({"905.101", "1.101", "030302", 1, "1.101"});
    addNotice({"906.101", "1.101", "030302", 1, "1.101"});
    addGoodsRow("905.101", "905.101", "2.101", "20", "1.101");
    addGoodsRow("906.101", "906.101", "2.101", "30", "1.101");
    open();
    showRow(notices(), key("905.101"));
    showRow(goods(), key("905.101"));
    EXPECT_EQ(dbvalue::toText(goods().Fields()(QStringLiteral("MeghdareVaredeh")).MaxValue()), QStringLiteral("70"));
    const struct {
        const char *typed;
        bool saved;
    } cases[] = {{"70.5", false}, {"71", false}, {"70", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        if (goods().State() == 0)
            press(goods(), CmdEdit);
        typeCell(goods(), QStringLiteral("MeghdareVaredeh"), QString::fromLatin1(c.typed));
        press(goods(), CmdSave);
        EXPECT_EQ(boxes.shown().isEmpty(), c.saved) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MeghdareVaredeh FROM aRadifeBarnameh WHERE RadifeBarnamehSN = 905.101"))),
                  QString::fromLatin1(c.saved ? c.typed : "20"));
    }
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT UUserId FROM aRadifeBarnameh WHERE RadifeBarnamehSN = 905.101"))),
              QStringLiteral("2"));
}

TEST_F(NoticeTest, AGoodsRowWithASampleIsNeitherEditedNorDeleted)
{
    loginAs(1);  // every right, so that only the sample decides
    open();
    showRow(notices(), key("902.101"));
    const struct {
        const char *row;
        bool free;
    } cases[] = {{"900.101", false}, {"903.101", true}, {"901.101", false}, {"903.101", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        showRow(goods(), key(c.row));
        EXPECT_EQ(offered(goods(), CmdEdit), c.free);
        EXPECT_EQ(offered(goods(), CmdDelete), c.free);
    }
}

// On both notice screens: a new sample is sent on the notice's date and needs a quantity sent
// above 0; a refusal keeps the row in editing.
// On the sample tab each box stands beside the caption the samples' table declares for the
// column it shows, on the screen and on the older one, shown as its box is.
TEST_F(NoticeTest, TheSampleBoxesCarryTheirFieldCaptions)
{
    const struct {
        const char *box;
        const char *caption;
    } boxesAndCaptions[] = {
        {"txtRadifeSanadID2", "كد رديف سند"},  {"txtErsalDate", "تاريخ ارسال"},
        {"txtMeghdareErsal", "مقدار ارسالي"}, {"TxtExpireDate", "تاريخ انقضاء"},
        {"txtRadifeAzmayeshID", "كد رديف آزمايش"},
    };
    for (const char *screenName : {"frmBarnameh_New", "frmBarnameh"}) {
        SCOPED_TRACE(screenName);
        frmBarnameh_New &s = openScreen<frmBarnameh_New>(screenName);
        auto *tabs = s.findChild<QTabWidget *>(QStringLiteral("sstChild"));
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
        ASSERT_EQ(tabs->currentIndex(), 2);
        QWidget *panel = tabs->currentWidget();
        int shown = 0;
        for (const auto &c : boxesAndCaptions) {
            SCOPED_TRACE(c.box);
            auto *box = panel->findChild<QLineEdit *>(QLatin1String(c.box));
            ASSERT_NE(box, nullptr);
            QLabel *caption = nullptr;
            for (QLabel *label : panel->findChildren<QLabel *>())
                if (label->buddy() == box)
                    caption = label;
            ASSERT_NE(caption, nullptr) << "the box has no caption";
            EXPECT_EQ(caption->text(), QString::fromUtf8(c.caption));
            EXPECT_EQ(caption->isVisible(), box->isVisible());
            shown += box->isVisible() ? 1 : 0;
        }
        EXPECT_GT(shown, 0);
    }
}

TEST_F(NoticeTest, ANewSampleTakesTheNoticeDateAndNeedsAQuantity)
{
    for (const char *screenName : {"frmBarnameh_New", "frmBarnameh"}) {
        SCOPED_TRACE(screenName);
        warehouse().Execute(QStringLiteral("DELETE FROM aAzmayesh WHERE RadifeBarnamehID = 903.101"));
        frmBarnameh_New &s = openScreen<frmBarnameh_New>(screenName);
        showNoticeRow("902.101", "903.101", nullptr);
        ASSERT_TRUE(keys(samples()).isEmpty());
        press(samples(), CmdNew);
        EXPECT_EQ(dbvalue::toText(samples().Fields()(QStringLiteral("ErsalDate")).Value()), QStringLiteral("030301"));
        const struct {
            const char *typed;
            bool saved;
        } quantities[] = {{"0", false}, {"-1", false}, {"1.5", true}};
        for (const auto &q : quantities) {
            SCOPED_TRACE(q.typed);
            boxes.clear();
            typeCell(samples(), QStringLiteral("MeghdareErsal"), QString::fromLatin1(q.typed));
            press(samples(), CmdSave);
            if (!q.saved) {
                ASSERT_EQ(boxes.shown().size(), 1);
                EXPECT_EQ(boxes.shown()[0].text, frmBarnameh_New::kBadSampleQuantity);
                EXPECT_EQ(boxes.shown()[0].flags, os::MbCritical);
                EXPECT_EQ(boxes.shown()[0].title, s.windowTitle());
                EXPECT_NE(samples().State(), 0) << "the row stays in editing";
            } else {
                EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
            }
            EXPECT_EQ(count(QStringLiteral("aAzmayesh"), QStringLiteral("RadifeBarnamehID = 903.101 AND ErsalDate = '030301' AND "
                                                                         "MeghdareErsal = 1.5 AND IUserId = 2")),
                      q.saved ? 1 : 0);
        }
    }
}

TEST_F(NoticeTest, SamplesFollowTheNoticesStateAndTheirResults)
{
    open();
    const struct {
        const char *name;
        const char *notice, *row, *sample;
        bool newOffered, editOffered;
    } cases[] = {
        {"a sample without a result on a temporary notice", "902.101", "900.101", "900.101", true, true},
        {"a sample with a result", "902.101", "901.101", "901.101", true, false},
        {"a final notice", "904.101", "902.101", nullptr, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        showNoticeRow(c.notice, c.row, c.sample);
        EXPECT_EQ(offered(samples(), CmdNew), c.newOffered);
        EXPECT_EQ(offered(samples(), CmdEdit), c.editOffered);
        EXPECT_FALSE(offered(samples(), CmdDelete)) << "the clerk has no delete right";
    }
    // A result dated by the laboratory while the row was shown: the Edit is refused on re-reading.
    showRow(notices(), key("902.101"));
    showRow(goods(), key("900.101"));
    showRow(samples(), key("900.101"));
    warehouse().Execute(QStringLiteral("UPDATE aAzmayesh SET NatijehDate = '030306' WHERE AzmayeshSN = 900.101"));
    ASSERT_TRUE(offered(samples(), CmdEdit));
    press(samples(), CmdEdit);
    EXPECT_EQ(samples().State(), 0);
    EXPECT_FALSE(offered(samples(), CmdEdit));
}

// Goods rows of a notice that follows a permit, an internal request or an external order come
// only from the header's procedures, and a final notice takes none: nobody types one there.
TEST_F(NoticeTest, NoTypedRowOnANoticeWithAnInternalRequestOrAnExternalOrder)
{
    loginAs(1);
    open();
    const struct {
        const char *name;
        const char *notice;
        bool typed;
    } cases[] = {
        {"the demo's notice of an external order", "6.101", false},
        {"the demo's notice of an internal request", "7.101", false},
        {"a notice of neither", "902.101", true},
        {"the external order's again", "6.101", false},
        {"a final notice", "904.101", false},
        {"the demo's notice on a permit", "5.101", false},
        {"a temporary notice of neither again", "902.101", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        showRow(notices(), key(c.notice));
        EXPECT_EQ(offered(goods(), CmdNew), c.typed);
    }
}

TEST_F(NoticeTest, TheInternalRequestControlsShowOnlyWhereAWarehouseRequiresANoticeAndARequest)
{
    const struct {
        const char *name;
        bool both;
    } cases[] = {{"no warehouse requires both", false}, {"the central warehouse requires both", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().Execute(QStringLiteral("UPDATE aAccessVemak SET Darkhast = ? WHERE AccessVemakSN = 1.101"), {c.both ? 1 : 0});
        frmBarnameh_New &s = open();
        EXPECT_EQ(s.lbl_DarkhastNo->isHidden(), !c.both);
        EXPECT_EQ(s.Dc_DarkhastNo->isHidden(), !c.both);
        EXPECT_EQ(s.lbl_DarkhastNo->text(), QStringLiteral("شماره درخواست داخلي"));
    }
}

TEST_F(NoticeTest, ThePreferenceLocksTheDateAndEntryTime)
{
    const struct {
        const char *name;
        std::optional<int> value;
        bool locked;
    } cases[] = {{"row with 1", 1, true}, {"row with 0", 0, false}, {"no row", std::nullopt, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'Disable_EditDateAndTimeInBarnameh'"));
        if (c.value)
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefState) "
                                               "VALUES ('Disable_EditDateAndTimeInBarnameh', ?, 1)"),
                                {*c.value});
        frmBarnameh_New &s = open();
        press(notices(), CmdNew);
        EXPECT_EQ(s.txtDate->isEnabled(), !c.locked);
        EXPECT_EQ(s.txtTimeVorood->isEnabled(), !c.locked);
    }
}

TEST_F(NoticeTest, TheExpiryIsTypedInEitherCalendar)
{
    frmBarnameh_New &s = open();
    showRow(notices(), key("902.101"));
    showRow(goods(), key("903.101"));
    press(goods(), CmdEdit);
    ASSERT_EQ(goods().State(), 2);

    // Shamsi yy/mm/dd to Gregorian.
    const struct {
        const char *shamsi;
        const char *miladi;  // empty: refused, the Gregorian box untouched
    } toMiladi[] = {
        {"05/09/22", "2026/12/13"}, {"99/12/30", "2021/03/20"}, {"00/01/01", "2021/03/21"},
        {"03/12/30", "2025/03/20"}, {"04/12/30", ""},           {"02/12/30", ""},
        {"05/13/01", ""},
    };
    for (const auto &c : toMiladi) {
        SCOPED_TRACE(c.shamsi);
        boxes.clear();
        s.TxtMDate->setText(QStringLiteral("-"));
        s.TxtShDate->setText(QString::fromLatin1(c.shamsi));
        leave(s.TxtShDate);
        const QString expected = QString::fromLatin1(c.miladi);
        EXPECT_EQ(s.TxtMDate->text(), expected.isEmpty() ? QStringLiteral("-") : expected);
        EXPECT_EQ(boxes.shown().isEmpty(), !expected.isEmpty());
        EXPECT_FALSE(s.TxtShDate->isVisible());
    }
    // Leaving the Shamsi box unchanged converts nothing again.
    s.TxtShDate->setText(QStringLiteral("05/09/22"));
    leave(s.TxtShDate);
    s.TxtMDate->setText(QStringLiteral("kept"));
    leave(s.TxtShDate);
    EXPECT_EQ(s.TxtMDate->text(), QStringLiteral("kept"));

    // Gregorian to Shamsi, through the server's dbo.Jtoday.
    const struct {
        const char *miladi;
        const char *stored;  // empty: refused, the field unchanged
    } toShamsi[] = {
        {"2021/03/20", "991230"}, {"2026/12/13", "050922"}, {"2021/03/21", "000101"},
        {"2021/02/30", ""},       {"2021'); DELETE FROM aKala; --", ""},
    };
    for (const auto &c : toShamsi) {
        SCOPED_TRACE(c.miladi);
        boxes.clear();
        goods().Fields()(QStringLiteral("EnghezaDate")).setValue(QStringLiteral("010101"));
        s.TxtMDate->setText(QString::fromLatin1(c.miladi));
        leave(s.TxtMDate);
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_EQ(dbvalue::toText(goods().Fields()(QStringLiteral("EnghezaDate")).Value()),
                  stored.isEmpty() ? QStringLiteral("010101") : stored);
        EXPECT_EQ(boxes.shown().isEmpty(), !stored.isEmpty());
        if (!stored.isEmpty())
            EXPECT_EQ(s.TxtShDate->text(), stored.mid(0, 2) + u'/' + stored.mid(2, 2) + u'/' + stored.mid(4, 2));
    }
    EXPECT_GT(count(QStringLiteral("aKala")), 0);
    // Leaving the Gregorian box right after the Shamsi box filled it changes nothing.
    s.TxtShDate->setText(QStringLiteral("03/12/30"));
    leave(s.TxtShDate);
    goods().Fields()(QStringLiteral("EnghezaDate")).setValue(QStringLiteral("010101"));
    leave(s.TxtMDate);
    EXPECT_EQ(dbvalue::toText(goods().Fields()(QStringLiteral("EnghezaDate")).Value()), QStringLiteral("010101"));
}

TEST_F(NoticeTest, TheGregorianBoxTakesDigitsAndPlacesTheSlashes)
{
    frmBarnameh_New &s = open();
    showRow(notices(), key("902.101"));
    showRow(goods(), key("903.101"));
    press(goods(), CmdEdit);
    s.TxtMDate->show();
    ASSERT_TRUE(s.TxtMDate->isEnabled());
    ASSERT_FALSE(s.TxtMDate->isReadOnly());
    const struct {
        const char *name;
        std::function<void(QLineEdit *)> keys;
        const char *text;
    } cases[] = {
        {"four digits then a fifth", [](QLineEdit *b) { QTest::keyClicks(b, QStringLiteral("20261")); }, "2026/1"},
        {"on to seven characters", [](QLineEdit *b) { QTest::keyClicks(b, QStringLiteral("202612")); }, "2026/12/"},
        {"a whole date", [](QLineEdit *b) { QTest::keyClicks(b, QStringLiteral("20261213")); }, "2026/12/13"},
        {"letters are dropped", [](QLineEdit *b) { QTest::keyClicks(b, QStringLiteral("2a0b2-6")); }, "2026"},
        {"no slash after Backspace",
         [](QLineEdit *b) {
             QTest::keyClicks(b, QStringLiteral("202612"));
             QTest::keyClick(b, Qt::Key_Backspace);
             QTest::keyClick(b, Qt::Key_Backspace);
         },
         "2026/1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s.TxtMDate->clear();
        s.TxtMDate->setFocus();
        c.keys(s.TxtMDate);
        EXPECT_EQ(s.TxtMDate->text(), QString::fromLatin1(c.text));
    }
}

// The dock button follows the notice shown, whoever holds its right (the notice rules' tests
// cover the states).
TEST_F(NoticeTest, F1OpensTheHelpTopicAndTheDockButtonFollowsTheNoticeShown)
{
    frmBarnameh_New &s = open();
    QTest::keyClick(&s, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(services.calls.isEmpty());
    QTest::keyClick(notices().FlexGrid(), Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Etlaie Arrival.htm")});
    for (const int user : {2, 1}) {
        screen.reset();
        loginAs(user);
        open();
        showRow(notices(), key("904.101"));
        EXPECT_FALSE(w().cmdMakeTempDocument->isEnabled());
        showRow(notices(), key("902.101"));
        EXPECT_TRUE(w().cmdMakeTempDocument->isEnabled());
    }
}

// Who recorded and who last changed a notice, a goods row or a sample shows as the user's name
// from the security database under the key option; the number stays in a hidden column and
// both are hidden together from a user without the key option.
TEST_F(NoticeTest, TheRecordingAndChangingUsersShowByName)
{
    warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET UUserId = 1"));
    warehouse().Execute(QStringLiteral("UPDATE aRadifeBarnameh SET UUserId = 3"));
    warehouse().Execute(QStringLiteral("UPDATE aAzmayesh SET IUserId = 1, UUserId = 2"));
    // The demo's users.
    const QMap<QString, QString> names{{"1", "مدير سيستم"}, {"2", "انباردار"}, {"3", "كارشناس دو محل"}};
    const struct {
        const char *key;
        const char *shown;
        const char *title;
    } users[] = {{"IUserId", "Users_IUserId", "ثبت كننده"}, {"UUserId", "Users_UUserId", "اصلاح كننده"}};
    for (const qint32 option : {0, 1}) {
        SCOPED_TRACE(option);
        core::session().gSNOption = option;
        frmBarnameh_New &s = open();
        for (dataview::CXDataView *view : {s.DV_aBarnameh(), s.DV_aRadifeBarnameh(), s.DV_aAzmayesh()}) {
            datalib::FlexGrid &g = *view->FlexGrid();
            SCOPED_TRACE(view->TableName().toStdString());
            for (const auto &u : users) {
                SCOPED_TRACE(u.key);
                const int key = g.ColIndex(QString::fromLatin1(u.key));
                const int shown = g.ColIndex(QString::fromLatin1(u.shown));
                ASSERT_GE(key, 0);
                ASSERT_GE(shown, 0);
                EXPECT_TRUE(g.ColHidden(key));
                EXPECT_EQ(g.ColHidden(shown), option != 0);
                EXPECT_EQ(g.TextMatrix(0, shown), QString::fromUtf8(u.title));
                int named = 0;
                for (int r = g.FixedRows(); r < g.Rows(); ++r) {
                    const QString number = g.TextMatrix(r, key);
                    EXPECT_EQ(g.TextMatrix(r, shown), names.value(number)) << number.toStdString();
                    named += number.isEmpty() ? 0 : 1;
                }
                EXPECT_GT(named, 0);
            }
        }
        screen.reset();
    }
}
