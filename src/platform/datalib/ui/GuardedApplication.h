#pragma once
// The program's application object: a QApplication whose notify is the one guard at the
// event boundary. An error (a DbError, any other exception) that escapes the delivery of an
// event (a click, a key, a timer's slot, a window's close, an event sent from inside another
// handler, an event of a modal dialog's loop) ends neither the program nor the loop it came
// through:
//
//  - it is written to the program's log (os::logLine: the system object's log file, with
//    time and user), with the event and the object it was delivered to;
//  - it is shown in the library's error box (SystemObject::showErrorBox: stop icon, right
//    aligned, right to left, title "خطا"): a DbError's message as it is, a fault of a
//    screen's configuration (ConfigurationError) as the Persian notice that the window could
//    not do it (its own words in the log only), another exception's text; a connection
//    text's password masked in both;
//  - the event counts as not handled: notify gives false and the event is ignored, so a
//    window whose close failed stays open and a screen asked whether it may close answers no.
//
// The box is not opened inside the failed delivery (a paint, a press with the mouse held, a
// nested sendEvent) but from the event loop right after it, over whatever window is active
// then (a modal dialog whose handler failed stays open and answering under it). While one of
// these boxes is open, further errors are logged and a message not yet waiting is queued for
// the next box, shown when this one closes; a message whose box is open or waiting is not
// queued again (a failing timer does not pile boxes up, and shows again once its box is
// closed). Errors of objects of another thread are logged and shown from the
// application's thread.
//
// Besides, it keeps every window of the program wide enough for its title (TitleFit.h).
//
// Screens that catch their own errors keep doing so: only what escapes a handler reaches
// the guard. Tests run under it too (tests/support/gui/TestMainGui.cpp), the boxes answered
// by os::ScriptedMessageBoxes.

#include <QApplication>
#include <QEvent>
#include <QStringList>

class QTranslator;

namespace vemak::datalib {

// Qt's own texts (the standard buttons of dialogs, the file and print dialogs, the print
// preview's tools and page set-up) in Persian, from the catalogues Debian ships with Qt in
// its translations folder (qt6-translations-l10n), or from `folder` when one is given, and
// the application right to left with them. The program's own texts are
// Persian literals and need no catalogue. The translators installed, owned by the
// application; none when the catalogue is not on the machine (Qt's texts stay English).
QList<QTranslator *> installQtTranslations(const QString &folder = QString());

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);
    ~GuardedApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // The text shown for an exception that is neither a DbError nor a std::exception.
    static QString unknownErrorText();
    // The log line of an error that escaped the delivery of `event` to an object of the class
    // and name given.
    static QString logLineOf(const QString &message, QEvent::Type event, const char *receiverClass,
                             const QString &receiverName);

private:
    // Logs the error and queues its box (from any thread); the box shows `shown` when given.
    void escaped(const QString &message, const QString &shown, QEvent::Type event, const char *receiverClass,
                 const QString &receiverName);
    // In the application's thread.
    void queueBox(const QString &message);
    void showWaitingBoxes();

    QStringList m_waiting;  // messages whose box is open or still to open, in order
    bool m_showing = false;
    bool m_showQueued = false;
};

}  // namespace vemak::datalib
