// The card allocation window opened as the document screen's card button opens it (the
// registered allocation form, ShowKarteHavaleh then initPrintKart), driven as the demo's clerk:
// the rows and card lists, allocation by expiry order and by the user's card, a second
// session's draw in the middle of a run, removal, the options, the return check, a second
// voucher, the allocation printout and the screen's corpus texts.

#include "GateFixture.h"

#include "core/CardForms.h"
#include "core/SessionState.h"
#include "documents/frmAsnad_New.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportTestSupport.h"
#include "receiving/frmKarteShenasaeeHavaleh.h"
#include "support/corpus/Corpus.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace vemak;
using namespace vemak::test;
using receiving::frmKarteShenasaeeHavaleh;

namespace {

QString plainNumber(const QString &text)
{
    return Decimal::parse(text.trimmed()).value_or(Decimal()).normalized().toString();
}

using Allocation = frmKarteShenasaeeHavaleh;

// A card of the final receipt 900.101: key (its number is the key's whole part), what it
// holds and its Shamsi expiry.
struct AllocCard {
    const char *key;
    const char *amount;
    const char *expiry;
};
// A draw made before the screen opens: card, issue row, quantity.
struct AllocDraw {
    const char *card;
    const char *row;
    const char *amount;
};

class AllocationScreenTest : public GateTest {
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        // Clearing every card record first means each test's own putCards alone decides which
        // cards and draws exist.
        warehouse().Execute(QStringLiteral("DELETE FROM aKarteShenasaee1"));
        // This is the receipt that every card belongs to. putCards ties each card to it and to its
        // single row.
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                           "Vaziyat, IUserId) VALUES (900.101, 1, 1.101, 1.101, '030201', '030201', 4, 2)"));
        // The receipt's one row takes in 1000 of goods 3.101, the goods the carded issue rows ask
        // for.
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, IUserId) "
                                           "VALUES (900.101, 900.101, 3.101, 1000, 2)"));
        // The issue voucher: a row of carded goods, a row of goods without cards, a row
        // without a quantity; another voucher that drew before.
        for (const char *v : {"950.101", "960.101"})
            warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                               "Vaziyat, IUserId, Shomareh) VALUES (?, 104, 1.101, 1.101, '030205', '030205', 1, 2, ?)"),
                                {key(v), QString::fromLatin1(v).left(3)});
        // Each issue voucher's Shomareh is the first three characters of its key, "950" or "960".
        // open passes "950" to initPrintKart to match it.
        addIssueRow("950.101", "950.101", "3.101", "100");
        addIssueRow("951.101", "950.101", "1.101", "5");
        // A nullptr here leaves MeghdareSadereh NULL. The window answers such a row with
        // kNoQuantity and draws on no card for it.
        addIssueRow("952.101", "950.101", "3.101", nullptr);
        addIssueRow("960.101", "960.101", "3.101", "100");
    }
    void TearDown() override
    {
        // m_screen is a QPointer, so it is null once the window has deleted itself, as the return
        // check expects. Only a live window is closed.
        if (m_screen)
            m_screen->close();
        // Flushing deferred deletions removes the closed window before the base fixture tears the
        // database down.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GateTest::TearDown();
    }
    // Adds one issue row with its issued quantity. A null issued pointer writes NULL instead of a
    // quantity.
    void addIssueRow(const char *row, const char *sanad, const char *goods, const char *issued)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh, IUserId) "
                                           "VALUES (?, ?, ?, ?, 2)"),
                            {key(row), key(sanad), key(goods), issued ? key(issued) : QVariant()});
    }
    // Replaces all card records. Each card is a receipt record with MeghdareVaredeh set; its
    // number is the key's whole part and its batch is "B" plus that part, so 901.101 gives card
    // 901 and batch B901. Each draw is a record with only MeghdareSadereh set. It copies number,
    // expiry and batch from its card, and voucher, row and goods from its issue row.
    void putCards(std::initializer_list<AllocCard> cards, std::initializer_list<AllocDraw> draws = {})
    {
        warehouse().Execute(QStringLiteral("DELETE FROM aKarteShenasaee1"));
        for (const AllocCard &c : cards)
            warehouse().Execute(
                QStringLiteral("INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, SanadID, RadifeSanadID, KalaID, ShomarehKart, "
                               "MeghdareVaredeh, ShExpireDate, MExpireDate, BatchNum, IUserId) VALUES (?, 900.101, 900.101, 3.101, ?, "
                               "?, ?, '2026/01/01', ?, 2)"),
                {key(c.key), QString::fromLatin1(c.key).section(u'.', 0, 0).toInt(), key(c.amount), QString::fromLatin1(c.expiry),
                 QString(QStringLiteral("B") + QString::fromLatin1(c.key).section(u'.', 0, 0))});
        // Draw keys run 800.101, 801.101 and on, in the order the draws are given. The corpus test
        // names 800.101 as the first draw.
        int next = 800;
        for (const AllocDraw &d : draws)
            warehouse().Execute(QStringLiteral("INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, KarteShenasaeeID, SanadID, "
                                               "RadifeSanadID, KalaID, ShomarehKart, MeghdareSadereh, ShExpireDate, MExpireDate, "
                                               "BatchNum) SELECT ?, k.KarteShenasaeeSN1, r.SanadID, r.RadifeSanadSN, r.KalaID, "
                                               "k.ShomarehKart, ?, k.ShExpireDate, k.MExpireDate, k.BatchNum FROM aRadifeSanad r, "
                                               "aKarteShenasaee1 k WHERE r.RadifeSanadSN = ? AND k.KarteShenasaeeSN1 = ?"),
                                {key(QByteArray::number(next++).append(".101").constData()), key(d.amount), key(d.row), key(d.card)});
    }
    // Opens the window as the document screen's card button does.
    Allocation &open(const char *sanad = "950.101")
    {
        const core::CardForms &forms = core::cardForms();
        // EXPECT rather than ASSERT is used here, since this helper returns a reference and cannot
        // hold a fatal assertion.
        EXPECT_TRUE(bool(forms.allocation));
        core::KarteHavalehForm *form = forms.allocation();
        // The voucher key goes in as a double, "950.101" giving 950.101, followed by the VemakID
        // and NoeVemakID that SetUp gives both vouchers.
        form->ShowKarteHavaleh(QByteArray(sanad).toDouble(), 1.101, 1.101);
        // "950" and "030205" are voucher 950.101's Shomareh and date. The printout shows that date
        // as the "03/02/05" heading.
        form->initPrintKart(QStringLiteral("950"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("030205"));
        // Opening again returns this same window, so m_screen always tracks the one window that
        // TearDown closes.
        m_screen = dynamic_cast<Allocation *>(form);
        return *m_screen;
    }
    // A grid's data lines as "card number:quantity".
    static QStringList cardLines(datalib::FlexGrid &g, int numberColumn, int quantityColumn)
    {
        QStringList out;
        // Only rows below the fixed header rows are read, so a grid with nothing listed yields an
        // empty list.
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            out << g.TextMatrix(r, numberColumn) + u':' + plainNumber(g.TextMatrix(r, quantityColumn));
        return out;
    }
    // The open cards listed, with their remainders; the allocated list, with the quantities.
    static QStringList openCards(Allocation &w) { return cardLines(*w.FlxKartHavaleh, 9, 5); }
    static QStringList allocatedCards(Allocation &w) { return cardLines(*w.VSFlexGrid1, 6, 8); }
    // The stored draws of an issue row: "number:quantity" in key order.
    QStringList drawsOf(const char *row)
    {
        QStringList out;
        // Each draw is joined to its card through KarteShenasaeeID. It is kept only when its
        // number, batch and expiry equal the card's, so a draw with wrongly copied fields is not
        // listed.
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT k.ShomarehKart, d.MeghdareSadereh, d.BatchNum, d.ShExpireDate FROM aKarteShenasaee1 d INNER JOIN "
                           "aKarteShenasaee1 k ON k.KarteShenasaeeSN1 = d.KarteShenasaeeID WHERE d.RadifeSanadID = ? AND "
                           "d.MeghdareVaredeh IS NULL AND d.ShomarehKart = k.ShomarehKart AND d.BatchNum = k.BatchNum AND "
                           "d.ShExpireDate = k.ShExpireDate ORDER BY d.KarteShenasaeeSN1"),
            {key(row)});
        for (const auto &r : rs.rows().rows)
            out << dbvalue::toText(r.value(0)) + u':' + plainNumber(dbvalue::toText(r.value(1)));
        return out;
    }
    // Counts the draws of every voucher, since only draws leave MeghdareVaredeh NULL.
    qint64 drawCount() { return count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("MeghdareVaredeh IS NULL")); }
    // Types into the allocation column of a card line as a user does.
    static void typeAllocation(Allocation &w, int line, const QString &text)
    {
        datalib::FlexGrid &g = *w.FlxKartHavaleh;
        // Column 13 is the allocation column. The first key goes to the table view to start an
        // edit, and the rest goes into whatever editor the grid then opens. Without an editor,
        // only that first key lands.
        g.setRow(g.FixedRows() + line);
        g.setCol(13);
        g.tableView()->setFocus();
        typeKeys(g.tableView(), text.left(1));
        if (QWidget *editor = g.cellEditor()) {
            typeKeys(editor, text.mid(1));
            g.commitCellEdit();
        }
        QApplication::processEvents();
    }
    // The user picks a voucher row: a move to it, then a click on it.
    static void pick(Allocation &w, const char *row)
    {
        // showRow makes the row current. The click on its first shown column is what acts as the
        // user's pick and loads that row's open cards.
        showRow(*w.DV_aRadifeSanad(), key(row));
        datalib::FlexGrid &g = *w.DV_aRadifeSanad()->Grid();
        clickGridCell(g, g.Row(), shownGridColumns(g).value(0));
    }
    // This only makes a card line current, without clicking it. That line is the card the
    // user's-choice option draws from.
    static void chooseLine(Allocation &w, int line) { w.FlxKartHavaleh->setRow(w.FlxKartHavaleh->FixedRows() + line); }

    QPointer<Allocation> m_screen;
};

