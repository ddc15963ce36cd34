// The password change dialog on copies of the demo folder, typed as a user types: the
// security component checks the current password and stores the new one where the login
// reads it; no password reaches a message, the library's log, the usage log or a setting.

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/datalib/ui/TitleFit.h"
#include "platform/os/MessageBox.h"
#include "platform/security/SecurityAgent.h"
#include "session/Startup.h"
#include "session/frmChgPassword.h"
#include "support/TempDir.h"
#include "support/db/TestDataFolder.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::session;
using vemak::test::TestDataFolder;

namespace {

const QString kWrongUser = QStringLiteral("شماره كاربر يا رمز ورود اشتباه ميباشد");
const QString kDifferentNew = QStringLiteral("رمزهاي جديد يكسان نيستند");
constexpr int kErrorFlags = os::MbOkCancel | os::MbRightAlign;

class PasswordChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::resetSession();
        core::CreateTemplate();
        core::session().gTemplate->setLogFileName(programDir.file(QStringLiteral("Vemak.log")));
        core::session().gCommonConnection = open("Common");
        core::session().gUserID = 1;
        core::session().gPasswordHash = QStringLiteral("kept-credential");
        m_iterations = securityAgent().iterations();
        securityAgent().setIterations(1000);  // stored with each hash; a low count keeps the tests quick
        // The clerk's password again, with the quick count, so every check below is quick.
        ASSERT_TRUE(securityAgent().setPassword(*open("TorveloSecurity"), 2, QStringLiteral("clerk")));
    }
    void TearDown() override
    {
        securityAgent().setIterations(m_iterations);
        if (core::session().gTemplate)
            core::TemplateDone();
        core::resetSession();
    }

    std::shared_ptr<datalib::Connection> open(const char *database)
    {
        std::shared_ptr<datalib::Connection> c =
            datalib::NewConnection(folder.server(), QString::fromLatin1(database), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }

    bool loginWorks(const QString &code, const QString &password)
    {
        return securityAgent().CheckUserLogin(*open("TorveloSecurity"), code,
                                              securityAgent().credentialFor(code, password));
    }

    // Types into a box as a user does: the box gets the focus (and selects its text), then
    // the keys replace what it held.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QApplication::processEvents();
    }

    struct Typed {
        QString user;
        QString current;  // a null text leaves the box as it opened (empty)
        QString first;
        QString second;
    };
    // Opens the dialog, types, presses OK; true when the dialog closed.
    bool changeThroughTheDialog(const Typed &t)
    {
        QPointer<frmChgPassword> form = showChgPassword();
        if (!QTest::qWaitForWindowActive(form))
            return false;
        typeInto(form->txtUserID(), t.user);
        if (!t.current.isNull())
            typeInto(form->txtPassword(), t.current);
        typeInto(form->txtNewPassword(), t.first);
        typeInto(form->txtNewPassword2(), t.second);
        QTest::mouseClick(form->cmdOK(), Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (form.isNull())
            return true;
        form->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return false;
    }

    // Everything written or shown that a password could have reached.
    QStringList everythingWritten()
    {
        QStringList texts = boxes.texts();
        for (const os::MessageRequest &r : boxes.shown())
            texts << r.title;
        for (const QString &root : {programDir.path(), QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))}) {
            QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly))
                    texts << QString::fromUtf8(file.readAll());
            }
        }
        const ResultSet logs =
            open("Vemak")->Execute(QStringLiteral("SELECT TableName, FieldsName, FieldsValueOld, FieldsValueNew FROM aLogs")).rows();
        for (int r = 0; r < logs.rowCount(); ++r)
            for (int c = 0; c < 4; ++c)
                texts << logs.value(r, c).toString();
        return texts;
    }

    TestDataFolder folder{TestDataFolder::WithDemo};
    test::TempDir programDir;
    os::ScriptedMessageBoxes boxes;
    int m_iterations = 0;
};

