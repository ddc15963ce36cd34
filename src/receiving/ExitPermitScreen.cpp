/*
 * Builds the exit-permit screen: a permit tab strip (one permit, all permits) above a command bar
 * and a tab strip for goods rows. Helpers lay out the detail boxes, bind boxes to data-view
 * columns, and limit changes to temporary permits. Event filters on the text boxes switch the
 * keyboard layout when a box gets the focus, and check the exit time and the permit number once
 * the focus has left. m_header and m_rows point at the screen's data views; unloadMore clears
 * them, and the lost-focus checks and stateText test m_header before they use it.
 */
#include "receiving/ExitPermitScreen.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ReportManager.h"
#include "core/ui/FormBuilders.h"
#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/Connection.h"
#include "platform/os/KeyboardLayout.h"
#include "platform/os/MessageBox.h"
#include "receiving/ClockTimeText.h"
#include "receiving/TypedDates.h"
#include "session/Connections.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::receiving {

const QString ExitPermitScreen::kBadExitTime = QStringLiteral("ساعت خروج را صحيح وارد نماييد ##:##");
const QString ExitPermitScreen::kDuplicateNumber = QStringLiteral("شماره سند تكراري است");
const QString ExitPermitScreen::kDateAfterToday = QStringLiteral("تاريخ وارده بزرگتر از تاريخ روز است");
const QString ExitPermitScreen::kFinalState = QStringLiteral("2");
const QString ExitPermitScreen::kNotTemporary = QStringLiteral("اين مجوز خروج نهايي يا باطل شده است و قابل تغيير نيست");

ExitPermitScreen::ExitPermitScreen(const char *objectName, const QString &caption, const QString &helpTopic)
    : ScreenBase(objectName, caption)
{
    setHelpTopic(helpTopic);
    sstParent = core::named<QTabWidget>(this, "sstParent");
    auto *permitTab = new QWidget;
    picDtl_aMojavezKhorooj = box("picDtl_aMojavezKhorooj", permitTab);
    auto *permitLayout = new QVBoxLayout(permitTab);
    permitLayout->addWidget(picDtl_aMojavezKhorooj);
    auto *listTab = new QWidget;
    picGrd_aMojavezKhorooj = box("picGrd_aMojavezKhorooj", listTab);
    m_listTab = new QVBoxLayout(listTab);
    m_listTab->addWidget(picGrd_aMojavezKhorooj, 1);
    sstParent->addTab(permitTab, QStringLiteral("مشاهده مجوز خاص"));
    sstParent->addTab(listTab, QStringLiteral("مشاهده كليه مجوزها"));

    QWidget *d = picDtl_aMojavezKhorooj;
    m_detailGrid = new QGridLayout(d);
    txtShomareh = core::named<QLineEdit>(d, "txtShomareh");
    txtDate = core::named<QLineEdit>(d, "txtDate");
    fraVaziyat = core::optionFrame(d, "fraVaziyat", QStringLiteral("وضعيت"));
    opnVaziyat1 = core::addOption(fraVaziyat, "opnVaziyat1", QStringLiteral("موقت"));
    opnVaziyat4 = core::addOption(fraVaziyat, "opnVaziyat4", QStringLiteral("نهايي"));
    txtNameRanandeh = core::named<QLineEdit>(d, "txtNameRanandeh");
    txtShomarehGovahinameh = core::named<QLineEdit>(d, "txtShomarehGovahinameh");
    txtShomarehMashin = core::named<QLineEdit>(d, "txtShomarehMashin");
    txtBongaheBarbari = core::named<QLineEdit>(d, "txtBongaheBarbari");
    txtMaghsad = core::named<QLineEdit>(d, "txtMaghsad");
    txtMaghsad->setMaxLength(50);
    txtTimeKhorooj = core::named<QLineEdit>(d, "txtTimeKhorooj");
    lblTimeHint = core::named<QLabel>(d, "lblTimeHint", QStringLiteral("##:##"));
    txtTozih = core::named<QLineEdit>(d, "txtTozih");
    txtTozih->setMaxLength(50);
    txtMojavezSN = core::named<QLineEdit>(d, "txtMojavezSN");
    // The hidden box holds the shown permit's key, which shownKey and printPermit read.
    txtMojavezSN->setVisible(false);

    sstChild = core::named<QTabWidget>(this, "sstChild");
    auto *rowTab = new QWidget;
    picDtl_aRadifeMojavez = box("picDtl_aRadifeMojavez", rowTab);
    txtRadifeMojavezSN = core::named<QLineEdit>(picDtl_aRadifeMojavez, "txtRadifeMojavezSN");
    auto *rowLayout = new QVBoxLayout(rowTab);
    rowLayout->addWidget(picDtl_aRadifeMojavez);
    rowLayout->addStretch();
    auto *rowsTab = new QWidget;
    picGrd_aRadifeMojavez = box("picGrd_aRadifeMojavez", rowsTab);
    picNavigationCh = box("picNavigationCh", rowsTab);
    auto *rowsLayout = new QVBoxLayout(rowsTab);
    rowsLayout->addWidget(picGrd_aRadifeMojavez, 1);
    rowsLayout->addWidget(picNavigationCh);
    sstChild->addTab(rowTab, QStringLiteral("تغيير"));
    sstChild->addTab(rowsTab, QStringLiteral("مشاهده"));

    picCommandsPa = box("picCommandsPa");
    picNavigationPa = box("picNavigationPa");
    m_commands = new QHBoxLayout;
    m_commands->addWidget(picCommandsPa, 1);
    m_commands->addWidget(picNavigationPa);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstParent, 3);
    layout->addLayout(m_commands);
    layout->addWidget(sstChild, 2);
    resize(940, 680);

    // The six free-text boxes switch to the Persian layout when they get the focus; the time and
    // number boxes are filtered for the reasons given in eventFilter.
    for (QLineEdit *persian : {txtMaghsad, txtNameRanandeh, txtBongaheBarbari, txtShomarehGovahinameh, txtShomarehMashin, txtTozih})
        persian->installEventFilter(this);
    txtTimeKhorooj->installEventFilter(this);
    txtShomareh->installEventFilter(this);
}

