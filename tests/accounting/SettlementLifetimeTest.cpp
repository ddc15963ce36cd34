// The settlement of cut-off sends around its own run: the program ending while it waits, a
// login and a sending window coming while it runs, and a definition that would wait for ever.

#include "TransferSendSupport.h"

#include "core/ui/ScreenRegistry.h"
#include "mainwindow/mdiMain.h"
#include "server/engine/ServerTriggers.h"
#include "support/gui/RealProgram.h"

#include "accounting/frmSanadMasraf.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QListWidget>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <thread>

using namespace vemak;

namespace {

class SettlementLifetime : public SendSettledAtLogin {
protected:
    void SetUp() override
    {
        SendSettledAtLogin::SetUp();
        ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
        common = openCommon();
    }
    // The factory's accounting (or `location`'s) on the server that takes the connection and
    // never answers, with connect timeout `seconds` (0: "wait for ever"); or, with no seconds,
    // back where it answers.
    void factoryAccounting(std::optional<int> seconds, const char *location = "1.101")
    {
        const QString sql = QStringLiteral("UPDATE uConnection SET ServerName = ?, Provider = ?, ConnectTimeout = ? "
                                           "WHERE ConnectionKey = 'Mali' AND SystemLocationID = %1").arg(QString::fromLatin1(location));
        if (seconds)
            common->Execute(sql, {QStringLiteral("127.0.0.1,%1").arg(silent.serverPort()), QStringLiteral("SQLOLEDB"), *seconds});
        else
            common->Execute(sql, {QStringLiteral("embedded:"), QStringLiteral("embedded"), 60});
    }
    QString settledState() { return QStringLiteral("4|1|%1").arg(text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"))); }
    QString messages() { return boxes.texts().join(u'|'); }
    // A claim of document `sanad` for the factory's accounting (or `location`'s), nothing
    // imported there, by session `spid` (one the register knows closed: a settlement finds it;
    // 0: a session it cannot tell closed, so only the program that booked it settles it).
    void claimedSend(const char *sendKey, const char *sanad, int spid, const char *location = "1.101")
    {
        vemak->Execute(QStringLiteral("INSERT INTO aErsalAsnadMali (SendKey, ConnectionKey, UserID, SessionSpid, ClaimedAt, State, "
                                      "ConnectionLocation, ConnectionServer, ConnectionDatabase) VALUES (?, 'Mali', 1, ?, 'then', 1, ?, ?, 'Mali')"),
                       {QString::fromLatin1(sendKey), spid, dbvalue::fromDecimal(dec(location)), folder.server()});
        vemak->Execute(QStringLiteral("INSERT INTO aErsalAsnadMaliSanad (SanadID, SendKey) VALUES (?, ?)"),
                       {vemak::test::key(sanad), QString::fromLatin1(sendKey)});
    }
    accounting::SendTarget factoryMali() { return {dec("1.101"), QStringLiteral("Mali"), {folder.server(), QStringLiteral("Mali")}}; }
    // The next connection the silent server takes, the window's events run meanwhile (the
    // settlement's end and the start of the run after it are events of the window).
    QTcpSocket *nextAsked(qint64 timeoutMs = 30000)
    {
        QElapsedTimer since;
        since.start();
        while (!silent.hasPendingConnections() && since.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return silent.nextPendingConnection();
    }

    QTcpServer silent;  // accepts and never answers
    std::shared_ptr<datalib::Connection> common;
};

// The real program (its own main, through its launcher), its login's settlement waiting on the
// factory's accounting (a server that never answers, 5 s), ends at once whichever way it is
// ended, the close box (its event loop returns and main ends it) or «خروج»: with exit code 0
// within a second (a program that returned from main destroyed the statics the waiting
// settlement went on to use and died of it in the T-SQL parser). The claim stays, and the next
// login once the server answers settles it.
TEST_F(SettlementLifetime, TheProgramEndsAtOnceWhileASettlementWaitsAndTheNextLoginSettlesIt)
{
    ASSERT_TRUE(vemak::test::placeRealProgram(programDir.path())) << "the program is built beside the tests";
    cutOff("imported", QStringLiteral("9956"), 0, "1.101");
    factoryAccounting(5);
    const QStringList words = {QStringLiteral("1"),
                               session::securityAgent().credentialFor(QStringLiteral("1"), vemak::test::kAdminPassword)};
    for (const char *how : {"close", "exit"}) {
        SCOPED_TRACE(how);
        std::unique_ptr<vemak::test::LineChild> program = vemak::test::startRealProgram(programDir.path(), words);
        ASSERT_FALSE(program->waitFor(QStringLiteral("shown")).isEmpty()) << program->output();
        // The settlement has asked the server that never answers: it waits there.
        ASSERT_NE(nextAsked(10000), nullptr) << program->output();
        QElapsedTimer timer;
        timer.start();
        program->send(QString::fromLatin1(how));
        EXPECT_TRUE(program->finish(5000)) << program->output();
        const qint64 took = timer.elapsed();
        EXPECT_LT(took, 1000) << "the end waited for the settlement";
        EXPECT_EQ(claims(), 1);
        RecordProperty(std::string("end_ms_") + how, int(took));
        std::printf("%s: the program ended in %lld ms while its settlement waited\n", how, took);
    }
    factoryAccounting(std::nullopt);
    launcherLogin();
    window->show();
    settle();
    EXPECT_TRUE(boxes.texts().isEmpty()) << messages().toStdString();
    EXPECT_EQ(claims(), 0);
    EXPECT_EQ(state("956.101"), settledState());
}

// The factory's accounting defined with connect timeout 0 ("wait for ever") on a server that
// never answers: the login's settlement waits there; a send of the head office's (its
// accounting answers) cut off meanwhile and a change of user find it running. When the
// connect gives up, within the settlement's bound, the head office's send is settled without
// another login, and what could not be settled is told once. Once the definition is mended the
// next login settles the factory's send. (Both sends stop alive: a send may settle claims of
// closed sessions before its own, through the accounting it opens.)
TEST_F(SettlementLifetime, ALoginDuringASettlementIsSettledWhenItEndsAndAnEndlessConnectGivesUp)
{
    std::unique_ptr<vemak::test::LineChild> factory = stoppedSend("imported", QStringLiteral("9956"), 0, "1.101");
    const QString factorySettled = settledState();  // its accounting document, the latest so far
    std::unique_ptr<vemak::test::LineChild> headOffice = stoppedSend("imported", QStringLiteral("9957"), 0, "2.101");
    ASSERT_TRUE(factory && headOffice);
    factory.reset();
    factoryAccounting(0);
    QElapsedTimer timer;
    timer.start();
    launcherLogin();
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(accounting::settlementRunning());
    headOffice.reset();
    ASSERT_EQ(claims(), 2);
    changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
    EXPECT_TRUE(accounting::settlementRunning()) << "the first settlement had ended";
    const qint64 held = waitForSettlement(60000);
    const qint64 took = timer.elapsed();
    EXPECT_FALSE(accounting::settlementRunning()) << "the connect waits for ever";
    EXPECT_LT(held, 200);
    EXPECT_GE(took, 14000) << "the bound is 15 s";
    EXPECT_LT(took, 25000) << "the bound is 15 s";
    ASSERT_EQ(boxes.texts().size(), 1) << messages().toStdString();
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("9956"))) << messages().toStdString();
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("در دسترس نيست"))) << messages().toStdString();
    EXPECT_FALSE(boxes.texts().first().contains(QStringLiteral("9957"))) << messages().toStdString();
    EXPECT_EQ(state("957.101"), settledState()) << "left for a later login";
    EXPECT_EQ(claims(), 1);
    EXPECT_EQ(state("956.101"), QStringLiteral("1|0|"));
    RecordProperty("endless_connect_settlement_ms", int(took));
    std::printf("a connect without a timeout: the settlement ended after %lld ms, the window's loop held at most %lld ms\n", took, held);

