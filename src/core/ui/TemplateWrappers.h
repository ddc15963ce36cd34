#pragma once
// The thin routines through which screens reach the data library's system object
// `gTemplate`: one member each, no state of their own, no error trapped. With no system
// object made (before CreateTemplate, after TemplateDone) every one of them raises
// datalib::LibraryError, which reaches the calling screen like any error of the library.

#include <QDate>
#include <QString>
#include <QVariant>

class QWidget;

namespace vemak::core {

// Makes the system object into gTemplate (the library is linked in: making it cannot
// fail for want of registration). An object already there is finished first.
void CreateTemplate();

// The message box: the flags are the platform's (see os::MessageFlag); returns the button
// pressed (1 OK, 2 Cancel, 6 Yes, 7 No, ...).
int TemplateMsgBox(const QVariant &prompt, qint32 buttons = 0, const QVariant &title = {},
                   const QVariant &helpFile = {}, const QVariant &context = {});

// The input box: the text typed, empty when cancelled.
QString TemplateInputBox(const QVariant &prompt, const QVariant &title = {}, const QVariant &defaultText = {});

QString ShamsiDateOf(const QDate &date, qint32 format);
// Kinds 0, 2, 3 give the date's text in that format, kind 4 the QDate (LibraryDates.h).
QVariant DateOfShamsi(qint16 year, qint16 month, qint16 day, qint32 kind);
qint16 ShamsiYearOf(const QString &text);
qint16 ShamsiMonthOf(const QString &text);
qint16 ShamsiDayOf(const QString &text);

QString TemplateEncodeStr(const QString &text);
QString TemplateDecodeStr(const QString &text);

// The library shows its last error; true when there was one.
bool ShowTemplateError(qint32 n);
void ArrangeFormRightToLeft(QWidget *form);

void SetTemplateUserID(qint32 id);
qint32 GetTemplateUserID();
void SetTemplateDateFormat(qint32 format);
void SetLogFileName(const QString &file);
void SetSetFileName(const QString &file);

// Finishes the system object and releases it: gTemplate becomes empty.
void TemplateDone();
// The start-up date format of the system object: 0.
void InitDateFormat();

}  // namespace vemak::core
