// The screen registry: windows made without their load, the load at the first show or title
// change with the members set before it, windows per value found by their key, the MDI area,
// closing, and the walk over the loaded windows.

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "basedata/BaseDataFixture.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/Screens.h"
#include "support/gui/MdiAreaHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace vemak;
using core::ScreenPlacement;

namespace {

// A per-value screen: its load reads the value set before it and gives itself a title and size.
class frmPerValue : public QWidget, public core::LoadableScreen {
    Q_OBJECT
    Q_PROPERTY(qint32 NoeReports MEMBER NoeReports)
public:
    frmPerValue() { setWindowTitle(QStringLiteral("design title")); }
    void Form_Load() override
    {
        ++loads;
        keyAtLoad = NoeReports;
        wherePlaced = parentWidget();
        setWindowTitle(QStringLiteral("load title"));
        resize(420, 260);
    }
    qint32 NoeReports = 0;
    int loads = 0;
    qint32 keyAtLoad = -1;
    QPointer<QWidget> wherePlaced;
};

// A screen with controls made in its constructor.
class frmWithControls : public QWidget, public core::LoadableScreen {
public:
    frmWithControls()
    {
        new QWidget(this);
        resize(333, 222);
    }
    void Form_Load() override { ++loads; }
    int loads = 0;
};

// A screen that may refuse to close, as one does whose user keeps a row being edited.
class frmRefusing : public QWidget {
public:
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (refuse)
            event->ignore();
        else
            QWidget::closeEvent(event);
    }
};

// A screen of a given size whose load places it as a screen's load may: centred in the main
// window, at a position of its own, or not at all.
class frmPlaced : public QWidget, public core::LoadableScreen {
public:
    frmPlaced(QSize size, std::function<void(QWidget *)> place) : m_place(std::move(place)) { resize(size); }
    void Form_Load() override
    {
        if (m_place)
            m_place(this);
    }

private:
    std::function<void(QWidget *)> m_place;
};

class frmFailing : public QWidget, public core::LoadableScreen {
public:
    void Form_Load() override { throw std::runtime_error("the load failed"); }
};

class ScreenRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.setObjectName(QStringLiteral("frmMain"));
        main.setCentralWidget(area);
        main.resize(900, 700);
        main.show();
        core::setScreenMdiArea(area);
        core::registerScreen<frmPerValue>(QStringLiteral("frmPerValue"), ScreenPlacement::MdiChild, "NoeReports");
        core::registerScreen<frmPerValue>(QStringLiteral("frmAlone"), ScreenPlacement::TopLevel);
        core::registerScreen<frmFailing>(QStringLiteral("frmFailing"));
        core::registerScreen<frmWithControls>(QStringLiteral("frmWithControls"));
    }
    static void registerRefusing()
    {
        core::registerScreen<frmRefusing>(QStringLiteral("frmRefusing"));
        core::registerScreen<frmRefusing>(QStringLiteral("frmRefusingAlone"), ScreenPlacement::TopLevel);
    }
    void TearDown() override
    {
        core::session().gMdiWidth = m_mdiWidth;
        core::session().gMdiHeight = m_mdiHeight;
        for (QWidget *w : core::loadedWindows())
            if (w != &main)
                w->close();
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::setScreenMdiArea(nullptr);
        core::clearScreenRegistry();
    }

    static frmPerValue *make(const char *name) { return static_cast<frmPerValue *>(core::createScreen(QString::fromLatin1(name))); }
    static void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Registers and shows a screen of that size placed by its load; its sub-window.
    QMdiSubWindow *showPlaced(QSize size, std::function<void(QWidget *)> place)
    {
        core::registerScreen(core::ScreenClass{QStringLiteral("frmPlaced"),
                                               [size, place] { return static_cast<QWidget *>(new frmPlaced(size, place)); },
                                               ScreenPlacement::MdiChild, QByteArray()});
        QWidget *w = core::createScreen(QStringLiteral("frmPlaced"));
        core::showScreen(w);
        return qobject_cast<QMdiSubWindow *>(w->parentWidget());
    }
    // The visible part of the area, where every child must lie.
    QRect room() const { return area->viewport()->rect(); }

    QMainWindow main;
    QMdiArea *area = new QMdiArea();
    const float m_mdiWidth = core::session().gMdiWidth;
    const float m_mdiHeight = core::session().gMdiHeight;
};

