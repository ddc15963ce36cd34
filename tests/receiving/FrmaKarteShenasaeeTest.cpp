// The identification-card screen opened as the document screen's card button opens it (the
// card forms with the hand-over values set), driven as the demo's clerk (any right on
// "cmdAddKartShenasaee"): the input states row by row and through the card view's commands,
// the card-issuing dialogue with its scripted answers, the calls and the stored cards, card
// numbers of two sessions, deleting the document's cards, the two expiry boxes, the card
// procedures' refusals, the printout and the screen's corpus texts.

#include "GateFixture.h"

#include "core/CardForms.h"
#include "core/SessionState.h"
#include "dataview/CReportMan.h"
#include "platform/datalib/RowStore.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportTestSupport.h"
#include "platform/reportman/ReportViewer.h"
#include "receiving/FrmaKarteShenasaee.h"
#include "support/corpus/Corpus.h"
#include "support/db/SecondClerk.h"
#include "support/db/StatementLog.h"
#include "support/gui/MdiAreaHost.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace vemak;
using namespace vemak::test;
using receiving::FrmaKarteShenasaee;

namespace {

using Screen = FrmaKarteShenasaee;

// What the creating procedure was given: count|per card|excess|last card.
class CardCallSpy {
public:
    // Wraps the registered card-creating procedure so each call records its inputs and then runs
    // the original body unchanged. The lookup's result is dereferenced directly, so the procedure
    // must already be registered. For the spy's lifetime the wrapper replaces the registration, so
    // every caller goes through it, the screen and makeCards included.
    CardCallSpy()
    {
        m_original = *server::findProcedure(QStringLiteral("SP_Insert_KarteShenasaeeVaredeh"));
        server::Procedure wrapped = m_original;
        // The body captures this, so the spy must outlive every call made while it is registered.
        // The dialogue test builds one spy per case inside its loop, which also gives each case
        // empty lists.
        wrapped.body = [this](server::ProcContext &c) {
            QStringList a;
            // Positions 15 to 18 hold the count, quantity per card, excess and last-card
            // difference, the same places makeCards fills. A null shows as "-" and a number in its
            // normalized form, so three cards of 3.333 with 0.001 on the last read
            // "3|3.333|0|0.001".
            for (int i : {15, 16, 17, 18})
                a << (c.isNull(i) ? QStringLiteral("-") : c.decimal(i).value_or(Decimal()).normalized().toString());
            calls << a.join(u'|');
            // Records both expiry texts, each followed by a flag: N for null, V for a value. A
            // call with neither date reads "||NN", which is how the dialogue test tells a missing
            // date from an empty string.
            expiries << c.text(8) + u'|' + c.text(9) + u'|' + (c.isNull(8) ? u'N' : u'V') + (c.isNull(9) ? u'N' : u'V');
            return m_original.body(c);
        };
        server::registerProcedure(wrapped);
    }
    // Puts the unwrapped procedure back, so calls made after the spy's scope record nothing.
    ~CardCallSpy() { server::registerProcedure(m_original); }
    QStringList calls;
    QStringList expiries;

private:
    server::Procedure m_original;
};

// Fixture over one receipt document, 900.101, and its three rows. Its helpers make and draw cards
// through the stored procedures directly, as another clerk would, and open the card screen the way
// its opener does.
class CardScreenTest : public GateTest {
protected:
    void SetUp() override
    {
        GateTest::SetUp();
        // A final receipt of the central warehouse: a row from a notice row without serial or
        // expiry, one from the demo's notice row with both, one without a notice row.
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                           "Vaziyat, IUserId) VALUES (900.101, 1, 1.101, 1.101, '030201', '030201', 4, 2)"));
        // Row 900.101 brings 10 of goods 3.101, the quantity every card count in the dialogue test
        // divides. Row 901.101 brings 10 of goods 4.101, which makes its card the card of other
        // goods in the draw test.
        addRow("900.101", "3.101", "10", "2.101");
        addRow("901.101", "4.101", "10", "1.101");
        // Passing nullptr stores a null notice row, through the null QVariant in addRow.
        addRow("902.101", "1.101", "5", nullptr);
    }
    void addRow(const char *row, const char *goods, const char *quantity, const char *noticeRow)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                           "RadifeBarnamehID, IUserId) VALUES (?, 900.101, ?, ?, ?, 2)"),
                            {key(row), key(goods), key(quantity), noticeRow ? key(noticeRow) : QVariant()});
    }
    // Cards made by the procedure itself, as another clerk would.
    QString makeCards(const char *row, const char *count, const char *perCard, datalib::Connection *on = nullptr,
                      const char *excess = "0", const char *last = "0", const QVariant &shExpiry = {},
                      const QVariant &mExpiry = {})
    {
        using datalib::SpArg;
        // Returns the procedure's error text, or an empty string on success, so callers assert
        // success by comparing with QString(). The quantity per card goes in twice: as text in
        // position 6 and as a number in 16. Position 10 always carries batch B1, which later
        // checks find on stored cards. Excess and last are bound inOut, so they are held here as
        // lvalues; their values are not read back.
        QVariant e = key(excess), l = key(last);
        try {
            (on ? *on : warehouse())
                .CallSP(QStringLiteral("SP_Insert_KarteShenasaeeVaredeh"),
                        {SpArg::in(key("0.101")), SpArg::in(QVariant()), SpArg::in(key("900.101")), SpArg::in(key(row)),
                         SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(QString::fromLatin1(perCard)), SpArg::in(QVariant()),
                         SpArg::in(shExpiry), SpArg::in(mExpiry), SpArg::in(QStringLiteral("B1")), SpArg::in(2),
                         SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(key(count)),
                         SpArg::in(key(perCard)), SpArg::inOut(e), SpArg::inOut(l)});
        } catch (const std::exception &ex) {
            // An exception becomes its message, so tables of cases can check refusals by their
            // words instead of stopping.
            return QString::fromStdString(ex.what());
        }
        return {};
    }
    // Draws an amount from a card onto a row through the single-card insert: the card's key goes
    // in position 1 and the amount in position 7, whereas the receipt inserts in this file put an
    // incoming quantity in position 6. Returns the refusal text, or an empty string when the draw
    // is accepted.
    QString draw(const char *card, const char *row, const char *amount, const char *goods, datalib::Connection *on = nullptr)
    {
        using datalib::SpArg;
        QVariant k = key("0.101");
        QList<SpArg> args{SpArg::inOut(k), SpArg::in(key(card)), SpArg::in(QVariant()), SpArg::in(key(row)),
                          SpArg::in(key(goods)), SpArg::in(1), SpArg::in(QVariant()), SpArg::in(key(amount))};
        // Eleven nulls bring the list to nineteen arguments, the same length as the other
        // single-card calls (ten given plus nine).
        for (int i = 0; i < 11; ++i)
            args << SpArg::in(QVariant());
        try {
            (on ? *on : warehouse()).CallSP(QStringLiteral("aKarteShenasaee1_Insert"), args);
        } catch (const std::exception &ex) {
            return QString::fromStdString(ex.what());
        }
        return {};
    }
    // The receipt's first two rows with cards (two of 5, one of 10), the issue row without draws.
    void remakeDocumentCards()
    {
        // The issue row's draws are removed before the document's cards, so each delete case
        // starts from two cards of 5 and one of 10 with nothing drawn.
        warehouse().Execute(QStringLiteral("DELETE FROM aKarteShenasaee1 WHERE RadifeSanadID = 950.101"));
        warehouse().Execute(QStringLiteral("DELETE FROM aKarteShenasaee1 WHERE SanadID = 900.101"));
        // A failing ASSERT here only leaves this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(makeCards("900.101", "2", "5"), QString());
        ASSERT_EQ(makeCards("901.101", "1", "10"), QString());
    }
    // An issue row of goods 3.101 issuing `issued`.
    void addIssueRow(const char *row, const char *issued)
    {
        // The issue document 950.101 (transaction 104, state 1) is inserted only while it is
        // missing. A second call therefore adds a row to the same document, which is how rows
        // 950.101 and 951.101 share it in the draw test.
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, IUserId) "
                                           "SELECT 950.101, 104, 1.101, 1.101, '030205', 1, 2 WHERE NOT EXISTS "
                                           "(SELECT 1 FROM aSanad WHERE SanadSN = 950.101)"));
        // The row gets an issued quantity and no incoming one.
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh, IUserId) "
                                           "VALUES (?, 950.101, 3.101, ?, 2)"),
                            {key(row), key(issued)});
    }
    // The cards of a row as "number:quantity", by number; numbers relative to the first card
    // number of the database before the test (n1, n2, ...).
    QStringList cardsOf(const char *row)
    {
        QStringList out;
        // Rows without MeghdareVaredeh are left out, so draws on the row are not listed with its
        // cards.
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT ShomarehKart, MeghdareVaredeh FROM aKarteShenasaee1 WHERE RadifeSanadID = ? AND MeghdareVaredeh "
                           "IS NOT NULL ORDER BY ShomarehKart"),
            {key(row)});
        for (const auto &r : rs.rows().rows)
            out << QStringLiteral("n%1:%2").arg(r.value(0).toLongLong() - m_firstNumber + 1).arg(dbvalue::toText(r.value(1)));
        return out;
    }
    void noteFirstNumber()
    {
        // On an empty table ISNULL gives 1, so the first card still reads n1. Call it after
        // clearing the row and before making the cards being counted, as the dialogue test does
        // for each case.
        m_firstNumber = scalar(QStringLiteral("SELECT ISNULL(MAX(ShomarehKart), 0) + 1 FROM aKarteShenasaee1")).toLongLong();
    }
    QString cardIds(const char *row)
    {
        // Gives the row's smallest card key, printed with three decimals so it can be passed back
        // to key() like the literal keys. A row without cards yields a null, which reads as 0 and
        // gives "0.000".
        return QString::number(scalar(QStringLiteral("SELECT MIN(KarteShenasaeeSN1) FROM aKarteShenasaee1 WHERE RadifeSanadID = ?"),
                                      {key(row)})
                                   .toDouble(),
                                'f', 3);
    }
    void setCardRight(int mask)
    {
        // The mask bits map to the access row's flags: 8 Enable, 1 Ins, 2 Upd, 4 Del. So 15 sets
        // all, 0 none, and 8 only Enable, which the delete tests find enough for the delete
        // button. User 2 logs in again after the update, and tests call this before withScreen.
        core::session().gCommonConnection->Execute(
            QStringLiteral("UPDATE uGroupAccess SET Enable = ?, Ins = ?, Upd = ?, Del = ? WHERE UserGroupID = 2.101 AND "
                           "AccessID = (SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name = 'cmdAddKartShenasaee')"),
            {(mask & 8) ? 1 : 0, (mask & 1) ? 1 : 0, (mask & 2) ? 1 : 0, (mask & 4) ? 1 : 0});
        loginAs(2);
    }

    // Opens the form as the document screen's card button does, runs `body` while it waits
    // modally, then closes it as the user does with "بازگشت".
    void withScreen(const char *row, const std::function<void(Screen &)> &body)
    {
        // These three hand-over values are what the card form is opened with. Closing the screen
        // must clear the two keys, which is checked at the end.
        core::SessionState &s = core::session();
        s.gCardSanadSN = dec("900.101");
        s.gCardRadifeSanadSN = dec(row);
        s.gCardTarakoneshID = 1;
        ASSERT_TRUE(bool(core::cardForms().creation)) << "the receiving screens register the card form";
        bool shown = false;
        // creation() runs the form modally and returns only after it closes, so the body runs from
        // a zero-interval single-shot timer that fires inside that modal loop. If no card screen
        // is the active modal widget at that moment, the body never runs and the shown check
        // fails.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *w = qobject_cast<Screen *>(QApplication::activeModalWidget());
            if (!w)
                return;
            shown = true;
            // The row view moves to the requested row before the body runs, so every body starts
            // on that row.
            showRow(*w->DV_aRadifeSanad(), key(row));
            body(*w);
            // The exit button closes the screen, which ends the modal loop and lets creation()
            // return.
            QTest::mouseClick(w->CmdExit, Qt::LeftButton);
        });
        timer.start(0);
        core::cardForms().creation(nullptr);
        // Widgets scheduled for deletion are destroyed here, so the next withScreen does not find
        // the previous screen.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shown);
        EXPECT_EQ(s.gCardSanadSN, Decimal());
        EXPECT_EQ(s.gCardRadifeSanadSN, Decimal());
    }
    // "numbers: enabled(E)/disabled(D) and text; card button; delete; batch, Shamsi, Gregorian".
    static QString inputs(Screen &w)
    {
        // For example, "E[] E[] E D E[] E[] E[]" describes a row without cards: count and per-card
        // boxes enabled and empty, card button on, delete off, and batch and both expiry boxes
        // enabled and empty.
        const auto st = [](QWidget *b) { return b->isEnabled() ? QStringLiteral("E") : QStringLiteral("D"); };
        const auto box = [&st](QLineEdit *b) { return QString(st(b) + u'[' + b->text() + u']'); };
        return QStringList{box(w.txtNumKart), box(w.txtNumInKart), st(w.cmdKart), st(w.CmdDelete), box(w.txtBatch),
                           box(w.txtShExpireDate), box(w.txtMExpireDate)}
            .join(u' ');
    }
    static void leave(QWidget *box)
    {
        // A synthetic focus-out runs the box's leaving handlers without moving the focus, so the
        // same box can be left twice in a row. processEvents then lets queued work and any message
        // box run.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(box, &out);
        QApplication::processEvents();
    }
    static void type(QLineEdit *box, const QString &text)
    {
        // Selecting all and deleting empties the box, so the typed text replaces what was there.
        // Typing by key events lets the box's own input handling act on each key, such as the
        // slash insertion in the Gregorian box.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeKeys(box, text);
    }
    // Closes the report preview that a modal print opens, once it is up.
    static void closePreviewWhenShown(QTimer &timer)
    {
        // Polls every 10 ms from inside the print's modal loop and stops after the first viewer it
        // closes. The timer must live until the click returns, so callers declare it just before
        // the click.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&timer] {
            if (auto *v = qobject_cast<reportman::ReportViewer *>(QApplication::activeModalWidget())) {
                v->close();
                timer.stop();
            }
        });
        timer.start();
    }

    // The database's first free card number when the test noted it; cardsOf numbers cards relative
    // to it.
    qint64 m_firstNumber = 0;
};

