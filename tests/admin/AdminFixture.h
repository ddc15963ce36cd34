#pragma once
// The session as a login leaves it on a copy of the demo folder (common and warehouse
// connections with the key trigger on, user, location, company, site, warehouse, a fixed
// clock at 1403/03/02, the rights cache filled from the demo's rights), a recording main
// window, scripted message boxes, and helpers that drive a data view as a user does: its
// command bar, its grid's cells (typed text, a combo chosen by its text, a ticked box) and
// its rows.

#include "core/FieldCaptions.h"
#include "core/SessionState.h"
#include "core/WorkingDate.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXDataView.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "server/engine/Procedures.h"
#include "session/Connections.h"
#include "session/MainWindowServices.h"
#include "session/Rights.h"
#include "session/frmAccess.h"
#include "support/gui/DataViewDriver.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace vemak::test {

inline QVariant key(const char *text)
{
    return dbvalue::fromDecimal(dec(text));
}

class AdminTest : public ::testing::Test {
protected:
    static constexpr const char *kFactory = "وماک كارخانه";

    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        core::resetSession();
        core::CreateTemplate();
        core::SessionState &s = core::session();
        s.gExeName = QStringLiteral("VemakAdminTest");
        s.gCommonConnection = open("Common");
        s.gConnection = open("Vemak");
        setUpWarehouseConnection(*s.gConnection);
        s.gIdentifier = dec("0.101");
        s.gVemakSN = dec("1.101");
        s.gVemakName = QStringLiteral("وماک مركزي كارخانه");
        s.gCompanyID = QStringLiteral("12");
        session::ApplySessionSite();
        core::SetWorkingDate(QDate(2024, 5, 22));  // 1403/03/02
        session::setMainWindowServices(&services);
        loginAs(1);
        core::clearScreenRegistry();
    }
    void TearDown() override
    {
        screen.reset();
        core::clearScreenRegistry();
        session::setMainWindowServices(nullptr);
        session::frmAccess::Unload();
        if (core::session().gTemplate)
            core::TemplateDone();
        core::resetSession();
    }

    // The user at the factory (location 1.101) with the demo rights of the user's group.
    void loginAs(qint32 user, const char *location = "1.101")
    {
        core::SessionState &s = core::session();
        s.gUserID = user;
        s.gUserName = scalar(QStringLiteral("SELECT UserName FROM TorveloSecurity..Users WHERE UserId = ?"), {user}).toString();
        s.gLocationSN = dec(location);
        s.gLocationName = QString::fromUtf8(kFactory);
        session::frmAccess::instance().RefreshAccess();
    }

    // As the session sets up its warehouse connection.
    static void setUpWarehouseConnection(datalib::Connection &c)
    {
        c.setCreateSetSNTrigger(true);
        core::DefineFieldCaptions(c);
        c.DefineDatabaseOfTables(QStringLiteral("ProductPlanning.."), QStringLiteral("pFactory"));
        c.DefineDatabaseOfTables(QStringLiteral("TorveloSecurity.."), QStringLiteral("Users"));
    }
    // The session's warehouse connection replaced by `logged` (a statement log's) until the
    // returned guard ends, which closes the screen first and puts the embedded one back.
    auto warehouseThrough(std::shared_ptr<datalib::Connection> logged)
    {
        std::shared_ptr<datalib::Connection> embedded = core::session().gConnection;
        setUpWarehouseConnection(*logged);
        core::session().gConnection = std::move(logged);
        return qScopeGuard([this, embedded] {
            screen.reset();
            core::session().gConnection = embedded;
        });
    }
    std::shared_ptr<datalib::Connection> open(const char *database)
    {
        std::shared_ptr<datalib::Connection> c =
            datalib::NewConnection(folder.server(), QString::fromLatin1(database), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }
    datalib::Connection &warehouse() { return *core::session().gConnection; }
    QVariant scalar(const QString &sql, const QVariantList &params = {}) { return warehouse().scalar(sql, params); }
    qint64 count(const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {})
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params).toLongLong();
    }

    // Makes, loads and shows a registered screen, kept until the test ends (or the next one).
    template <class T>
    T &openScreen(const char *name)
    {
        screen.reset();
        QWidget *w = core::createScreen(QString::fromLatin1(name));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        screen.reset(w);
        core::loadScreen(w);
        w->show();
        QApplication::processEvents();
        return *static_cast<T *>(w);
    }

    // --- the command bar
    static bool offered(dataview::CXDataView &dv, int command)
    {
        QAbstractButton *button = dv.DataView().commandButton(command);
        return button && button->isEnabled() && button->isVisibleTo(button->window());
    }
    static void press(dataview::CXDataView &dv, int command)
    {
        QAbstractButton *button = dv.DataView().commandButton(command);
        ASSERT_NE(button, nullptr) << "no button for command " << command;
        ASSERT_TRUE(button->isEnabled()) << "command " << command << " is not offered";
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // Clicks a check box or option button on its mark (at the right in a right-to-left window).
    static void clickBox(QAbstractButton *button)
    {
        const int x = button->isRightToLeft() ? button->width() - 8 : 8;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(x, button->height() / 2));
        QApplication::processEvents();
    }
    // Types a text key by key into a widget (Persian letters too).
    static void typeText(QWidget *widget, const QString &text) { typeKeys(widget, text); }
    // Empties a line box with the keyboard, then types.
    static void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, text);
    }

    // --- the grid
    static int column(dataview::CXDataView &dv, const QString &field)
    {
        datalib::FlexGrid &g = *dv.FlexGrid();
        for (int c = 0; c < g.Cols(); ++c) {
            if (g.ColKey(c).compare(field, Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    }
    // The column the user sees of a field: the field's own, else the text of a look-up
    // ("<table>_<field>") or of a date or frame ("<field>_Text").
    static int shownColumn(dataview::CXDataView &dv, const QString &field)
    {
        datalib::FlexGrid &g = *dv.FlexGrid();
        const int own = column(dv, field);
        if (own >= 0 && !g.ColHidden(own))
            return own;
        for (int c = 0; c < g.Cols(); ++c) {
            const QString k = g.ColKey(c);
            if (!g.ColHidden(c) && (k.endsWith(u'_' + field, Qt::CaseInsensitive) ||
                                    k.compare(field + QStringLiteral("_Text"), Qt::CaseInsensitive) == 0))
                return c;
        }
        return own;
    }
    // The grid row of the row being entered or edited (or the current row).
    // Opens the editor of a field's cell in the edited row with F2, as a user does.
    static QWidget *openCell(dataview::CXDataView &dv, const QString &field)
    {
        const int col = shownColumn(dv, field);
        EXPECT_GE(col, 0) << "no grid column " << field.toStdString();
        return openEditedCell(dv, col);
    }
    // Types a text into a field's cell (a data combo chooses the entry of that text).
    static void typeCell(dataview::CXDataView &dv, const QString &field, const QString &text)
    {
        QWidget *editor = openCell(dv, field);
        ASSERT_NE(editor, nullptr) << "the cell of " << field.toStdString() << " does not edit";
        if (auto *combo = qobject_cast<datalib::DataCombo *>(editor)) {
            combo->lineEdit()->selectAll();
            QTest::keyClick(combo, Qt::Key_Delete);
            typeText(combo, text);
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Delete);
            typeText(line, text);
        } else {
            FAIL() << "no text editor for " << field.toStdString();
        }
        // Committed as a click elsewhere would: Enter past the last column would save the row.
        dv.FlexGrid()->commitCellEdit();
        QApplication::processEvents();
    }
    // Ticks or clears a check-box cell.
    static void tickCell(dataview::CXDataView &dv, const QString &field, bool on)
    {
        QWidget *editor = openCell(dv, field);
        auto *check = qobject_cast<QCheckBox *>(editor);
        ASSERT_NE(check, nullptr) << "no check box for " << field.toStdString();
        if (check->isChecked() != on)
            QTest::keyClick(check, Qt::Key_Space);
        dv.FlexGrid()->commitCellEdit();
        QApplication::processEvents();
    }
    // Moves the view to the row of a key (a click on its grid row).
    static void showRow(dataview::CXDataView &dv, const QVariant &rowKey) { showRowOf(dv, rowKey); }
    // The keys of the rows a view shows, as text, in grid order.
    static QStringList keys(dataview::CXDataView &dv) { return rowKeys(dv); }

    TempDir config;
    os::FixedClock clock{QDateTime(QDate(2024, 5, 22), QTime(10, 30))};
    os::ScopedClock scopedClock{clock};
    TestDataFolder folder{TestDataFolder::WithDemo};
    os::ScriptedMessageBoxes boxes;
    session::RecordingMainWindowServices services;
    std::unique_ptr<QWidget> screen;
};

}  // namespace vemak::test