// The main window library's screens as the registry holds them.
void mainWindowScreens()
{
    mainwindow::registerMainWindowScreens();
    mainwindow::registerMenuTreeScreens();
}
using MainWindowScreensClosed = test::RegisteredScreenTest<mainWindowScreens>;

// Every main window screen closed while one of its boxes holds the focus: the box's focus-out
// handlers run after the window's unload and end nothing.
TEST_F(MainWindowScreensClosed, EveryScreenClosesWithTheFocusInAnyOfItsBoxes)
{
    test::MdiAreaHost host(QSize(1280, 900));
    int swept = 0;
    EXPECT_EQ(host.closeEveryScreenWithFocus(swept), QStringList());
    EXPECT_GT(swept, 0);
}

}  // namespace

TEST_F(ScreenRegistry, AWindowIsMadeWithoutItsLoadWhichRunsAtTheFirstShow)
{
    frmPerValue *w = make("frmPerValue");
    EXPECT_EQ(w->objectName(), QStringLiteral("frmPerValue"));
    EXPECT_EQ(core::screenClassName(w), QStringLiteral("frmPerValue"));
    EXPECT_EQ(w->loads, 0);
    EXPECT_FALSE(core::isScreenLoaded(w));
    w->setProperty("NoeReports", 2);

    core::showScreen(w);
    EXPECT_EQ(w->loads, 1);
    EXPECT_EQ(w->keyAtLoad, 2);
    // A child screen loads inside its sub-window, and the size its load gave it is kept.
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(w->wherePlaced, sub);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(w->size(), QSize(420, 260));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("load title"));

    core::showScreen(w);
    core::loadScreen(w);
    EXPECT_EQ(w->loads, 1);
}

TEST_F(ScreenRegistry, TheFirstTitleLoadsTheWindowAndTheTitleAskedForWins)
{
    const struct {
        const char *name;
        std::function<void(QWidget *, const QString &)> setTitle;
    } ways[] = {
        {"setScreenTitle", core::setScreenTitle},
        {"setWindowTitle", [](QWidget *w, const QString &t) { w->setWindowTitle(t); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        frmPerValue *w = make("frmPerValue");
        w->NoeReports = 1;
        way.setTitle(w, QStringLiteral("ريالي رسيد"));
        EXPECT_EQ(w->loads, 1);
        EXPECT_EQ(w->keyAtLoad, 1);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("ريالي رسيد"));
        core::showScreen(w);
        EXPECT_EQ(w->loads, 1);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("ريالي رسيد"));
        w->close();
    }
}

TEST_F(ScreenRegistry, AChildKeepsTheSizeItsConstructorGaveIt)
{
    QWidget *w = core::createScreen(QStringLiteral("frmWithControls"));
    core::showScreen(w);
    ASSERT_NE(qobject_cast<QMdiSubWindow *>(w->parentWidget()), nullptr);
    EXPECT_EQ(w->size(), QSize(333, 222));
}

TEST_F(ScreenRegistry, AChildOpensWhollyInsideTheVisibleArea)
{
    // The client area's size as the main window keeps it for CenterForm.
    core::session().gMdiWidth = float(area->width()) * 15;
    core::session().gMdiHeight = float(area->height()) * 15;
    const QSize roomSize = room().size();
    ASSERT_GT(roomSize.width(), 500);
    const auto at = [](QPoint p) { return [p](QWidget *w) { w->parentWidget()->move(p); }; };
    const struct {
        const char *name;
        QSize size;
        std::function<void(QWidget *)> place;
        bool keepsSize;
    } cases[] = {
        {"not placed", {400, 300}, nullptr, true},
        {"centred", {400, 300}, core::CenterForm, true},
        {"placed off the right and bottom", {400, 300}, at({roomSize.width() - 50, roomSize.height() - 30}), true},
        {"placed off the left and top", {400, 300}, at({-200, -120}), true},
        {"larger than the area, centred", {roomSize.width() + 400, roomSize.height() + 300}, core::CenterForm, false},
        {"larger than the area, not placed", {roomSize.width() + 400, roomSize.height() + 300}, nullptr, false},
        {"wider only, placed", {roomSize.width() + 100, 200}, at({30, 40}), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QMdiSubWindow *sub = showPlaced(c.size, c.place);
        ASSERT_NE(sub, nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(room().contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y() << " "
                                                      << sub->width() << "x" << sub->height();
        if (c.keepsSize)
            EXPECT_EQ(sub->widget()->size(), c.size);
        else
            EXPECT_LT(sub->widget()->width(), c.size.width());
        sub->close();
        processDeletes();
    }
}

TEST_F(ScreenRegistry, ACentredChildIsCentredAtTheSizeItOpensWith)
{
    core::session().gMdiWidth = float(area->width()) * 15;
    core::session().gMdiHeight = float(area->height()) * 15;
    QMdiSubWindow *sub = showPlaced({420, 260}, core::CenterForm);
    ASSERT_NE(sub, nullptr);
    const QPoint middle = sub->geometry().center();
    const QPoint areaMiddle = area->rect().center();
    EXPECT_LE(std::abs(middle.x() - areaMiddle.x()), 1);
    EXPECT_LE(std::abs(middle.y() - areaMiddle.y()), 1);
}

TEST_F(ScreenRegistry, AChildShownBeforeTheMainWindowIsInsideOnceItShows)
{
    main.hide();
    main.resize(700, 500);
    QMdiSubWindow *sub = showPlaced({900, 640}, [](QWidget *w) { w->parentWidget()->move(500, 400); });
    ASSERT_NE(sub, nullptr);
    main.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return room().contains(sub->geometry()); }));
    EXPECT_LT(sub->width(), 900);
}

