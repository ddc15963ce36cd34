// The older notice screen frmBarnameh: what it does otherwise than the live screen
// frmBarnameh_New, whose class it is (made with kOlderNoticeScreen). Each function here stands
// where a live handler asks the profile whether it is the older form.

#include "receiving/frmBarnameh_New.h"

#include "core/SessionState.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/os/KeyboardLayout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::receiving {

void frmBarnameh_New::arrangeOlderForm()
{
    // The carrier is typed as text beside its list.
    txtBongaheBarbari->setVisible(true);
    txtBongaheBarbari->setEnabled(true);
    // The header has no internal request, external order or permit, and no dock document is made.
    for (const char *name : {"lbl_sefaresh", "Label4"})
        picDetails->findChild<QLabel *>(QLatin1String(name))->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{Dc_DarkhastNo, Dc_SefareshNo, dcbMojavez})
        w->hide();
    cmdMakeTempDocument->setVisible(false);
    cmdMakeTempDocument->setEnabled(false);
    // The driver, licence, carrier and notes boxes take the Persian keyboard.
    for (QWidget *w : std::initializer_list<QWidget *>{txtNameRanandeh, txtShomarehGovahinameh, txtBongaheBarbari})
        w->installEventFilter(this);
    connect(txtTozih, &QLineEdit::textChanged, this, [] { os::SetPersianKeyboard(); });
    // The goods grid and the sample grid side by side, without the line between them.
    auto *gridsLayout = new QHBoxLayout(picGrid1);
    auto *labColumn = new QVBoxLayout;
    labColumn->addWidget(Label2);
    labColumn->addWidget(picGridaAzmayesh, 1);
    gridsLayout->addWidget(picGridaRadifeBarnameh, 3);
    gridsLayout->addLayout(labColumn, 2);
    picGrid1->findChild<QFrame *>(QStringLiteral("Shape1"))->hide();
}

// The header without request, order, permit and warehouse type; the licence follows the
// driver, and a new notice's entry time starts as ":".
void frmBarnameh_New::buildOlderNoticeView()
{
    dataview::CXDataView &dv = newNoticeView();
    setNoticeFilter(m_fromDate->Value());

    datalib::DataViewFields &f = dv.Fields();
    datalib::DvField &date = addNoticeHead(f);
    f.Add(QStringLiteral("NameRanandeh"), txtNameRanandeh);
    f.Add(QStringLiteral("ShomarehGovahinameh"), txtShomarehGovahinameh);
    addTransportFields(f, date, false).setDefaultValue(QStringLiteral(":"));
    addGateField(f);
    addNoticeTail(f);
    finishNoticeView(dv);
}

// Goods rows of the raw-materials type only, without links, serial, expiry or laboratory
// columns.
void frmBarnameh_New::buildOlderGoodsView()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &dv = newGoodsView();

    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("RadifeBarnamehSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("BarnamehID"), txtBarnamehID1, 1);
    addGoodsFields(f,
                   QStringLiteral(" akala.IsActive = 1 AND aKala.KalaSN  IN (SELECT KalaID FROM aKalaVemak WHERE NoeVemakId = 1.101 AND "
                                  "VemakID = ?)"),
                   {dbvalue::fromDecimal(s.gVemakSN)});
    addAuditFields(f, dv.TableName());
    TxtShDate->hide();
    TxtMDate->hide();
    connectGoodsView(dv);
}

}  // namespace vemak::receiving