TEST_F(AllocationScreenTest, RowsShowTheirCardsEarliestExpiryFirst)
{
    // Cards 901 and 902 share expiry 040101. Card 903 has already had 15 drawn by voucher 960.101,
    // so it shows 40 - 15 = 25 left.
    putCards({{"903.101", "40", "040301"}, {"901.101", "40", "040101"}, {"902.101", "40", "040101"}},
             {{"903.101", "960.101", "15"}});
    // Row 953.101 carries only a received quantity, 7, and no issued one.
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, IUserId) VALUES "
                                       "(953.101, 950.101, 3.101, 7, 2)"));
    Allocation &w = open();
    EXPECT_EQ(w.windowTitle(), Allocation::kCaption);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.parentWidget(), nullptr);
    // The row list holds exactly the four rows of voucher 950.101, in key order; 960.101's row is
    // absent.
    EXPECT_EQ(keys(*w.DV_aRadifeSanad()), (QStringList{"950.101", "951.101", "952.101", "953.101"}));
    EXPECT_EQ(openCards(w), QStringList()) << "nothing is listed until the user picks a row";
    EXPECT_EQ(w.VSFlexGrid1->Rows(), 1);
    EXPECT_FALSE(w.cmdKartHavaleh->isEnabled());

    pick(w, "950.101");
    // The two cards with the earlier expiry come first, in number order. Card 903 follows with its
    // remainder of 25.
    EXPECT_EQ(openCards(w), (QStringList{"901:40", "902:40", "903:25"}));
    EXPECT_TRUE(w.cmdKartHavaleh->isEnabled());
    datalib::FlexGrid &g = *w.FlxKartHavaleh;
    EXPECT_EQ(g.Cols(), 14);
    QStringList shown;
    for (int c = 1; c < g.Cols(); ++c)
        if (!g.ColHidden(c))
            shown << g.TextMatrix(0, c);
    EXPECT_EQ(shown, (QStringList{"مقدار وارده", "مانده", "شماره کارت", "تاريخ انقضاء", "تاريخ انقضاء ميلادي", "شماره بچ", "تخصيص"}));
    EXPECT_EQ(g.ColFormat(1), QStringLiteral("####/##/##"));
    // Only whole quantities go into the allocation column, no longer than the row's issue.
    typeAllocation(w, 0, QStringLiteral("1.2345"));
    // The dot is refused and typing stops at three characters, as many as the row's issue of 100
    // has. So "1.2345" leaves "123".
    EXPECT_EQ(g.TextMatrix(1, 13), QStringLiteral("123"));
    typeAllocation(w, 0, QStringLiteral("77"));
    g.setCol(9);
    // The card-number column takes no typing, so it still shows 901.
    typeKeys(g.tableView(), QStringLiteral("5"));
    g.commitCellEdit();
    EXPECT_EQ(g.TextMatrix(1, 9), QStringLiteral("901"));

    pick(w, "951.101");
    // Goods 1.101 have no cards at all. Nothing is listed, the button is disabled and no message
    // appears.
    EXPECT_EQ(openCards(w), QStringList()) << "goods without cards";
    EXPECT_FALSE(w.cmdKartHavaleh->isEnabled());
    EXPECT_TRUE(boxes.texts().isEmpty());

    pick(w, "952.101");
    EXPECT_EQ(boxes.texts(), QStringList{Allocation::kNoQuantity});
    EXPECT_EQ(openCards(w), QStringList());
    QTest::mouseClick(w.cmdKartHavaleh, Qt::LeftButton);
    // The one draw counted is card 903's earlier draw for voucher 960.101, so this click added
    // none.
    EXPECT_EQ(drawCount(), 1) << "a row without quantity draws on no card";
    EXPECT_TRUE(w.IssueRowQuantity.isZero());
    // Without an issued quantity the received one counts.
    boxes.clear();
    pick(w, "953.101");
    // With MeghdareSadereh NULL, the received 7 becomes the row's quantity, and the same three
    // cards are offered.
    EXPECT_EQ(w.IssueRowQuantity, Decimal(7));
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(openCards(w), (QStringList{"901:40", "902:40", "903:25"}));
}

