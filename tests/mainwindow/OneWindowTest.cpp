// One window per value: each operation focuses the open window of its class for the value,
// or makes one, hands it the value and shows it, in the order of its creation steps; windows
// of other values and of other classes stand beside it.

#include "core/SessionState.h"
#include "core/ui/ScreenRegistry.h"
#include "mainwindow/MenuTreeSupport.h"
#include "mainwindow/OneWindow.h"
#include "platform/os/MessageBox.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::test;
using namespace vemak::mainwindow;

namespace {


class frmFailingLoad : public QWidget, public core::LoadableScreen {
public:
    void Form_Load() override { throw std::runtime_error("the load failed"); }
};

class OneWindowPerValue : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSession();
        core::clearScreenRegistry();
        main.setCentralWidget(area);
        main.resize(1000, 700);
        main.show();
        core::setScreenMdiArea(area);
        registerStandIns();
        screenTrace().clear();
    }
    void TearDown() override
    {
        for (QWidget *w : core::loadedWindows())
            if (w != &main)
                w->close();
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::setScreenMdiArea(nullptr);
        core::clearScreenRegistry();
        core::resetSession();
        screenTrace().clear();
    }

    QList<QWidget *> windowsOf(const QString &className)
    {
        QList<QWidget *> found;
        for (QWidget *w : core::loadedWindows())
            if (core::screenClassName(w) == className)
                found << w;
        return found;
    }
    QWidget *active() const { return area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr; }

    QMainWindow main;
    QMdiArea *area = new QMdiArea;
    RecordingSteps steps;
};

TEST_F(OneWindowPerValue, DocumentWindowsOnePerFamilyFocusedAgainOnTheSecondCall)
{
    ShowDocumentForm(1);
    EXPECT_EQ(screenTrace(), (QStringList{"find:frmAsnad_New=1", "handOver:gTarakoneshID=1", "handOver:gNoeTarakoneshID=1",
                                          "busy:on", "create:frmAsnad_New", "show:frmAsnad_New",
                                          "Form_Load:frmAsnad_New gTarakoneshID=1 gNoeTarakoneshID=1", "busy:off"}));
    QWidget *receipts = core::findLoadedScreen(kDocumentScreen, 1);
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(active(), receipts);

    // F6 again: the same window is focused, nothing else.
    ShowDocumentForm(101);
    screenTrace().clear();
    ShowDocumentForm(1);
    EXPECT_EQ(screenTrace(), (QStringList{"find:frmAsnad_New=1", "focus:frmAsnad_New"}));
    EXPECT_EQ(active(), receipts);

    // F7 made a second window; a receipt correction makes a third.
    ShowDocumentForm(181);
    const QList<QWidget *> documents = windowsOf(kDocumentScreen);
    ASSERT_EQ(documents.size(), 3);
    QList<qint32> families;
    for (QWidget *w : documents)
        families << w->property("NoeTarakoneshID").toInt();
    EXPECT_EQ(families, (QList<qint32>{1, 101, 181}));
    // The hand-over values keep the last value written.
    EXPECT_EQ(core::session().gTarakoneshID, 181);
    EXPECT_EQ(core::session().gNoeTarakoneshID, 181);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OneWindowPerValue, MoneyDocumentsAreTitledBeforeTheyShowAndLoadWithTheValueHandedOver)
{
    const struct {
        qint32 value;
        QString title;
    } cases[] = {{1, kRialReceiptsTitle}, {101, kRialIssuesTitle}, {5, kRialReceiptsTitle}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        screenTrace().clear();
        ShowRialDocumentForm(c.value);
        const QString v = QString::number(c.value);
        // The title runs the load: after the hand-over values, before the show.
        EXPECT_EQ(screenTrace(),
                  (QStringList{"find:frmAsnadMali=" + v, "handOver:gTarakoneshID=" + v, "handOver:gNoeTarakoneshID=" + v,
                               "busy:on", "create:frmAsnadMali", "title:frmAsnadMali=" + c.title,
                               "Form_Load:frmAsnadMali gTarakoneshID=" + v + " gNoeTarakoneshID=" + v, "show:frmAsnadMali",
                               "fonts:frmAsnadMali", "busy:off"}));
        QWidget *w = core::findLoadedScreen(kRialDocumentScreen, c.value);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_TRUE(w->isVisible());
    }
    // A quantity document of the same family is another class: it is not the money one.
    screenTrace().clear();
    ShowDocumentForm(1);
    EXPECT_TRUE(screenTrace().contains(QStringLiteral("create:frmAsnad_New")));
}