    factoryAccounting(std::nullopt);
    boxes.clear();
    changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
    settle();
    EXPECT_TRUE(boxes.texts().isEmpty()) << messages().toStdString();
    EXPECT_EQ(claims(), 0);
    EXPECT_EQ(state("956.101"), factorySettled);
}

// The login's settlement waits on the factory's accounting (a server that takes the connection
// and never answers, until the test drops it) with two sends there: one another program's,
// cut off, and one this program booked. A change of user meanwhile finds a third send cut off,
// settled by a second run once the first ends. While the second run waits in turn, another
// program settles the first send. What the first run left held is read again before it is
// told: the send settled meanwhile is not told, the booked one still claimed is, by its
// document's number, with the third; and the second run, not given the booked send, leaves it
// booked, so the next login settles it.
TEST_F(SettlementLifetime, WhatTheFirstRunLeftHeldIsReadAgainByTheRunAfterItWhichKeepsTheBookedSend)
{
    claimedSend("settled", "956.101", 987654);
    claimedSend("booked", "957.101", 0);
    accounting::TransferJournal::keepPending(QStringLiteral("booked"), factoryMali());
    factoryAccounting(30);  // never waited out: the test drops each connection
    launcherLogin();
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(accounting::settlementRunning());
    ASSERT_TRUE(silent.waitForNewConnection(30000)) << "the first run never asked the factory's accounting";
    claimedSend("later", "955.101", 987655);
    changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
    ASSERT_TRUE(accounting::settlementRunning()) << "the first run had ended";
    silent.nextPendingConnection()->abort();
    QTcpSocket *second = nextAsked();
    ASSERT_NE(second, nullptr) << "no run after the first asked the factory's accounting";
    ASSERT_TRUE(accounting::settlementRunning());
    {
        // The other program, on a session of its own, reaches the factory's accounting.
        std::shared_ptr<datalib::Connection> other = openVemak();
        accounting::TransferJournal journal(
            *other,
            [&](const accounting::SendTarget &target) {
                std::shared_ptr<datalib::Connection> c =
                    datalib::NewConnection(folder.server(), target.key, QStringLiteral("kuzprogrammer"), QString());
                c->OpenConnection();
                return c;
            },
            dec("1.101"));
        EXPECT_EQ(journal.settle(QStringLiteral("settled"), factoryMali()), 0);
    }
    ASSERT_TRUE(accounting::settlementRunning()) << "the second run ended before the other program settled";
    second->abort();
    waitForSettlement();
    EXPECT_FALSE(accounting::settlementRunning());
    EXPECT_EQ(nextAsked(0), nullptr) << "a run asked the factory's accounting more than once";
    silent.close();
    ASSERT_EQ(boxes.texts().size(), 1) << messages().toStdString();
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("\r\n9957\r\n9955"))) << messages().toStdString();
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("در دسترس نيست"))) << messages().toStdString();
    EXPECT_FALSE(boxes.texts().first().contains(QStringLiteral("9956"))) << messages().toStdString();
    EXPECT_EQ(accounting::TransferJournal::pendingSends(), QStringList{QStringLiteral("booked")});
    EXPECT_EQ(claims(), 2);
    EXPECT_EQ(state("956.101"), QStringLiteral("1|0|"));

    factoryAccounting(std::nullopt);
    boxes.clear();
    changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
    settle();
    EXPECT_TRUE(boxes.texts().isEmpty()) << messages().toStdString();
    EXPECT_TRUE(accounting::TransferJournal::pendingSends().isEmpty());
    EXPECT_EQ(claims(), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT State FROM aErsalAsnadMali WHERE SendKey = 'booked'")), QStringLiteral("9"));
}

