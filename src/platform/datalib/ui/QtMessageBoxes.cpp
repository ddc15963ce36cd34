#include "platform/datalib/ui/QtMessageBoxes.h"

#include "platform/datalib/ui/TitleFit.h"
#include "platform/os/ProgramTitle.h"
#include "platform/os/ShownPath.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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

// The lines a box shows as they come; a longer text (a notice naming hundreds of documents)
// keeps its first lines as the message and the others in lists of as many rows that scroll,
// so the box and its buttons stay on a 1366x768 screen and it opens at once: a label lays out
// every line before the box appears, a list only the lines in view. Every list of such a text
// together shows this many rows.
constexpr int kShownLines = 20;
// The message of such a text: its lines up to the heading of what follows (a line ending in a
// colon, with the headings right under it) when one comes this early, else its first line.
constexpr int kHeadingLines = 3;

bool isHeading(const QString &line)
{
    return line.trimmed().endsWith(u':');
}

qsizetype messageLines(const QStringList &lines)
{
    for (qsizetype i = 0; i < std::min<qsizetype>(kHeadingLines, lines.size()); ++i) {
        if (!isHeading(lines[i]))
            continue;
        while (i + 1 < lines.size() && isHeading(lines[i + 1]))
            ++i;
        return i + 1;
    }
    return 1;
}

// A heading of a long text after its message (another notice joined under the first, whose
// heading would otherwise scroll away inside the first list), and the lines it names.
struct LinesSection {
    QString heading;  // empty for the lines right under the message
    QStringList lines;
    int rows = 0;
};

QList<LinesSection> sectionsOf(const QStringList &lines)
{
    QList<LinesSection> sections{LinesSection{}};
    for (const QString &line : lines) {
        if (isHeading(line)) {
            if (!sections.last().lines.isEmpty() || sections.size() == 1)
                sections << LinesSection{line, {}};
            else
                sections.last().heading += u'\n' + line;
        } else {
            sections.last().lines << line;
        }
    }
    if (sections.first().lines.isEmpty())
        sections.removeFirst();
    // The rows are shared out from the shortest list up: a list shorter than its share shows
    // whole and leaves the rest to the longer ones.
    QList<qsizetype> order;
    for (qsizetype i = 0; i < sections.size(); ++i)
        if (!sections[i].lines.isEmpty())
            order << i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return sections[a].lines.size() < sections[b].lines.size(); });
    int left = kShownLines;
    for (qsizetype k = 0; k < order.size(); ++k) {
        LinesSection &section = sections[order[k]];
        const int share = std::max(1, left / int(order.size() - k));
        section.rows = int(std::min<qsizetype>(section.lines.size(), share));
        left = std::max(0, left - section.rows);
    }
    return sections;
}

// Wider than this a line of the list wraps: the box stays within what QMessageBox allows on
// the smallest screen it sizes for.
constexpr int kListWidest = 480;
// A line's width is read from the longest lines by characters only: reading every one of
// thousands would cost more than showing them.
constexpr int kListLinesMeasured = 32;

// The list of a long text's lines after its message, read-only (a clerk may select and copy
// them), reading and aligned as the message is. It is as high as its first rows, whole.
class LinesList final : public QPlainTextEdit {
public:
    LinesList(const QStringList &lines, int rows, bool rtl, bool rightAligned, QWidget *parent)
        : QPlainTextEdit(parent), m_rows(rows)
    {
        setObjectName(QStringLiteral("vemak_msgbox_list"));
        setReadOnly(true);
        setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        QTextOption option = document()->defaultTextOption();
        option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        option.setAlignment(rtl || rightAligned ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft | Qt::AlignAbsolute);
        document()->setDefaultTextOption(option);
        // Measured in the font it shows in, which polishing gives it.
        ensurePolished();
        QList<qsizetype> longest;
        for (qsizetype i = 0; i < lines.size(); ++i)
            longest << i;
        const qsizetype measured = std::min<qsizetype>(kListLinesMeasured, longest.size());
        std::partial_sort(longest.begin(), longest.begin() + measured, longest.end(),
                          [&](qsizetype a, qsizetype b) { return lines[a].size() > lines[b].size(); });
        const QFontMetrics metrics(font());
        int widest = 0;
        for (qsizetype i = 0; i < measured; ++i)
            widest = std::max(widest, metrics.horizontalAdvance(lines[longest[i]]));
        const int margins = 2 * (frameWidth() + int(document()->documentMargin())) + 2;
        const int scrollBar = lines.size() > rows ? verticalScrollBar()->sizeHint().width() : 0;
        setMinimumWidth(std::min(widest + margins + scrollBar, kListWidest));
        // A first height from a row of its longest line (the fonts that stand in for the
        // Persian ones are not the list's own), laid out as the list lays out its rows; made
        // exact by fitWholeRows once the box has given the list its width.
        QTextLayout row(lines.value(longest.value(0)), font());
        row.beginLayout();
        QTextLine line = row.createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(kListWidest);
        const qreal rowHeight = line.height();
        row.endLayout();
        setFixedHeight(int(std::ceil(rows * rowHeight)) + margins);
        setPlainText(lines.join(u'\n'));
    }