TEST_F(CardScreenTest, TheInputsFollowTheRowShownAndTheCardCommands)
{
    ASSERT_EQ(makeCards("901.101", "2", "5"), QString());
    boxes.answer(os::MbResultYes);  // the data view's delete question
    withScreen("900.101", [&](Screen &w) {
        EXPECT_EQ(w.windowTitle(), Screen::kCaption);
        dataview::CXDataView &rows = *w.DV_aRadifeSanad();
        dataview::CXDataView &cards = *w.DV_aKarteShenasaee();
        // All steps share one open screen and run in order, each starting from the state the
        // previous one left. A step therefore cannot be moved or removed on its own.
        const struct {
            const char *step;
            std::function<void()> act;
            const char *expected;
        } steps[] = {
            {"without cards, notice row without serial or expiry", [] {}, "E[] E[] E D E[] E[] E[]"},
            {"with cards, the notice row's serial and expiry filled and locked", [&] { showRow(rows, key("901.101")); },
             "D[2] D[5] D E D[CT-1404-118] D[04/12/15] D[2026/03/06]"},
            // The bound boxes show the row's (empty) card list; what the inputs allow stays.
            {"without a notice row nothing changes", [&] { showRow(rows, key("902.101")); }, "D[2] D[5] D E D[] D[] D[]"},
            // The card view opens its bound boxes for the edit.
            {"edit of a card", [&] { showRow(rows, key("901.101")); EXPECT_TRUE(cards.Edit()); },
             "D[] D[] D E E[CT-1404-118] E[04/12/15] E[2026/03/06]"},
            {"after its save",
             [&] {
                 // The save must record user 2 as the updater. The expected line after it shows
                 // count, per card and the card button open again, while batch and expiries lock.
                 EXPECT_TRUE(cards.Save());
                 EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("RadifeSanadID = 901.101 AND UUserId = 2")), 1)
                     << "the saved edit names its user";
             },
             "E[] E[] E E D[CT-1404-118] D[04/12/15] D[2026/03/06]"},
            {"after an abort", [&] { EXPECT_TRUE(cards.Edit()); EXPECT_TRUE(cards.DataView().engine().Abort()); },
             "E[] E[] E E D[CT-1404-118] D[04/12/15] D[2026/03/06]"},
            // The other card, made without dates, is shown.
            {"after deleting a card", [&] { w.cmdKart->setEnabled(false); EXPECT_TRUE(cards.Delete()); },
             "E[] E[] D E D[B1] D[] D[]"},
        };
        // Each act runs, then the seven inputs are compared with the expected line; a failure
        // prints the step and every message box shown. The last step switches the card button off
        // itself, so the D after the delete shows that deleting a card does not turn the button
        // back on.
        for (const auto &s : steps) {
            s.act();
            EXPECT_EQ(inputs(w), QString::fromLatin1(s.expected)) << s.step << ' ' << boxes.texts().join(u'|').toStdString();
        }
    });

    // A user without the card right never gets the card button.
    setCardRight(0);
    // With no rights the card button stays off even on a row without cards, yet editing and saving
    // a card through the view still succeeds. Calling the click handler directly, past the
    // disabled button, must store nothing, as the count after the screen closes confirms.
    withScreen("900.101", [&](Screen &w) {
        EXPECT_FALSE(w.cmdKart->isEnabled());
        showRow(*w.DV_aRadifeSanad(), key("901.101"));
        EXPECT_TRUE(w.DV_aKarteShenasaee()->Edit());
        EXPECT_TRUE(w.DV_aKarteShenasaee()->Save());
        showRow(*w.DV_aRadifeSanad(), key("900.101"));
        EXPECT_FALSE(w.cmdKart->isEnabled());
        EXPECT_FALSE(w.CmdDelete->isEnabled());
        w.cmdKart_Click();
    });
    EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("RadifeSanadID = 900.101")), 0);
}

