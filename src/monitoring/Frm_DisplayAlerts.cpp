/*
 * Runs the alerts window: a tree view over an AlertTreeModel, a refresh button and a label showing
 * when the list was last read. Refresh runs kStatement for the user over the span from the year's
 * first day to today and hands the rows to the model. It then selects the first top-level row and
 * calls Fg_Click, which loads a node's children at most once. A double click opens or raises the
 * stage screen named by the node. The viewport's event filter keeps the tree's tooltip set to the
 * selected row, and resizeEvent places the widgets from twip offsets.
 */
#include "monitoring/Frm_DisplayAlerts.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/ScreenRegistry.h"
#include "monitoring/AlertTreeModel.h"
#include "permits/MojavezStageScreen.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Connection.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"

#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolTip>
#include <QTreeView>

namespace vemak::monitoring {

// The three placeholders take, in order, the user ID, the year's first day and today.
const QString Frm_DisplayAlerts::kStatement = QStringLiteral("Exec dbo.GetAlertMojavez ?,?,?");

namespace {

// Twips of the layout at 15 to a pixel.
constexpr int alertPixels(int twips)
{
    // Integer division truncates, so 300 twips give 20 px but 1000 give 66.
    return twips / 15;
}

// The short form's date as yy/mm/dd, whatever the length of its year.
QString alertLabelDate(const QString &today)
{
    // Only the last six characters are used, so "14030512" becomes "030512" and then "03/05/12".
    const QString d = today.right(6);
    return d.left(2) + u'/' + d.mid(2, 2) + u'/' + d.mid(4, 2);
}

}  // namespace

Frm_DisplayAlerts::Frm_DisplayAlerts() : ScreenBase("Frm_DisplayAlerts", QStringLiteral("هشدارها"))
{
    setHelpTopic(QStringLiteral("Html\\Alarms.htm"));
    Fg = core::named<QTreeView>(this, "Fg");
    Fg->setHeaderHidden(true);
    Fg->setUniformRowHeights(true);
    Fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Fg->setExpandsOnDoubleClick(false);
    // Mouse tracking is needed so the filtered viewport gets moves with no button held, which keep
    // the tooltip current.
    Fg->setMouseTracking(true);
    Fg->viewport()->installEventFilter(this);
    m_model = new AlertTreeModel(this);
    m_model->setPictures(style()->standardIcon(QStyle::SP_DirIcon), style()->standardIcon(QStyle::SP_MessageBoxWarning),
                         style()->standardIcon(QStyle::SP_FileLinkIcon));
    Fg->setModel(m_model);
    Fg->header()->setStretchLastSection(true);
    CmdUpdate = core::named<QPushButton>(this, "CmdUpdate");
    CmdUpdate->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    CmdUpdate->setToolTip(QStringLiteral("بروزرساني  هشدارها"));
    CmdUpdate->setFixedSize(32, 32);
    lblDateTime = core::named<QLabel>(this, "lblDateTime");
    resize(360, 420);
    connect(CmdUpdate, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(Fg, &QTreeView::clicked, this, [this] { Fg_Click(); });
    connect(Fg, &QTreeView::doubleClicked, this, [this] { Fg_DblClick(); });
}

Frm_DisplayAlerts::~Frm_DisplayAlerts()
{
    // The screen's unload steps run when the window is destroyed.
    Form_Unload();
}

void Frm_DisplayAlerts::Form_Load()
{
    // Inside an MDI area the sub window is the one placed at the corner, not the widget inside it.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->move(0, 0);
    else
        move(0, 0);
    Refresh();
    setTahomaFonts();
    tuneFrames();
}

void Frm_DisplayAlerts::Refresh()
{
    const core::SessionState &s = core::session();
    const QString today = core::TodayShamsi();
    lblDateTime->setText(QStringLiteral(" آخرين زمان بازخواني : مورخه : ") + alertLabelDate(today) + QStringLiteral(" - ساعت : ") +
                         os::clock().now().time().toString(QStringLiteral("HH:mm:ss")));
    lblDateTime->adjustSize();
    // The counter goes up before the query, so a failed call is counted too.
    ++m_refreshes;
    ResultSet rows;
    // On a DbError the message is shown and rows stays empty, so the model gets an empty result
    // and the tree is cleared.
    try {
        core::Hourglass wait;
        // The last four characters of today are replaced, so "14030512" gives "14030101".
        const QString firstDay = today.left(today.size() - 4) + QStringLiteral("0101");
        rows = s.gConnection->Execute(kStatement, {s.gUserID, firstDay, today}).rows();
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRtlReading, windowTitle());
    }
    m_model->setRows(rows);
    // This clears the previous row's name until the next mouse move sets it again.
    Fg->setToolTip(QString());
    if (m_model->rowCount() > 0)
        Fg->setCurrentIndex(m_model->index(0, 0));
    // With no rows the current index is invalid, and Fg_Click returns at once.
    Fg_Click();
    // A null event skips the base handler and only places the widgets again, because adjustSize
    // may have changed the label's width.
    resizeEvent(nullptr);
}

void Frm_DisplayAlerts::Fg_Click()
{
    const QModelIndex node = Fg->currentIndex();
    // A node is loaded only when it reports children and has not been loaded, so repeated clicks
    // cost nothing.
    if (!node.isValid() || m_model->childrenLoaded(node) || m_model->count(node) == 0)
        return;
    core::Hourglass wait;
    m_model->loadChildren(node);
}

void Frm_DisplayAlerts::Fg_DblClick()
{
    const QModelIndex node = Fg->currentIndex();
    const QString form = m_model->value(node, AlertTreeModel::FormName).trimmed();
    if (form != QLatin1String("Frm_MojavezHa_Taeeid") && form != QLatin1String("Frm_MojavezHa_Tasvib"))
        return;
    core::Hourglass wait;
    // The key is spliced into SQL text only if it is 1 to 15 digits with an optional 1 to 3
    // decimals, so "1234.5" narrows the screen and "12;x" opens it unnarrowed.
    static const QRegularExpression decimalKey(QStringLiteral("^[0-9]{1,15}(\\.[0-9]{1,3})?$"));
    const QString key = m_model->value(node, AlertTreeModel::PkTable).trimmed();
    // A screen that is already loaded is not narrowed again; it is only brought forward.
    QWidget *open = core::findLoadedScreen(form);
    if (!open) {
        open = core::createScreen(form);
        // AlertWhere is set before showScreen, while the screen is not yet shown.
        if (auto *stage = qobject_cast<permits::MojavezStageScreen *>(open); stage && decimalKey.match(key).hasMatch())
            stage->AlertWhere = QStringLiteral(" And MojavezSn = ") + key;
        core::showScreen(open);
    } else if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget())) {
        sub->raise();
    }
    core::focusScreen(open);
}

