// The pricing run's screen driven as a user drives it: what it offers at load, the option
// states and run buttons by right, the main run's chain of checks as a decision table (the
// calls, messages, status texts, audit lines and the list), the other two runs from their
// buttons, a failing run, the goods range fill, print with one and two listed documents, and
// the export. The screen's year is 1401, where the demo has no document (nor in 1400, the other year used).

#include "PriceScreenFixture.h"

#include "dataview/CXInterface.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "core/Preferences.h"
#include "platform/datalib/ui/SystemObject.h"
#include "server/engine/Procedures.h"
#include "support/gui/MdiAreaHost.h"
#include "valuation/frmGheymatGozari.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace vemak;
using namespace vemak::test;
using valuation::frmGheymatGozari;

namespace {

const QString kGheymatType = QStringLiteral("مواد اوليه");

class GheymatScreen : public PriceScreenTest {
protected:
    frmGheymatGozari &open()
    {
        auto &s = openScreen<frmGheymatGozari>("frmGheymatGozari");
        return s;
    }
    // Final documents of 1401 in type 1.101 of the factory, one row each: key, transaction,
    // goods, quantity, money value (null: none).
    void addDoc(int key, int type, const char *kala, int quantity, const char *value, const char *date = "010301")
    {
        const QVariant k = decValue(QByteArray::number(key).append(".101").constData());
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat) "
                                           "VALUES (?, ?, 1.101, 1.101, ?, ?, 4)"),
                            {k, type, 9000 + key, QString::fromLatin1(date)});
        const bool in = type < 100;
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            {k, k, decValue(kala), in ? QVariant(quantity) : QVariant(), in ? QVariant() : QVariant(quantity)});
        if (value)
            warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                                               "VALUES (?, ?, ?, ?)"),
                                {k, k, k, decValue(value)});
    }
    // A final document of 1401 of one row of goods 1.101 in a type `noe` of warehouse 1.101,
    // numbered 9000 + key unless `number` is given: a transfer names the other type (`ed`) and
    // a receipt its issue's number (`number1`), a correction its reference row (`marja`).
    void typeDoc(int key, int type, const char *noe, const QVariant &ed, const QVariant &number1, int quantity, const QVariant &marja,
                 const char *date = "010302", int number = 0)
    {
        const QVariant k = decValue(QByteArray::number(key).append(".101").constData());
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat, "
                                           "EDVemakID, EDNoeVemakID, Shomareh1, MarjaSanadID) VALUES (?, ?, 1.101, ?, ?, ?, 4, "
                                           "1.101, ?, ?, ?)"),
                            {k, type, decValue(noe), number ? number : 9000 + key, QString::fromLatin1(date), ed, number1, marja});
        const bool in = type < 100;
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                           "MarjaRadifeSanadID) VALUES (?, ?, 1.101, ?, ?, ?)"),
                            {k, k, in ? QVariant(quantity) : QVariant(), in ? QVariant() : QVariant(quantity), marja});
    }
    void setPreference(const char *key, const QVariant &state, const QVariant &text)
    {
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = ?"), {QString::fromLatin1(key)});
        if (state.isValid() || text.isValid())
            warehouse().Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) VALUES (?, ?, ?)"),
                                {QString::fromLatin1(key), text, state});
    }
    // Inputs as a user gives them: the date, the type and the goods range of the year's goods.
    void fill(frmGheymatGozari &s, const QString &date = QStringLiteral("010630"), bool type = true)
    {
        s.dateControl()->setValue(date);
        if (type)
            choose(s.dc_noevemak, kGheymatType);
        s.dcbKalaID1->setBoundText(QStringLiteral("100001"));
        s.dcbKalaID2->setBoundText(QStringLiteral("100023"));
    }
    static QStringList listed(const datalib::DataCombo *combo)
    {
        QStringList texts;
        for (const auto &e : combo->list())
            texts << e.text;
        return texts;
    }
    // The document numbers the list shows, read from the grid's cells under their title.
    static QStringList listedNumbers(frmGheymatGozari &s)
    {
        datalib::FlexGrid &g = *s.Viewer()->FlexGrid();
        const int col = g.ColIndex(QStringLiteral("شماره سند"));
        QStringList numbers;
        for (int r = g.FixedRows(); col >= 0 && r < g.Rows(); ++r)
            numbers << g.TextMatrix(r, col);
        return numbers;
    }
    static void click(QPushButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Which of a screen's controls a user can use now.
    static QString offered(frmGheymatGozari &s)
    {
        QStringList on;
        for (QWidget *w : std::initializer_list<QWidget *>{s.dcUnreliablePricingType, s.dcPricingType, s.cmdAsnadOk, s.cmdGheymatGozari,
                                                           s.cmdUnreliablePricing, s.Cmd_ResidWithOutFactor_GetPrice})
            if (w->isEnabled() && !w->isHidden())
                on << w->objectName();
        return on.join(u' ');
    }
};

