// The main window's timers, tick by tick with a scripted program clock: the clock timer
// against a server whose clock is another scripted one (the embedded server's GETDATE()
// reads the program clock, so the server's statements run with the server's clock put in
// for their length), and the notice timer against notices posted in the demo folder.

#include "mainwindow/MainWindowFixture.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>

using namespace vemak;
using namespace vemak::test;
using mainwindow::mdiMain;

namespace {

QDateTime at(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

class Timers : public MainWindowTest {
protected:
    // Logs the user in from the launcher's words and closes the alerts window the login opened.
    mdiMain &loggedIn(const QString &code, const QString &password)
    {
        setLauncherWords(code, password);
        mdiMain &w = makeWindow();
        EXPECT_TRUE(core::session().gLoggedIn);
        if (QWidget *alerts = core::findLoadedScreen(QStringLiteral("Frm_DisplayAlerts")))
            delete alerts->parentWidget();
        boxes.clear();
        return w;
    }

    // The server answers with its own clock.
    void scriptServer(mdiMain &w)
    {
        w.setServerQuery([this](const QString &sql) {
            os::setClock(&serverClock);
            struct Back {
                os::FixedClock *pc;
                ~Back() { os::setClock(pc); }
            } back{&pcClock};
            return core::session().gConnection->Execute(sql);
        });
    }

    // Posts a notice valid around the program's clock.
    void post(const char *category, const QString &message, bool closes = false, int interval = 1,
              const QVariant &user = {}, const QVariant &maxVersion = {})
    {
        static int next = 0;
        openVemak()->Execute(
            QStringLiteral("INSERT INTO aMessage (MessageSN, Category, MessageText, VemakID, UserID, MaxVersion, "
                           "StartDate, EndDate, CloseProgram, IntervalMinutes) VALUES (?, ?, ?, NULL, ?, ?, "
                           "'2026-03-01 00:00:00', '2026-03-31 00:00:00', ?, ?)"),
            {double(++next) + 0.101, QString::fromLatin1(category), message, user, maxVersion, int(closes), interval});
    }

    // The four notice access names, with the update right for the clerks' group.
    void grantNoticeRights(bool update = true)
    {
        for (const char *name : {"aBarnameh", "mnuAzmayesh", "mnuHavaleh", "AlarmDarkhast_4"})
            grant(QString::fromLatin1(name), "2.101", true, false, update, false);
    }

    qint64 statements() { return core::session().gConnection->statementCount(); }

    os::FixedClock serverClock{at(2026, 3, 10, 10, 15, 30)};
};

QString letters(int n)
{
    return QString(n, QChar(u'ن'));
}

}  // namespace

// ------------------------------------------------------------------ the clock timer

TEST_F(Timers, TheClockTimerSetsThePcToTheServer)
{
    const struct Case {
        const char *name;
        QDateTime pc;
        QDateTime server;
        bool privileged;
        QList<QDate> datesSet;
        QList<QTime> timesSet;
        bool dateLine;
    } cases[] = {
        {"seconds apart within the minute", at(2026, 3, 10, 10, 15, 2), at(2026, 3, 10, 10, 15, 58), true, {}, {}, false},
        {"another minute", at(2026, 3, 10, 10, 15, 2), at(2026, 3, 10, 10, 17, 40), true, {}, {QTime(10, 17, 0)}, false},
        {"another day", at(2026, 3, 9, 10, 15, 2), at(2026, 3, 10, 10, 15, 40), true, {QDate(2026, 3, 10)}, {}, true},
        {"another day without the privilege", at(2026, 3, 9, 10, 15, 2), at(2026, 3, 10, 10, 15, 40), false,
         {QDate(2026, 3, 10)}, {}, false},
        {"both past midnight", at(2026, 3, 11, 0, 0, 10), at(2026, 3, 11, 0, 0, 50), true, {}, {}, false},
    };
    mdiMain &w = loggedIn(QStringLiteral("1"), kAdminPassword);
    scriptServer(w);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clockSetter.dates.clear();
        clockSetter.times.clear();
        clockSetter.setPrivileged(c.privileged);
        pcClock.set(c.pc);
        serverClock.set(c.server);
        const qint64 before = logLines(QStringLiteral("Date"));
        w.startClock();
        ASSERT_EQ(w.TmrChangeDate()->interval(), 1);

        w.TmrChangeDate_Timer();
        EXPECT_EQ(clockSetter.dates, c.datesSet);
        EXPECT_EQ(clockSetter.times, c.timesSet);
        EXPECT_EQ(logLines(QStringLiteral("Date")), before + (c.dateLine ? 1 : 0));
        EXPECT_EQ(w.TmrChangeDate()->interval(), 65000);
        // The status bar follows the program's clock.
        EXPECT_EQ(w.panel(QStringLiteral("Time"))->text(), c.pc.toString(QStringLiteral("HH:mm")));
    }
    const datalib::Recordset line = openVemak()->Execute(
        QStringLiteral("SELECT PrimaryKey, FieldsName, FieldsValueOld, FieldsValueNew FROM aLogs WHERE TableName = 'Date'"));
    EXPECT_EQ(line.value(u"FieldsName").toString(), QStringLiteral("SysDate"));
    EXPECT_EQ(line.value(u"FieldsValueOld").toString(), QStringLiteral("1404/12/18"));
    EXPECT_EQ(line.value(u"FieldsValueNew").toString(), QStringLiteral("1404/12/19"));
}