TEST_F(AllocationScreenTest, ExpiryOrderDrawsRemaindersEarliestFirst)
{
    const struct {
        const char *name;
        const char *issued;
        std::initializer_list<AllocCard> cards;
        std::initializer_list<AllocDraw> before;
        QStringList draws;  // the row's draws afterwards
        // When refused is set, the click must show only kAboveIssued and add no draw.
        bool refused;
    } cases[] = {
        {"100 against 40/40/40", "100", {{"901.101", "40", "040101"}, {"902.101", "40", "040102"}, {"903.101", "40", "040103"}}, {},
         {"901:40", "902:40", "903:20"}, false},
        {"100 with 30 allocated against 50/50", "100",
         {{"900.101", "30", "030101"}, {"901.101", "50", "040101"}, {"902.101", "50", "040102"}}, {{"900.101", "950.101", "30"}},
         {"900:30", "901:50", "902:20"}, false},
        {"a card drawn 15 of 40 by another voucher", "100", {{"901.101", "40", "040101"}, {"902.101", "100", "040102"}},
         {{"901.101", "960.101", "15"}}, {"901:25", "902:75"}, false},
        {"a fully allocated row", "50", {{"901.101", "50", "040101"}, {"902.101", "50", "040102"}}, {{"901.101", "950.101", "50"}},
         {"901:50"}, false},
        {"more allocated than the row", "40", {{"901.101", "50", "040101"}, {"902.101", "50", "040102"}},
         {{"901.101", "950.101", "50"}}, {"901:50"}, true},
    };
    // Traced cases: with 30 already drawn from card 900, the row needs 70, so 901 gives 50 and 902
    // gives 20. Card 901, left with 25 by the other voucher, gives 25 and 902 the other 75. A row
    // already holding its 50 draws nothing more. 50 held against an issue of 40 is refused.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        putCards(c.cards, c.before);
        // Each case sets row 950.101's issued quantity before the window opens.
        warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareSadereh = ? WHERE RadifeSanadSN = 950.101"), {key(c.issued)});
        boxes.clear();
        Allocation &w = open();
        pick(w, "950.101");
        QTest::mouseClick(w.cmdKartHavaleh, Qt::LeftButton);
        EXPECT_EQ(drawsOf("950.101"), c.draws);
        EXPECT_EQ(boxes.texts(), c.refused ? QStringList{Allocation::kAboveIssued} : QStringList());
        if (!c.refused) {
            // Only accepted runs compare the allocated list, which must then match the stored
            // draws line for line.
            EXPECT_EQ(allocatedCards(w), c.draws) << "the allocated list is read again";
        }
        // The window is closed and its deferred deletion is run before the next case opens it
        // again.
        w.close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A card's Shamsi expiry shows as every other Shamsi date, yy/mm/dd, in both lists (the
// stored 060925 of 1406 keeps its leading zero), and every shown title whole.
TEST_F(AllocationScreenTest, ExpiriesShowAsShamsiDatesAndTitlesWhole)
{
    // The stored expiries are yymmdd text. The second, 060925, starts with a zero that the shown
    // form must keep.
    putCards({{"901.101", "40", "051229"}, {"902.101", "40", "060925"}});
    Allocation &w = open();
    pick(w, "950.101");
    // Each list: its card numbers with their expiries as shown, the stored form kept, and
    // every shown title whole.
    const auto check = [](datalib::FlexGrid &g, int number, int expiry) {
        QStringList shown;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            shown << g.TextMatrix(r, number) + u' ' + g.modelIndex(r, expiry).data(Qt::DisplayRole).toString();
        EXPECT_EQ(shown, (QStringList{"901 05/12/29", "902 06/09/25"}));
        EXPECT_EQ(g.TextMatrix(g.FixedRows() + 1, expiry), QStringLiteral("060925")) << "the stored form the draws read";
        QHeaderView *header = g.tableView()->horizontalHeader();
        const QFontMetrics titles(header->font());
        int total = 0;
        for (int c = g.FixedCols(); c < g.Cols(); ++c) {
            if (g.ColHidden(c))
                continue;
            total += header->sectionSize(c);
            // Every shown column must be at least its header's size hint and wider than its
            // title's text width.
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << g.TextMatrix(0, c).toStdString();
            EXPECT_GT(header->sectionSize(c), titles.horizontalAdvance(g.TextMatrix(0, c))) << g.TextMatrix(0, c).toStdString();
        }
        // The window has the room the whole titles take.
        EXPECT_LE(total, g.tableView()->viewport()->width());
    };
    {
        SCOPED_TRACE("open cards");
        // The open-card grid has its number and expiry in columns 9 and 10; the allocated grid
        // below uses columns 6 and 9.
        check(*w.FlxKartHavaleh, 9, 10);
    }
    QTest::mouseClick(w.cmdKartHavaleh, Qt::LeftButton);
    // An issue of 100 takes both 40-unit cards whole. ASSERT stops the test here, since the
    // allocated list would otherwise be empty.
    ASSERT_EQ(drawsOf("950.101"), (QStringList{"901:40", "902:40"})) << boxes.texts().join(u'|').toStdString();
    // Processing events lets the freshly read allocated list lay itself out before its columns are
    // measured.
    QApplication::processEvents();
    {
        SCOPED_TRACE("allocated cards");
        check(*w.VSFlexGrid1, 6, 9);
    }
}

TEST_F(AllocationScreenTest, TheUsersCardGivesTheLesserOfRemainderAndNeed)
{
    const struct {
        const char *name;
        const char *issued;
        const char *card;
        const char *typed;
        const char *drawn;  // nullptr: nothing written
        quint32 colour;
    } cases[] = {
        {"30 of 50 needed", "50", "30", "", "30", 0},
        {"80 against 50 needed", "50", "80", "", "50", 0},
        {"60 typed on a card of 40", "50", "40", "60", nullptr, Allocation::kRed},
        {"20 typed on a card of 40", "50", "40", "20", "40", Allocation::kWhite},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        putCards({{"901.101", "5", "040101"}, {"902.101", c.card, "040102"}});
        warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareSadereh = ? WHERE RadifeSanadSN = 950.101"), {key(c.issued)});
        Allocation &w = open();
        pick(w, "950.101");
        // This switches from expiry order to the user's card, which is the line that chooseLine
        // makes current.
        w.optUserSelect->click();
        if (*c.typed)
            typeAllocation(w, 1, QString::fromLatin1(c.typed));
        chooseLine(w, 1);
        QTest::mouseClick(w.cmdKartHavaleh, Qt::LeftButton);
        EXPECT_EQ(drawsOf("950.101"), c.drawn ? QStringList{QStringLiteral("902:") + QString::fromLatin1(c.drawn)} : QStringList());
        // LastLineColor stays 0 when nothing was typed. Typing over the card's amount gives kRed;
        // typing within it gives kWhite, yet the draw still takes the lesser of remainder and
        // need, 40 in the last case.
        EXPECT_EQ(w.LastLineColor, c.colour);
        if (!c.drawn) {
            // When nothing is written, the chosen line's cell in column 4 turns kRed.
            EXPECT_EQ(w.FlxKartHavaleh->Cell(datalib::FlexGrid::CellBackColor, 2, 4).toUInt(), Allocation::kRed);
        }
        EXPECT_TRUE(boxes.texts().isEmpty());
        w.close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Expiry order offers expired cards first and a user may pick one: a draw that took from a
// card whose expiry lies before today (the clock's 1403/03/02) says which, and stands.
TEST_F(AllocationScreenTest, ADrawFromAnExpiredCardSaysSo)
{
    const struct {
        const char *name;
        bool byExpiry;
        int chosenLine;
        const char *issued;
        QStringList draws;
        QStringList said;
    } cases[] = {
        {"expiry order through two expired cards", true, -1, "100", {"901:40", "902:40", "903:20"},
         {"تاريخ انقضاي کارت 901 (1403/02/01) گذشته است\nتاريخ انقضاي کارت 903 (1399/12/30) گذشته است"}},
        {"expiry order ending on the first card", true, -1, "30", {"901:30"}, {"تاريخ انقضاي کارت 901 (1403/02/01) گذشته است"}},
        {"the user's expired card", false, 0, "30", {"901:30"}, {"تاريخ انقضاي کارت 901 (1403/02/01) گذشته است"}},
        {"the user's card expiring today", false, 1, "30", {"902:30"}, {}},
        {"the user's card of 1399", false, 2, "30", {"903:30"}, {"تاريخ انقضاي کارت 903 (1399/12/30) گذشته است"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Read as text "991230" sorts last; the 1399 card is the oldest all the same.
        putCards({{"901.101", "40", "030201"}, {"902.101", "40", "030302"}, {"903.101", "40", "991230"}});
        warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareSadereh = ? WHERE RadifeSanadSN = 950.101"), {key(c.issued)});
        boxes.clear();
        Allocation &w = open();
        pick(w, "950.101");
        if (!c.byExpiry) {
            w.optUserSelect->click();
            chooseLine(w, c.chosenLine);
        }
        QTest::mouseClick(w.cmdKartHavaleh, Qt::LeftButton);
        EXPECT_EQ(drawsOf("950.101"), c.draws);
        // Each expired card that a draw took from is named with its full Shamsi date, and the draw
        // is kept. Card 902, which expires today, is never named.
        EXPECT_EQ(boxes.texts(), c.said);
        w.close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AllocationScreenTest, ASecondSessionsDrawRefusesTheWholeRun)
{
    putCards({{"901.101", "40", "040101"}, {"902.101", "40", "040102"}, {"903.101", "40", "040103"}});
    // A second connection plays the other clerk. Its insert is separate from the window's own
    // session.
    std::shared_ptr<datalib::Connection> other = GateTest::open("Vemak");
    Allocation &w = open();
    pick(w, "950.101");
    // Right after the run has read the open cards, another clerk takes the rest of the third.
    const server::Procedure original = *server::findProcedure(QStringLiteral("SP_GetKart"));
    server::Procedure wrapped = original;
    bool drawn = false;
    wrapped.body = [&](server::ProcContext &c) {
        const int rc = original.body(c);
        if (!drawn) {
            drawn = true;
            QVariant k = key("0.101");
            QList<datalib::SpArg> args{datalib::SpArg::inOut(k),        datalib::SpArg::in(key("903.101")),
                                       datalib::SpArg::in(key("960.101")), datalib::SpArg::in(key("960.101")),
                                       datalib::SpArg::in(key("3.101")),  datalib::SpArg::in(903),
                                       datalib::SpArg::in(QVariant()),    datalib::SpArg::in(key("30"))};
            // Eleven trailing nulls follow the eight given arguments, making nineteen for
            // aKarteShenasaee1_Insert.
            for (int i = 0; i < 11; ++i)
                args << datalib::SpArg::in(QVariant());
            other->CallSP(QStringLiteral("aKarteShenasaee1_Insert"), args);
        }
        return rc;
    };
    server::registerProcedure(wrapped);
    QTest::mouseClick(w.cmdKartHavaleh, Qt::LeftButton);
    // The real procedure is restored before any assertion, so a failure here cannot leave the
    // wrapper registered for the run below.
    server::registerProcedure(original);
    ASSERT_TRUE(drawn);
    // Card 903 can no longer give its 20. The whole run of three draws is undone, not just the
    // last one.
    EXPECT_EQ(drawsOf("950.101"), QStringList()) << "nothing of the run stays";
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("903"))) << boxes.texts().first().toStdString();
    // After the refusal both lists are read again, so card 903 now shows the 10 the other clerk
    // left.
    EXPECT_EQ(openCards(w), (QStringList{"901:40", "902:40", "903:10"})) << "the lists are read again";
    // The next run draws what is there now.
    boxes.clear();
    QTest::mouseClick(w.cmdKartHavaleh, Qt::LeftButton);
    // The next run takes 40 + 40 + 10 = 90, everything left, although the issue is 100.
    EXPECT_EQ(drawsOf("950.101"), (QStringList{"901:40", "902:40", "903:10"}));
}

TEST_F(AllocationScreenTest, RemoveOptionsReturnAndASecondVoucher)
{
    putCards({{"901.101", "60", "040101"}, {"902.101", "60", "040102"}});
    Allocation &w = open();
    // No row has been picked yet, so the allocated list is empty and removal does nothing.
    QTest::mouseClick(w.cmdDel, Qt::LeftButton);  // nothing listed: nothing happens
    pick(w, "950.101");
    // Return with the row not allocated is refused; the close box checks nothing.
    QTest::mouseClick(w.CmdExit, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{Allocation::kNotAllAllocated});
    EXPECT_TRUE(w.isVisible());
    // Expiry order is the starting option. Against an issue of 100, card 901 gives 60 and card 902
    // the other 40, leaving 902 with 20.
    QTest::mouseClick(w.cmdKartHavaleh, Qt::LeftButton);
    EXPECT_EQ(allocatedCards(w), (QStringList{"901:60", "902:40"}));
    EXPECT_EQ(openCards(w), QStringList{"902:20"});

    // The options: expiry order locks the open-card list, the user's choice frees it.
    w.optExpireDate->click();
    // Expiry order disables the open-card data view and makes its grid read-only. The user's
    // choice enables the view again.
    EXPECT_FALSE(w.DV_KartHavaleh()->Enabled());
    EXPECT_EQ(w.FlxKartHavaleh->Editable(), 0);
    w.optUserSelect->click();
    EXPECT_TRUE(w.DV_KartHavaleh()->Enabled());

    // Remove the selected allocation, then allocate again from the card.
    w.VSFlexGrid1->setRow(2);
    // The button is disabled first so the check below shows the removal enabling it again.
    w.cmdKartHavaleh->setEnabled(false);
    QTest::mouseClick(w.cmdDel, Qt::LeftButton);
    EXPECT_EQ(allocatedCards(w), QStringList{"901:60"});
    EXPECT_EQ(openCards(w), QStringList{"902:60"});
    EXPECT_TRUE(w.cmdKartHavaleh->isEnabled());
    chooseLine(w, 0);
    QTest::mouseClick(w.cmdKartHavaleh, Qt::LeftButton);
    EXPECT_EQ(drawsOf("950.101"), (QStringList{"901:60", "902:40"}));
    // The card rows are never matched by the removal.
    EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("MeghdareVaredeh IS NOT NULL")), 2);

    // A second voucher handed over: its rows, empty lists; the same one only comes forward.
    boxes.clear();
    Allocation &again = open("960.101");
    // The window is a single instance: opening a second voucher refills the same window rather
    // than making another.
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(keys(*w.DV_aRadifeSanad()), QStringList{"960.101"});
    EXPECT_EQ(openCards(w), QStringList());
    EXPECT_EQ(w.VSFlexGrid1->Rows(), 1);
    // mLoading is false again once the handover has finished loading the new voucher.
    EXPECT_FALSE(w.mLoading);
    pick(w, "960.101");
    // Card 902 shows 60 less voucher 950.101's 40.
    EXPECT_EQ(openCards(w), QStringList{"902:20"});
    // Handing over the voucher already shown leaves the picked lists as they were.
    open("960.101");
    EXPECT_EQ(openCards(w), QStringList{"902:20"});

    // Back on the first voucher, a fully allocated row returns although others are not.
    open("950.101");
    pick(w, "950.101");
    // Row 950.101 now holds its full 100, so return closes the window, which then deletes itself.
    QTest::mouseClick(w.CmdExit, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(m_screen.isNull());
}

TEST_F(AllocationScreenTest, TheKartListsGainAndLoseTheCurrentRow)
{
    putCards({{"901.101", "60", "040101"}});
    core::SessionState &s = core::session();
    s.gPrintKartKalaIDs = QStringLiteral("7.101");
    s.gPrintKartRadifIDs = QStringLiteral("7.101");
    Allocation &w = open();
    pick(w, "950.101");
    // Each call appends the current row's goods and row key, each after a comma, with no check for
    // duplicates.
    w.AddRowToKartLists();
    w.AddRowToKartLists();
    EXPECT_EQ(s.gPrintKartKalaIDs, QStringLiteral("7.101,3.101,3.101"));
    EXPECT_EQ(s.gPrintKartRadifIDs, QStringLiteral("7.101,950.101,950.101"));
    // Removal drops every occurrence of row 950.101 from the row list and leaves the trailing
    // comma.
    w.RemoveRowFromKartList();
    EXPECT_EQ(s.gPrintKartRadifIDs, QStringLiteral("7.101,"));
    // The session's lists outlive the window and the test, so they are cleared for the tests that
    // follow.
    s.gPrintKartKalaIDs.clear();
    s.gPrintKartRadifIDs.clear();
}

TEST_F(AllocationScreenTest, ThePrintoutListsTheVouchersDraws)
{
    // Voucher 950.101 gets three draws across its two rows: 40 and 60 for row 950.101, and 0.5 for
    // row 951.101.
    putCards({{"901.101", "40", "040101"}, {"902.101", "100", "040102"}},
             {{"901.101", "950.101", "40"}, {"902.101", "950.101", "60"}, {"902.101", "951.101", "0.5"}});
    // Giving every draw one batch and one pair of expiries lets the printed text be counted line
    // by line.
    warehouse().Execute(QStringLiteral("UPDATE aKarteShenasaee1 SET BatchNum = 'LOT-7', ShExpireDate = '040102', MExpireDate = "
                                       "'2025/03/22' WHERE MeghdareVaredeh IS NULL"));
    const struct {
        const char *voucher;
        int lines;
    } cases[] = {{"950.101", 3}, {"960.101", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.voucher);
        std::unique_ptr<reportman::Report> r = receiving::allocationPrintOut();
        const documents::BoundCondition query = documents::cardPrintQuery(key(c.voucher));
        r->dataControl().setConnection(&warehouse());
        r->dataControl().setSource(query.sql, query.params);
        r->Run();
        EXPECT_EQ(r->rows().rowCount(), c.lines);
        // The printout uses no left or right margin.
        EXPECT_EQ(r->pageSettings().leftMargin, 0);
        EXPECT_EQ(r->pageSettings().rightMargin, 0);
        if (c.lines == 0)
            continue;
        // The pages are exported as a PDF into a temporary directory, and pdftotext's layout mode
        // turns them back into text.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("draws.pdf"));
        reportman::PdfExport pdf;
        pdf.setFileName(file);
        pdf.Export(r->pages());
        const QString text = reportman::test::readable(
            reportman::test::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}));
        // The batch and the Gregorian expiry appear once on each of the three lines. The voucher
        // date appears only once, as a heading.
        EXPECT_EQ(text.count(QStringLiteral("LOT-7")), 3) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("2025/03/22")), 3) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("03/02/05")), 1) << "one voucher heading";
        // The Shamsi expiry 040102 prints as 04/01/02.
        EXPECT_TRUE(text.contains(QStringLiteral("04/01/02")));
    }
}