TEST_F(GheymatScreen, OpensWithTheServersDateAndTheMainOption)
{
    auto &s = open();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("قيمت گذاري اسناد"));
    EXPECT_EQ(s.txtDate->text(), QStringLiteral("03/03/02"));
    EXPECT_TRUE(s.optMainPricing->isChecked());
    EXPECT_FALSE(s.lbl_2->isVisible());
    EXPECT_FALSE(s.listShown());
    EXPECT_EQ(s.height(), 4155 / 15);
    EXPECT_EQ(listed(s.dc_noevemak).value(0), kGheymatType);
    EXPECT_EQ(listed(s.dcUnreliablePricingType).size(), 3);
    EXPECT_EQ(listed(s.dcPricingType).size(), 3);
    EXPECT_EQ(s.dcbKalaID1->list().size(), count(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE ISNULL(St3, 0) = 1")));
    // Leaving the first goods with the second empty gives a range of one; a chosen second stays.
    s.dcbKalaID1->setBoundText(QStringLiteral("100023"));
    s.dcbKalaID1->setFocus();
    s.dc_noevemak->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dbvalue::toText(s.dcbKalaID2->BoundText()), QStringLiteral("100023"));
    s.dcbKalaID1->setBoundText(QStringLiteral("100001"));
    s.dcbKalaID1->setFocus();
    s.dc_noevemak->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dbvalue::toText(s.dcbKalaID2->BoundText()), QStringLiteral("100023"));

    services.calls.clear();
    QTest::keyClick(&s, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Price Asnad.htm")}) << "F1 alone opens the help";
    s.txtDate->setFocus();
    QTest::keyClick(s.txtDate, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), s.txtDate) << "Enter moves on as Tab";
}

// The option states, and the run buttons by right: visible only with every right.
TEST_F(GheymatScreen, OptionStatesAndRunButtonsByRight)
{
    const struct {
        int rights;
        const char *option;
        const char *offered;
    } cases[] = {
        {15, "optMainPricing", "cmdAsnadOk cmdGheymatGozari"},
        {15, "optUnreliablePricing", "dcUnreliablePricingType cmdUnreliablePricing"},
        {15, "optWithoutFactor", "dcPricingType Cmd_ResidWithOutFactor_GetPrice"},
        {7, "optMainPricing", "cmdAsnadOk"},
        {7, "optUnreliablePricing", "dcUnreliablePricingType"},
        {7, "optWithoutFactor", "dcPricingType"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + std::to_string(c.rights));
        warehouse().Execute(QStringLiteral("UPDATE Common..uGroupAccess SET Del = ? WHERE UserGroupID = 1.101 AND AccessID IN "
                                           "(SELECT AccessSN FROM Common..uAccess WHERE Name IN ('cmdGheymatGozari', 'cmdUnreliablePricing', "
                                           "'Cmd_ResidWithOutFactor_GetPrice'))"),
                            {c.rights == 15 ? 1 : 0});
        loginAs(1, QString::fromUtf8(kFactory));
        auto &s = open();
        clickOption(s.findChild<QRadioButton *>(QString::fromLatin1(c.option)));
        EXPECT_EQ(offered(s), QString::fromLatin1(c.offered));
    }
}

