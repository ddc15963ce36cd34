/*
 * Forwards each screen-level call to the matching member of the session's data-library system
 * object, found through one lookup that raises datalib::LibraryError when gTemplate is empty.
 * CreateTemplate and TemplateDone bracket the object's life. CreateTemplate finishes and drops any
 * old object before making a new one. TemplateDone finishes it and empties the slot, so every
 * other wrapper works only between the two.
 */
#include "core/ui/TemplateWrappers.h"

#include "core/SessionState.h"
#include "platform/datalib/ui/SystemObject.h"

namespace vemak::core {

namespace {

// Looks the object up again on every call instead of keeping a pointer. A call made after
// TemplateDone therefore throws, and a call made after a second CreateTemplate reaches the new
// object.
datalib::SystemObject &templateObject()
{
    datalib::SystemObject *object = session().gTemplate.get();
    if (!object)
        throw datalib::LibraryError(QStringLiteral("سيستم كتابخانه داده ساخته نشده است"));
    return *object;
}

}  // namespace

void CreateTemplate()
{
    // Taken by reference, so the reset and the new object land in the session's own slot and not
    // in a copy.
    std::shared_ptr<datalib::SystemObject> &slot = session().gTemplate;
    if (slot)
        slot->Done();
    // The old object gives its clock back before the new one looks for the one in force.
    slot.reset();
    // The new object is made only after the old one is gone, so at no point do two system objects
    // exist together.
    slot = std::make_shared<datalib::SystemObject>();
}

int TemplateMsgBox(const QVariant &prompt, qint32 buttons, const QVariant &title, const QVariant &helpFile,
                   const QVariant &context)
{
    return templateObject().MsgBox(prompt, buttons, title, helpFile, context);
}

QString TemplateInputBox(const QVariant &prompt, const QVariant &title, const QVariant &defaultText)
{
    return templateObject().InputBox(prompt, title, defaultText);
}

QString ShamsiDateOf(const QDate &date, qint32 format)
{
    return templateObject().ShamsiDate(date, format);
}

QVariant DateOfShamsi(qint16 year, qint16 month, qint16 day, qint32 kind)
{
    return templateObject().DateOf(year, month, day, kind);
}

qint16 ShamsiYearOf(const QString &text)
{
    return templateObject().YearOf(text);
}

qint16 ShamsiMonthOf(const QString &text)
{
    return templateObject().MonthOf(text);
}

qint16 ShamsiDayOf(const QString &text)
{
    return templateObject().DayOf(text);
}

QString TemplateEncodeStr(const QString &text)
{
    return templateObject().EncodeStr(text);
}

QString TemplateDecodeStr(const QString &text)
{
    return templateObject().DecodeStr(text);
}

bool ShowTemplateError(qint32 n)
{
    return templateObject().ShowError(n);
}

void ArrangeFormRightToLeft(QWidget *form)
{
    templateObject().ArrangeRightToLeft(form);
}

void SetTemplateUserID(qint32 id)
{
    templateObject().setUserID(id);
}

qint32 GetTemplateUserID()
{
    return templateObject().UserID();
}

void SetTemplateDateFormat(qint32 format)
{
    templateObject().setDateFormat(format);
}

void SetLogFileName(const QString &file)
{
    templateObject().setLogFileName(file);
}

void SetSetFileName(const QString &file)
{
    templateObject().setSetFileName(file);
}

void TemplateDone()
{
    templateObject().Done();
    // Reset after Done, so any later wrapper call throws LibraryError and does not reach the
    // finished object.
    session().gTemplate.reset();
}

void InitDateFormat()
{
    // Goes through the checked wrapper, so calling it before CreateTemplate throws like the
    // others.
    SetTemplateDateFormat(0);
}

}  // namespace vemak::core