// A notice row without a serial leaves the batch to the clerk: the batch typed before
// «درج کارتها» is stored on the cards and shown on them after, on the card in hand and on any
// card of the row the clerk moves to, never a blank box over a stored batch.
TEST_F(CardScreenTest, TheBatchTypedForTheCardsShowsOnThemAfterwards)
{
    // Noting the first free number lets the two new cards read n1 and n2.
    noteFirstNumber();
    withScreen("900.101", [&](Screen &w) {
        ASSERT_EQ(inputs(w), QStringLiteral("E[] E[] E D E[] E[] E[]"));
        type(w.txtBatch, QStringLiteral("B5"));
        type(w.txtNumKart, QStringLiteral("2"));
        // Leaving the count runs its handler before the quantity per card is typed, as a clerk
        // moving on would.
        leave(w.txtNumKart);
        type(w.txtNumInKart, QStringLiteral("5"));
        // Clearing here means a failure message lists only what the press produced.
        boxes.clear();
        QTest::mouseClick(w.cmdKart, Qt::LeftButton);
        ASSERT_EQ(cardsOf("900.101"), (QStringList{"n1:5", "n2:5"})) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("RadifeSanadID = 900.101 AND BatchNum = 'B5'")), 2);
        // After the press, count and per card show the new cards and lock, the card button goes
        // off and delete on. The batch box stays open showing B5, and the expiry boxes stay empty
        // because this row's notice row has none.
        EXPECT_EQ(inputs(w), QStringLiteral("D[2] D[5] D E E[B5] E[] E[]"));
        dataview::CXDataView &cards = *w.DV_aKarteShenasaee();
        ASSERT_EQ(cards.DataRows(), 2);
        // Moving to the second card checks that the batch shown comes from the card in view, not
        // only from the text typed earlier.
        cards.DataView().engine().moveTo(1);
        QApplication::processEvents();
        EXPECT_EQ(w.txtBatch->text(), QStringLiteral("B5"));
        // Away to a row with cards of another batch and back.
        showRow(*w.DV_aRadifeSanad(), key("902.101"));
        showRow(*w.DV_aRadifeSanad(), key("900.101"));
        EXPECT_EQ(inputs(w), QStringLiteral("D[2] D[5] D E E[B5] E[] E[]"));
        EXPECT_EQ(cards.State(), 0) << "showing the stored batch changes no card";
    });
    // Once the screen has closed, both cards still carry B5, so neither showing nor leaving
    // overwrote the batch.
    EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("RadifeSanadID = 900.101 AND BatchNum = 'B5'")), 2);
}

// The quantity per card the count suggests is taken over by what the clerk types on entering
// its box, however the box is entered: 10 in 3 cards suggests 3.333, and 4 typed is 4, never
// 3.3334.
TEST_F(CardScreenTest, TypingOverTheSuggestedQuantityPerCardReplacesIt)
{
    // These are the two ways of entering the per-card box. The lambdas capture nothing, so they
    // convert to the plain function pointer.
    const struct {
        const char *name;
        void (*enter)(Screen &);
    } ways[] = {
        {"Enter in the count", [](Screen &w) { QTest::keyClick(w.txtNumKart, Qt::Key_Return); }},
        {"a click on the box", [](Screen &w) { QTest::mouseClick(w.txtNumInKart, Qt::LeftButton, {}, QPoint(4, 4)); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        withScreen("900.101", [&](Screen &w) {
            // The test waits for activation so that focus moves and clicks reach the window.
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            type(w.txtNumKart, QStringLiteral("3"));
            ASSERT_EQ(QApplication::focusWidget(), w.txtNumKart);
            way.enter(w);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), w.txtNumInKart);
            // 10 over 3 cards gives a suggestion of 3.333, with three decimals.
            EXPECT_EQ(w.txtNumInKart->text(), QStringLiteral("3.333"));
            // typeKeys does not clear the box first, so the 4 replacing the suggestion must come
            // from the screen's own handling when the box is entered.
            typeKeys(w.txtNumInKart, QStringLiteral("4"));
            EXPECT_EQ(w.txtNumInKart->text(), QStringLiteral("4"));
        });
    }
    // Neither way of entering the box may show any message.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(CardScreenTest, IssuingCardsFollowsTheDialogue)
{
    // The fewer-cards question carries the card count between its two parts. For 4 x 3 the count
    // is 3: 12 is over 10, and 10 holds three cards of 3. For 3 x 4 it is 2: 10 holds two cards of
    // 4.
    const QString fewer3 = Screen::kFewerCards + u'3' + Screen::kFewerCardsEnd;
    const QString fewer2 = Screen::kFewerCards + u'2' + Screen::kFewerCardsEnd;
    // Each case works on row 900.101, which brings 10, with only the `before` cards on it. Answers
    // are queued in the order the questions come.
    const struct {
        const char *name;
        const char *before;    // cards already on the row: "count x per card", nullptr: none
        const char *shamsi;    // typed into the Shamsi box first
        const char *count;
        const char *perCard;   // nullptr: the suggestion on leaving the count
        QList<int> answers;
        QStringList shown;     // the boxes, in order
        const char *call;      // nullptr: no call
        QStringList cards;
        const char *shrinkTo = nullptr;  // the row's quantity another user stores meanwhile
    } cases[] = {
        {"3 x 3 of 10, the difference on the last", nullptr, nullptr, "3", "3", {os::MbResultYes}, {Screen::kDifferenceOnLast},
         "3|3|0|1", {"n1:3", "n2:3", "n3:4"}},
        {"3 x 3 of 10, no difference", nullptr, nullptr, "3", "3", {os::MbResultNo}, {Screen::kDifferenceOnLast}, "3|3|0|0",
         {"n1:3", "n2:3", "n3:3"}},
        {"4 x 3 cut to 3 cards", nullptr, nullptr, "4", "3", {os::MbResultYes}, {fewer3}, "3|3|-1|0", {"n1:3", "n2:3", "n3:4"}},
        {"4 x 3, not cut", nullptr, nullptr, "4", "3", {os::MbResultNo}, {fewer3}, nullptr, {}},
        {"3 x 4 cut to 2 cards", nullptr, nullptr, "3", "4", {os::MbResultYes}, {fewer2}, "2|4|-2|0", {"n1:4", "n2:6"}},
        {"1 x 25: one card of the row", nullptr, nullptr, "1", "25", {os::MbResultYes, os::MbResultYes},
         {Screen::kOneCardForRest, Screen::kOneCard}, "1|10|0|0", {"n1:10"}},
        {"3 suggested 3.333", nullptr, nullptr, "3", nullptr, {os::MbResultYes}, {Screen::kDifferenceOnLast}, "3|3.333|0|0.001",
         {"n1:3.333", "n2:3.333", "n3:3.334"}},
        {"a complete row", "2 x 5", nullptr, "1", "1", {}, {Screen::kNoMoreCards}, nullptr, {"n1:5", "n2:5"}},
        {"count 0", nullptr, nullptr, "0", "3", {}, {Screen::kAskCount}, nullptr, {}},
        {"per card 0.5", nullptr, nullptr, "2", "0.5", {}, {Screen::kAskPerCard}, nullptr, {}},
        {"even the first card passes the rest", "1 x 8", nullptr, "1", "3", {os::MbResultYes}, {Screen::kOneCardForRest},
         "1|2|0|0", {"n1:8", "n2:2"}},
        {"a wrong expiry stops first", nullptr, "05/13/01", "0", "3", {}, {}, nullptr, {}},
        {"the server refuses a row made smaller meanwhile", nullptr, nullptr, "3", "3", {os::MbResultYes},
         {Screen::kDifferenceOnLast, QStringLiteral("مجموع كارتها بيش از مقدار رديف مي شود")}, "3|3|0|1", {}, "5"},
    };
    // Traced cases: 3 x 3 leaves 1, so Yes passes last 1 and the third card takes 4, while No
    // stores three cards of 3. Cutting 4 x 3 passes excess -1 and stores 3, 3 and 4. 1 x 25
    // becomes one card of 10 after two Yes answers. The suggested 3.333 leaves 0.001, so the third
    // card is 3.334. With 8 already carded, one card of 3 becomes the remaining 2.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The row's cards are removed and the first free number noted, so each case numbers from
        // n1. The spy is made after the `before` cards, so it records only the screen's call.
        warehouse().Execute(QStringLiteral("DELETE FROM aKarteShenasaee1 WHERE RadifeSanadID = 900.101"));
        noteFirstNumber();
        if (c.before) {
            const QStringList parts = QString::fromLatin1(c.before).split(QStringLiteral(" x "));
            ASSERT_EQ(makeCards("900.101", parts[0].toLatin1().constData(), parts[1].toLatin1().constData()), QString());
        }
        CardCallSpy spy;
        QStringList shownAtClick;
        int checkMessages = 0;
        boxes.clear();
        withScreen("900.101", [&](Screen &w) {
            if (c.before) {
                // A card saved or aborted gives the button back while the row has cards.
                EXPECT_TRUE(w.DV_aKarteShenasaee()->Edit());
                EXPECT_TRUE(w.DV_aKarteShenasaee()->DataView().engine().Abort());
            }
            if (c.shamsi) {
                type(w.txtShExpireDate, QString::fromLatin1(c.shamsi));
                leave(w.txtShExpireDate);
                // Messages from the expiry check on leaving are counted before any number is
                // typed.
                checkMessages = int(boxes.shown().size());
            }
            type(w.txtNumKart, QString::fromLatin1(c.count));
            leave(w.txtNumKart);
            if (c.perCard)
                type(w.txtNumInKart, QString::fromLatin1(c.perCard));
            // Messages are cleared before the answers are queued, so shownAtClick holds only what
            // the press showed.
            boxes.clear();
            for (int a : c.answers)
                boxes.answer(a);
            // The row shrinks to 5 after the screen has read it as 10 and before the press. The
            // screen's own checks therefore pass, and only the server refuses three cards of 3.
            if (c.shrinkTo)
                warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareVaredeh = ? WHERE RadifeSanadSN = 900.101"),
                                    {key(c.shrinkTo)});
            ASSERT_TRUE(w.cmdKart->isEnabled());
            QTest::mouseClick(w.cmdKart, Qt::LeftButton);
            shownAtClick = boxes.texts();
            if (c.shrinkTo) {
                // The server's words are shown and the typed numbers kept for another try.
                ASSERT_EQ(shownAtClick.size(), 2);
                EXPECT_TRUE(shownAtClick[1].contains(c.shown[1])) << shownAtClick[1].toStdString();
                // The server's text carries more than the expected words, so it is swapped for
                // them and the whole list can be compared below.
                shownAtClick[1] = c.shown[1];
                EXPECT_EQ(w.txtNumKart->text() + u' ' + w.txtNumInKart->text(), QStringLiteral("3 3"));
                EXPECT_TRUE(w.cmdKart->isEnabled());
            }
            // The title check is skipped in the expiry case, whose message comes from the date
            // check.
            for (const os::MessageRequest &r : boxes.shown()) {
                if (!c.shamsi)
                    EXPECT_EQ(r.title, Screen::kNotice);
            }
            if (c.call && !c.shrinkTo) {
                EXPECT_FALSE(w.cmdKart->isEnabled()) << "the row display locks a carded row";
            }
        });
        if (c.shamsi) {
            EXPECT_EQ(checkMessages, 1) << "the check's own message on leaving";
            EXPECT_EQ(shownAtClick.size(), 1) << "the check again, and nothing about the numbers: "
                                              << shownAtClick.join(u'|').toStdString();
            EXPECT_FALSE(shownAtClick.contains(Screen::kAskCount));
        } else {
            EXPECT_EQ(shownAtClick, c.shown);
        }
        EXPECT_EQ(spy.calls, c.call ? QStringList{QString::fromLatin1(c.call)} : QStringList());
        if (c.call) {
            EXPECT_EQ(spy.expiries, QStringList{QStringLiteral("||NN")}) << "no expiry reaches the server as no value";
        }
        EXPECT_EQ(cardsOf("900.101"), c.cards);
        // Whatever the case, the row's cards never add up to more than its 10. A sum that cannot
        // be read as a decimal becomes 99 and fails.
        EXPECT_LE(dbvalue::toDecimal(scalar(QStringLiteral("SELECT ISNULL(SUM(MeghdareVaredeh), 0) FROM aKarteShenasaee1 WHERE "
                                                           "RadifeSanadID = 900.101")))
                      .value_or(Decimal(99)),
                  Decimal(10));
    }
}