// The main run's chain: each case's calls, messages, status and audit lines.
TEST_F(GheymatScreen, TheMainRunChecksInOrderBeforeItPrices)
{
    const QString missing = QStringLiteral("اطلاعات كامل نيست");
    const QString outside = QStringLiteral("تاريخ مورد نظر خارج از دوره فعال وماک مي باشد");
    const QString badReturn = QStringLiteral("سند برگشتي شماره 9905 تاريخ 1401/03/01 به سند نهايي حاوي كالاهاي آن ارجاع نشده است");
    const QString erja = QStringLiteral("SP_Sanad_Erja|1.101|010630");
    // The last argument: the types of the type box, which a run may price with its type.
    const QString list = QStringLiteral("spm_CheckRialeAsnad_7|010630|100001|100023|1.101|1.101,2.101");
    const QString price = QStringLiteral("spm_INVCLC7|1.101|010630|100001|100023|1.101,2.101");
    const struct {
        const char *name;
        QVariant actState;     // invalid: no Act_Price row
        bool inputs;           // the type box filled
        const char *date;
        bool badReturn;
        const char *periodStart;  // DorehVemak; null: no row
        int unvalued;          // receipts without value
        QStringList calls;
        QStringList messages;
        QString status;
        int auditLines;
        bool list;
    } cases[] = {
        {"no row, inputs missing", {}, false, "010630", false, "991201", 0, {}, {missing}, "", 0, false},
        {"no row, a bad return", {}, true, "010630", true, "991201", 0, {erja}, {badReturn}, "", 0, false},
        {"before the period", {}, true, "010630", false, "020101", 0, {erja}, {outside}, "", 0, false},
        {"1399 start, 1401 date, three unvalued", {}, true, "010630", false, "991201", 3, {erja, list}, {},
         QStringLiteral("ريال اسناد وارد نشده است"), 0, true},
        {"1399 start, 1400 date, all valued", {}, true, "000630", false, "991201", 0,
         {"SP_Sanad_Erja|1.101|000630", "spm_CheckRialeAsnad_7|000630|100001|100023|1.101|1.101,2.101",
          "spm_INVCLC7|1.101|000630|100001|100023|1.101,2.101"}, {},
         QStringLiteral("قيمت گذاري تمام شد"), 1, false},
        {"no period row", {}, true, "010630", false, nullptr, 0, {erja, list, price}, {}, QStringLiteral("قيمت گذاري تمام شد"), 1, false},
        {"Act_Price with a type, box empty", QStringLiteral("1.101"), false, "010630", false, "991201", 0,
         {"SP_Sanad_Erja||010630", list, price}, {}, QStringLiteral("قيمت گذاري تمام شد"), 1, false},
        {"Act_Price without a value, box filled", QVariant(QMetaType::fromType<QString>()), true, "010630", false, "991201", 0,
         {erja, list, price}, {}, QStringLiteral("قيمت گذاري تمام شد"), 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().Execute(QStringLiteral("BEGIN TRAN"));
        setPreference("Act_Price", c.actState.isValid() ? c.actState : QVariant(), c.actState.isValid() ? QVariant(QString()) : QVariant());
        if (c.actState.isValid() && c.actState.isNull())
            warehouse().Execute(QStringLiteral("UPDATE Preferences SET PrefState = NULL WHERE PreferenceKey = 'Act_Price'"));
        setPreference("DorehVemak", c.periodStart ? QVariant(1) : QVariant(),
                      c.periodStart ? QVariant(QString::fromLatin1(c.periodStart)) : QVariant());
        addDoc(901, 1, "1.101", 10, "1000");
        addDoc(902, 104, "1.101", 4, nullptr);
        if (c.badReturn)
            addDoc(905, 101, "1.101", 1, nullptr);
        for (int i = 0; i < c.unvalued; ++i)
            addDoc(910 + i, 1, "23.101", 1, nullptr);
        if (c.date[1] == '0')  // the documents move to the run's year
            warehouse().Execute(QStringLiteral("UPDATE aSanad SET Date = '00' + SUBSTRING(Date, 3, 4) WHERE SanadSN >= 900 AND SanadSN < 1000"));
        ProcedureSpy spy({QStringLiteral("SP_Sanad_Erja"), QStringLiteral("spm_CheckRialeAsnad_7"), QStringLiteral("spm_INVCLC7")});
        auto &s = open();
        fill(s, QString::fromLatin1(c.date), c.inputs);
        boxes.clear();
        click(s.cmdGheymatGozari);
        EXPECT_EQ(spy.calls(), c.calls);
        EXPECT_EQ(boxes.texts(), c.messages);
        if (!c.messages.isEmpty() && c.messages[0] == outside) {
            EXPECT_TRUE(boxes.shown()[0].systemBox);
            EXPECT_EQ(boxes.shown()[0].flags, 64);
            EXPECT_EQ(boxes.shown()[0].title, s.windowTitle());
        }
        EXPECT_EQ(s.lbl_2->isVisible() ? s.lbl_2->text() : QString(), c.status);
        EXPECT_EQ(logLines(QStringLiteral("spm_INVCLC7")).size(), c.auditLines);
        EXPECT_EQ(s.listShown(), c.list);
        if (c.list) {
            EXPECT_EQ(s.lblCount->text(), QStringLiteral("3  عدد"));
            EXPECT_EQ(s.height(), frmGheymatGozari::kListHeightTwips / 15);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RadifeSanadID = 902.101")), 0) << "nothing priced";
            // The next main run hides the list again before its checks.
            warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN >= 910 AND SanadSN < 920"));
            click(s.cmdGheymatGozari);
            EXPECT_FALSE(s.listShown());
            EXPECT_EQ(s.height(), 4155 / 15);
            EXPECT_EQ(s.lbl_2->text(), QStringLiteral("قيمت گذاري تمام شد"));
        }
        if (c.auditLines == 1) {
            const QStringList line = logLines(QStringLiteral("spm_INVCLC7")).value(0);
            EXPECT_EQ(line.value(3), QStringLiteral("spm_INVCLC7"));
            EXPECT_EQ(line.value(4), QString());
            EXPECT_EQ(line.value(5), QStringLiteral("spm_INVCLC7 <~>") + c.calls.last().section(u'|', 1, 4).replace(u'|', QStringLiteral("<~>")) +
                                         QStringLiteral("<~>"));
            EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT GheymateSadereh FROM aRialeSanad WHERE RadifeSanadID = 902.101"))),
                      QStringLiteral("400"))
                << "the issue priced at the purchase's rate";
        }
        screen.reset();
        warehouse().Execute(QStringLiteral("ROLLBACK"));
    }
}

