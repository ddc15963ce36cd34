/*
 * Builds the grid print's design dialog: two white framed boxes stacked above a row of two
 * buttons, with Tahoma fonts set once the widgets exist. The report control comes in through
 * setReportCtrl and is held by a guarded pointer, so it reads as null once the control is
 * destroyed. The re-design button asks the control to restart and does nothing when none is set;
 * the other button closes the dialog.
 */
#include "dataview/frmDesign.h"

#include "core/ui/FormHelpers.h"
#include "platform/datalib/ui/GridReportCtrl.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::dataview {

namespace {

// Makes a boxed frame that paints its own white background, so whatever is drawn into it sits on
// white; autoFillBackground is needed for the palette's Window colour to be painted at all.
QWidget *pictureBox(QWidget *parent, const QString &name, int minimumHeight)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    box->setPalette(palette);
    box->setMinimumHeight(minimumHeight);
    return box;
}

}  // namespace

frmDesign::frmDesign(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDesign"));
    setWindowTitle(QStringLiteral("طراحي"));
    setLayoutDirection(Qt::RightToLeft);

    auto *layout = new QVBoxLayout(this);
    picHeader = pictureBox(this, QStringLiteral("picHeader"), 40);
    picDetail = pictureBox(this, QStringLiteral("picDetail"), 40);
    layout->addWidget(picHeader);
    layout->addWidget(picDetail);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    cmdReDesign = new QPushButton(QStringLiteral("طراحي مجدد"), this);
    cmdReDesign->setObjectName(QStringLiteral("cmdReDesign"));
    cmdCancel = new QPushButton(QStringLiteral("بازگشت"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdReDesign);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(640, 220);

    connect(cmdReDesign, &QPushButton::clicked, this, &frmDesign::cmdReDesign_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
    // Called last so the fonts reach every child made above.
    Form_Load();
}

frmDesign::~frmDesign() = default;

void frmDesign::Form_Load()
{
    core::SetFormFonts(this, QStringLiteral("Tahoma"), QStringLiteral("Tahoma"), QStringLiteral("Tahoma"));
}

void frmDesign::setReportCtrl(datalib::GridReportCtrl *ctrl)
{
    m_reportCtrl = ctrl;
}

datalib::GridReportCtrl *frmDesign::reportCtrl() const
{
    return m_reportCtrl;
}

void frmDesign::cmdReDesign_Click()
{
    if (m_reportCtrl)
        m_reportCtrl->Restart();
}

}  // namespace vemak::dataview
