// The warehouse and year chooser (F4) and the location change, driven offscreen on copies
// of the demo folder with the session as a login leaves it: common and warehouse
// connections open, user, location, site and warehouse set, the working date today (a
// fixed clock: 12 Ordibehesht 1395).

#include "core/SessionState.h"
#include "core/WorkingDate.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/TitleFit.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "session/Connections.h"
#include "session/MainWindowServices.h"
#include "session/Rights.h"
#include "session/Startup.h"
#include "session/frmAccess.h"
#include "session/frmSelectLocation.h"
#include "session/frmSelectVemak.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::session;
using datalib::DataCombo;
using vemak::test::TestDataFolder;

namespace {

// Types a text key by key, Persian letters included.
void typeText(QWidget *target, const QString &text)
{
    // Each character goes as the text of a key event with Key_unknown, so letters that have no Qt
    // key code still arrive as typed input.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Lets the combo match the typed text before the caller checks it.
    QApplication::processEvents();
}

void click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    // Runs the slots and posted events the click started, so the dialog's reaction is visible on
    // return.
    QApplication::processEvents();
}

// The keys of the combo's entries as text, in list order.
QStringList listedKeys(const DataCombo *combo)
{
    QStringList keys;
    for (const DataCombo::Entry &e : combo->list())
        keys << dbvalue::toText(e.key);
    return keys;
}

// Warehouse names as the demo data holds them, typed into the combos and expected back in the
// session and the settings.
const QString kCentral = QStringLiteral("وماک مركزي كارخانه");
const QString kProduction = QStringLiteral("وماک توليد");
const QString kHeadOffice = QStringLiteral("وماک دفتر مركزي");
// The text of the critical box shown when the chosen warehouse has no site.
const QString kNoSiteMessage = QStringLiteral("شناسه وماک مورد نظر تعريف نشده است . با مدير سيستم تماس حاصل فرماييد");

// The fixture builds the session a login leaves: template, common and warehouse connections, user
// 1, location, site 0.101 and warehouse 1.101, with the working date set from the fixed clock.
// Stored warehouse settings and the login line are cleared on both ends, so no test sees another's
// choice.
class Choosers : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSession();
        core::CreateTemplate();
        core::SessionState &s = core::session();
        s.gExeName = QStringLiteral("VemakChooserTest");
        clearWarehouseSettings();
        s.gCommonConnection = open("Common");
        s.gConnection = open("Vemak");
        // Needed for the inserts with key 0 in WarehouseAndYearChosen, which read back a generated
        // key carrying the chosen site's identifier.
        s.gConnection->setCreateSetSNTrigger(true);
        s.gUserID = 1;
        // The relogin hook must receive exactly this credential, as the location-change test
        // checks.
        s.gPasswordHash = QStringLiteral("credential-of-the-last-login");
        s.gLocationSN = dec("1.101");
        s.gIdentifier = dec("0.101");
        s.gVemakSN = dec("1.101");
        s.gVemakName = kCentral;
        // Called once the user, location and identifier are set, as a login does before handing
        // over.
        ApplySessionSite();
        core::SetWorkingDate(today());
        // Main-window calls go to services, which records them by name and answers the
        // open-screens check from allFormsClosed. TearDown passes nullptr before the members are
        // destroyed.
        setMainWindowServices(&services);
        // loginLineWritten then reports only logins made by this test.
        forgetLoginLine();
    }
    void TearDown() override
    {
        // The hooks are removed before the session is reset, so nothing calls into this fixture's
        // members once they are destroyed.
        setMainWindowServices(nullptr);
        setReloginHook({});
        frmAccess::Unload();
        clearWarehouseSettings();
        // TemplateDone runs only when a template exists.
        if (core::session().gTemplate)
            core::TemplateDone();
        core::resetSession();
        forgetLoginLine();
    }

    // Opens a database of the folder's server; the caller shares ownership through the returned
    // pointer.
    std::shared_ptr<datalib::Connection> open(const char *database)
    {
        std::shared_ptr<datalib::Connection> c =
            datalib::NewConnection(folder.server(), QString::fromLatin1(database), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }
    static void clearWarehouseSettings()
    {
        QSettings settings(os::userSettingsFile(warehouseSettingsApp()), QSettings::IniFormat);
        // Removes the whole warehouse section of the INI file, both the key and the name.
        settings.remove(kWarehouseSettingsSection.toString());
    }
    static QString storedSetting(const char *key)
    {
        return os::GetSetting(warehouseSettingsApp(), kWarehouseSettingsSection.toString(), QString::fromLatin1(key),
                              QStringLiteral("<none>"));
    }
    static QDate today() { return QDate(2016, 5, 1); }
    datalib::Connection &warehouse() { return *core::session().gConnection; }

    // Chooses a warehouse as a user does: Delete clears the box, then its name is typed.
    static void chooseWarehouse(DataCombo *combo, const QString &name)
    {
        QTest::keyClick(combo, Qt::Key_Delete);
        if (!name.isEmpty())
            typeText(combo, name);
    }

    // Declared first, so the fixed clock is installed before the other members are built and stays
    // in place until they are destroyed.
    os::FixedClock clock{QDateTime(today(), QTime(10, 30))};
    os::ScopedClock scopedClock{clock};
    TestDataFolder folder{TestDataFolder::WithDemo};
    // Records each message box's text, title and flags in place of a blocking dialog.
    os::ScriptedMessageBoxes boxes;
    RecordedExits exits;
    RecordingMainWindowServices services;
};

