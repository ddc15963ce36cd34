#pragma once
// What the session's screens ask of the main window (its help, the check that no other screen
// is open, the menus before a login, the status bar, the clock, the alerts window, the work a login leaves for after the window shows; the menu
// rights are applied by ApplyUserAccess of Rights.h, which walks the window's menus). The main window installs its own; until it does, and in tests, the stand-in below
// answers: every screen closed, nothing shown, calls counted so tests can check them.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vemak::session {

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    virtual void ShowHtmlHelp(const QString &page, const QString &indexName = {}) = 0;
    // True when no screen but `except` (and the hidden rights cache) is open; shows its own
    // message when one is.
    virtual bool IsAllFormClosed(QWidget *except = nullptr) = 0;
    virtual void DisableMenus() = 0;
    virtual void NewUserInfo() = 0;
    virtual void stopClock() = 0;
    virtual void startClock() = 0;
    // At the end of every successful login: the alerts window, loaded for the user just
    // logged in (it may have stayed open from the session before).
    virtual void showAlerts() = 0;
    // Runs `work` once the window is shown and the events of the moment are done (the login
    // dialog closed): a login's work that must not hold the window back.
    virtual void afterShown(std::function<void()> work) = 0;
};

// The stand-in: records each call by name.
class RecordingMainWindowServices : public MainWindowServices {
public:
    QStringList calls;
    bool allFormsClosed = true;

    void ShowHtmlHelp(const QString &page, const QString &) override { calls << QStringLiteral("ShowHtmlHelp:") + page; }
    bool IsAllFormClosed(QWidget *) override
    {
        calls << QStringLiteral("IsAllFormClosed");
        return allFormsClosed;
    }
    void DisableMenus() override { calls << QStringLiteral("DisableMenus"); }
    void NewUserInfo() override { calls << QStringLiteral("NewUserInfo"); }
    void stopClock() override { calls << QStringLiteral("stopClock"); }
    void startClock() override { calls << QStringLiteral("startClock"); }
    void showAlerts() override { calls << QStringLiteral("showAlerts"); }
    // Kept for the test to run.
    void afterShown(std::function<void()> work) override
    {
        calls << QStringLiteral("afterShown");
        shownWork.append(std::move(work));
    }
    QList<std::function<void()>> shownWork;
};

// The services in force: the main window's once it installed them, else a recording stand-in.
MainWindowServices &mainWindowServices();
// Installs (not owned); nullptr goes back to the stand-in.
void setMainWindowServices(MainWindowServices *services);

}  // namespace vemak::session