// The document check lists without pricing; print needs a listed document; export.
TEST_F(GheymatScreen, TheCheckListsAndPrintsAndExports)
{
    addDoc(910, 1, "23.101", 1, nullptr);
    auto &s = open();
    fill(s);
    setPreference("DorehVemak", 1, QStringLiteral("991201"));
    click(s.cmdAsnadOk);
    ASSERT_TRUE(s.listShown());
    EXPECT_EQ(s.lblCount->text(), QStringLiteral("1  عدد"));
    EXPECT_FALSE(s.lbl_2->isVisible()) << "the check leaves the status alone";
    datalib::FlexGrid &grid = *s.Viewer()->FlexGrid();
    EXPECT_EQ(listedNumbers(s), QStringList{QStringLiteral("9910")});
    core::session().gTemplate->setInterface(&dataview::programInterface());
    click(s.cmdPrint);
    ASSERT_NE(grid.findChild<datalib::GridReportCtrl *>(), nullptr) << "one listed document prints";
    delete grid.findChild<datalib::GridReportCtrl *>();
    addDoc(911, 1, "23.101", 1, nullptr);
    click(s.cmdAsnadOk);
    EXPECT_EQ(s.lblCount->text(), QStringLiteral("2  عدد"));
    click(s.cmdPrint);
    EXPECT_NE(grid.findChild<datalib::GridReportCtrl *>(), nullptr) << "two print";
    core::session().gTemplate->setInterface(nullptr);
    core::GridExportRequest asked;
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    click(s.cmdExcel);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.form, &s);
    EXPECT_EQ(asked.style, 1);
    EXPECT_EQ(asked.sheetName, QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE SanadID >= 900 AND SanadID < 1000")), 0);
}