// A sending window (each of the two) opened while the login's settlement waits on the factory's
// accounting (a server that never answers, 3 s): the window opens without waiting (the event
// loop never held 200 ms from the opening to the settlement's end), and the documents still
// held are told once, at the settlement's end, to a user with the right to send; the clerk,
// without it, is told nothing.
TEST_F(SettlementLifetime, ASendingWindowOpenedWhileTheLoginsSettlementWaitsNeverWaitsAndTellsOnce)
{
    const struct {
        const char *name;
        const char *screen;
        const char *numbers;
        bool mayTell;
    } cases[] = {{"the administrator, the main window", "frmSanadMasraf", "9955", true},
                 {"the administrator, the monthly window", "frmSanadMasrafII", "9956", true},
                 {"the clerk, the main window", "frmSanadMasraf", "9957", false}};
    launcherLogin();
    window->show();
    settle();
    factoryAccounting(3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cutOff("imported", QString::fromLatin1(c.numbers), 0, "1.101");
        boxes.clear();
        if (c.mayTell)
            changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
        else
            changeUser(QStringLiteral("2"), vemak::test::kClerkPassword);
        QCoreApplication::processEvents();
        ASSERT_TRUE(accounting::settlementRunning());
        QWidget *opened = nullptr;
        const qint64 held = tsSettlementWait(60000, [&] {
            opened = core::createScreen(QString::fromLatin1(c.screen));
            core::showScreen(opened);
        });
        ASSERT_NE(opened, nullptr);
        EXPECT_LT(held, 200) << "the window's event loop was held";
        EXPECT_FALSE(accounting::settlementRunning());
        if (c.mayTell) {
            ASSERT_EQ(boxes.texts().size(), 1) << messages().toStdString();
            EXPECT_TRUE(boxes.texts().first().contains(QString::fromLatin1(c.numbers))) << messages().toStdString();
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty()) << messages().toStdString();
        }
        std::printf("%s: the window's loop held at most %lld ms\n", c.name, held);
        RecordProperty(std::string("longest_hold_ms_") + c.screen + (c.mayTell ? "_admin" : "_clerk"), int(held));
        opened->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    factoryAccounting(std::nullopt);
    changeUser(QStringLiteral("1"), vemak::test::kAdminPassword);
    settle();
    EXPECT_EQ(claims(), 0);
    EXPECT_EQ(state("957.101"), settledState());
}