TEST_F(OneWindowPerValue, BothProductLevelWindowsGetTheirMembersBeforeTheirLoadAndKeepTheirTitles)
{
    ShowOrderParamsProducts(QStringLiteral("fixed level"), 1);
    EXPECT_EQ(screenTrace(),
              (QStringList{"find:frmVemakSefaresh_Mahsol=1", "busy:on", "create:frmVemakSefaresh_Mahsol",
                           "member:frmVemakSefaresh_Mahsol.V_SqlWhere=" + kOrderParamsSqlWhere,
                           "member:frmVemakSefaresh_Mahsol.MatlobSituation=1", "title:frmVemakSefaresh_Mahsol=fixed level",
                           "Form_Load:frmVemakSefaresh_Mahsol V_SqlWhere=" + kOrderParamsSqlWhere + " MatlobSituation=1",
                           "show:frmVemakSefaresh_Mahsol", "busy:off"}));
    ShowOrderParamsProducts(QStringLiteral("variable level"), 0);
    ShowOrderParamsProducts(QStringLiteral("asked again"), 1);
    const QList<QWidget *> windows = windowsOf(kOrderParamsScreen);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("fixed level"));
    EXPECT_EQ(windows[1]->windowTitle(), QStringLiteral("variable level"));
    EXPECT_EQ(active(), windows[0]);
}

TEST_F(OneWindowPerValue, AClosedKardexWindowComesBackFreshWithTheCallersTitle)
{
    ShowContractorKardex(1, QStringLiteral("money kardex"));
    QWidget *first = core::findLoadedScreen(kContractorKardexScreen, 1);
    ASSERT_NE(first, nullptr);
    qobject_cast<QMdiSubWindow *>(first->parentWidget())->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(windowsOf(kContractorKardexScreen).isEmpty());

    screenTrace().clear();
    ShowContractorKardex(1, QStringLiteral("money kardex, again"));
    EXPECT_EQ(screenTrace(),
              (QStringList{"find:FrmKardexPay=1", "busy:on", "create:FrmKardexPay", "member:FrmKardexPay.aPayKardex=1",
                           "title:FrmKardexPay=money kardex, again", "Form_Load:FrmKardexPay aPayKardex=1", "show:FrmKardexPay",
                           "busy:off"}));
    QWidget *second = core::findLoadedScreen(kContractorKardexScreen, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->property("aPayKardex").toInt(), 1);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("money kardex, again"));
}

TEST_F(OneWindowPerValue, CountRoundsAndTheLaboratoryEachHaveTheirWindow)
{
    ShowSabteShomaresh(1);
    screenTrace().clear();
    ShowSabteShomaresh(2);
    EXPECT_EQ(screenTrace(), (QStringList{"find:frmShomaresh=2", "handOver:gShomareshNo=2", "create:frmShomaresh",
                                          "show:frmShomaresh", "Form_Load:frmShomaresh gShomareshNo=2", "fonts:frmShomaresh"}));
    EXPECT_EQ(windowsOf(kCountScreen).size(), 2);
    screenTrace().clear();
    ShowSabteShomaresh(1);
    EXPECT_EQ(screenTrace(), (QStringList{"find:frmShomaresh=1", "focus:frmShomaresh"}));
    EXPECT_EQ(active(), core::findLoadedScreen(kCountScreen, 1));

    // The count round is kept in 16 bits.
    ScreenSteps plain;
    plain.handOver(HandOver::ShomareshNo, 65536 + 2);
    EXPECT_EQ(core::session().gShomareshNo, 2);

    screenTrace().clear();
    ShowAzmayeshOrKart(0);
    EXPECT_EQ(screenTrace(), (QStringList{"find:frmAzmayeshShenasaee=0", "handOver:gAzmayeshOrKart=0",
                                          "create:frmAzmayeshShenasaee", "show:frmAzmayeshShenasaee",
                                          "Form_Load:frmAzmayeshShenasaee gAzmayeshOrKart=0", "fonts:frmAzmayeshShenasaee"}));
}