// ------------------------------------------------------------------ the warehouse chooser

TEST_F(Choosers, WarehouseListIsTheUsersEnabledWarehouses)
{
    const struct {
        qint32 user;
        QStringList keys;
    } cases[] = {
        {1, {"1.101", "1.102", "5.101"}},  // two rows of one warehouse give one entry
        {2, {"1.101"}},                    // the production warehouse is no longer enabled for the clerk
        {3, {"1.101", "1.102"}},
        {4, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        core::session().gUserID = c.user;
        frmSelectVemak form;
        QStringList keys = listedKeys(form.dbcVemakSN());
        // Sorted because only the set of warehouses is checked, not the list order.
        keys.sort();
        EXPECT_EQ(keys, c.keys);
        ASSERT_TRUE(datalib::componentBinding(form.dbcVemakSN()));
        // The binding carries VemakCode as its extra column.
        EXPECT_EQ(datalib::componentBinding(form.dbcVemakSN())->extraColumn, QStringLiteral("VemakCode"));
        form.close();
        // Closing also empties the list, checked next.
        EXPECT_FALSE(datalib::componentBinding(form.dbcVemakSN())) << "closing releases the binding";
        EXPECT_TRUE(form.dbcVemakSN()->list().isEmpty());
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(Choosers, WarehousePreselectedFromTheSettings)
{
    const struct {
        const char *stored;  // nullptr: nothing stored
        QString shown;
    } cases[] = {{"1.102", kHeadOffice}, {"5.101", kProduction}, {nullptr, QString()}, {"9.101", QString()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        clearWarehouseSettings();
        if (c.stored)
            os::SaveSetting(warehouseSettingsApp(), kWarehouseSettingsSection.toString(), QStringLiteral("VemakSN"),
                            QString::fromLatin1(c.stored));
        frmSelectVemak form;
        EXPECT_EQ(form.dbcVemakSN()->Text(), c.shown);
        EXPECT_EQ(form.dbcVemakSN()->MatchedWithList(), !c.shown.isEmpty());
    }
}

TEST_F(Choosers, YearStepsFrom1379ToTheYearAfterTheWorkingYear)
{
    frmSelectVemak form;
    QScrollBar *bar = form.vslYear();
    EXPECT_EQ(form.txtSysDate()->text(), QStringLiteral("1395"));
    // The range is negated, so the later years lie at the low end where the up arrow moves. For
    // example, the value -1396 shows 1396, and -1379 shows the first year.
    EXPECT_EQ(bar->minimum(), -1396);
    EXPECT_EQ(bar->maximum(), -1379);

    const struct {
        Qt::Key key;
        int times;
        const char *year;
    } steps[] = {
        {Qt::Key_Up, 1, "1396"},   // the up arrow gives the later year
        {Qt::Key_Up, 3, "1396"},   // and stops at the working year + 1
        {Qt::Key_Down, 2, "1394"},
        {Qt::Key_Down, 40, "1379"},
        {Qt::Key_Up, 1, "1380"},
    };
    // The steps build on each other: one Up gives 1396, three more stay there, two Downs give
    // 1394, forty more stop at 1379, and one Up gives 1380.
    for (const auto &s : steps) {
        for (int i = 0; i < s.times; ++i)
            QTest::keyClick(bar, s.key);
        EXPECT_EQ(form.txtSysDate()->text(), QString::fromLatin1(s.year));
    }
}

TEST_F(Choosers, WarehouseAndYearChosen)
{
    // workDate is what the chosen year leaves: the current year keeps today, and another year
    // gives the date the working-date code sets for it. newKey is the first key generated
    // afterwards. Its fraction is the chosen site, and its whole part counts up per site across
    // the cases: .101 gets 1, 2, 3 and .102 gets 1, 2.
    const struct {
        const char *name;
        QString warehouse;  // typed; empty: the box cleared
        int yearSteps;      // up is positive
        const char *key;
        const char *identifier;
        QString vemakName;
        QDate workDate;
        const char *newKey;  // of the first row inserted afterwards
    } cases[] = {
        {"another site, a later year", kHeadOffice, 1, "1.102", "0.102", kHeadOffice, QDate(2017, 3, 21), "1.102"},
        {"this site, the current year", kProduction, 0, "5.101", "0.101", kProduction, today(), "1.101"},
        {"an earlier year", kCentral, -5, "1.101", "0.101", kCentral, QDate(2011, 3, 21), "2.101"},
        {"the first year", kHeadOffice, -16, "1.102", "0.102", kHeadOffice, QDate(2000, 3, 20), "2.102"},
        // No warehouse: key 0 goes to the procedure, which settles on the first of a site.
        {"none chosen", QString(), 0, "1.101", "0.101", kCentral, today(), "3.101"},
    };
    // Created once, so its rows and its generated keys carry on from case to case.
    warehouse().Execute(QStringLiteral("CREATE TABLE tChooserItem (ChooserItemSN decimal(18,3) NOT NULL PRIMARY KEY, "
                                       "Dsc varchar(40))"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        services.calls.clear();
        // An earlier case's year choice moved the working date, so each case starts again from
        // today.
        core::SetWorkingDate(today());
        // The count before OK, used to prove that choosing ran statements on this connection.
        const qint64 calls = warehouse().statementCount();
        // Built on the heap with WA_DeleteOnClose so that OK can destroy it. The QPointer turns
        // null once the deferred delete runs at 510.
        QPointer<frmSelectVemak> form = new frmSelectVemak;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        chooseWarehouse(form->dbcVemakSN(), c.warehouse);
        // Negative steps press Down, positive steps press Up.
        for (int i = 0; i < std::abs(c.yearSteps); ++i)
            QTest::keyClick(form->vslYear(), c.yearSteps > 0 ? Qt::Key_Up : Qt::Key_Down);
        click(form->cmdOK());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_TRUE(form.isNull()) << "OK closes the chooser";
        const core::SessionState &s = core::session();
        EXPECT_EQ(s.gVemakSN, dec(c.key));
        EXPECT_EQ(s.gIdentifier, dec(c.identifier)) << "the identifier comes from the procedure";
        EXPECT_EQ(s.gVemakName, c.vemakName);
        EXPECT_EQ(s.gWorkDate, c.workDate);
        // The working year kept in the session must agree with the working date just set.
        EXPECT_EQ(s.gWorkYear, core::GetWorkingYear());
        EXPECT_EQ(storedSetting("VemakSN"), QString::fromLatin1(c.key));
        EXPECT_EQ(storedSetting("VemakName"), c.vemakName);
        EXPECT_GT(warehouse().statementCount(), calls);
        // The open-screens check comes first, then the user information is refreshed once.
        EXPECT_EQ(services.calls, (QStringList{QStringLiteral("IsAllFormClosed"), QStringLiteral("NewUserInfo")}));

        // The connection is the login's, but its new keys carry the chosen site.
        EXPECT_EQ(warehouse().identifier(), dec(c.identifier));
        EXPECT_FALSE(warehouse().isViewOnly());
        // Key 0 is given; the trigger replaces it, and the next statement reads the result.
        warehouse().Execute(QStringLiteral("INSERT INTO tChooserItem (ChooserItemSN, Dsc) VALUES (0, ?)"), {QString(c.name)});
        EXPECT_EQ(dbvalue::toText(warehouse().scalar(QStringLiteral("SELECT ChooserItemSN FROM tChooserItem WHERE Dsc = ?"),
                                                     {QString(c.name)})),
                  QString::fromLatin1(c.newKey));
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // No case showed a box or ended the program.
    EXPECT_FALSE(exits.exited());
}

TEST_F(Choosers, WarehouseWithoutASiteEndsTheProgram)
{
    // Each statement runs on the connection before its case. The first gives user 1 warehouse
    // 9.101, which has no site, and the second clears the site of every warehouse.
    const struct {
        const char *name;
        const char *statement;  // prepares the data
        QString warehouse;
    } cases[] = {
        {"a warehouse of no site enabled for the user",
         "INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled, Ins, Upd, Del) "
         "VALUES (20.101, 1, 9.101, 1.101, 1, 1, 1, 1)",
         QStringLiteral("وماک اماني تامين كننده")},
        {"no warehouse chosen and none has a site", "UPDATE aVemak SET Identifier = NULL", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // A recorder local to the case, so codes() holds only this case's exit.
        RecordedExits recorded;
        clearWarehouseSettings();
        warehouse().Execute(QString::fromLatin1(c.statement));
        frmSelectVemak form;
        chooseWarehouse(form.dbcVemakSN(), c.warehouse);
        // Only a typed name matches an entry; the cleared box stays unmatched and is sent as no
        // warehouse.
        EXPECT_EQ(form.dbcVemakSN()->MatchedWithList(), !c.warehouse.isEmpty());
        // Called directly, since the refusal does not need the dialog on screen.
        form.cmdOK_Click();

        EXPECT_EQ(recorded.codes(), QList<int>{ExitNormal});
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, kNoSiteMessage);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("سيستم وماک"));
        // The box must be critical, with this message and title and nothing else.
        EXPECT_EQ(boxes.shown()[0].flags, int(os::MbCritical));
        EXPECT_EQ(storedSetting("VemakSN"), QStringLiteral("<none>")) << "nothing is kept of a warehouse without a site";
    }
}

TEST_F(Choosers, WarehouseChooserRefusals)
{
    // Another screen open: OK does nothing at all.
    {
        // With another screen open, OK changes neither the session nor the settings.
        services.allFormsClosed = false;
        frmSelectVemak form;
        chooseWarehouse(form.dbcVemakSN(), kHeadOffice);
        form.cmdOK_Click();
        EXPECT_EQ(core::session().gVemakSN, dec("1.101"));
        EXPECT_EQ(storedSetting("VemakSN"), QStringLiteral("<none>"));
        services.allFormsClosed = true;
    }
    // A year box that gives no date: the library's error, the focus back to the box.
    {
        frmSelectVemak form;
        form.show();
        // Waits for activation, since the focus check at 594 needs an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        chooseWarehouse(form.dbcVemakSN(), kHeadOffice);
        form.txtSysDate()->clear();
        typeText(form.txtSysDate(), QStringLiteral("۱x"));  // digits only: neither gets in
        EXPECT_EQ(form.txtSysDate()->text(), QString());
        form.cmdOK_Click();
        // The single box is the library's error. The dialog stays open, the focus returns to the
        // year box, and the session keeps its warehouse and date.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("خطا"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), form.txtSysDate());
        EXPECT_EQ(core::session().gVemakSN, dec("1.101"));
        EXPECT_EQ(core::session().gWorkDate, today());
        EXPECT_FALSE(exits.exited());
    }
    // A working year before 1379: the message on two lines, and nothing to choose.
    {
        boxes.clear();
        // A working year before 1379 is refused while the chooser is built, so no OK is needed.
        core::SetWorkingDate(QDate(1999, 6, 1));
        frmSelectVemak form;
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("تاريخ رايانه شما قبل از سال 1379 ميباشد \nلطفا آنرا تصحيح كنيد")});
        EXPECT_TRUE(form.dbcVemakSN()->list().isEmpty());
        EXPECT_EQ(form.txtSysDate()->text(), QString());
    }
}

TEST_F(Choosers, WarehouseChooserKeys)
{
    frmSelectVemak form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The combo holds the focus as soon as the chooser is active.
    EXPECT_EQ(QApplication::focusWidget(), form.dbcVemakSN()) << "the combo has the focus when the chooser opens";

    const struct {
        Qt::KeyboardModifiers modifiers;
        bool help;
    } f1[] = {{Qt::NoModifier, true}, {Qt::ShiftModifier, false}, {Qt::ControlModifier, false}, {Qt::AltModifier, false}};
    // Only a bare F1 opens the chooser's help page; F1 with Shift, Ctrl or Alt calls no service.
    for (const auto &k : f1) {
        services.calls.clear();
        QTest::keyClick(form.dbcVemakSN(), Qt::Key_F1, k.modifiers);
        EXPECT_EQ(services.calls, k.help ? QStringList{QStringLiteral("ShowHtmlHelp:Html\\Choose Vemak.htm")} : QStringList{});
    }

    chooseWarehouse(form.dbcVemakSN(), kHeadOffice);
    // The bound value is the key of the matched name.
    ASSERT_EQ(form.dbcVemakSN()->BoundText().toString(), QStringLiteral("1.102"));
    // Delete clears both the bound key, to an invalid QVariant, and the shown text.
    QTest::keyClick(form.dbcVemakSN(), Qt::Key_Delete);
    EXPECT_FALSE(form.dbcVemakSN()->BoundText().isValid());
    EXPECT_EQ(form.dbcVemakSN()->Text(), QString());

    // Enter moves on as Tab does.
    form.dbcVemakSN()->setFocus();
    QTest::keyClick(form.dbcVemakSN(), Qt::Key_Return);
    // Return moves the focus on without accepting the dialog, which stays visible.
    EXPECT_NE(QApplication::focusWidget(), form.dbcVemakSN());
    EXPECT_TRUE(form.isVisible());
}

// ------------------------------------------------------------------ the menu items

TEST_F(Choosers, MenuItemsOpenTheChoosersOnlyWhenNoScreenIsOpen)
{
    // Counts the lines the menu items write, with the caption in FieldsName, so a refused opening
    // can be seen to log nothing.
    const auto logLines = [this] {
        return warehouse()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM aLogs WHERE TableName = 'Form' AND FieldsName = ?"),
                    {QStringLiteral("انتخاب وماک")})
            .toInt();
    };
    // With another screen open, both items return nullptr and log no line.
    services.allFormsClosed = false;
    EXPECT_EQ(showSelectVemak(QStringLiteral("انتخاب وماک")), nullptr);
    EXPECT_EQ(showSelectLocation(QStringLiteral("انتخاب مكان وماک")), nullptr);
    EXPECT_EQ(logLines(), 0);

    services.allFormsClosed = true;
    QPointer<frmSelectVemak> vemak = showSelectVemak(QStringLiteral("انتخاب وماک"));
    ASSERT_TRUE(vemak);
    EXPECT_TRUE(vemak->isVisible());
    // The chooser opens non-modal.
    EXPECT_FALSE(vemak->isModal());
    EXPECT_EQ(logLines(), 1);
    // Cancel closes and deletes the chooser and leaves the session's warehouse as it was.
    click(vemak->cmdCancel());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vemak.isNull()) << "cancel closes and releases the chooser";
    EXPECT_EQ(core::session().gVemakSN, dec("1.101"));

    QPointer<frmSelectLocation> location = showSelectLocation(QStringLiteral("انتخاب مكان وماک"));
    ASSERT_TRUE(location);
    click(location->cmdCancel());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(location.isNull());
}

// The choosers are laid out for their few controls, narrower than their titles with a title
// bar's icon and buttons: each opens from its menu item wide enough for its whole title.
TEST_F(Choosers, EachChooserIsWideEnoughForItsTitle)
{
    const struct {
        const char *name;
        std::function<QDialog *()> open;
    } choosers[] = {
        {"warehouse and year (F4)", [] { return showSelectVemak(QStringLiteral("انتخاب وماک")); }},
        {"location", [] { return showSelectLocation(QStringLiteral("انتخاب مكان وماک")); }},
    };
    services.allFormsClosed = true;
    for (const auto &c : choosers) {
        SCOPED_TRACE(c.name);
        QPointer<QDialog> form = c.open();
        ASSERT_TRUE(form);
        // Waits until the window is exposed, so its width is final before it is measured.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // The title bar needs more than the controls ask for: the case the rule is for.
        EXPECT_LT(form->sizeHint().width(), datalib::titleBarWidth(*form));
        // The width must be at least what the title bar needs.
        EXPECT_GE(form->width(), datalib::titleBarWidth(*form));
        form->close();
        // Lets the closed chooser be deleted before the next one opens.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// ------------------------------------------------------------------ the location change

struct Relogin {
    // Records each call's arguments; succeed decides what the hook reports.
    int calls = 0;
    qint16 systemNo = 0;
    QString userCode;
    QString credential;
    qint32 companyNo = -1;
    Decimal location;
    bool succeed = true;

    ReloginFunction hook()
    {
        // The lambda captures this, so the Relogin must outlive its installation. TearDown and
        // each case install a fresh hook.
        return [this](qint16 system, const QString &code, const QString &cred, qint32 company, const Decimal &loc) {
            ++calls;
            systemNo = system;
            userCode = code;
            credential = cred;
            companyNo = company;
            location = loc;
            // On failure the location is left to the code under test, which clears it to 0, as the
            // failed case expects.
            if (succeed)
                core::session().gLocationSN = loc;  // as the login leaves it
            return succeed;
        };
    }
};

TEST_F(Choosers, LocationListIsTheUsersLocationsOfThisSystem)
{
    const struct {
        qint32 user;
        const char *current;
        QStringList keys;
        QString shown;
    } cases[] = {
        {3, "2.101", {"1.101", "2.101"}, QStringLiteral("وماک دفتر مركزي")},
        {2, "1.101", {"1.101"}, QStringLiteral("وماک كارخانه")},  // not the accounting system's location
        {1, "0", {"1.101"}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        core::session().gUserID = c.user;
        core::session().gLocationSN = dec(c.current);
        frmSelectLocation form;
        // Compared unsorted, so the list order is part of the check.
        EXPECT_EQ(listedKeys(form.dbcVemakSN()), c.keys);
        EXPECT_EQ(form.dbcVemakSN()->Text(), c.shown) << "the current location is preselected";
        form.close();
        EXPECT_FALSE(datalib::componentBinding(form.dbcVemakSN()));
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(Choosers, LocationChangeLogsInAgainAtTheChosenLocation)
{
    const struct {
        const char *name;
        QString typed;  // empty: the preselected location stays
        bool succeed;
        const char *passed;
        const char *locationAfter;
        QStringList services;
    } cases[] = {
        {"another location", QStringLiteral("وماک دفتر مركزي"), true, "2.101", "2.101",
         {QStringLiteral("IsAllFormClosed")}},
        {"the same location again", QString(), true, "1.101", "1.101", {QStringLiteral("IsAllFormClosed")}},
        {"the login fails", QStringLiteral("وماک دفتر مركزي"), false, "2.101", "0",
         {QStringLiteral("IsAllFormClosed"), QStringLiteral("DisableMenus")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        core::session().gUserID = 3;
        // Each case starts from location 1.101, with the login line forgotten.
        core::session().gLocationSN = dec("1.101");
        services.calls.clear();
        forgetLoginLine();
        Relogin relogin;
        relogin.succeed = c.succeed;
        setReloginHook(relogin.hook());

        QPointer<frmSelectLocation> form = new frmSelectLocation;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        if (!c.typed.isEmpty()) {
            QTest::keyClick(form->dbcVemakSN(), Qt::Key_Delete);
            typeText(form->dbcVemakSN(), c.typed);
        }
        click(form->cmdOK());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The dialog is gone whether the relogin succeeds or fails.
        EXPECT_TRUE(form.isNull()) << "the dialog closes after the login, whatever its outcome";
        EXPECT_EQ(relogin.calls, 1);
        // The relogin gets system 28, the user ID as the text "3", the session's credential and
        // company 0.
        EXPECT_EQ(relogin.systemNo, 28);
        EXPECT_EQ(relogin.userCode, QStringLiteral("3"));
        EXPECT_EQ(relogin.credential, QStringLiteral("credential-of-the-last-login"));
        EXPECT_EQ(relogin.companyNo, 0);
        EXPECT_EQ(relogin.location, dec(c.passed)) << "the chosen location goes to the login";
        EXPECT_EQ(core::session().gLocationSN, dec(c.locationAfter));
        // Only a failed login adds DisableMenus after the open-screens check.
        EXPECT_EQ(services.calls, c.services);
        EXPECT_EQ(loginLineWritten(), c.succeed) << "the menu rights are applied again only after a login";
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(Choosers, LocationChangeRefusals)
{
    core::session().gUserID = 3;
    Relogin relogin;
    setReloginHook(relogin.hook());

    // A text that is no location of the list, or another screen open: nothing happens.
    {
        frmSelectLocation form;
        QTest::keyClick(form.dbcVemakSN(), Qt::Key_Delete);
        // A text with no matching entry stops OK before the open-screens check, so no service is
        // called.
        typeText(form.dbcVemakSN(), QStringLiteral("جاي ديگر"));
        form.cmdOK_Click();
        EXPECT_EQ(relogin.calls, 0);
        EXPECT_TRUE(services.calls.isEmpty()) << "the check of open screens comes after the list";
    }
    {
        // With another screen open, nothing logs in and the dialog stays open.
        services.allFormsClosed = false;
        frmSelectLocation form;
        form.show();
        form.cmdOK_Click();
        EXPECT_EQ(relogin.calls, 0);
        EXPECT_TRUE(form.isVisible());
        services.allFormsClosed = true;
    }
    // Without a login installed the change fails as a failed login does.
    setReloginHook({});
    services.calls.clear();
    frmSelectLocation form;
    form.cmdOK_Click();
    EXPECT_EQ(core::session().gLocationSN, Decimal());
    EXPECT_EQ(services.calls, (QStringList{QStringLiteral("IsAllFormClosed"), QStringLiteral("DisableMenus")}));
}

}  // namespace