// On a 1366x768 display the list comes under the inputs without squeezing them: the child
// window grows to what its form and the list need, the grid shows several rows, and the next
// main run takes the window back to its first height.
TEST_F(GheymatScreen, OnASmallDisplayTheListComesUnderReadableInputs)
{
    for (int key : {910, 911, 912})
        addDoc(key, 1, "23.101", 1, nullptr);
    setPreference("DorehVemak", 1, QStringLiteral("991201"));
    MdiAreaHost host(QSize(1366, 704));
    ASSERT_TRUE(host.exposed());
    QWidget *window = core::createScreen(QStringLiteral("frmGheymatGozari"));
    core::showScreen(window);
    QApplication::processEvents();
    auto &s = *static_cast<frmGheymatGozari *>(window);
    ASSERT_NE(qobject_cast<QMdiSubWindow *>(window->parentWidget()), nullptr);
    EXPECT_EQ(squeezedControls(s), QStringList());
    const int first = s.height();
    EXPECT_GE(first, 4155 / 15);

    fill(s);
    boxes.clear();
    click(s.cmdGheymatGozari);
    QApplication::processEvents();
    ASSERT_TRUE(s.listShown()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(s.lblCount->text(), QStringLiteral("3  عدد"));
    EXPECT_GE(s.height(), frmGheymatGozari::kListHeightTwips / 15);
    EXPECT_EQ(squeezedControls(s), QStringList());
    EXPECT_EQ(childrenOutsideArea(host.area()), QStringList());
    for (QWidget *input : std::initializer_list<QWidget *>{s.txtDate, s.dc_noevemak, s.dcbKalaID1, s.dcbKalaID2, s.cmdGheymatGozari})
        EXPECT_GE(input->height(), input->fontMetrics().height()) << input->objectName().toStdString();

    warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN >= 910 AND SanadSN < 920"));
    click(s.cmdGheymatGozari);
    QApplication::processEvents();
    EXPECT_FALSE(s.listShown());
    EXPECT_EQ(s.lbl_2->text(), QStringLiteral("قيمت گذاري تمام شد"));
    // Back to the first height, raised only by the status line now shown under the buttons.
    EXPECT_GE(s.height(), first);
    EXPECT_LE(s.height(), first + 2 * s.lbl_2->height());
    EXPECT_EQ(squeezedControls(s), QStringList());
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A check that listed documents gave the window the list's height; the main run after the
// documents got their rials shows the inputs and the status line alone, in the height they
// need: neither the list's empty room nor a form that scrolls.
TEST_F(GheymatScreen, AfterACheckTheMainRunTakesTheHeightOfItsContent)
{
    for (int key : {910, 911})
        addDoc(key, 1, "23.101", 1, nullptr);
    setPreference("DorehVemak", 1, QStringLiteral("991201"));
    for (const bool inArea : {false, true}) {
        SCOPED_TRACE(inArea ? "a child window of the main window" : "a window of its own");
        std::unique_ptr<MdiAreaHost> host;
        frmGheymatGozari *window = nullptr;
        if (inArea) {
            host = std::make_unique<MdiAreaHost>(QSize(1366, 704));
            ASSERT_TRUE(host->exposed());
            QWidget *made = core::createScreen(QStringLiteral("frmGheymatGozari"));
            core::showScreen(made);
            QApplication::processEvents();
            window = static_cast<frmGheymatGozari *>(made);
        } else {
            window = &open();
        }
        frmGheymatGozari &s = *window;
        const int first = s.height();
        fill(s);
        boxes.clear();
        click(s.cmdAsnadOk);
        ASSERT_TRUE(s.listShown()) << boxes.texts().join(u'|').toStdString();
        EXPECT_GE(s.height(), frmGheymatGozari::kListHeightTwips / 15);

        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 1 WHERE SanadSN >= 910 AND SanadSN < 920"));
        click(s.cmdGheymatGozari);
        QApplication::processEvents();
        EXPECT_FALSE(s.listShown());
        EXPECT_EQ(s.lbl_2->text(), QStringLiteral("قيمت گذاري تمام شد")) << boxes.texts().join(u'|').toStdString();
        EXPECT_LT(s.height(), frmGheymatGozari::kListHeightTwips / 15);
        EXPECT_GE(s.height(), first);
        EXPECT_LE(s.height(), std::max(first, s.findChild<QWidget *>(QStringLiteral("form"))->minimumSizeHint().height()));
        const auto *scroll = s.findChild<QScrollArea *>(QStringLiteral("scrolledForm"));
        ASSERT_NE(scroll, nullptr);
        if (inArea)
            EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "the form scrolls";
        EXPECT_TRUE(s.lbl_2->isVisible());
        if (inArea) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(s.parentWidget()))
                sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            screen.reset();
        }
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN >= 910 AND SanadSN < 920"));
        warehouse().Execute(QStringLiteral("DELETE FROM aRialeSanad WHERE SanadID >= 910 AND SanadID < 920"));
    }
}