TEST_F(PasswordChange, DialogAsItOpens)
{
    QPointer<frmChgPassword> form = showChgPassword();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("تغيير رمز ورود"));
    // Wide enough for its whole title beside the title bar's icon and buttons.
    EXPECT_GE(form->width(), datalib::titleBarWidth(*form));
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->txtUserID()->text(), QString()) << "the logged-in user is not filled in";
    EXPECT_EQ(QApplication::focusWidget(), form->txtUserID());
    // No password, nor anything that looks like one, is in a box as the dialog opens.
    for (QLineEdit *box : {form->txtPassword(), form->txtNewPassword(), form->txtNewPassword2()}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
    }

    // A password box selects its whole text when it gets the focus.
    typeInto(form->txtPassword(), QStringLiteral("typed"));
    form->txtUserID()->setFocus(Qt::TabFocusReason);
    form->txtPassword()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(form->txtPassword()->selectedText(), QStringLiteral("typed"));

    // Enter moves on, as Tab does.
    form->txtUserID()->setFocus();
    QTest::keyClick(form->txtUserID(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->txtPassword());

    QTest::mouseClick(form->cmdCancel(), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(PasswordChange, RefusedChanges)
{
    const struct {
        const char *name;
        PasswordChange::Typed typed;
        QString message;
    } cases[] = {
        {"new passwords differ in letter case", {"2", "clerk", "NewPass", "newpass"}, kDifferentNew},
        {"wrong current password", {"2", "Clerk", "fresh", "fresh"}, kWrongUser},
        {"current password left as it opened", {"2", QString(), "fresh", "fresh"}, kWrongUser},
        {"unknown user", {"99", "clerk", "fresh", "fresh"}, kWrongUser},
        {"no user code", {"", "clerk", "fresh", "fresh"}, kWrongUser},
        {"a code with an apostrophe", {"2'", "clerk", "fresh", "fresh"}, kWrongUser},
        {"another user's password", {"1", "clerk", "fresh", "fresh"}, kWrongUser},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        EXPECT_FALSE(changeThroughTheDialog(c.typed)) << "the dialog stays open";
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, c.message);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("خطا"));
        EXPECT_EQ(boxes.shown()[0].flags, kErrorFlags);
    }
    EXPECT_TRUE(loginWorks(QStringLiteral("2"), QStringLiteral("clerk"))) << "nothing was changed";
    EXPECT_FALSE(loginWorks(QStringLiteral("2"), QStringLiteral("fresh")));
}

TEST_F(PasswordChange, NewPasswordWorksAndTheOldNoLonger)
{
    const struct {
        const char *name;
        bool loginConnectionOpen;  // the change made during a login uses the login's connection
        QString user;
        QString current;
        QString next;
    } cases[] = {
        {"after the login", false, QStringLiteral("2"), QStringLiteral("clerk"), QStringLiteral("Anbar#1402")},
        {"code with blanks around", false, QStringLiteral(" 2 "), QStringLiteral("Anbar#1402"), QStringLiteral("سلام۱۲")},
        {"during a login", true, QStringLiteral("2"), QStringLiteral("سلام۱۲"), QStringLiteral("third")},
        {"an empty new password", false, QStringLiteral("2"), QStringLiteral("third"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        std::shared_ptr<datalib::Connection> loginConnection = c.loginConnectionOpen ? open("TorveloSecurity") : nullptr;
        core::session().gSecurityConnection = loginConnection;

        EXPECT_TRUE(changeThroughTheDialog({c.user, c.current, c.next, c.next})) << "success closes the dialog";
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(loginWorks(QStringLiteral("2"), c.next));
        EXPECT_FALSE(loginWorks(QStringLiteral("2"), c.current));
        if (loginConnection) {
            EXPECT_EQ(loginConnection->state(), datalib::Connection::Open) << "the login's connection stays open";
        }
    }
    // The session is left as it was.
    EXPECT_EQ(core::session().gUserID, 1);
    EXPECT_EQ(core::session().gPasswordHash, QStringLiteral("kept-credential"));
    EXPECT_TRUE(loginWorks(QStringLiteral("1"), QStringLiteral("admin"))) << "another user's password is untouched";
}

TEST_F(PasswordChange, NoPasswordIsWrittenOrShown)
{
    const QString current = QStringLiteral("clerk");
    const QString next = QStringLiteral("Zx9-secret");
    EXPECT_FALSE(changeThroughTheDialog({QStringLiteral("2"), QStringLiteral("Wrong-secret"), next, next}));
    EXPECT_FALSE(changeThroughTheDialog({QStringLiteral("2"), current, next, QStringLiteral("Other-secret")}));
    EXPECT_TRUE(changeThroughTheDialog({QStringLiteral("2"), current, next, next}));
    // A failing database reaches the library's error display and its log.
    core::session().gCommonConnection->Close();
    core::session().gCommonConnection.reset();
    EXPECT_FALSE(changeThroughTheDialog({QStringLiteral("2"), next, QStringLiteral("Never-secret"),
                                         QStringLiteral("Never-secret")}));

    const QStringList written = everythingWritten();
    ASSERT_FALSE(written.isEmpty());
    const QString credential = securityAgent().credentialFor(QStringLiteral("2"), next);
    for (const QString &text : written)
        for (const QString &secret : {current, next, QStringLiteral("Wrong-secret"), QStringLiteral("Other-secret"),
                                      QStringLiteral("Never-secret"), credential})
            EXPECT_FALSE(text.contains(secret)) << text.toStdString();
}

}  // namespace