TEST_F(CardScreenTest, TheProcedureRefusesWhatDoesNotFitAndNumbersAcrossSessions)
{
    noteFirstNumber();
    // Against row 900.101, which brings 10: count 0, a fractional count of 1.5 and a per-card 0
    // are refused; 4 x 3 makes 12, over 10; 3 x 3 with 2 on the last makes 11. Only 3 x 3 with
    // excess -1 is accepted, and it stores the 3, 3 and 4 checked below.
    const struct {
        const char *count;
        const char *perCard;
        const char *excess;
        const char *last;
        bool refused;
    } calls[] = {
        {"0", "3", "0", "0", true}, {"1.5", "3", "0", "0", true}, {"2", "0", "0", "0", true},
        {"4", "3", "0", "0", true}, {"3", "3", "0", "2", true},   {"3", "3", "-1", "0", false},
    };
    for (const auto &c : calls) {
        SCOPED_TRACE(QString(QString::fromLatin1(c.count) + u'x' + QString::fromLatin1(c.perCard)).toStdString());
        // Every call targets the same row, so a refused call that wrote anything would upset the
        // numbering and the count that follow.
        const QString refused = makeCards("900.101", c.count, c.perCard, nullptr, c.excess, c.last);
        EXPECT_EQ(!refused.isEmpty(), c.refused) << refused.toStdString();
    }
    EXPECT_EQ(cardsOf("900.101"), (QStringList{"n1:3", "n2:3", "n3:4"}));
    // The stored values checked are the document, the goods taken from the row, batch B1 from
    // makeCards, user 2 and no expiry dates.
    EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("RadifeSanadID = 900.101 AND SanadID = 900.101 AND "
                                                                       "KalaID = 3.101 AND BatchNum = 'B1' AND IUserId = 2 AND "
                                                                       "ShExpireDate IS NULL AND MExpireDate IS NULL")),
              3);

    // Two sessions making cards in turn never share a number; a session that holds the
    // write lock makes the other wait rather than read an old top number.
    std::shared_ptr<datalib::Connection> other = open("Vemak");
    // Numbers continue across both connections in call order: n4 and n5 on 901.101 by the other
    // session, n6 and n7 on 902.101, then n8 back on 901.101.
    ASSERT_EQ(makeCards("901.101", "2", "2", other.get()), QString());
    ASSERT_EQ(makeCards("902.101", "2", "2"), QString());
    ASSERT_EQ(makeCards("901.101", "1", "2", other.get()), QString());
    EXPECT_EQ(cardsOf("901.101"), (QStringList{"n4:2", "n5:2", "n8:2"}));
    EXPECT_EQ(cardsOf("902.101"), (QStringList{"n6:2", "n7:2"}));
    // The derived table, aliased x, lists card numbers used more than once among rows with an
    // incoming quantity; there must be none.
    EXPECT_EQ(count(QStringLiteral("(SELECT ShomarehKart FROM aKarteShenasaee1 WHERE MeghdareVaredeh IS NOT NULL GROUP BY "
                                   "ShomarehKart HAVING COUNT(*) > 1) x")),
              0);
}

// An expiry that is no day of its calendar is refused by both card procedures, which then
// write nothing.
TEST_F(CardScreenTest, TheProceduresRefuseAnExpiryThatIsNoDay)
{
    const struct {
        const char *what;
        QVariant shamsi;
        QVariant miladi;
        bool refused;
    } cases[] = {
        {"Shamsi month 13", QStringLiteral("041301"), QVariant(), true},
        {"Shamsi 31 Esfand", QStringLiteral("041231"), QVariant(), true},
        {"Gregorian month 13", QVariant(), QStringLiteral("20251301"), true},
        {"Gregorian 30 February", QVariant(), QStringLiteral("2025/02/30"), true},
        {"real days", QStringLiteral("050622"), QStringLiteral("2026/09/13"), false},
    };
    const QString cards = QStringLiteral("aKarteShenasaee1");
    // Each case tries the batch procedure and then the single-card insert on the same row. An
    // accepted case adds one card through each, and a refused case adds none.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = count(cards, QStringLiteral("1 = 1"));
        // One card of 1 is requested, so the accepted case's two cards fit within the row's 10.
        const QString made = makeCards("900.101", "1", "1", nullptr, "0", "0", c.shamsi, c.miladi);
        EXPECT_EQ(made.contains(QStringLiteral("تاريخ انقضاي كارت نادرست است")), c.refused) << made.toStdString();
        EXPECT_EQ(count(cards, QStringLiteral("1 = 1")), before + (c.refused ? 0 : 1));
        // One card of the row (goods 3.101) through the single-card insert.
        using datalib::SpArg;
        QVariant k = key("0.101");
        // The single insert gets no card key, the row, goods 3.101, quantity 1 in position 6,
        // nothing in position 7, and the two expiries in positions 8 and 9; nine nulls bring the
        // list to nineteen.
        QList<SpArg> args{SpArg::inOut(k), SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(key("900.101")),
                          SpArg::in(key("3.101")), SpArg::in(1), SpArg::in(key("1")), SpArg::in(QVariant()),
                          SpArg::in(c.shamsi), SpArg::in(c.miladi)};
        for (int i = 0; i < 9; ++i)
            args << SpArg::in(QVariant());
        // The count is taken after the batch call, so each procedure's effect is checked on its
        // own.
        const qint64 middle = count(cards, QStringLiteral("1 = 1"));
        QString one;
        try {
            warehouse().CallSP(QStringLiteral("aKarteShenasaee1_Insert"), args);
        } catch (const std::exception &ex) {
            one = QString::fromStdString(ex.what());
        }
        EXPECT_EQ(one.contains(QStringLiteral("تاريخ انقضاي كارت نادرست است")), c.refused) << one.toStdString();
        EXPECT_EQ(count(cards, QStringLiteral("1 = 1")), middle + (c.refused ? 0 : 1));
    }
}