void ExitPermitScreen::place(int row, int column, const QString &caption, QWidget *control)
{
    // Each logical column takes two grid columns, caption then control: for column 1, the caption
    // goes in grid column 2 and the control in grid column 3.
    QWidget *d = picDtl_aMojavezKhorooj;
    if (!caption.isEmpty())
        m_detailGrid->addWidget(new QLabel(caption, d), row, column * 2);
    m_detailGrid->addWidget(control, row, column * 2 + 1);
}

void ExitPermitScreen::addTravelFields(datalib::DataViewFields &fields)
{
    fields.Add(QStringLiteral("Maghsad"), txtMaghsad);
    fields.Add(QStringLiteral("NameRanandeh"), txtNameRanandeh);
    fields.Add(QStringLiteral("ShomarehGovahinameh"), txtShomarehGovahinameh);
    fields.Add(QStringLiteral("ShomarehMashin"), txtShomarehMashin);
    fields.Add(QStringLiteral("BongaheBarbari"), txtBongaheBarbari);
}

void ExitPermitScreen::addClosingFields(datalib::DataViewFields &fields, int descriptionOption)
{
    // A new permit's exit time starts as ":"; the lost-focus check accepts only a full hh:mm.
    fields.Add(QStringLiteral("TimeKhorooj"), txtTimeKhorooj).setDefaultValue(QStringLiteral(":"));
    fields.Add(QStringLiteral("Tozih"), txtTozih, descriptionOption);
    // Two options whose values start at 1: temporary 1, final 2.
    datalib::DvField &state = fields.Add(QStringLiteral("Vaziyat"), fraVaziyat);
    state.setOptionBase(1);
    state.setDefaultValue(1);
}

void ExitPermitScreen::holdToTemporaryPermits(dataview::CXDataView &header, dataview::CXDataView *rows)
{
    // The header may be edited or deleted only while its Vaziyat is 1; in any other state the
    // guard answers with kNotTemporary.
    header.setStateGuard(
        datalib::RowStateGuard::editAndDeleteIn(QStringLiteral("Vaziyat"),
            datalib::StateSet::only({1}),
            kNotTemporary));
    if (!rows)
        return;
    rows->setStoreHook([](const datalib::StoreHookCall &call) {
        // The value before the change names the permit the row belonged to; a new row has none, so
        // the written value is used instead.
        QVariant permit = call.beforeValue(QStringLiteral("MojavezID"));
        if (dbvalue::isNull(permit))
            permit = call.writtenValue(QStringLiteral("MojavezID"));
        // The parent's state is read again from aMojavezKhorooj by its key, not taken from what
        // the screen shows.
        const datalib::Recordset stored = core::session().gConnection->readForUpdate(
            QStringLiteral("aMojavezKhorooj"), QStringLiteral("Vaziyat"), QStringLiteral("MojavezSN = ?"), {permit});
        // A permit that is no longer found, or whose stored Vaziyat is not 1, throws DbError with
        // kNotTemporary.
        if (stored.eof() || dbvalue::toText(stored.value(0)).trimmed() != u"1")
            throw DbError(kNotTemporary);
    });
}

