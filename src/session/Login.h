#pragma once
// The login: turns a user code and a credential into a working session (the launcher
// rule, the credential check, the system location, company, site identifier, rights,
// warehouse connection and current warehouse, the alerts window and the menus, then what
// the libraries above leave to a login: setLoginFollowUp).
// `UserLogin` is called by the login dialog, by the main window's load with the
// launcher's command-line words, and by the change of location.
//
// The user code goes to every procedure as a bound text as received; the procedures read
// it only when it is a plain 32-bit number, so a code with an apostrophe or letters is an
// unknown user. An empty (or blank) code is a failed attempt with the wrong-password
// message, before anything else is asked.
//
// The launcher rule. The program may run only when started by the launcher, unless the
// user is a programmer. The launcher's name is the setting "Name" of section "Launcher"
// of the program settings (default "KuzNet"); it is compared with the base name of the
// parent process's executable without letter case and without an ".exe" ending. The two
// process queries are behind `ProcessInfo`, which tests replace.
//
// Ending the program (the launcher rule, no location, the chooser's return, warehouse key
// 0) goes through exitProgram; when a test's handler returns, the login returns false.
//
// Errors of the database or of the security component pass to the caller as DbError (or
// the library's error) after the login has put back the pointer and closed the about
// window; the dialog counts them as a failed attempt and shows them in the library's error
// box. A location connection that cannot be made has shown its own error: the login then
// returns false.

#include "platform/base/Decimal.h"

#include <QString>
#include <QtGlobal>
#include <functional>

namespace vemak::session {

// --- the launcher rule

// The operating system's answers about processes.
class ProcessInfo {
public:
    virtual ~ProcessInfo() = default;
    // The identifier of the running program, in decimal.
    virtual QString currentProcessID() const = 0;
    // The parent of a process, in decimal; "-1" when it cannot be found.
    virtual QString GetParentProcessID(const QString &processID) const = 0;
    // The file name of a process's executable (without its folder); "UnKnown" when it
    // cannot be found.
    virtual QString GetProcessName(const QString &processID) const = 0;
};

// Linux: /proc/<id>/stat for the parent, /proc/<id>/exe (else /proc/<id>/comm) for the name.
class SystemProcessInfo final : public ProcessInfo {
public:
    QString currentProcessID() const override;
    QString GetParentProcessID(const QString &processID) const override;
    QString GetProcessName(const QString &processID) const override;
};

// The queries in force: the system's unless a test installed others (not owned; nullptr
// restores the system's).
const ProcessInfo &processInfo();
void setProcessInfo(const ProcessInfo *info);

// The launcher's name from the settings ("KuzNet" by default).
QString launcherName();
// True when a process name is the launcher's: no letter case, an ".exe" ending ignored.
bool isLauncherName(const QString &processName, const QString &launcher);
// True when the parent process of the running program is the launcher.
bool IsRunFromKuzNet();

// --- the login

// The number of this program in the common database's system list.
inline constexpr qint16 kVemakSystemNo = 28;

// True when the session is complete; false after the wrong-password message, or when a
// path that ends the program returned (tests). `location` is set when the user has
// exactly one location, else left alone. A non-zero `location` that is one of the user's
// locations of this system is the location the caller chose (the location change) and is
// used without asking; the dialog and the command line pass 0. `number` goes to the
// user-info procedure and comes back from it.
bool UserLogin(qint16 &systemNo, QString &userCode, QString &credential, qint32 &number, Decimal &location);

// What a login leaves to the libraries above the session: asked at the end of every
// successful login (a change of user or of location included), on the session just made, a
// check that costs at most one query when there is nothing to do and hands back the work to
// run once the main window is shown (empty: none). It tells its own failures.
using LoginFollowUp = std::function<std::function<void()>()>;
void setLoginFollowUp(LoginFollowUp followUp);

// The texts the login shows.
namespace loginText {
inline constexpr char16_t kNotFromLauncher[] = u"اجازه اجراي برنامه خارج از نرم افزار کوز نت را نداريد";
inline constexpr char16_t kNotFromLauncherTitle[] = u"هشدار دسترسي";
inline constexpr char16_t kWrongPassword[] = u"كلمه رمز اشتباه است";
inline constexpr char16_t kErrorTitle[] = u"خطا";
inline constexpr char16_t kNoLocation[] = u"اجازه كار با سيستم را نداريد";
inline constexpr char16_t kNoWarehouse[] = u" وماک مورد نظر تعريف نشده است . با مدير سيستم تماس حاصل فرماييد";
inline constexpr char16_t kSystemTitle[] = u"سيستم وماک";
inline constexpr char16_t kTorveloGroup[] = u"گروه صنعتي تورلو";
}  // namespace loginText

}  // namespace vemak::session