TEST_F(CardScreenTest, DrawsStayWithinTheCardAndTheIssuedQuantity)
{
    // Row 900.101 gets two cards of 5 of goods 3.101, and row 901.101 one card of 10 of goods
    // 4.101. The issue rows 950.101 and 951.101 issue 8 and 20.
    ASSERT_EQ(makeCards("900.101", "2", "5"), QString());
    ASSERT_EQ(makeCards("901.101", "1", "10"), QString());
    addIssueRow("950.101", "8");
    addIssueRow("951.101", "20");
    const QByteArray first = cardIds("900.101").toLatin1();
    // The row's larger card key, which is its other card of 5.
    const QByteArray second =
        QString::number(scalar(QStringLiteral("SELECT MAX(KarteShenasaeeSN1) FROM aKarteShenasaee1 WHERE RadifeSanadID = 900.101"))
                            .toDouble(),
                        'f', 3)
            .toLatin1();
    const QByteArray otherGoods = cardIds("901.101").toLatin1();
    const struct {
        const char *name;
        const char *card;  // nullptr: the first draw of 950.101
        const char *row;
        const char *amount;
        const char *says;  // the refusal's words; nullptr: accepted
    } draws[] = {
        {"part of the card", first.constData(), "950.101", "4", nullptr},
        {"above the card's remainder", first.constData(), "951.101", "2", "مانده كارت"},
        {"the rest of the card", first.constData(), "951.101", "1", nullptr},
        {"beyond the row's issued quantity", second.constData(), "950.101", "5", "مقدار صادره رديف"},
        {"a card of other goods", otherGoods.constData(), "951.101", "1", "از كالاي اين رديف نيست"},
        {"a draw is no card", nullptr, "951.101", "1", "كارت باز نيست"},
    };
    // The draws run in order, each resting on those before it. Taking 4 from the first card leaves
    // 1, so 2 more is refused and then 1 empties it. Row 950.101 then has 4 of its 8 left, so 5
    // from the second card is refused.
    for (const auto &d : draws) {
        SCOPED_TRACE(d.name);
        // When no card is named, the key of 950.101's first draw is passed as the card.
        const QByteArray card =
            d.card ? QByteArray(d.card)
                   : QString::number(scalar(QStringLiteral("SELECT MIN(KarteShenasaeeSN1) FROM aKarteShenasaee1 WHERE "
                                                           "RadifeSanadID = 950.101"))
                                         .toDouble(),
                                     'f', 3)
                         .toLatin1();
        const QString refused = draw(card.constData(), d.row, d.amount, "3.101");
        if (d.says) {
            EXPECT_TRUE(refused.contains(QString::fromUtf8(d.says))) << refused.toStdString();
        } else {
            EXPECT_EQ(refused, QString());
        }
    }
    // The first card has had 4 and 1 drawn, its whole 5.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT dbo.GetsumSadereh(?)"), {key(first.constData())})), QStringLiteral("5"));

    // Two sessions drawing the last of one card: the first takes it, the second is refused.
    std::shared_ptr<datalib::Connection> other = open("Vemak");
    // The other session takes all 5 of the second card onto 951.101, so the same draw from this
    // session finds nothing left.
    EXPECT_EQ(draw(second.constData(), "951.101", "5", "3.101", other.get()), QString());
    EXPECT_NE(draw(second.constData(), "951.101", "5", "3.101"), QString());
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT dbo.GetsumSadereh(?)"), {key(second.constData())})), QStringLiteral("5"));

    // The card list takes only its two order texts, and leaves out withdrawn and used cards.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 900.101"));
    ASSERT_EQ(makeCards("902.101", "1", "5"), QString());
    // Row 902.101 brings goods 1.101, so its new card is set to goods 3.101 to be listed.
    // Withdrawing that card must then shorten the list by exactly one.
    warehouse().Execute(QStringLiteral("UPDATE aKarteShenasaee1 SET KalaID = 3.101 WHERE RadifeSanadID = 902.101"));
    // From here on, `open` names this lambda, which hides the connection opener used above. The
    // order text is passed to SP_GetKart as its last argument.
    const auto open = [this](const char *order) {
        return warehouse().SPRecordset(QStringLiteral("SP_GetKart"), {datalib::SpArg::in(key("3.101"), DbType::Decimal),
                                                                       datalib::SpArg::in(key("1.101"), DbType::Decimal),
                                                                       datalib::SpArg::in(key("1.101"), DbType::Decimal),
                                                                       datalib::SpArg::in(QString::fromLatin1(order))});
    };
    const qint64 offered = open("ShExpireDate ASC ,KarteShenasaeeSN1").recordCount();
    warehouse().Execute(QStringLiteral("UPDATE aKarteShenasaee1 SET Ebtal = 1 WHERE RadifeSanadID = 902.101"));
    EXPECT_EQ(open("ShExpireDate ASC ,KarteShenasaeeSN1").recordCount(), offered - 1);
    // An order text other than the list's two accepted ones must throw.
    EXPECT_THROW(open("ShExpireDate; DROP TABLE aKala"), std::exception);
}

// The card view has no command bar: no user, with the card right or without, edits, deletes
// or adds a card through it; cards change through the screen's own buttons only.
TEST_F(CardScreenTest, TheCardViewOffersNoCommands)
{
    ASSERT_EQ(makeCards("901.101", "2", "5"), QString());
    // Mask 15 gives every right and 0 none; both runs must find no command button on the card
    // view.
    for (const int mask : {15, 0}) {
        SCOPED_TRACE(mask);
        setCardRight(mask);
        withScreen("900.101", [&](Screen &w) {
            showRow(*w.DV_aRadifeSanad(), key("901.101"));
            ASSERT_EQ(w.DV_aKarteShenasaee()->DataRows(), 2);
            for (const int command : {datalib::CmdNew, datalib::CmdEdit, datalib::CmdDelete, datalib::CmdSave, datalib::CmdAbort})
                EXPECT_EQ(w.DV_aKarteShenasaee()->DataView().commandButton(command), nullptr) << command;
            EXPECT_EQ(w.CmdDelete->isEnabled(), mask != 0) << "deleting cards is the card right's button";
        });
    }
    // Both cards of 901.101 are still there after the two runs.
    EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("RadifeSanadID = 901.101")), 2);
}

// A draw takes only stock the open-card list offers: a card of a final receipt of the issue's
// own warehouse and warehouse type, whatever a caller passes.
TEST_F(CardScreenTest, ADrawTakesOnlyCardsOfAFinalReceiptOfTheIssuesWarehouseAndType)
{
    // There is one issue row of 20 in warehouse 1.101 of type 1.101. Each case adds its own
    // receipt whose row brings 4, puts one card of 4 on it and draws 1. Only the first case is
    // drawn, so the issue row never has more than 1 drawn.
    addIssueRow("950.101", "20");
    const struct {
        const char *name;
        const char *receipt;
        const char *warehouse;
        const char *type;
        int state;
        bool drawn;
    } cases[] = {
        {"a final receipt of the same warehouse and type", "960.101", "1.101", "1.101", 4, true},
        {"a temporary receipt", "961.101", "1.101", "1.101", 1, false},
        {"a final receipt of another warehouse", "962.101", "5.101", "1.101", 4, false},
        {"a final receipt of another warehouse type", "963.101", "1.101", "3.101", 4, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat, "
                                           "IUserId) VALUES (?, 1, ?, ?, '030201', '030201', ?, 2)"),
                            {key(c.receipt), key(c.warehouse), key(c.type), c.state});
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, IUserId) "
                                           "VALUES (?, ?, 3.101, 4, 2)"),
                            {key(c.receipt), key(c.receipt)});
        // A temporary receipt, or one of another warehouse, still takes a card here; only the draw
        // is refused.
        ASSERT_EQ(makeCards(c.receipt, "1", "4"), QString());
        const QByteArray card = cardIds(c.receipt).toLatin1();
        const QString refused = draw(card.constData(), "950.101", "1", "3.101");
        if (c.drawn) {
            EXPECT_EQ(refused, QString());
        } else {
            EXPECT_TRUE(refused.contains(QStringLiteral("از رسيد نهايي وماک و نوع وماک اين حواله نيست"))) << refused.toStdString();
        }
        // The card's drawn total is 1 in the drawn case and 0 otherwise.
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT dbo.GetsumSadereh(?)"), {key(card.constData())})),
                  QString::fromLatin1(c.drawn ? "1" : "0"));
    }
}