// The transfer window's send of receipt `number` (type 1, warehouse and type 1.101, kind 95,
// to the current accounting) as a user makes it: the choice, the number, «مشاهده», then «ثبت
// اسناد در مالي» and its question answered; how long the send took.
qint64 sendReceipt(accounting::frmSanadMasraf &f, os::ScriptedMessageBoxes &boxes, const QString &number)
{
    QTest::mouseClick(f.OptCAcc, Qt::LeftButton, {}, QPoint(f.OptCAcc->isRightToLeft() ? f.OptCAcc->width() - 8 : 8, f.OptCAcc->height() / 2));
    f.dcbTarakonesh->setBoundText(1);
    f.dcbTarakonesh_Change();
    f.dcbVemak->setBoundText(vemak::test::key("1.101"));
    f.dcbNoeVemak->setBoundText(vemak::test::key("1.101"));
    for (int i = 0; i < f.lstNoeKala->count(); ++i)
        f.lstNoeKala->item(i)->setSelected(f.lstNoeKala->item(i)->text().startsWith(QStringLiteral("95 ")));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    f.GrdShomarehSanad->setTextMatrix(1, 1, number);
    QTest::mouseClick(f.cmdTaeed, Qt::LeftButton);
    QApplication::processEvents();
    boxes.clear();
    boxes.answer(os::MbResultYes);
    EXPECT_TRUE(f.cmdInsertAsnadMali->isEnabled());
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(f.cmdInsertAsnadMali, Qt::LeftButton);
    return timer.elapsed();
}

// Resets every connection waiting on `server` after `ms` unless it ends first: a send that
// would wait on it for ever fails the test instead of holding it (the listener's own thread
// is the test's, held by that send).
class SilentWatchdog {
public:
    SilentWatchdog(const QTcpServer &server, int ms)
        : m_thread([this, fd = server.socketDescriptor(), ms] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_stop.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_ended; })) {
                  ::shutdown(int(fd), SHUT_RDWR);
                  m_fired = true;
              }
          })
    {
    }
    ~SilentWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_stop.notify_all();
        m_thread.join();
    }
    SilentWatchdog(const SilentWatchdog &) = delete;
    SilentWatchdog &operator=(const SilentWatchdog &) = delete;
    bool fired()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_ended = false;
    bool m_fired = false;
    std::thread m_thread;
};

