/*
 * Builds the filter dialog around the library's filter control and, while it is shown for a view,
 * a data view over the user's saved filters. Showing the dialog runs Form_Load, which rebuilds
 * that data view for the filtered view's ID and binds its fields to hidden editors. Hiding or
 * destroying it runs Form_Unload, which undoes the manifest tuning and releases the data view. The
 * add and update buttons copy the control's current filter text into a new or the current row and
 * save it, and a double click hands a listed row's stored filter back to the control.
 */
#include "dataview/frmFilter.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/FilterControl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::dataview {

frmFilter::frmFilter(datalib::FilterControl &filterCtrl, QWidget *parent)
    : datalib::ScreenDialog(parent), m_filterCtrl(&filterCtrl)
{
    setObjectName(QStringLiteral("frmFilter"));
    setWindowTitle(QStringLiteral("فيلتر"));
    setLayoutDirection(Qt::RightToLeft);

    fraFilter = new QGroupBox(QStringLiteral(" نام فيلتر "), this);
    fraFilter->setObjectName(QStringLiteral("fraFilter"));
    picGrid = new QWidget(fraFilter);
    picGrid->setObjectName(QStringLiteral("picGrid"));
    picGrid->setMinimumHeight(120);
    picDetails = new QWidget(fraFilter);
    picDetails->setObjectName(QStringLiteral("picDetails"));
    txtName = new QLineEdit(picDetails);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtFilterClip = new QLineEdit(picDetails);
    txtFilterClip->setObjectName(QStringLiteral("txtFilterClip"));
    auto *detailsLayout = new QVBoxLayout(picDetails);
    detailsLayout->addWidget(txtName);
    detailsLayout->addWidget(txtFilterClip);
    txtFilterName = new QLineEdit(fraFilter);
    txtFilterName->setObjectName(QStringLiteral("txtFilterName"));
    cmdAddFilter = new QPushButton(QStringLiteral("فيلتر جديد"), fraFilter);
    cmdAddFilter->setObjectName(QStringLiteral("cmdAddFilter"));
    cmdUpdateFilter = new QPushButton(QStringLiteral("تصحيح فيلتر"), fraFilter);
    cmdUpdateFilter->setObjectName(QStringLiteral("cmdUpdateFilter"));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(txtFilterName, 1);
    nameRow->addWidget(cmdAddFilter);
    nameRow->addWidget(cmdUpdateFilter);
    auto *frameLayout = new QVBoxLayout(fraFilter);
    frameLayout->addWidget(picGrid, 1);
    frameLayout->addWidget(picDetails);
    frameLayout->addLayout(nameRow);

    picFilter = new QWidget(this);
    picFilter->setObjectName(QStringLiteral("picFilter"));
    picFilter->setMinimumHeight(120);
    cmdFilter = new QPushButton(QStringLiteral("فيلتر"), this);
    cmdFilter->setObjectName(QStringLiteral("cmdFilter"));
    cmdUnfilter = new QPushButton(QStringLiteral("لغو فيلتر"), this);
    cmdUnfilter->setObjectName(QStringLiteral("cmdUnfilter"));
    cmdCancel = new QPushButton(QStringLiteral("لغو"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Auto-default is turned off so pressing Enter in a text box clicks none of these buttons.
    for (QPushButton *b : {cmdAddFilter, cmdUpdateFilter, cmdFilter, cmdUnfilter, cmdCancel})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdFilter);
    buttons->addWidget(cmdUnfilter);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraFilter, 1);
    layout->addWidget(picFilter, 1);
    layout->addLayout(buttons);
    resize(560, 440);

    connect(cmdAddFilter, &QPushButton::clicked, this, &frmFilter::cmdAddFilter_Click);
    connect(cmdUpdateFilter, &QPushButton::clicked, this, &frmFilter::cmdUpdateFilter_Click);
    // The control is held by a guarded pointer, so these checks keep a click harmless once it is
    // gone.
    connect(cmdFilter, &QPushButton::clicked, this, [this] {
        if (m_filterCtrl)
            m_filterCtrl->DoFilter();
    });
    connect(cmdUnfilter, &QPushButton::clicked, this, [this] {
        if (m_filterCtrl)
            m_filterCtrl->UnFilter();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

frmFilter::~frmFilter()
{
    // Releases the saved-filter view and rolls back the tuning even when the form is destroyed
    // while still shown.
    Form_Unload();
}

void frmFilter::setVisible(bool visible)
{
    // Load and unload run only on a real change of visibility, so a repeated show does not rebuild
    // the list; loading comes before the base call so the list is filled before the window
    // appears, unloading after it so the window is already hidden.
    const bool was = isVisible();
    if (visible && !was)
        Form_Load();
    datalib::ScreenDialog::setVisible(visible);
    if (!visible && was)
        Form_Unload();
}

void frmFilter::Form_Load()
{
    // Made at start-up with no view being filtered: nothing to list.
    if (!m_filterCtrl || !m_filterCtrl->DataView() || !core::session().gConnection)
        return;
    // Drops any view left from an earlier showing before a new one is built, so two never exist at
    // once.
    Form_Unload();
    // The detail editors stay hidden: they only carry the current row's Name and FilterClip for
    // the buttons and the double click.
    picDetails->hide();
    const QString viewId = m_filterCtrl->DataView()->ID();
    m_dv = NewXDataView(*core::session().gConnection);
    m_dv->Init(picGrid, picDetails, nullptr, nullptr, 15);
    m_grdFilters = m_dv->Grid();
    connect(m_grdFilters, &datalib::FlexGrid::DblClick, this, &frmFilter::grdFilters_DblClick);
    m_dv->setTableName(QStringLiteral("tFilterName"));
    // The two placeholders take the user and the view ID in that order.
    m_dv->setSQLWhere(QStringLiteral("tFilterName.UserID = ? AND tFilterName.DataViewID = ?"),
                      {core::session().gUserID, viewId});
    m_dv->Fields().Add(QStringLiteral("FilterNameSN"), QString(), 1).setDefaultValue(dbvalue::fromDecimal(core::session().gIdentifier));
    // Titled as the frame that holds the list.
    m_dv->Fields().Add(QStringLiteral("Name"), txtName).setCaption(QStringLiteral("نام فيلتر"));
    m_dv->Fields().Add(QStringLiteral("UserID"), QString(), 1);
    m_dv->Fields().Add(QStringLiteral("DataViewID"), QString(), 1);
    m_dv->Fields().Add(QStringLiteral("FilterClip"), txtFilterClip, 1);
    // Keeps the editable name box in step with the row the list moves to, so the update button
    // starts from the shown name; a row without a Name empties it.
    connect(m_dv.get(), &CXDataView::FillDetailsWithData, this, [this](const FieldValues &aClip, bool) {
        txtFilterName->setText(aClip.contains(QStringLiteral("Name")) ? aClip(QStringLiteral("Name")).toString() : QString());
    });
    connect(m_dv.get(), &CXDataView::AfterCommandClick, this, [this](int) { m_manifest.ChangeCtlContainer_DataView(this); });
    m_dv->Refresh(false, false);
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    m_manifest.ChangeCtlContainer(this, true);
}

void frmFilter::Form_Unload()
{
    // Undoes the manifest changes first, then lets the data view finish with Done before it is
    // destroyed; with no view this only rolls back.
    m_manifest.RollbackTuning(this);
    if (m_dv) {
        m_dv->Done();
        m_dv.reset();
    }
}

void frmFilter::grdFilters_DblClick()
{
    if (!m_grdFilters || !m_filterCtrl || !m_dv)
        return;
    const int row = m_grdFilters->Row();
    // Only data rows count: a double click on the header rows or past the last row leaves the
    // editor as it is. The values come from the hidden editors the data view fills for the current
    // row.
    if (row >= m_grdFilters->FixedRows() && row < m_grdFilters->Rows())
        m_filterCtrl->setFilterClip(txtFilterClip->text(), txtName->text());
}

void frmFilter::cmdAddFilter_Click()
{
    const QString name = txtFilterName->text().trimmed();
    const QString clip = m_filterCtrl ? m_filterCtrl->FilterClip() : QString();
    // With no control the clip is empty, so this check returns before the control's DataView is
    // dereferenced.
    if (name.isEmpty() || clip.isEmpty() || !m_dv || !m_filterCtrl->DataView())
        return;
    // If a new row cannot be started there is nothing to fill.
    if (!m_dv->AddNew())
        return;
    m_dv->Fields()(QStringLiteral("Name")).setValue(name);
    m_dv->Fields()(QStringLiteral("UserID")).setValue(core::session().gUserID);
    m_dv->Fields()(QStringLiteral("DataViewID")).setValue(m_filterCtrl->DataView()->ID());
    m_dv->Fields()(QStringLiteral("FilterClip")).setValue(clip);
    // The detail panel is hidden: a row the server refused cannot be mended, so it goes.
    if (!m_dv->Save())
        m_dv->DataView().engine().Abort();
}

void frmFilter::cmdUpdateFilter_Click()
{
    const QString name = txtFilterName->text().trimmed();
    const QString clip = m_filterCtrl ? m_filterCtrl->FilterClip() : QString();
    if (name.isEmpty() || clip.isEmpty() || !m_dv)
        return;
    // With no saved filter shown there is nothing to change.
    if (!m_dv->DataView().engine().hasStoredCurrentRow() || !m_dv->Edit())
        return;
    m_dv->Fields()(QStringLiteral("Name")).setValue(name);
    m_dv->Fields()(QStringLiteral("FilterClip")).setValue(clip);
    // As with adding, a refused save is aborted so nothing half-changed is left in the list.
    if (!m_dv->Save())
        m_dv->DataView().engine().Abort();
}

std::unique_ptr<frmFilter> registerFilterForm(QWidget *parent)
{
    // The system object's filter control must exist before the form, since the form keeps a
    // reference to it.
    datalib::SystemObject *system = core::session().gTemplate.get();
    if (!system)
        throw datalib::LibraryError(QStringLiteral("سيستم كتابخانه داده ساخته نشده است"));
    datalib::FilterControl &ctl = system->FilterCtrl();
    auto form = std::make_unique<frmFilter>(ctl, parent);
    // The control is told both where to draw its editor and which form to show; the returned
    // pointer owns the form.
    ctl.setFilterPictureBox(form->picFilter);
    ctl.setFilterForm(form.get());
    return form;
}

}  // namespace vemak::dataview