TEST_F(ScreenRegistry, APlainShowOrTitleLoadsAScreenWithControlsToo)
{
    auto *shown = static_cast<frmWithControls *>(core::createScreen(QStringLiteral("frmWithControls")));
    shown->show();
    EXPECT_EQ(shown->loads, 1);
    auto *titled = static_cast<frmWithControls *>(core::createScreen(QStringLiteral("frmWithControls")));
    titled->setWindowTitle(QStringLiteral("t"));
    EXPECT_EQ(titled->loads, 1);
    // Closed, each leaves the walk.
    shown->close();
    titled->close();
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmWithControls")), nullptr);
}

TEST_F(ScreenRegistry, WindowsPerValueAreFoundByTheirKeyUntilClosed)
{
    frmPerValue *quantity = make("frmPerValue");
    quantity->NoeReports = 1;
    core::showScreen(quantity);
    frmPerValue *money = make("frmPerValue");
    money->NoeReports = 2;
    core::showScreen(money);

    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmPerValue"), 1), quantity);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmPerValue"), 2), money);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmPerValue"), 3), nullptr);
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmPerValue")), quantity);
    // Class names compare exactly.
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("FRMPERVALUE")), nullptr);

    core::focusScreen(money);
    EXPECT_EQ(area->activeSubWindow(), money->parentWidget());

    // Closed by the user: gone at once from the walk, deleted on the next loop.
    QPointer<QWidget> gone(quantity);
    qobject_cast<QMdiSubWindow *>(quantity->parentWidget())->close();
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmPerValue"), 1), nullptr);
    processDeletes();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(core::sharedScreen(QStringLiteral("frmPerValue")), money);

    // A class without a key cannot be asked for one.
    EXPECT_THROW(core::findLoadedScreen(QStringLiteral("frmAlone"), 1), core::ScreenRegistryError);
}

TEST_F(ScreenRegistry, ATopLevelScreenIsAWindowOfItsOwn)
{
    frmPerValue *w = make("frmAlone");
    core::showScreen(w);
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(w->loads, 1);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_TRUE(core::loadedWindows().contains(w));
}

TEST_F(ScreenRegistry, TheWalkHoldsHiddenWindowsAndNoPopups)
{
    auto *hidden = new QWidget();
    hidden->setObjectName(QStringLiteral("frmHiddenForm"));
    QMenu popup;
    popup.addAction(QStringLiteral("x"));
    frmPerValue *made = make("frmPerValue");

    const QList<QWidget *> windows = core::loadedWindows();
    EXPECT_TRUE(windows.contains(&main));
    EXPECT_TRUE(windows.contains(hidden));
    EXPECT_TRUE(windows.contains(made)) << "made, not yet shown: loaded all the same";
    EXPECT_FALSE(windows.contains(&popup));
    // The registry's windows first, in the order they were made.
    EXPECT_EQ(windows.first(), made);
    // A form without a meta-object of its own answers to its name.
    EXPECT_EQ(core::screenClassName(hidden), QStringLiteral("frmHiddenForm"));
    // Qt's own hidden windows are not the program's.
    auto *unnamed = new QWidget();
    EXPECT_FALSE(core::loadedWindows().contains(unnamed));
    delete unnamed;
    delete hidden;
}