// Cards stand only on rows that bring goods in: a receipt's. Both card procedures refuse any
// other row in Persian, a receipt correction's too (it takes goods out and draws on the
// cards), and a card put on an issue row by hand is neither offered by the open-card list nor
// drawn on.
TEST_F(CardScreenTest, CardsGoOnlyOnReceiptRowsAndOnlyThoseAreOffered)
{
    const struct {
        const char *name;
        const char *document;  // its row has the same key
        int type;
        bool reference;
        int state;
        bool carded;
    } cases[] = {
        {"a final receipt", "970.101", 1, false, 4, true},
        {"a temporary transfer receipt", "971.101", 5, false, 1, true},
        {"a final receipt correction naming its reference", "972.101", 181, true, 4, false},
        {"a receipt correction without a reference", "973.101", 181, false, 4, false},
        {"a final consumption issue", "974.101", 104, false, 4, false},
        {"a temporary sales issue", "975.101", 116, false, 1, false},
    };
    const QString onNoReceipt = QStringLiteral("كارت شناسايي فقط براي رديف رسيد ثبت مي شود");
    using datalib::SpArg;
    const auto oneCard = [this](const char *row) -> QString {
        QVariant k = key("0.101");
        QList<SpArg> args{SpArg::inOut(k), SpArg::in(QVariant()), SpArg::in(QVariant()), SpArg::in(key(row)), SpArg::in(key("3.101")),
                          SpArg::in(1), SpArg::in(key("1")), SpArg::in(QVariant())};
        for (int i = 0; i < 11; ++i)
            args << SpArg::in(QVariant());
        try {
            warehouse().CallSP(QStringLiteral("aKarteShenasaee1_Insert"), args);
        } catch (const std::exception &ex) {
            return QString::fromStdString(ex.what());
        }
        return {};
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Types above 100 other than 181 are treated as issues here, so their rows get an issued
        // quantity of 6; the others get an incoming 6.
        const bool out = c.type > 100 && c.type != 181;
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat, "
                                           "MarjaSanadID, IUserId) VALUES (?, ?, 1.101, 1.101, '030203', '030203', ?, ?, 2)"),
                            {key(c.document), c.type, c.state, c.reference ? key("900.101") : QVariant()});
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                           "IUserId) VALUES (?, ?, 3.101, ?, ?, 2)"),
                            {key(c.document), key(c.document), out ? QVariant() : key("6"), out ? key("6") : QVariant()});
        // Both procedures are tried on every row. On a carded row, 5 from the batch call and 1
        // from the single insert fill its 6 exactly, giving two cards.
        const QString many = makeCards(c.document, "1", "5");
        const QString one = oneCard(c.document);
        for (const QString &refused : {many, one}) {
            if (c.carded) {
                EXPECT_EQ(refused, QString());
            } else {
                EXPECT_TRUE(refused.contains(onNoReceipt)) << refused.toStdString();
            }
        }
        EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("RadifeSanadID = %1").arg(QLatin1String(c.document))),
                  c.carded ? 2 : 0);
    }

    // A card of 5 on the final issue's row, written there before the store refused it.
    warehouse().Execute(QStringLiteral("INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, SanadID, RadifeSanadID, KalaID, ShomarehKart, "
                                       "MeghdareVaredeh, IUserId) VALUES (979.101, 974.101, 974.101, 3.101, 979, 5, 2)"));
    // This is the open-card list for goods 3.101 in warehouse 1.101, type 1.101. This test's rows
    // begin with 97, and each row is kept once.
    const datalib::Recordset offered = warehouse().SPRecordset(
        QStringLiteral("SP_GetKart"), {SpArg::in(key("3.101"), DbType::Decimal), SpArg::in(key("1.101"), DbType::Decimal),
                                       SpArg::in(key("1.101"), DbType::Decimal), SpArg::in(QStringLiteral("ShExpireDate ASC ,KarteShenasaeeSN1"))});
    QStringList rows;
    for (const auto &r : offered.rows().rows) {
        const QString row = dbvalue::toText(r.value(offered.rows().columnIndex(u"RadifeSanadID")));
        if (row.startsWith(u"97"))
            rows << row;
    }
    rows.removeDuplicates();
    rows.sort();
    // Neither the temporary transfer receipt's cards nor the card written by hand on the issue row
    // may be offered.
    EXPECT_EQ(rows, QStringList{"970.101"}) << "the final receipt's cards only";
    addIssueRow("950.101", "8");
    // Drawing 2 from the hand-written card onto an issue row of 8 is refused, and the card's drawn
    // total stays 0.
    const QString refused = draw("979.101", "950.101", "2", "3.101");
    EXPECT_TRUE(refused.contains(QStringLiteral("از رسيد نهايي وماک و نوع وماک اين حواله نيست"))) << refused.toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT dbo.GetsumSadereh(979.101)"))), QStringLiteral("0"));
}

// A receipt correction draws on its reference's cards; no card stands on its row. Receipt 960
// with a card of 10; a final 181 naming it takes 4 out and draws 4. A card of 4 on the 181's
// row is refused in Persian; one written there before is not offered and not drawn on: the
// open-card list offers the 6 those documents leave, not 6 + 4.
TEST_F(CardScreenTest, AReceiptCorrectionsRowHoldsNoCardItDrawsOnItsReferences)
{
    warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat, "
                                       "MarjaSanadID, IUserId) VALUES (960.101, 1, 1.101, 1.101, '030203', '030203', 4, NULL, 2), "
                                       "(961.101, 181, 1.101, 1.101, '030204', '030204', 4, 960.101, 2)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                       "MarjaRadifeSanadID, IUserId) VALUES (960.101, 960.101, 3.101, 10, NULL, NULL, 2), "
                                       "(961.101, 961.101, 3.101, NULL, 4, 960.101, 2)"));
    // Receipt 960.101 gets one card of 10; the 181 document 961.101 then draws 4 of it, leaving 6.
    ASSERT_EQ(makeCards("960.101", "1", "10"), QString());
    const QByteArray card = dbvalue::toText(scalar(QStringLiteral("SELECT KarteShenasaeeSN1 FROM aKarteShenasaee1 WHERE "
                                                                  "RadifeSanadID = 960.101"))).toLatin1();
    ASSERT_EQ(draw(card.constData(), "961.101", "4", "3.101"), QString());
    // Adds up the remaining quantity, Mandeh, of the listed cards on rows beginning with 96, which
    // are the documents of this test.
    const auto offered = [this] {
        using datalib::SpArg;
        const datalib::Recordset cards = warehouse().SPRecordset(
            QStringLiteral("SP_GetKart"), {SpArg::in(key("3.101"), DbType::Decimal), SpArg::in(key("1.101"), DbType::Decimal),
                                           SpArg::in(key("1.101"), DbType::Decimal),
                                           SpArg::in(QStringLiteral("ShExpireDate ASC ,KarteShenasaeeSN1"))});
        Decimal sum;
        for (const auto &r : cards.rows().rows) {
            const QString row = dbvalue::toText(r.value(cards.rows().columnIndex(u"RadifeSanadID")));
            if (row.startsWith(u"96"))
                sum += dbvalue::toDecimal(r.value(cards.rows().columnIndex(u"Mandeh"))).value_or(Decimal());
        }
        return sum.normalized().toString();
    };
    EXPECT_EQ(offered(), QStringLiteral("6"));
    const QString refused = makeCards("961.101", "1", "4");
    // The refusal names the row and the type of its document.
    EXPECT_TRUE(refused.contains(QStringLiteral("كارت شناسايي فقط براي رديف رسيد ثبت مي شود . رديف 961.101 از سند نوع 181 است")))
        << refused.toStdString();
    EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("RadifeSanadID = 961.101 AND MeghdareVaredeh IS NOT NULL")), 0);
    // A card of 4 stored on the 181's row before the store refused it.
    warehouse().Execute(QStringLiteral("INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, SanadID, RadifeSanadID, KalaID, ShomarehKart, "
                                       "MeghdareVaredeh, IUserId) VALUES (969.101, 961.101, 961.101, 3.101, 969, 4, 2)"));
    // The hand-written card of 4 is not offered, so the list still adds up to 6 and not 10.
    EXPECT_EQ(offered(), QStringLiteral("6"));
    addIssueRow("950.101", "4");
    EXPECT_TRUE(draw("969.101", "950.101", "4", "3.101").contains(QStringLiteral("از رسيد نهايي وماک و نوع وماک اين حواله نيست")));
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT dbo.GetsumSadereh(969.101)"))), QStringLiteral("0"));
}

// The window shows a receipt's row; before the clerk presses «درج کارتها» another clerk turns
// the temporary document into an issue. The store reads the document inside its write: the
// cards are refused with its message and none is written. Unchanged, the same press stores.
TEST_F(CardScreenTest, ADocumentTurnedIntoAnIssueMeanwhileGetsNoCards)
{
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN = 900.101"));
    SecondClerk b(folder.server());
    // The turned run comes first: the unchanged run stores a card on 902.101, which would
    // otherwise already be there when the turned run expects none.
    for (const bool turned : {true, false}) {
        SCOPED_TRACE(turned ? "turned into an issue" : "unchanged");
        QStringList shown;
        withScreen("902.101", [&](Screen &w) {
            // readChangeSave gets the second clerk and three steps: the clerk's typing on the open
            // screen, the other clerk's change through its own connection, and the press.
            readChangeSave(
                b,
                [&] {
                    type(w.txtNumKart, QStringLiteral("1"));
                    leave(w.txtNumKart);
                    type(w.txtNumInKart, QStringLiteral("2"));
                },
                [&](datalib::Connection &db) {
                    if (turned)
                        db.Execute(QStringLiteral("UPDATE aSanad SET TarakoneshID = 104 WHERE SanadSN = 900.101"));
                },
                [&] {
                    boxes.clear();
                    QTest::mouseClick(w.cmdKart, Qt::LeftButton);
                    shown = boxes.texts();
                });
        });
        if (turned) {
            ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
            EXPECT_TRUE(shown.first().contains(QStringLiteral("رديف 902.101 از سند نوع 104 است"))) << shown.first().toStdString();
        } else {
            EXPECT_EQ(shown, QStringList());
        }
        EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("RadifeSanadID = 902.101")), turned ? 0 : 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT TarakoneshID FROM aSanad WHERE SanadSN = 900.101")).toInt(), turned ? 104 : 1)
            << "the other clerk's type is kept";
        // The second clerk sets the type back to 1, so the next run starts from a receipt.
        b.execute(QStringLiteral("UPDATE aSanad SET TarakoneshID = 1 WHERE SanadSN = 900.101"));
    }
}

TEST_F(CardScreenTest, DeletingRemovesTheDocumentsCardsUnlessAnIssueDrewOnThem)
{
    const struct {
        const char *name;
        int right;
        bool drawn;
        int answer;
        QStringList shown;
        int left;
    } cases[] = {
        {"No keeps them", 8, false, os::MbResultNo, {Screen::kAskDelete}, 3},
        {"Yes removes every row's cards", 8, false, os::MbResultYes, {Screen::kAskDelete}, 0},
        {"a drawn card keeps them all", 8, true, os::MbResultYes, {Screen::kAskDelete, Screen::kCardsDrawn}, 3},
        {"without the right", 0, false, os::MbResultYes, {}, 3},
    };
    // This issue row of 8 takes the drawn case's draw; remakeDocumentCards clears its draws with
    // the cards before every case.
    addIssueRow("950.101", "8");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(remakeDocumentCards());
        if (c.drawn)
            ASSERT_EQ(draw(cardIds("900.101").toLatin1().constData(), "950.101", "1", "3.101"), QString());
        // Rights are set per case: 8 turns the delete button on and 0 leaves it off. The handler
        // is then called directly, so the case without the right checks that the handler itself
        // asks nothing and deletes nothing.
        setCardRight(c.right);
        withScreen("900.101", [&](Screen &w) {
            EXPECT_EQ(w.CmdDelete->isEnabled(), c.right != 0);
            boxes.clear();
            boxes.answer(c.answer);
            w.CmdDelete_Click();
            EXPECT_EQ(boxes.texts(), c.shown);
            if (c.left == 0) {
                EXPECT_TRUE(w.cmdKart->isEnabled()) << "the row offers creation again";
            }
        });
        // Three cards left means the two of 900.101 and the one of 901.101.
        EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("SanadID = 900.101")), c.left);
    }
}