    // Makes the list as high as its first rows as laid out at its width, so no part of a
    // row beyond them shows; true when its height changed.
    bool fitWholeRows()
    {
        const QPointF offset = contentOffset();
        qreal bottom = 0;
        int shown = 0;
        for (QTextBlock block = document()->firstBlock(); block.isValid() && shown < m_rows; block = block.next()) {
            const QRectF rect = blockBoundingGeometry(block).translated(offset);
            const int lines = std::max(1, block.layout()->lineCount());
            if (shown > 0 && shown + lines > m_rows)
                break;
            bottom = rect.bottom();
            shown += lines;
        }
        const int wanted = int(std::ceil(bottom)) + 2 * frameWidth();
        if (bottom <= 0 || wanted == height())
            return false;
        setFixedHeight(wanted);
        return true;
    }

protected:
    // A path the message names is set apart by marks that keep it in order beside Persian
    // words; copied out, it is the path the file system knows.
    QMimeData *createMimeDataFromSelection() const override
    {
        const QTextCursor cursor = textCursor();
        auto *data = new QMimeData;
        data->setText(os::plainPaths(toPlainText(), cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()));
        return data;
    }

private:
    int m_rows;
};

// The lists of a long text under its message, each under its own heading, the headings read
// and aligned as the message.
QWidget *linesLists(const QList<LinesSection> &sections, bool rtl, bool rightAligned, const QLabel &message, QWidget *parent)
{
    auto *lists = new QWidget(parent);
    lists->setObjectName(QStringLiteral("vemak_msgbox_lists"));
    auto *column = new QVBoxLayout(lists);
    column->setContentsMargins(0, 0, 0, 0);
    for (const LinesSection &section : sections) {
        if (!section.heading.isEmpty()) {
            auto *heading = new QLabel(section.heading, lists);
            heading->setObjectName(QStringLiteral("vemak_msgbox_heading"));
            heading->setTextFormat(Qt::PlainText);
            heading->setWordWrap(true);
            heading->setLayoutDirection(message.layoutDirection());
            heading->setAlignment(message.alignment());
            heading->setTextInteractionFlags(message.textInteractionFlags());
            column->addWidget(heading);
        }
        if (!section.lines.isEmpty())
            column->addWidget(new LinesList(section.lines, section.rows, rtl, rightAligned, lists));
    }
    return lists;
}

// QMessageBox makes the No of a Yes/No box its Esc answer by itself; a box of the
// platform without Cancel cannot be dismissed, so Esc and closing are refused here.
class PlatformMessageBox final : public QMessageBox {
public:
    PlatformMessageBox(QWidget *parent, bool escapable) : QMessageBox(parent), m_escapable(escapable) {}

    // Under the message, beside the icon; placed again whenever the box made its layout anew.
    void setLinesLists(QWidget *lists)
    {
        m_lists = lists;
        placeLinesLists();
    }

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
        placeLinesLists();
        QMessageBox::showEvent(event);
        m_middle = geometry().center();
        // The rows last: a title that widens the box may unwrap a list's lines.
        fitTitle();
        fitListRows();
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &PlatformMessageBox::copied, Qt::UniqueConnection);
    }
    void hideEvent(QHideEvent *event) override
    {
        disconnect(QGuiApplication::clipboard(), &QClipboard::changed, this, &PlatformMessageBox::copied);
        QMessageBox::hideEvent(event);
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
    void placeLinesLists()
    {
        auto *grid = qobject_cast<QGridLayout *>(layout());
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (!m_lists || !grid || !label || grid->indexOf(m_lists) >= 0 || grid->indexOf(label) < 0)
            return;
        // The message's row holds the icon over two rows: the second, under the message, is free.
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
        grid->addWidget(m_lists, row + 1, column, 1, columns);
    }

    // The lists were sized before the box gave them their width: laid out at it, each is made
    // as high as its rows whole, and the box as high as its layout then is.
    void fitListRows()
    {
        if (!m_lists || !layout())
            return;
        layout()->activate();
        bool changed = false;
        for (LinesList *list : m_lists->findChildren<LinesList *>())
            changed = list->fitWholeRows() || changed;
        if (!changed)
            return;
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : layout()->totalMinimumSize().height();
        setFixedSize(width(), std::max(height, minimumSizeHint().height()));
        move(m_middle - QPoint(width() / 2, this->height() / 2));
    }

    // What a clerk copies out of the box's labels (a selection, or the whole box) carries a
    // path as the file system names it; the lists give it so themselves. Put back once the
    // copy is done, while the box is the one window that takes input.
    void copied(QClipboard::Mode mode)
    {
        if (QApplication::activeModalWidget() != this)
            return;
        const QString text = QGuiApplication::clipboard()->text(mode);
        QString plain;
        for (const QLabel *label : findChildren<QLabel *>()) {
            if (!label->hasSelectedText() || label->textFormat() != Qt::PlainText)
                continue;
            // The label's selection counts its positions as its document does, a line break one.
            QString shown = label->text();
            shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const qsizetype from = label->selectionStart();
            if (QStringView(shown).mid(from, text.size()) == text)
                plain = os::plainPaths(shown, from, text.size());
        }
        if (plain.isEmpty())
            plain = os::plainPaths(text);
        if (plain == text)
            return;
        QTimer::singleShot(0, qApp, [mode, text, plain] {
            QClipboard *clipboard = QGuiApplication::clipboard();
            if (clipboard->text(mode) == text)
                clipboard->setText(plain, mode);
        });
    }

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
    QPointer<QWidget> m_lists;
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
    QStringList lines;
    if (request.text.count(u'\n') >= kShownLines)
        lines = QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    const qsizetype heading = lines.isEmpty() ? 0 : messageLines(lines);
    box->setText(lines.isEmpty() ? request.text : lines.first(heading).join(u'\n'));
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
        // Right alignment is the physical right edge, whatever the reading order. A text read
        // right to left begins each line at the right too: a line that holds only a path, which
        // runs left to right, would otherwise stand alone at the left edge.
        if ((flags & os::MbRightAlign) || rtl)
            label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        if (!lines.isEmpty())
            box->setLinesLists(linesLists(sectionsOf(lines.mid(heading)), rtl, flags & os::MbRightAlign, *label, box));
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