// The other two runs from their buttons: their inputs, calls and finishing texts, and a
// failing run's error.
TEST_F(GheymatScreen, TheNonBindingAndWithoutInvoiceRuns)
{
    addDoc(901, 1, "1.101", 10, "1000");
    addDoc(902, 104, "1.101", 4, nullptr);
    addDoc(903, 1, "1.101", 5, nullptr, "010401");
    ProcedureSpy spy({QStringLiteral("SP_VPricingDoc"), QStringLiteral("SP_PricingDocWithoutFactor")});
    auto &s = open();
    clickOption(s.optUnreliablePricing);
    click(s.cmdUnreliablePricing);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("اطلاعات ورودي ناقص يا اشتباه است")});
    EXPECT_TRUE(spy.calls().isEmpty());
    fill(s, QStringLiteral("010101"));  // before the demo's period: these runs do not mind
    choose(s.dcUnreliablePricingType, QStringLiteral("آخرين نرخ خريد"));
    boxes.clear();
    click(s.cmdUnreliablePricing);
    EXPECT_EQ(spy.calls(), QStringList{QStringLiteral("SP_VPricingDoc|1.101|010101|100001|100023|2|0.101")});
    EXPECT_EQ(s.lbl_2->text(), QStringLiteral("قيمت گذاري غير قابل استناد تمام شد"));
    EXPECT_TRUE(s.cmdUnreliablePricing->isEnabled());
    s.dateControl()->setValue(QStringLiteral("010630"));
    click(s.cmdUnreliablePricing);
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT GheymateSadereh FROM aVPricingDoc WHERE RadifeSanadID = 902.101"))),
              QStringLiteral("400"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE SanadID IN (902.101, 903.101)")), 0);

    clickOption(s.optWithoutFactor);
    choose(s.dcPricingType, QStringLiteral("آخرين نرخ خريد"));
    spy.clear();
    click(s.Cmd_ResidWithOutFactor_GetPrice);
    EXPECT_EQ(spy.calls(), QStringList{QStringLiteral("SP_PricingDocWithoutFactor|1.101|010630|100001|100023|2|0.101")});
    EXPECT_EQ(s.lbl_2->text(), QStringLiteral("قيمت گذاري  رسيد بدون فاکتور تمام شد"));
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT GheymateVaredeh FROM aRialeSanad WHERE RadifeSanadID = 903.101"))),
              QStringLiteral("500"));

    // A failing run says so and shows its error; its button is off during the call.
    const struct {
        QRadioButton *option;
        QPushButton *button;
        const char *procedure;
    } runs[] = {{s.optWithoutFactor, s.Cmd_ResidWithOutFactor_GetPrice, "SP_PricingDocWithoutFactor"},
                {s.optUnreliablePricing, s.cmdUnreliablePricing, "SP_VPricingDoc"}};
    for (const auto &r : runs) {
        SCOPED_TRACE(r.procedure);
        clickOption(r.option);
        const server::Procedure saved = *server::findProcedure(QString::fromLatin1(r.procedure));
        server::Procedure failing = saved;
        bool enabledDuringCall = true;
        QPushButton *button = r.button;
        failing.body = [button, &enabledDuringCall](server::ProcContext &) -> int {
            enabledDuringCall = button->isEnabled();
            throw DbError(QStringLiteral("قفل جدول"));
        };
        server::registerProcedure(failing);
        boxes.clear();
        click(r.button);
        server::registerProcedure(saved);
        EXPECT_FALSE(enabledDuringCall);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("قفل جدول")});
        EXPECT_EQ(s.lbl_2->text(), QStringLiteral("قيمت گذاري انجام نشد"));
        EXPECT_TRUE(r.button->isEnabled());
    }
}

// The demo's own year on the main road, as the administrator runs it at the year's end: its raw
// materials' receipts carry their money values (the packaging's purchase among them), so a run
// over each range of goods prices every final issue of them.
TEST_F(GheymatScreen, TheDemosYearPricesEachRangeOfItsGoods)
{
    const QString year = dbvalue::toText(scalar(QStringLiteral(
        "SELECT MAX(LEFT(s.Date, 2)) FROM aSanad s INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN WHERE r.KalaID = 194.101")));
    ASSERT_EQ(year.size(), 2);
    const QString issuesWithoutValue = QStringLiteral(
        "SELECT COUNT(*) FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID INNER JOIN aKala k ON k.KalaSN = r.KalaID "
        "WHERE s.Vaziyat = 4 AND s.NoeVemakID = 1.101 AND LEFT(s.Date, 2) = ? AND CONVERT(bigint, k.KalaCode) BETWEEN ? AND ? "
        "AND s.TarakoneshID > 100 AND r.MeghdareSadereh > 0 AND NOT EXISTS "
        "(SELECT 1 FROM aRialeSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN)");
    const struct {
        const char *name;
        int from, to;
    } cases[] = {
        {"the packaging", 400024, 500020},
        {"the valued goods", 100008, 100016},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantList range{year, c.from, c.to};
        const int unpricedBefore = count(issuesWithoutValue, range);
        auto &s = open();
        fill(s, year + QStringLiteral("1229"));
        s.dcbKalaID1->setBoundText(QString::number(c.from));
        s.dcbKalaID2->setBoundText(QString::number(c.to));
        boxes.clear();
        click(s.cmdGheymatGozari);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(s.lbl_2->text(), QStringLiteral("قيمت گذاري تمام شد")) << listedNumbers(s).join(u' ').toStdString();
        EXPECT_FALSE(s.listShown());
        EXPECT_GT(unpricedBefore, 0) << "the year has issues to price";
        EXPECT_EQ(count(issuesWithoutValue, range), 0);
        screen.reset();
    }
}

