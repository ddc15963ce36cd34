#pragma once
// The data library's system object (`gTemplate`): it makes the connections, shows the
// program's message boxes and file-name dialogs, converts Shamsi dates, encodes texts,
// lays forms out right to left, and shows and logs the library's last error.
//
// The last error. Every connection the object makes tells it of each error as it
// happens; the object's own members record their failures the same way before the error
// goes on to the caller. ShowError shows the last one and clears it. Every error is
// written once to the log file, one line with time, user and message; a connection's
// password never appears in a shown or logged message. The lines of the program's log
// (os/ProgramLog.h) go into the same file, from the object's making until its Done.
//
// The text encoding (EncodeStr/DecodeStr) is this library's own, reversible for any
// text: "V", then the UTF-8 bytes of the text, each XORed with the key byte of its
// position and with the previous encoded byte (0x5A before the first), as upper-case
// hexadecimal, then a 16-bit Fletcher sum of the text's bytes as four hexadecimal
// digits. The empty text encodes as the empty text. The key is the value EncodeKey of
// section [Dabro] of the settings file (SetFileName), "Vemak" when there is none. It is
// an obfuscation, not a cipher: anyone with the key reads the text. DecodeStr gives a
// text that is not in this form (or was encoded with another key) back unchanged and
// never raises: such a stored text simply fails to match what it is compared with.

#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/os/Clock.h"
#include "platform/os/FileDialog.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QWidget;

namespace vemak::datalib {

class Connection;
class FilterControl;
class ReportForms;

// An error of the data library itself (not of the database); a DbError, so a screen that
// traps the library's errors traps these too.
class LibraryError : public DbError {
public:
    using DbError::DbError;
};

class SystemObject {
public:
    SystemObject();
    ~SystemObject();
    SystemObject(const SystemObject &) = delete;
    SystemObject &operator=(const SystemObject &) = delete;

    // --- connections: made here, so their errors reach ShowError
    std::shared_ptr<Connection> NewConnection(const QString &server, const QString &database, const QString &user,
                                              const QString &password);

    // --- messages and errors
    // The box through the program's message-box door; the button pressed (1 OK ... 7 No).
    // Help file and context are accepted as the platform takes them; no box of this
    // program has a Help button, so they are not shown.
    int MsgBox(const QVariant &prompt, qint32 flags = 0, const QVariant &title = {}, const QVariant &helpFile = {},
               const QVariant &context = {});
    // The input box through the program's input-box door: the text typed on OK, an empty
    // text on Cancel, as the platform's box answers.
    QString InputBox(const QVariant &prompt, const QVariant &title = {}, const QVariant &defaultText = {});
    // Shows the library's last error (stop icon, right-aligned, right-to-left, title
    // "خطا"), a non-zero n as its error number under it, and clears it. True when there
    // was an error to show; false, and nothing shown, when there was none.
    bool ShowError(qint32 n = 0);
    // The library's error box that ShowError opens: `text` with the stop icon, right-aligned,
    // right to left, titled "خطا". Also the box of an error that escaped an event handler
    // (GuardedApplication.h).
    static void showErrorBox(const QString &text);
    // The error ShowError would show now; empty when there is none.
    QString lastError();
    // Records an error the program caught itself as the library records its own (the last
    // error and a log line), with each of `secrets` and a connection text's password masked.
    void RecordError(const QString &message, const QStringList &secrets = {});
    // `message` as RecordError keeps it: each of `secrets` and a connection text's password
    // written as "****".
    static QString masked(const QString &message, const QStringList &secrets = {});

    // --- Shamsi dates (the rules are LibraryDates.h's); a failure is recorded, then raised
    QString ShamsiDate(const QDate &date, qint32 format);
    QVariant DateOf(qint16 year, qint16 month, qint16 day, qint32 kind);
    qint16 YearOf(const QString &text);
    qint16 MonthOf(const QString &text);
    qint16 DayOf(const QString &text);
    // A date control for a text box of a screen (DateCtrl.h); the screen owns it.
    std::unique_ptr<DateCtrl> NewDateCtrl();
    qint32 DateFormat() const { return m_dateFormat; }
    void setDateFormat(qint32 format) { m_dateFormat = format; }

    // --- the reversible text encoding (see above)
    QString EncodeStr(const QString &text) const;
    QString DecodeStr(const QString &text) const;
    static QString encodeText(const QString &text, const QString &key);
    // nullopt when the text is not in the form or does not decode with this key.
    static std::optional<QString> decodeText(const QString &text, const QString &key);
    static QString defaultEncodeKey();

    // --- properties
    qint32 UserID() const;
    void setUserID(qint32 id);
    // Where the library writes its error log; empty: no log.
    QString LogFileName() const;
    void setLogFileName(const QString &file);
    // The library's settings file (the encoding key is read from it).
    QString SetFileName() const { return m_setFileName; }
    void setSetFileName(const QString &file);
    // Read by the data views: a grid cell shows its text as a tooltip.
    bool CellTextInTooltip() const { return m_cellTextInTooltip; }
    // Also the default of every grid made afterwards.
    void setCellTextInTooltip(bool on);

    // Lays a form out for right-to-left reading: right-to-left layout direction at once
    // (Qt mirrors layouts by itself), and every control placed by coordinates mirrored
    // within its container, inside frames, group boxes, tab pages and scroll areas too;
    // on a form not yet shown, when it is first shown, once every container has its
    // width. A form is arranged once; a second call leaves it as it is.
    void ArrangeRightToLeft(QWidget *form);

    // The filter control every view's Filter command uses (its FilterForm and
    // FilterPictureBox are the program's filter form, registered at start-up).
    FilterControl &FilterCtrl() { return *m_filterCtrl; }

    // The program's callback object for the grid print (its print and design forms); not
    // owned. Setting it lets every data view and grid print (GridReportCtrl.h); nullptr
    // takes that back.
    ReportForms *Interface() const { return m_interface; }
    void setInterface(ReportForms *forms);

    // --- the outside world
    // The program's clock: the machine's, installed when the object is made (unless a
    // test already installed its own); setClock replaces it, nullptr restores the machine's.
    const os::Clock &clock() const;
    void setClock(const os::Clock *clock);
    // The file-name dialog: the chosen path, empty when the user cancels.
    QString ChooseFileName(const QString &filter, const QString &defaultExtension, bool showOpen,
                           const QString &title = {}, const QString &initialFile = {});

    // Gives back what the object installed (clock, file dialogs); connections stay open
    // where their owners keep them.
    void Done();

private:
    // The error slot and the log, shared with the connections' error observers (a
    // connection that outlives the object tells nobody).
    struct ErrorState;
    [[noreturn]] void fail(const QString &message);
    template <class F>
    auto recorded(F &&work) -> decltype(work());

    std::shared_ptr<ErrorState> m_errors;
    // Writes the program's log (os/ProgramLog.h) into the log file while this object is
    // the program's.
    class ProgramLogWriter;
    std::unique_ptr<ProgramLogWriter> m_logWriter;
    qint32 m_dateFormat = 0;
    QString m_setFileName;
    QString m_encodeKey;
    bool m_cellTextInTooltip = false;
    os::SystemClock m_machineClock;
    const os::Clock *m_installedClock = nullptr;
    bool m_installedFileDialogs = false;
    std::unique_ptr<FilterControl> m_filterCtrl;
    ReportForms *m_interface = nullptr;
};

}  // namespace vemak::datalib
