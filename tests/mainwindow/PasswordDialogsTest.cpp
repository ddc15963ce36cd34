// The login dialog and the password change opened from the menu as a user opens them, again
// after a login: no password is in a box, the user code stays as the login dialog keeps it,
// and logging in again with what is typed works, with a changed password too.

#include "mainwindow/MenuTreeFixture.h"
#include "session/frmChgPassword.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace vemak;
using namespace vemak::test;

namespace {

class PasswordDialogsFromTheMenu : public MenuTreeWindowTest {
protected:
    void choose(const char *name)
    {
        QAction *action = item(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        QApplication::processEvents();
    }

    // Opens the login item, the screens the last login opened (the alerts window) closed
    // first; the dialog as it opened.
    session::frmXLogin *openLogin()
    {
        closeScreens();
        choose("mnuLogin");
        session::frmXLogin *dialog = session::frmXLogin::openDialog();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }

    // Types into a box as a user does, key by key, after what the box holds.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

TEST_F(PasswordDialogsFromTheMenu, OpenWithEmptyPasswordBoxesAndLoggingInAgainWorks)
{
    loginAs("1", kAdminPassword);
    ASSERT_TRUE(core::session().gLoggedIn);

    // The first opening; the user logs in with what is typed.
    session::frmXLogin *login = openLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->txtPassword()->text().isEmpty());
    login->txtUserID()->clear();
    typeInto(login->txtUserID(), QStringLiteral("1"));
    typeInto(login->txtPassword(), kAdminPassword);
    QTest::mouseClick(login->cmdOK(), Qt::LeftButton);
    ASSERT_FALSE(login->isVisible()) << boxes.texts().join(u'|').toStdString();
    ASSERT_TRUE(core::session().gLoggedIn);

    // Opened again: the code stays as typed, the password box is empty, and typing the
    // password logs in again.
    login = openLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->txtUserID()->text(), QStringLiteral("1"));
    EXPECT_TRUE(login->txtPassword()->text().isEmpty());
    EXPECT_EQ(login->txtPassword()->echoMode(), QLineEdit::Password);
    typeInto(login->txtPassword(), kAdminPassword);
    QTest::mouseClick(login->cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(login->isVisible()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(core::session().gLoggedIn);
    EXPECT_EQ(core::session().gUserID, 1);

    // The password change: every password box empty, the user code too.
    closeScreens();
    choose("mnuChangePassword");
    QPointer<session::frmChgPassword> change =
        qobject_cast<session::frmChgPassword *>(core::findLoadedScreen(QStringLiteral("frmChgPassword")));
    ASSERT_FALSE(change.isNull());
    ASSERT_TRUE(change->isVisible());
    EXPECT_TRUE(change->txtUserID()->text().isEmpty());
    for (QLineEdit *box : {change->txtPassword(), change->txtNewPassword(), change->txtNewPassword2()}) {
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    }
    const QString changed = QStringLiteral("Zq-admin-1403");
    typeInto(change->txtUserID(), QStringLiteral("1"));
    typeInto(change->txtPassword(), kAdminPassword);
    typeInto(change->txtNewPassword(), changed);
    typeInto(change->txtNewPassword2(), changed);
    QTest::mouseClick(change->cmdOK(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(change.isNull() || !change->isVisible()) << boxes.texts().join(u'|').toStdString();

    // The login opened after the change is empty again and takes the new password.
    login = openLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->txtPassword()->text().isEmpty());
    typeInto(login->txtPassword(), changed);
    QTest::mouseClick(login->cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(login->isVisible()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(core::session().gLoggedIn);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

}  // namespace