// The clerk's window shows the receipt's first row with its cards; before «حذف کارتها» another
// clerk adds a card to another row, changes a card's quantity, draws on a card for an issue or
// deletes a card. The delete takes the document's cards by its key, so each keeps them all with
// one message, the other clerk's change stands, and a changed document is read again so a
// second press deletes what the window now shows. Without a second clerk every card goes.
TEST_F(CardScreenTest, DeletingTheCardsKeepsThemAllWhenAnotherClerkChangedOneSinceTheRead)
{
    const struct {
        const char *name;
        std::function<void(datalib::Connection &)> change;
        QString refusal;  // empty: no refusal
        const char *kept;  // the document's cards after the press, "row:quantity", and the issue row's draws
    } cases[] = {
        {"a card added to another row",
         [this](datalib::Connection &db) { ASSERT_EQ(makeCards("902.101", "1", "5", &db), QString()); },
         datalib::kStaleRowMessage, "900.101:5 900.101:5 901.101:10 902.101:5|0"},
        {"a card's quantity changed",
         [](datalib::Connection &db) {
             db.Execute(QStringLiteral("UPDATE aKarteShenasaee1 SET MeghdareVaredeh = 9 WHERE RadifeSanadID = 901.101"));
         },
         datalib::kStaleRowMessage, "900.101:5 900.101:5 901.101:9|0"},
        {"a card drawn on for an issue",
         [this](datalib::Connection &db) {
             ASSERT_EQ(draw(cardIds("900.101").toLatin1().constData(), "950.101", "2", "3.101", &db), QString());
         },
         Screen::kCardsDrawn, "900.101:5 900.101:5 901.101:10|1"},
        {"a card deleted",
         [](datalib::Connection &db) {
             db.Execute(QStringLiteral("DELETE FROM aKarteShenasaee1 WHERE RadifeSanadID = 901.101"));
         },
         datalib::kStaleRowMessage, "900.101:5 900.101:5|0"},
        {"no second clerk", {}, QString(), "|0"},
    };
    // Lists the document's cards as row:quantity, ordered by row and key, followed by the number
    // of rows on issue row 950.101. The untouched document reads "900.101:5 900.101:5
    // 901.101:10|0".
    const auto documentCards = [this]() -> QString {
        QStringList cards;
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT RadifeSanadID, MeghdareVaredeh FROM aKarteShenasaee1 WHERE SanadID = 900.101 "
                           "ORDER BY RadifeSanadID, KarteShenasaeeSN1"));
        for (const auto &r : rs.rows().rows)
            cards << QString::number(r.value(0).toDouble(), 'f', 3) + u':' + QString::number(r.value(1).toDouble());
        const qint64 draws = count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("RadifeSanadID = 950.101"));
        return cards.join(u' ') + u'|' + QString::number(draws);
    };
    addIssueRow("950.101", "8");
    // Right 8 turns the delete button on.
    setCardRight(8);
    SecondClerk b(folder.server());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same three undrawn cards.
        ASSERT_NO_FATAL_FAILURE(remakeDocumentCards());
        withScreen("900.101", [&](Screen &w) {
            // Nothing is typed before the read; the other clerk's change falls between the
            // screen's read and the press.
            const QStringList shown = readChangeSave(
                b, [] {},
                [&](datalib::Connection &db) {
                    if (c.change)
                        c.change(db);
                },
                [&] {
                    boxes.clear();
                    boxes.answer(os::MbResultYes);
                    QTest::mouseClick(w.CmdDelete, Qt::LeftButton);
                    return boxes.texts();
                });
            if (c.refusal.isEmpty()) {
                EXPECT_EQ(shown, QStringList{Screen::kAskDelete});
                EXPECT_EQ(documentCards(), QString::fromLatin1(c.kept));
                return;
            }
            EXPECT_EQ(shown, (QStringList{Screen::kAskDelete, c.refusal})) << "one message";
            EXPECT_EQ(documentCards(), QString::fromLatin1(c.kept)) << "the other clerk's change stands";
            // A drawn card is refused on its own terms rather than as a stale read, so that case
            // has no second press.
            if (c.refusal != datalib::kStaleRowMessage)
                return;
            // Read again: what the window shows now is what the next press deletes.
            boxes.clear();
            boxes.answer(os::MbResultYes);
            QTest::mouseClick(w.CmdDelete, Qt::LeftButton);
            EXPECT_EQ(boxes.texts(), QStringList{Screen::kAskDelete});
            // The second press removes every card the document now has, including one the other
            // clerk added, and the issue row has no draws.
            EXPECT_EQ(documentCards(), QStringLiteral("|0"));
        });
    }
}

// On SQL Server a plain read holds nothing once it returns: inside the delete's transaction the
// draws on the document's cards and the document's cards are read under the update lock before
// the one delete by the document's key.
TEST_F(CardScreenTest, OnSqlServerTheCardsDeleteReadsDrawsAndCardsUnderTheLockFirst)
{
    ASSERT_NO_FATAL_FAILURE(remakeDocumentCards());
    setCardRight(8);
    StatementLog log;
    const auto restore = warehouseThrough(log.open(folder.server(), "Vemak"));
    withScreen("900.101", [&](Screen &w) {
        // The log is cleared inside the screen, so only statements from the delete are searched.
        log.clear();
        boxes.clear();
        boxes.answer(os::MbResultYes);
        QTest::mouseClick(w.CmdDelete, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{Screen::kAskDelete});
    });
    const QString locked = QStringLiteral("FROM [aKarteShenasaee1] WITH (UPDLOCK, ROWLOCK, HOLDLOCK)");
    const qsizetype begin = log.find(QStringLiteral("begin"));
    // Each search starts where the previous step was found. std::max keeps the start at 0 when an
    // earlier step is missing (-1), and draws + 1 stops the second locked read matching the first
    // line again.
    const qsizetype draws = log.find(locked, std::max(begin, qsizetype(0)));
    const qsizetype cards = log.find(locked, std::max(draws + 1, qsizetype(0)));
    const qsizetype write = log.find(QStringLiteral("delete from aKarteShenasaee1 where sanadid"), std::max(cards, qsizetype(0)));
    const qsizetype commit = log.find(QStringLiteral("commit"), std::max(write, qsizetype(0)));
    EXPECT_GE(begin, 0);
    EXPECT_GT(draws, begin);
    // The first locked read must be the draws on the document's cards, selected by card keys.
    EXPECT_TRUE(log.lines().value(draws).contains(QStringLiteral("KarteShenasaeeID IN"))) << log.lines().value(draws).toStdString();
    EXPECT_GT(cards, draws);
    EXPECT_GT(write, cards);
    EXPECT_GT(commit, write) << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("SanadID = 900.101")), 0);
}