TEST_F(AllocationScreenTest, TheScreensCorpusTextsRunOnTheirTables)
{
    // The test is skipped when no SQL corpus is present.
    VEMAK_SKIP_WITHOUT_CORPUS();
    // One card with one draw of 10 makes each select in the corpus find exactly one row.
    putCards({{"901.101", "40", "040101"}}, {{"901.101", "950.101", "10"}});
    int ran = 0;
    for (const CorpusEntry &e : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (e.owner != u"frmKarteShenasaeeHavaleh")
            continue;
        SCOPED_TRACE(QString(e.file + u':' + QString::number(e.line) + u' ' + e.text).toStdString());
        EXPECT_NO_THROW(translateEntry(e));
        // The placeholders are filled with the keys seeded above. The goods placeholder is filled
        // in both of its spellings, and {KarteShenasaeeSN1} becomes the first draw's key, 800.101.
        const QString text = QString(e.text)
                                 .replace(QStringLiteral("{mSanadID}"), QStringLiteral("950.101"))
                                 .replace(QStringLiteral("{KalaId}"), QStringLiteral("3.101"))
                                 .replace(QStringLiteral("{Kalaid}"), QStringLiteral("3.101"))
                                 .replace(QStringLiteral("{mNoeVemakID}"), QStringLiteral("1.101"))
                                 .replace(QStringLiteral("{mVemakID}"), QStringLiteral("1.101"))
                                 .replace(QStringLiteral("{RadifeSanadsn}"), QStringLiteral("950.101"))
                                 .replace(QStringLiteral("{KarteShenasaeeSN1}"), QStringLiteral("800.101"));
        if (e.kind == u"select" || e.kind == u"exec") {
            EXPECT_EQ(warehouse().Execute(text).recordCount(), 1);
        } else if (e.kind == u"statement") {
            warehouse().Execute(text);
            // A statement entry must leave no draw at all, so it has to remove the draw at
            // 800.101.
            EXPECT_EQ(drawCount(), 0);
        } else {
            // View texts run against the card table when they mention Expiredate, and against the
            // issue rows otherwise. An empty error string means the text ran.
            const QString table = e.text.contains(u"Expiredate") ? QStringLiteral("aKarteShenasaee1") : QStringLiteral("aRadifeSanad");
            qint64 rows = 0;
            EXPECT_EQ(runViewText(table, e.kind, text, &rows), QString()) << table.toStdString();
        }
        ++ran;
    }
    // Exactly seven corpus entries belong to this screen, so a lost or added entry fails the
    // count.
    EXPECT_EQ(ran, 7);
}

}  // namespace
