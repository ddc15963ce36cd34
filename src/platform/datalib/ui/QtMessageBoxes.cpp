#include "platform/datalib/ui/QtMessageBoxes.h"

#include "platform/datalib/ui/TitleFit.h"
#include "platform/os/ProgramTitle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace vemak::datalib {

namespace {

const char kCodeProperty[] = "vemakMessageCode";

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int code;
    const char *caption;  // UTF-8
};

// The button sets of the platform, in the order it shows them (and counts them for the
// default button), with the captions this system uses on its own dialogs.
QList<ButtonSpec> buttonsOf(int flags)
{
    static const ButtonSpec ok{QMessageBox::Ok, os::MbResultOk, "تاييد"};
    static const ButtonSpec cancel{QMessageBox::Cancel, os::MbResultCancel, "انصراف"};
    static const ButtonSpec abort{QMessageBox::Abort, os::MbResultAbort, "لغو"};
    static const ButtonSpec retry{QMessageBox::Retry, os::MbResultRetry, "تلاش مجدد"};
    static const ButtonSpec ignore{QMessageBox::Ignore, os::MbResultIgnore, "صرفنظر"};
    static const ButtonSpec yes{QMessageBox::Yes, os::MbResultYes, "بله"};
    static const ButtonSpec no{QMessageBox::No, os::MbResultNo, "خير"};
    switch (flags & 0x0F) {
    case os::MbOkCancel:
        return {ok, cancel};
    case os::MbAbortRetryIgnore:
        return {abort, retry, ignore};
    case os::MbYesNoCancel:
        return {yes, no, cancel};
    case os::MbYesNo:
        return {yes, no};
    case os::MbRetryCancel:
        return {retry, cancel};
    default:
        return {ok};
    }
}

// What Esc (and the window's close button) answers: Cancel where the box has it, OK on a
// box with OK alone, nothing on a box that must be answered (0).
int escapeCodeOf(int flags)
{
    switch (flags & 0x0F) {
    case os::MbOkOnly:
        return os::MbResultOk;
    case os::MbOkCancel:
    case os::MbYesNoCancel:
    case os::MbRetryCancel:
        return os::MbResultCancel;
    case os::MbAbortRetryIgnore:
    case os::MbYesNo:
        return 0;
    default:  // unknown button bits show OK alone
        return os::MbResultOk;
    }
}

QMessageBox::Icon iconOf(int flags)
{
    switch (flags & 0x70) {
    case os::MbCritical:
        return QMessageBox::Critical;
    case os::MbQuestion:
        return QMessageBox::Question;
    case os::MbExclamation:
        return QMessageBox::Warning;
    case os::MbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// QMessageBox makes the No of a Yes/No box its Esc answer by itself; a box of the
// platform without Cancel cannot be dismissed, so Esc and closing are refused here.
class PlatformMessageBox final : public QMessageBox {
public:
    PlatformMessageBox(QWidget *parent, bool escapable) : QMessageBox(parent), m_escapable(escapable) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!m_escapable && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        if (!m_escapable) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        m_middle = geometry().center();
        fitTitle();
    }
    bool event(QEvent *event) override
    {
        const bool handled = QMessageBox::event(event);
        // The box sizes itself again on a layout request, room for its title included.
        if (event->type() == QEvent::LayoutRequest && isVisible())
            fitTitle();
        return handled;
    }

private:
    // QMessageBox leaves its title 50 pixels beside it, less than a title bar's icon and
    // buttons take: a long title was cut to "...". The box is made wide enough for all of
    // it, up to the screen's width.
    void fitTitle()
    {
        const int wanted = titleBarWidth(*this);
        if (wanted <= width())
            return;
        const int height = layout() && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(wanted) : this->height();
        // Widened about the middle it was shown at: the box stays centred over its owner.
        setFixedSize(wanted, std::max(height, minimumSizeHint().height()));
        move(m_middle - QPoint(width() / 2, this->height() / 2));
    }

    bool m_escapable;
    QPoint m_middle;
};

}  // namespace

QMessageBox *makeMessageBox(const os::MessageRequest &request, QWidget *parent)
{
    const int flags = request.flags;
    const int escapeCode = escapeCodeOf(flags);
    auto *box = new PlatformMessageBox(parent, escapeCode != 0);
    box->setProperty(kCodeProperty, escapeCode);
    box->setWindowTitle(request.title.isEmpty() ? os::programTitle() : request.title);
    box->setTextFormat(Qt::PlainText);  // a message is text, whatever characters it holds
    box->setText(request.text);
    box->setIcon(iconOf(flags));
    // Every box is laid out as the program is, icon at the right and the buttons from the
    // right, whatever the flags; the reading flag is the text's own direction.
    box->setLayoutDirection(Qt::RightToLeft);

    const int defaultCode = os::defaultAnswer(flags);
    for (const ButtonSpec &entry : buttonsOf(flags)) {
        QPushButton *button = box->addButton(entry.button);
        button->setText(QString::fromUtf8(entry.caption));
        button->setProperty(kCodeProperty, entry.code);
        if (entry.code == defaultCode)
            box->setDefaultButton(button);
        if (entry.code == escapeCode)
            box->setEscapeButton(button);
    }

    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        // Without right-to-left reading a text reads in the direction of its first letters
        // (a message of the database in Latin letters reads from the left).
        const bool rtl = (flags & os::MbRtlReading) || request.text.isRightToLeft();
        label->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // Right alignment is the physical right edge, whatever the reading order.
        if (flags & os::MbRightAlign)
            label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
    return box;
}

int messageBoxResult(const QMessageBox &box)
{
    if (const QAbstractButton *clicked = box.clickedButton()) {
        const QVariant code = clicked->property(kCodeProperty);
        if (code.isValid())
            return code.toInt();
    }
    return box.property(kCodeProperty).toInt();
}

QWidget *messageBoxOwner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // Nothing active (the program's window behind another program's): the main window, so
    // the box still opens over the program.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return nullptr;
}

int QtMessageBoxes::show(const os::MessageRequest &request)
{
    QWidget *parent = messageBoxOwner();
    // Watched rather than owned: a parent window closed under the box takes it down.
    QPointer<QMessageBox> box = makeMessageBox(request, parent);
    box->exec();
    // A box taken down without an answer (the program quitting under it) answers as Enter
    // would have.
    const int result = box ? messageBoxResult(*box) : 0;
    delete box.data();
    return result != 0 ? result : os::defaultAnswer(request.flags);
}

QString QtInputBoxes::ask(const os::InputRequest &request)
{
    QPointer<QInputDialog> box = new QInputDialog(messageBoxOwner());
    box->setLayoutDirection(Qt::RightToLeft);
    box->setWindowTitle(request.title.isEmpty() ? os::programTitle() : request.title);
    box->setLabelText(request.prompt);
    box->setTextValue(request.defaultText);
    box->setOkButtonText(QStringLiteral("تاييد"));
    box->setCancelButtonText(QStringLiteral("انصراف"));
    const bool accepted = box->exec() == QDialog::Accepted;
    const QString text = box && accepted ? box->textValue() : QString();
    delete box.data();
    return text;
}

void installQtMessageBoxes()
{
    static QtMessageBoxes handler;
    os::setMessageBoxHandler(&handler);
    static QtInputBoxes inputs;
    os::setInputBoxHandler(&inputs);
}

}  // namespace vemak::datalib