TEST_F(Timers, TheClockTimerRunsFromTheLoginAndStopsForTheNextAttempt)
{
    mdiMain &w = loggedIn(QStringLiteral("1"), kAdminPassword);
    EXPECT_TRUE(w.TmrChangeDate()->isActive());
    w.stopClock();
    EXPECT_FALSE(w.TmrChangeDate()->isActive());
    // A server that cannot answer changes nothing.
    w.setServerQuery([](const QString &) -> datalib::Recordset { throw DbError(QStringLiteral("lost")); });
    pcClock.set(at(2026, 3, 9, 8, 0));
    w.TmrChangeDate_Timer();
    EXPECT_TRUE(clockSetter.dates.isEmpty());
    EXPECT_TRUE(clockSetter.times.isEmpty());
    EXPECT_EQ(w.TmrChangeDate()->interval(), 65000);
}

// ------------------------------------------------------------------ the notice timer

TEST_F(Timers, ANoticeIsShownWhenLongerThanItsCategorysLimit)
{
    const struct Case {
        const char *category;
        int length;
        bool shown;
        QString title;
    } cases[] = {
        {"Vemak", 50, false, {}},
        {"Vemak", 51, true, QStringLiteral("وماک")},
        {"Azmayesh", 51, true, QStringLiteral("آزمايشگاه")},
        {"Mojavez", 50, false, {}},
        {"Darkhast", 54, false, {}},
        {"Darkhast", 55, true, QStringLiteral("وماک")},
    };
    grantNoticeRights();
    mdiMain &w = loggedIn(QStringLiteral("2"), kClerkPassword);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + std::to_string(c.length));
        boxes.clear();
        post(c.category, letters(c.length));
        w.tmrMsg_Timer();
        if (c.shown) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().first().text, letters(c.length));
            EXPECT_EQ(boxes.shown().first().title, c.title);
            EXPECT_EQ(boxes.shown().first().flags, 1572880);
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty());
        }
        // Given once: the next tick shows nothing.
        boxes.clear();
        w.tmrMsg_Timer();
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    EXPECT_FALSE(exits.exited());
}

TEST_F(Timers, AShownNoticeWhoseKeyComesBackEndClosesTheProgram)
{
    grantNoticeRights();
    mdiMain &w = loggedIn(QStringLiteral("2"), kClerkPassword);
    w.show();

    // A blank notice that would close the program is not shown and closes nothing.
    post("Vemak", QString(60, u' '), true);
    w.tmrMsg_Timer();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(exits.exited());

    post("Mojavez", letters(70), true);
    w.tmrMsg_Timer();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(exits.codes(), QList<int>{session::ExitNormal});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(logLines(QStringLiteral("LogOut")), 1);
}

TEST_F(Timers, TheCategoriesAreAskedEveryNTicksAsTheServerLastSaid)
{
    grantNoticeRights();
    mdiMain &w = loggedIn(QStringLiteral("2"), kClerkPassword);
    EXPECT_EQ(w.msgInterval(), 0);
    // A notice asking every five minutes, already given, still sets the interval.
    post("Vemak", letters(10), false, 5);

    QList<int> askedAt;
    for (int tick = 1; tick <= 12; ++tick) {
        const qint64 before = statements();
        w.tmrMsg_Timer();
        if (statements() != before)
            askedAt << tick;
    }
    EXPECT_EQ(askedAt, (QList<int>{1, 6, 11}));
    EXPECT_EQ(w.msgInterval(), 5);
}

TEST_F(Timers, WithoutTheUpdateRightNothingIsAsked)
{
    grantNoticeRights(false);
    mdiMain &w = loggedIn(QStringLiteral("2"), kClerkPassword);
    post("Vemak", letters(80));
    const qint64 before = statements();
    w.tmrMsg_Timer();
    w.tmrMsg_Timer();
    EXPECT_EQ(statements(), before);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

namespace {

// A box that, while it is up, lets the notice timer tick again, as Qt's timer would.
class TickingBoxes final : public os::MessageBoxHandler {
public:
    explicit TickingBoxes(mdiMain &w) : m_window(w) { os::setMessageBoxHandler(this); }
    ~TickingBoxes() override { os::setMessageBoxHandler(nullptr); }
    int show(const os::MessageRequest &request) override
    {
        shown << request.text;
        if (shown.size() == 1)
            m_window.tmrMsg_Timer();
        return os::MbResultOk;
    }
    QStringList shown;

private:
    mdiMain &m_window;
};

}  // namespace

TEST_F(Timers, ATickWaitsForItsBoxBeforeTheNextRuns)
{
    grantNoticeRights();
    mdiMain &w = loggedIn(QStringLiteral("2"), kClerkPassword);
    post("Vemak", letters(60));
    post("Azmayesh", letters(61));
    TickingBoxes ticking(w);
    w.tmrMsg_Timer();
    // One tick, both categories in order; the tick inside the first box did nothing.
    EXPECT_EQ(ticking.shown, (QStringList{letters(60), letters(61)}));
}

TEST_F(Timers, TheNoticeTimerStartsAtTheWindowsActivation)
{
    mdiMain &w = makeWindow();
    EXPECT_FALSE(w.tmrMsg()->isActive());
    EXPECT_EQ(w.tmrMsg()->interval(), 60000);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    EXPECT_TRUE(w.tmrMsg()->isActive());
}

TEST(ProgramVersionNumber, TwoDigitsForMajorAndMinorAndAtLeastTwoForTheRevision)
{
    EXPECT_EQ(mdiMain::programVersionNumber(), 500230.0);
}