TEST_F(OneWindowPerValue, TheCardWindowIsOneInAllAndOnlyFocusedOnceOpen)
{
    core::session().gNoeTarakoneshID = 101;
    ShowKart();
    EXPECT_EQ(screenTrace(), (QStringList{"find:FrmaKarteShenasaee", "create:FrmaKarteShenasaee", "show:FrmaKarteShenasaee",
                                          "Form_Load:FrmaKarteShenasaee gNoeTarakoneshID=101", "fonts:FrmaKarteShenasaee"}));
    QWidget *card = core::findLoadedScreen(kCardScreen);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isWindow());  // a window of its own, not in the main window

    core::session().gNoeTarakoneshID = 1;
    screenTrace().clear();
    ShowKart();
    EXPECT_EQ(screenTrace(), (QStringList{"find:FrmaKarteShenasaee", "focus:FrmaKarteShenasaee"}));
    EXPECT_EQ(windowsOf(kCardScreen).size(), 1);
}

TEST_F(OneWindowPerValue, TheContractorViewerIsOneWindowLoadedWithTheCounterpartyAndFilteredAgainOnTheNext)
{
    ShowPeymankarInfo(5.101);
    EXPECT_EQ(screenTrace(), (QStringList{"handOver:gPeymankarInfoTarafeSanadID=5.101", "find:frmPeymankarInfo",
                                          "create:frmPeymankarInfo", "show:frmPeymankarInfo",
                                          "Form_Load:frmPeymankarInfo gPeymankarInfoTarafeSanadID=5.101",
                                          "focus:frmPeymankarInfo"}));
    auto *viewer = qobject_cast<StandInScreen *>(core::findLoadedScreen(kCounterpartyViewerScreen));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->PeymankarInfoTarafeSanadID, 5.101);
    EXPECT_EQ(active(), viewer);

    // Another window in front; the next counterparty comes to the same viewer, which is
    // brought back to the front.
    ShowDocumentForm(1);
    QWidget *receipts = core::findLoadedScreen(kDocumentScreen, 1);
    core::focusScreen(receipts);
    ASSERT_EQ(active(), receipts);
    screenTrace().clear();
    ShowPeymankarInfo(7.101);
    EXPECT_EQ(screenTrace(), (QStringList{"handOver:gPeymankarInfoTarafeSanadID=7.101", "find:frmPeymankarInfo",
                                          "call:frmPeymankarInfo.filterOn=7.101", "filterOn:frmPeymankarInfo=7.101",
                                          "focus:frmPeymankarInfo"}));
    EXPECT_EQ(windowsOf(kCounterpartyViewerScreen), QList<QWidget *>{viewer});
    EXPECT_EQ(viewer->PeymankarInfoTarafeSanadID, 7.101);
    EXPECT_EQ(core::session().gPeymankarInfoTarafeSanadID, 7.101);
    EXPECT_EQ(active(), viewer);
}

TEST_F(OneWindowPerValue, AFailedLoadOrAMissingMemberIsAnErrorAndGivesThePointerBack)
{
    // "objectName" stands in for a key no window of these classes matches.
    core::registerScreen(core::ScreenClass{kRialDocumentScreen, [] { return static_cast<QWidget *>(new frmFailingLoad); },
                                           core::ScreenPlacement::MdiChild, "objectName"});
    EXPECT_THROW(ShowRialDocumentForm(1), std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(screenTrace().last(), QStringLiteral("busy:off"));

    // A product window without the filter member: nothing is set on it as a stray property.
    QWidget *made = nullptr;
    core::registerScreen(core::ScreenClass{kOrderParamsScreen, [&made] { return made = new QWidget; },
                                           core::ScreenPlacement::MdiChild, "objectName"});
    EXPECT_THROW(ShowOrderParamsProducts(QStringLiteral("t"), 1), core::ScreenRegistryError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->property("V_SqlWhere").isValid());
    delete made;
}

TEST_F(OneWindowPerValue, AClassTheProgramDoesNotHaveYetIsToldAndNothingIsMade)
{
    core::clearScreenRegistry();
    os::ScriptedMessageBoxes boxes;
    ShowKart();
    ShowDocumentForm(1);
    ShowPeymankarInfo(5.101);
    EXPECT_EQ(boxes.texts(), (QStringList{screenMissingMessage(), screenMissingMessage(), screenMissingMessage()}));
    EXPECT_TRUE(screenTrace().isEmpty());
    EXPECT_EQ(core::session().gTarakoneshID, 0);
    EXPECT_EQ(core::session().gPeymankarInfoTarafeSanadID, 0);
}

}  // namespace