// A new user on a fresh demo prices its year at the year's end, as the screen opens: the raw
// materials («مواد اوليه») alone, then every type (the site's Act_Price without a type, the
// type box left empty); each run ends with «قيمت گذاري تمام شد». A receipt a user leaves
// without a rial is still listed by the check and stops the run.
TEST_F(GheymatScreen, AFreshDemoPricesOneTypeAndEveryTypeToTheEnd)
{
    ASSERT_TRUE(core::Preferences(warehouse()).actPrice().has_value()) << "the demo site has Act_Price";
    // The demo's documents are dated from the day the folder was made: its year holds most.
    const QString year = dbvalue::toText(
        scalar(QStringLiteral("SELECT TOP 1 LEFT(Date, 2) FROM aSanad GROUP BY LEFT(Date, 2) ORDER BY COUNT(*) DESC")));
    ASSERT_EQ(year.size(), 2);
    const QString unpriced = QStringLiteral(
        "SELECT COUNT(*) FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID WHERE s.Vaziyat = 4 AND LEFT(s.Date, 2) = ? "
        "AND s.TarakoneshID > 100 AND r.MeghdareSadereh > 0 AND (? = '' OR s.NoeVemakID = ?) "
        "AND NOT EXISTS (SELECT 1 FROM aRialeSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN)");
    const struct {
        const char *name;
        bool rawMaterials;
        const char *type;
    } runs[] = {{"the raw materials", true, "1.101"}, {"every type", false, ""}};
    for (const auto &r : runs) {
        SCOPED_TRACE(r.name);
        const QVariantList scope{year, QString::fromLatin1(r.type), QString::fromLatin1(r.type)};
        const int before = count(unpriced, scope);
        auto &s = open();
        s.dateControl()->setValue(year + QStringLiteral("1229"));
        if (r.rawMaterials)
            choose(s.dc_noevemak, kGheymatType);
        boxes.clear();
        click(s.cmdGheymatGozari);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(s.lbl_2->text(), QStringLiteral("قيمت گذاري تمام شد")) << listedNumbers(s).join(u' ').toStdString();
        EXPECT_FALSE(s.listShown());
        EXPECT_GT(before, 0) << "the year has issues to price";
        EXPECT_EQ(count(unpriced, scope), 0);
        screen.reset();
    }
    // A purchase a user leaves without its rial.
    const QString day = year + QStringLiteral("1220");
    warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat) "
                                       "VALUES (990.101, 1, 1.101, 1.101, 99990, ?, 4)"),
                        {day});
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES "
                                       "(990.101, 990.101, 1.101, 3)"));
    for (const auto &r : runs) {
        SCOPED_TRACE(r.name);
        auto &s = open();
        s.dateControl()->setValue(year + QStringLiteral("1229"));
        if (r.rawMaterials)
            choose(s.dc_noevemak, kGheymatType);
        boxes.clear();
        click(s.cmdGheymatGozari);
        EXPECT_TRUE(s.listShown());
        EXPECT_EQ(listedNumbers(s), QStringList{QStringLiteral("99990")});
        EXPECT_EQ(s.lbl_2->text(), QStringLiteral("ريال اسناد وارد نشده است"));
        screen.reset();
    }
}

// A correction (181) of a receipt transferred in from another type: the check does not wait
// for a value the run gives, so the first click prices the type. The spare parts (2.101)
// priced earlier sent 4 at 4,000; 1.101 holds 6 at 1,500, takes 1 off by the correction
// (1,000) and issues 5: (9,000 + 4,000 - 1,000) / 9 x 5 = 6,667.
TEST_F(GheymatScreen, ATypeWhoseCorrectionNamesACrossReceiptIsPricedOnTheFirstClick)
{
    setPreference("DorehVemak", 1, QStringLiteral("991201"));
    addDoc(901, 80, "1.101", 6, "9000");
    addDoc(953, 104, "1.101", 5, nullptr);
    typeDoc(950, 105, "2.101", decValue("1.101"), QVariant(), 4, QVariant());
    warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateSadereh) "
                                       "VALUES (950.101, 950.101, 950.101, 4000)"));
    typeDoc(951, 5, "1.101", decValue("2.101"), QStringLiteral("9950"), 4, QVariant());
    typeDoc(952, 181, "1.101", QVariant(), QVariant(), 1, decValue("951.101"));
    auto &s = open();
    fill(s);
    boxes.clear();
    click(s.cmdGheymatGozari);
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(s.lbl_2->text(), QStringLiteral("قيمت گذاري تمام شد"));
    EXPECT_FALSE(s.listShown());
    QStringList values;
    for (const char *row : {"951.101", "952.101", "953.101"})
        values << dbvalue::toText(scalar(QStringLiteral("SELECT ISNULL(GheymateVaredeh, 0) + ISNULL(GheymateSadereh, 0) FROM aRialeSanad "
                                                        "WHERE RadifeSanadID = ?"),
                                         {decValue(row)}));
    EXPECT_EQ(values, (QStringList{"4000", "1000", "6667"}));
}