TEST_F(ScreenRegistry, RegistrationChecksTheKeyAndUnknownNamesAreRefused)
{
    EXPECT_THROW(core::registerScreen<frmPerValue>(QStringLiteral("frmTypo"), ScreenPlacement::MdiChild, "NoeReport"),
                 core::ScreenRegistryError);
    EXPECT_EQ(core::screenClass(QStringLiteral("frmTypo")), nullptr);
    EXPECT_THROW(core::createScreen(QStringLiteral("frmNothing")), core::ScreenRegistryError);
    EXPECT_THROW(core::registerScreen(core::ScreenClass{}), core::ScreenRegistryError);
    EXPECT_EQ(core::registeredScreens(),
              (QStringList{QStringLiteral("frmAlone"), QStringLiteral("frmFailing"), QStringLiteral("frmPerValue"),
                           QStringLiteral("frmWithControls")}));

    // A later registration of a name replaces the earlier one.
    core::registerScreen<frmPerValue>(QStringLiteral("frmAlone"), ScreenPlacement::MdiChild);
    EXPECT_EQ(core::screenClass(QStringLiteral("frmAlone"))->placement, ScreenPlacement::MdiChild);
}

TEST_F(ScreenRegistry, AScreenThatClosesItselfTakesItsFrameARefusedCloseKeepsBoth)
{
    registerRefusing();
    // Closed by itself (its exit button): no empty frame is left in the area.
    auto *a = static_cast<frmRefusing *>(core::createScreen(QStringLiteral("frmRefusing")));
    core::showScreen(a);
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(a->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(a->close());
    EXPECT_FALSE(frame->isVisible());
    processDeletes();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());

    // A close it refuses keeps screen and frame, also when the frame is minimised later.
    auto *b = static_cast<frmRefusing *>(core::createScreen(QStringLiteral("frmRefusing")));
    core::showScreen(b);
    frame = qobject_cast<QMdiSubWindow *>(b->parentWidget());
    b->refuse = true;
    EXPECT_FALSE(b->close());
    QCoreApplication::processEvents();
    frame->showMinimized();
    QCoreApplication::processEvents();
    processDeletes();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(area->subWindowList().size(), 1);
    frame->showNormal();
    EXPECT_TRUE(b->isVisible());

    // The frame's own close asks its screen: refused, both stay; accepted, both go.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    b->refuse = false;
    EXPECT_TRUE(frame->close());
    processDeletes();
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmRefusing")), nullptr);
}

TEST_F(ScreenRegistry, CloseScreensClosesEachInTurnAndStopsAtTheFirstThatRefuses)
{
    registerRefusing();
    auto *first = static_cast<frmRefusing *>(core::createScreen(QStringLiteral("frmRefusing")));
    auto *keeps = static_cast<frmRefusing *>(core::createScreen(QStringLiteral("frmRefusing")));
    auto *alone = static_cast<frmRefusing *>(core::createScreen(QStringLiteral("frmRefusingAlone")));
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(keeps), static_cast<QWidget *>(alone)})
        core::showScreen(w);
    keeps->refuse = true;
    EXPECT_FALSE(core::closeScreens());
    QList<QWidget *> open = core::loadedWindows();
    EXPECT_FALSE(open.contains(first));
    EXPECT_TRUE(open.contains(keeps));
    EXPECT_TRUE(open.contains(alone)) << "the screens after the one that refused are not asked";
    EXPECT_TRUE(alone->isVisible());

    keeps->refuse = false;
    EXPECT_TRUE(core::closeScreens());
    processDeletes();
    open = core::loadedWindows();
    EXPECT_EQ(open, QList<QWidget *>{&main}) << "windows that are not screens stay";
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(ScreenRegistry, AFailedLoadReachesTheCallerAndLeavesTheWindowUnloaded)
{
    QWidget *w = core::createScreen(QStringLiteral("frmFailing"));
    EXPECT_THROW(core::showScreen(w), std::runtime_error);
    EXPECT_FALSE(core::isScreenLoaded(w));
    EXPECT_FALSE(w->isVisible());
    QWidget *outer = w->parentWidget() ? w->parentWidget() : w;
    delete outer;
}

#include "ScreenRegistryTest.moc"