TEST_F(CardScreenTest, ExpiryBoxesFillEachOtherAcrossTheCenturyAndStoreOneForm)
{
    // 99/12/30 with 2021/03/20 and the next day, 00/01/01 with 2021/03/21, cross the Shamsi
    // century. A stored card keeps the Shamsi date without slashes and the Gregorian date with
    // them.
    const struct {
        bool shamsiBox;
        const char *typed;
        const char *otherBox;  // what the other box shows after leaving
        const char *message;   // nullptr: none; "check": the date check's own
        const char *stored;    // ShExpireDate|MExpireDate of the card issued after; nullptr: no card
    } cases[] = {
        {true, "99/12/30", "2021/03/20", nullptr, "991230|2021/03/20"},
        {true, "00/01/01", "2021/03/21", nullptr, nullptr},
        {true, "05/09/22", "2026/12/13", nullptr, nullptr},
        {true, "05/13/01", "", "check", nullptr},
        {false, "20210320", "99/12/30", nullptr, "991230|2021/03/20"},
        {false, "20210321", "00/01/01", nullptr, nullptr},
        {false, "20211301", "", "check", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        warehouse().Execute(QStringLiteral("DELETE FROM aKarteShenasaee1 WHERE RadifeSanadID = 900.101"));
        withScreen("900.101", [&](Screen &w) {
            QLineEdit *typedBox = c.shamsiBox ? w.txtShExpireDate : w.txtMExpireDate;
            QLineEdit *other = c.shamsiBox ? w.txtMExpireDate : w.txtShExpireDate;
            boxes.clear();
            type(typedBox, QString::fromLatin1(c.typed));
            if (!c.shamsiBox) {
                // An eight-digit Gregorian entry gets its two slashes while being typed, so
                // 20210320 shows as 2021/03/20.
                EXPECT_EQ(typedBox->text().size(), 10) << "slashes inserted: " << typedBox->text().toStdString();
            }
            leave(typedBox);
            EXPECT_EQ(other->text(), QString::fromLatin1(c.otherBox));
            EXPECT_EQ(boxes.shown().size(), c.message ? 1 : 0) << boxes.texts().join(u'|').toStdString();
            // Leaving a second time with the text unchanged must add no message.
            leave(typedBox);
            EXPECT_EQ(boxes.shown().size(), c.message ? 1 : 0) << "leaving unchanged says nothing again";
            if (!c.stored)
                return;
            // This asks for one card of the whole 10; the queued Yes answers any question the
            // press asks.
            type(w.txtNumKart, QStringLiteral("1"));
            type(w.txtNumInKart, QStringLiteral("10"));
            boxes.answer(os::MbResultYes);
            QTest::mouseClick(w.cmdKart, Qt::LeftButton);
        });
        if (c.stored) {
            EXPECT_EQ(QString(scalar(QStringLiteral("SELECT ShExpireDate + '|' + MExpireDate FROM aKarteShenasaee1 WHERE "
                                                    "RadifeSanadID = 900.101"))
                                  .toString()),
                      QString::fromLatin1(c.stored));
        }
    }

    // Backspace removes characters without slashes coming back.
    withScreen("900.101", [&](Screen &w) {
        // After five digits the box shows one slash. Two backspaces remove the 0 and the slash,
        // and a typed letter is ignored.
        type(w.txtMExpireDate, QStringLiteral("20210"));
        EXPECT_EQ(w.txtMExpireDate->text(), QStringLiteral("2021/0"));
        QTest::keyClick(w.txtMExpireDate, Qt::Key_Backspace);
        QTest::keyClick(w.txtMExpireDate, Qt::Key_Backspace);
        EXPECT_EQ(w.txtMExpireDate->text(), QStringLiteral("2021"));
        typeKeys(w.txtMExpireDate, QStringLiteral("a"));
        EXPECT_EQ(w.txtMExpireDate->text(), QStringLiteral("2021"));
    });
}

TEST_F(CardScreenTest, ThePrintoutShowsOneRowsCardsOrAllOfTheDocument)
{
    ASSERT_EQ(makeCards("900.101", "2", "5"), QString());
    ASSERT_EQ(makeCards("901.101", "1", "10"), QString());
    warehouse().Execute(QStringLiteral("UPDATE aKarteShenasaee1 SET ShExpireDate = '050922', MExpireDate = '2026/12/13' WHERE "
                                       "RadifeSanadID = 901.101"));
    const struct {
        const char *row;
        bool all;
        int printed;  // -1: nothing shown
    } cases[] = {{"900.101", false, 2}, {"901.101", false, 1}, {"902.101", false, -1}, {"902.101", true, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.row) + (c.all ? " all" : " one"));
        withScreen(c.row, [&](Screen &w) {
            (c.all ? w.optAll : w.optOne)->setChecked(true);
            QTimer closer;
            // The closer is declared before the click, so it outlives the modal preview it closes.
            closePreviewWhenShown(closer);
            QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
            if (c.printed < 0) {
                EXPECT_EQ(w.lastPrint(), nullptr);
                return;
            }
            ASSERT_NE(w.lastPrint(), nullptr);
            reportman::Report &r = *w.lastPrint();
            EXPECT_EQ(r.rows().rowCount(), c.printed);
            EXPECT_EQ(r.detail().height(), 2760);
            if (!c.all)
                return;
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("cards.pdf"));
            reportman::PdfExport pdf;
            pdf.setFileName(file);
            // The pages are exported to a PDF and read back through pdftotext in layout mode.
            pdf.Export(r.pages());
            const QString text = reportman::test::readable(
                reportman::test::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")}));
            // The PDF must show batch B1, the Gregorian date as stored, and the stored Shamsi
            // 050922 printed with slashes.
            for (const char *expected : {"B1", "2026/12/13", "05/09/22"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << '\n' << text.toStdString();
            // NFKC folds Arabic presentation forms into base letters, so the Persian heading
            // matches however the PDF encodes it. Either the full heading or its last word passes.
            const QString folded = text.normalized(QString::NormalizationForm_KC);
            EXPECT_TRUE(folded.contains(QStringLiteral("کد کالا").normalized(QString::NormalizationForm_KC)) ||
                        folded.contains(QStringLiteral("کالا").normalized(QString::NormalizationForm_KC)));
            // The cards of 900.101 have no dates: their expiry columns are empty.
            int empty = 0;
            const int sh = r.rows().columnIndex(QStringLiteral("ShExpireDate"));
            for (int i = 0; i < r.rows().rowCount(); ++i)
                empty += dbvalue::isNull(r.rows().value(i, sh)) ? 1 : 0;
            // The two empty Shamsi expiries are those of 900.101's cards.
            EXPECT_EQ(empty, 2);
        });
    }
}

TEST_F(CardScreenTest, TheScreensCorpusTextsRunOnTheirTables)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    ASSERT_EQ(makeCards("900.101", "2", "5"), QString());
    int ran = 0;
    // Only this screen's entries are run, with each placeholder replaced by the fixture's keys and
    // a known Gregorian date.
    for (const CorpusEntry &e : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (e.owner != u"FrmaKarteShenasaee")
            continue;
        SCOPED_TRACE(QString(e.file + u':' + QString::number(e.line) + u' ' + e.text).toStdString());
        EXPECT_NO_THROW(translateEntry(e));
        const QString text = QString(e.text)
                                 .replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
                                 .replace(QStringLiteral("{gSanadSN}"), QStringLiteral("900.101"))
                                 .replace(QStringLiteral("{SanadSN}"), QStringLiteral("900.101"))
                                 .replace(QStringLiteral("{RadifeSanadID}"), QStringLiteral("900.101"))
                                 .replace(QStringLiteral("{RadifeBarnamehID}"), QStringLiteral("1.101"))
                                 .replace(QStringLiteral("{txtMExpireDate}"), QStringLiteral("2021/03/20"));
        // A select must return at least one row from the fixture's data.
        if (e.kind == u"select") {
            const datalib::Recordset rs = warehouse().Execute(text);
            EXPECT_GE(rs.recordCount(), 1);
        } else if (e.kind == u"statement") {
            // Skipped statements never reach ++ran, so ran counts only selects and view texts, and
            // there must be ten of them.
            continue;  // the delete runs last, below
        } else {
            // A view text runs against the table it names: the card table if it mentions it,
            // otherwise aSanad if its columns are qualified by it, otherwise the row table. It
            // must touch at least one row.
            QString table = text.contains(u"aSanad.") ? QStringLiteral("aSanad") : QStringLiteral("aRadifeSanad");
            if (text.contains(u"aKarteShenasaee1"))
                table = QStringLiteral("aKarteShenasaee1");
            qint64 rows = 0;
            EXPECT_EQ(runViewText(table, e.kind, text, &rows), QString()) << table.toStdString();
            EXPECT_GE(rows, 1);
        }
        ++ran;
    }
    EXPECT_EQ(ran, 10);
    // 2021/03/20 gives a Shamsi date ending in 1230, the same pair the expiry boxes use.
    EXPECT_EQ(scalar(QStringLiteral("Select dbo.Jtoday('2021/03/20','Short')")).toString().right(4), QStringLiteral("1230"));
    // The document's delete, skipped in the loop, runs last so that the earlier texts still see
    // the cards.
    warehouse().Execute(QStringLiteral(" delete from aKarteShenasaee1 where sanadid=900.101"));
    EXPECT_EQ(count(QStringLiteral("aKarteShenasaee1"), QStringLiteral("SanadID = 900.101")), 0);
}

// Closed by its frame while the card count just typed still holds the focus: the count's
// leaving suggests nothing to a window whose views the close ended, and the program goes on.
TEST_F(CardScreenTest, ClosingWithTheFocusInTheCountLeavesTheProgramRunning)
{
    withScreen("900.101", [&](Screen &w) {
        type(w.txtNumKart, QStringLiteral("2"));
        // Inside this lambda the local `count` hides the fixture's count(); it holds the count
        // box's place among the screen's focus boxes.
        const qsizetype count = focusBoxes(w).indexOf(w.txtNumKart);
        ASSERT_GE(count, 0);
        // Closing through the frame with the focus in the count box must report that box and leave
        // the screen unloaded.
        EXPECT_EQ(closeWithFocusIn(w, count, [&w] { w.close(); }), QStringLiteral("txtNumKart"));
        EXPECT_TRUE(w.isUnloaded());
    });
    // Leaving the count as the window closes must show no message at all.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

// Every receiving screen, the card window with the receipt row its opener hands over, closed
// while one of its boxes holds the focus: the box's focus-out handlers end nothing.
TEST_F(CardScreenTest, EveryReceivingScreenClosesWithTheFocusInAnyOfItsBoxes)
{
    MdiAreaHost host(QSize(1280, 900));
    int swept = 0;
    // Gives the card screen the same hand-over values withScreen sets, on 900.101's first row;
    // every other screen opens without them.
    const auto handOver = [](const QString &name) {
        if (name != u"FrmaKarteShenasaee")
            return;
        core::SessionState &s = core::session();
        s.gCardSanadSN = dec("900.101");
        s.gCardRadifeSanadSN = dec("900.101");
        s.gCardTarakoneshID = 1;
    };
    // An empty list means every screen closed from every box without trouble, and swept must show
    // that some screens were closed.
    EXPECT_EQ(host.closeEveryScreenWithFocus(swept, handOver), QStringList());
    EXPECT_GT(swept, 0);
}

}  // namespace