bool ExitPermitScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The time box gets the English layout, the number box keeps whatever layout is active,
        // and every other filtered box gets Persian.
        if (watched == txtTimeKhorooj)
            os::SetEnglishKeyboard();
        else if (watched != txtShomareh)
            os::SetPersianKeyboard();
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the window (another window, a menu) is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The check runs once the focus has moved, as a box's lost-focus handler does: putting
        // the focus back while it is still leaving would leave it again.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtTimeKhorooj)
                QMetaObject::invokeMethod(this, [this] { txtTimeKhorooj_LostFocus(); }, Qt::QueuedConnection);
            else if (watched == txtShomareh)
                QMetaObject::invokeMethod(this, [this] { txtShomareh_LostFocus(); }, Qt::QueuedConnection);
        }
    }
    return ScreenBase::eventFilter(watched, event);
}

void ExitPermitScreen::txtTimeKhorooj_LostFocus()
{
    // A disabled or read-only box is not checked, so browsing a permit raises no message.
    if (!txtTimeKhorooj->isEnabled() || txtTimeKhorooj->isReadOnly())
        return;
    // For example, 07-30 passes and becomes 07:30, while 7:30 (four characters) and 24:10 are
    // refused.
    if (const std::optional<QString> time = typedClockTime(txtTimeKhorooj->text())) {
        if (*time != txtTimeKhorooj->text()) {
            // Through the bound field, so the stored value is the rewritten text.
            if (m_header && m_header->State() != 0)
                m_header->Fields()(QStringLiteral("TimeKhorooj")).setValue(*time);
            txtTimeKhorooj->setText(*time);
        }
        return;
    }
    say(kBadExitTime);
    txtTimeKhorooj->setFocus(Qt::OtherFocusReason);
}

void ExitPermitScreen::txtShomareh_LostFocus()
{
    // The duplicate check runs only in header state 1 and only when a number has been typed.
    if (!m_header || m_header->State() != 1 || txtShomareh->text().isEmpty())
        return;
    if (permitsWithNumber(txtShomareh->text()) <= 0)
        return;
    say(kDuplicateNumber);
    txtShomareh->setFocus(Qt::OtherFocusReason);
}

void ExitPermitScreen::say(const QString &text)
{
    os::messageBox(text, os::MbOkOnly | os::MbDefaultButton2, windowTitle());
}

bool ExitPermitScreen::dateAfterServerToday() const
{
    return typedDateAfterServerToday(txtDate->text());
}

QString ExitPermitScreen::stateText() const
{
    return m_header ? dbvalue::toText((*m_header)(QStringLiteral("Vaziyat"))).trimmed() : QString();
}

QString ExitPermitScreen::shownKey() const
{
    return txtMojavezSN->text().trimmed();
}

void ExitPermitScreen::printPermit(const QString &report, const QString &statement)
{
    // This is called before the key is read, so it applies even when no permit can be printed.
    m_header->IgnoreDefaultAction();
    // A key that does not read as a number, such as an empty box, ends the print here without a
    // message.
    const std::optional<Decimal> permit = Decimal::parse(shownKey());
    if (!permit)
        return;
    // The report base data is prepared first; if there is no report manager, nothing is shown.
    session::InitReportBaseData();
    if (const auto &manager = core::session().gReportMan)
        manager->ShowReport(report, statement, {dbvalue::fromDecimal(*permit)});
}

void ExitPermitScreen::keyPressEvent(QKeyEvent *event)
{
    // F1 is help only on its own: with Ctrl or Alt it is some other key's business.
    if (event->key() == Qt::Key_F1 && (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Ctrl+F1 and Alt+F1 go to QWidget's handler and skip ScreenBase's.
        QWidget::keyPressEvent(event);
        return;
    }
    ScreenBase::keyPressEvent(event);
}

void ExitPermitScreen::unloadMore()
{
    // With the views cleared, a queued lost-focus check that arrives after unloading finds no
    // header and returns.
    m_header = nullptr;
    m_rows = nullptr;
}

}  // namespace vemak::receiving