bool Frm_DisplayAlerts::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Fg->viewport()) {
        // The tooltip names the selected row, wherever the pointer is.
        if (event->type() == QEvent::MouseMove && m_model->rowCount() > 0)
            Fg->setToolTip(m_model->value(Fg->currentIndex(), AlertTreeModel::DisplayName));
        // Returning true consumes the event so the view's own tooltip handling never runs, and an
        // empty tooltip hides any text already shown.
        if (event->type() == QEvent::ToolTip) {
            if (Fg->toolTip().isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), Fg->toolTip(), Fg);
            return true;
        }
    }
    return ScreenBase::eventFilter(watched, event);
}

void Frm_DisplayAlerts::resizeEvent(QResizeEvent *event)
{
    if (event)
        ScreenBase::resizeEvent(event);
    const int w = width();
    const int h = height();
    // At 360 by 420 the tree sits at (10, 8) and is 340 by 354; std::max keeps the size from going
    // negative in a very small window.
    Fg->setGeometry(alertPixels(150), alertPixels(120), std::max(0, w - alertPixels(300)), std::max(0, h - alertPixels(1000)));
    // The 32 px button goes 13 px from the right edge and 53 px above the bottom, so at 360 by 420
    // it sits at (315, 367).
    CmdUpdate->move(w - CmdUpdate->width() - alertPixels(200), h - alertPixels(800));
    // The label is centred, moved 33 px left, and placed 3 px below the button's top.
    lblDateTime->move(w / 2 - lblDateTime->width() / 2 - alertPixels(500), CmdUpdate->y() + alertPixels(50));
}

}  // namespace vemak::monitoring