// Two types that transfer goods 1.101 both ways, priced from the screen by type: 1.101 buys 10
// for 1,000,000 and 2.101 opens with 10 at 4,000,000; 5 go each way, 3 are issued in each.
// x1 = (1,000,000 + 5 x2) / 15 and x2 = (4,000,000 + 5 x1) / 15 give x1 = 175,000 and
// x2 = 325,000. The type box holds both types, so one click with 1.101 chosen prices both.
TEST_F(GheymatScreen, ATypeThatTransfersBothWaysIsPricedWithItsRingInOneClick)
{
    setPreference("DorehVemak", 1, QStringLiteral("991201"));
    typeDoc(960, 1, "1.101", QVariant(), QVariant(), 10, QVariant());
    typeDoc(961, 80, "2.101", QVariant(), QVariant(), 10, QVariant());
    for (const auto &[row, value] : {std::pair{"960.101", "1000000"}, std::pair{"961.101", "4000000"}})
        warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES (?, ?, ?, ?)"),
                            {decValue(row), decValue(row), decValue(row), decValue(value)});
    typeDoc(962, 105, "1.101", decValue("2.101"), QVariant(), 5, QVariant());
    typeDoc(963, 5, "2.101", decValue("1.101"), QStringLiteral("9962"), 5, QVariant());
    typeDoc(964, 105, "2.101", decValue("1.101"), QVariant(), 5, QVariant());
    typeDoc(965, 5, "1.101", decValue("2.101"), QStringLiteral("9964"), 5, QVariant());
    typeDoc(966, 104, "1.101", QVariant(), QVariant(), 3, QVariant());
    typeDoc(967, 104, "2.101", QVariant(), QVariant(), 3, QVariant());
    auto &s = open();
    ASSERT_EQ(s.dc_noevemak->list().size(), 2) << "the user may use both types";
    fill(s);
    boxes.clear();
    click(s.cmdGheymatGozari);
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_FALSE(s.listShown());
    EXPECT_EQ(s.lbl_2->text(), QStringLiteral("قيمت گذاري تمام شد"));
    QStringList values;
    for (const char *row : {"962.101", "963.101", "964.101", "965.101", "966.101", "967.101"})
        values << dbvalue::toText(scalar(QStringLiteral("SELECT ISNULL(GheymateVaredeh, 0) + ISNULL(GheymateSadereh, 0) FROM aRialeSanad "
                                                        "WHERE RadifeSanadID = ?"),
                                         {decValue(row)}));
    EXPECT_EQ(values, (QStringList{"875000", "875000", "1625000", "1625000", "525000", "975000"}));
}

// Every type (Act_Price without a value, the type box empty): 2.101 sends 5 of goods 1.101 to
// 1.101 with none of it this year or last, so its issue has no rate and receipt 9400002 no
// value. The check lists the receipt and nothing is priced.
TEST_F(GheymatScreen, EveryTypeListsAReceiptWhoseIssueHasNoRate)
{
    setPreference("Act_Price", QStringLiteral(""), QVariant());
    setPreference("DorehVemak", 1, QStringLiteral("991201"));
    typeDoc(970, 80, "1.101", QVariant(), QVariant(), 1, QVariant());
    warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                                       "VALUES (970.101, 970.101, 970.101, 10000)"));
    typeDoc(971, 105, "2.101", decValue("1.101"), QVariant(), 5, QVariant());
    typeDoc(972, 5, "1.101", decValue("2.101"), QStringLiteral("9971"), 5, QVariant(), "010303", 9400002);
    typeDoc(973, 104, "1.101", QVariant(), QVariant(), 6, QVariant(), "010304");
    auto &s = open();
    fill(s, QStringLiteral("010630"), false);
    boxes.clear();
    click(s.cmdGheymatGozari);
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_TRUE(s.listShown());
    EXPECT_EQ(listedNumbers(s), QStringList{QStringLiteral("9400002")});
    EXPECT_EQ(s.lbl_2->text(), QStringLiteral("ريال اسناد وارد نشده است"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RadifeSanadID IN (971.101, 972.101, 973.101)")), 0)
        << "nothing priced";
}

}  // namespace
