// The settlement of cut-off sends around its own run: the program ending while it waits, a
// login and a sending window coming while it runs, and a definition that would wait for ever.

#include "TransferSendSupport.h"

#include "core/ui/ScreenRegistry.h"
#include "mainwindow/mdiMain.h"
#include "server/engine/ServerTriggers.h"
#include "support/gui/RealProgram.h"

#include <QTcpServer>
#include <QTcpSocket>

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
    // The factory's accounting on the server that takes the connection and never answers, with
    // connect timeout `seconds` (0: "wait for ever"); or, with no seconds, back where it answers.
    void factoryAccounting(std::optional<int> seconds)
    {
        const QString sql = QStringLiteral("UPDATE uConnection SET ServerName = ?, Provider = ?, ConnectTimeout = ? "
                                           "WHERE ConnectionKey = 'Mali' AND SystemLocationID = 1.101");
        if (seconds)
            common->Execute(sql, {QStringLiteral("127.0.0.1,%1").arg(silent.serverPort()), QStringLiteral("SQLOLEDB"), *seconds});
        else
            common->Execute(sql, {QStringLiteral("embedded:"), QStringLiteral("embedded"), 60});
    }
    QString settledState() { return QStringLiteral("4|1|%1").arg(text(QStringLiteral("SELECT MAX(uniqueid) FROM Mali..VemakAccDoc"))); }
    QString messages() { return boxes.texts().join(u'|'); }
    // A claim of document `sanad` for the factory's accounting, nothing imported there, by
    // session `spid` (one the register knows closed: a settlement finds it; 0: a session it
    // cannot tell closed, so only the program that booked it settles it).
    void claimedSend(const char *sendKey, const char *sanad, int spid)
    {
        vemak->Execute(QStringLiteral("INSERT INTO aErsalAsnadMali (SendKey, ConnectionKey, UserID, SessionSpid, ClaimedAt, State, "
                                      "ConnectionLocation, ConnectionServer, ConnectionDatabase) VALUES (?, 'Mali', 1, ?, 'then', 1, 1.101, ?, 'Mali')"),
                       {QString::fromLatin1(sendKey), spid, folder.server()});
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
// next login settles the factory's send. (Both sends stop alive: a send settles the claims of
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
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("9957، 9955"))) << messages().toStdString();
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

}  // namespace