// Two sends of the head office cut off (sessions the register knows closed), one holding
// receipt 9956 and one 9954, whose "Mali" is defined with connect timeout 0 ("wait for ever")
// on a server that takes the connection and never answers; the administrator at the factory,
// whose accounting answers, logs in (the login's settlement then waits there) and sends from
// the transfer window. Receipt 9955 is sent at once: a send never asks another location's
// accounting for claims that hold none of its documents. Receipt 9954 asks it for the claim
// that holds it, gives up within the settlement's bound and is refused naming 9954. Both
// claims stay held, nothing is voided, and the settlement tells them once its connect fails.
TEST_F(SettlementLifetime, ASendAsksAnotherLocationsAccountingOnlyForItsOwnDocumentsAndWithinTheBound)
{
    claimedSend("office", "956.101", 987654, "2.101");
    claimedSend("office-9954", "954.101", 987655, "2.101");
    factoryAccounting(0, "2.101");
    launcherLogin();
    window->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(accounting::settlementRunning());
    auto *f = qobject_cast<accounting::frmSanadMasraf *>(core::createScreen(QStringLiteral("frmSanadMasraf")));
    ASSERT_NE(f, nullptr);
    core::showScreen(f);
    f->fromDate()->setValue(QStringLiteral("030201"));
    f->toDate()->setValue(QStringLiteral("030230"));
    f->documentDate()->setValue(QStringLiteral("030230"));

    const struct {
        const char *name;
        const char *number;
        const char *sanad;
        qint64 leastMs, mostMs;  // the bound is 15 s
        bool sent;
    } sends[] = {{"9955, held by none of the head office's claims", "9955", "955.101", 0, 5000, true},
                 {"9954, held by a claim of the head office's", "9954", "954.101", 14000, 25000, false}};
    for (const auto &c : sends) {
        SCOPED_TRACE(c.name);
        SilentWatchdog watchdog(silent, 30000);
        const qint64 took = sendReceipt(*f, boxes, QString::fromLatin1(c.number));
        EXPECT_FALSE(watchdog.fired()) << "the send waited for ever";
        EXPECT_GE(took, c.leastMs);
        EXPECT_LT(took, c.mostMs);
        if (c.sent) {
            EXPECT_EQ(state(c.sanad), settledState());
            EXPECT_EQ(boxes.texts().size(), 1) << "more than the question: " << messages().toStdString();
            // The factory's "Mali" says "embedded:", this data folder, and so does its claim.
            EXPECT_EQ(text(QStringLiteral("SELECT ConnectionServer + '|' + ConnectionDatabase FROM aErsalAsnadMali WHERE State = 4")),
                      QStringLiteral("embedded:|Mali"));
        } else {
            EXPECT_EQ(state(c.sanad), QStringLiteral("1|0|"));
            EXPECT_TRUE(messages().contains(QStringLiteral("اسناد ثبت شده يا در حال ارسال:\r\n9954"))) << messages().toStdString();
        }
        RecordProperty(std::string("send_ms_") + c.number, int(took));
        std::printf("%s: the send took %lld ms\n", c.name, took);
    }
    // The head office's accounting stops taking connections: the settlement gives up and tells.
    boxes.clear();
    while (QTcpSocket *waiting = silent.nextPendingConnection())
        waiting->abort();
    silent.close();
    waitForSettlement();
    ASSERT_EQ(boxes.texts().size(), 1) << messages().toStdString();
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("9956"))) << messages().toStdString();
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("9954"))) << messages().toStdString();
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("در دسترس نيست"))) << messages().toStdString();
    EXPECT_EQ(claims(), 2);
    EXPECT_EQ(state("956.101"), QStringLiteral("1|0|"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mali..VemakAccSendKey WHERE SendKey IN ('office', 'office-9954')")), 0)
        << "a key was voided";
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
