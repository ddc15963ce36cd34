/*
 * Builds the opinions screen on the shared slow-moving-goods decision base. The constructor adds
 * the show-closed box. Form_Load builds the rows view, which is joined to the warehouse names,
 * filters it by the session user and builds the opinions before the single first read. The box's
 * click rebuilds that filter and reads the rows again, but not while the form is loading.
 * rowEditable allows an edit only when the row carries a KalaRakedHaSn whose notice noticeIsFinal
 * does not report as final.
 */
#include "planning/Frm_KalaRaked_TaeenTaklifNew_NotStarter.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QTabWidget>

namespace vemak::planning {

Frm_KalaRaked_TaeenTaklifNew_NotStarter::Frm_KalaRaked_TaeenTaklifNew_NotStarter()
    : KalaRakedDecision("Frm_KalaRaked_TaeenTaklifNew_NotStarter", QStringLiteral("اعلام نظر كالاهاي راكد"))
{
    // Created in the constructor so the box exists before Form_Load, whose filter reads its state.
    chkShowClosed = core::named<QCheckBox>(this, "chkShowClosed", QStringLiteral("نمايش اطلاعات بسته شده"));
    layOut(chkShowClosed);
    connect(chkShowClosed, &QCheckBox::clicked, this, [this] { chkShowClosed_Click(); });
}

Frm_KalaRaked_TaeenTaklifNew_NotStarter::~Frm_KalaRaked_TaeenTaklifNew_NotStarter()
{
    // Unloading runs again when the object is destroyed, so the base's views are released even
    // when the screen was never closed normally.
    Form_Unload();
}

void Frm_KalaRaked_TaeenTaklifNew_NotStarter::Form_Load()
{
    core::CenterForm(this);
    readRoles();
    // While this is set, a click on the box only rebuilds the filter; the rows are read once, at
    // the end of loading.
    m_loading = true;

    dataview::CXDataView &rows = makeRowView();
    // The joined view supplies the VemakName column that is added just below, so every goods row
    // shows its warehouse name.
    rows.AddJoin(QStringLiteral("aKalaRakedHA"), 1, QStringLiteral("V_akalaRaked_Vemak"), QStringLiteral("KalaRakedID"), QStringLiteral("aKalaRakedSn"));
    rows.setSQLOrderBy(QStringLiteral("aKalaRakedHA.KalaRakedHaSn"));
    datalib::DataViewFields &rf = rows.Fields();
    rf.Add(QStringLiteral("V_akalaRaked_Vemak.VemakName as VemakName")).setCaption(QStringLiteral("نام وماک"));
    addRowFields(rf, false);
    // The filter is set before the first Refresh, so even the first read returns only the user's
    // rows.
    setRowFilter();

    buildOpinions();
    rows.Refresh(false, false);
    m_loading = false;

    // The screen opens on the second tab.
    SSTab1->setCurrentIndex(1);
    setTahomaFonts();
    tuneFrames();
}

// A row qualifies through either of two conditions. In the first, an opinion on it with Status 4
// is forwarded to an access row of the user. In the second, an opinion's own access row belongs to
// the user. Both placeholders take the same user id. The RIGHT OUTER JOIN keeps rows that have no
// opinion, but their null user ids fail both tests. The tail closes the OR's parenthesis and the
// IN subquery, and it always adds the NotIsRaked test. The CloseRecord test is added only while
// the box is unticked.
void Frm_KalaRaked_TaeenTaklifNew_NotStarter::setRowFilter()
{
    const qint32 user = core::session().gUserID;
    const QString tail = chkShowClosed->isChecked() ? QStringLiteral(")) And NotIsRaked <> 1") : QStringLiteral(")) And CloseRecord <> 4 And NotIsRaked <> 1");
    Dv_D->setSQLWhere(QStringLiteral("aKalaRakedHA.KalaRakedHaSn IN(SELECT    aKalaRakedHa.KalaRakedHaSn "
                                     "FROM      akalaRaked_Nazariyat INNER JOIN "
                                     "akalaRaked_Access ON akalaRaked_Nazariyat.kalaRaked_AccessSn = akalaRaked_Access.akalaRaked_AccessSn INNER JOIN "
                                     "akalaRaked_Access akalaRaked_Access_1 ON "
                                     "akalaRaked_Nazariyat.kalaRaked_AccessSn_Forward = akalaRaked_Access_1.akalaRaked_AccessSn RIGHT OUTER JOIN "
                                     "aKalaRakedHa ON akalaRaked_Nazariyat.KalaRakedHaSn = aKalaRakedHa.KalaRakedHaSn "
                                     "Where (akalaRaked_Access_1.UserID = ?"
                                     " And akalaRaked_Nazariyat.Status = 4 ) "
                                     "OR (akalaRaked_Access.UserId = ?") +
                          tail,
                      {user, user});
}

void Frm_KalaRaked_TaeenTaklifNew_NotStarter::chkShowClosed_Click()
{
    // A click that arrives before makeRowView has created the rows view has nothing to filter.
    if (!Dv_D)
        return;
    setRowFilter();
    // The filter is kept current even while loading; only the read is put off until Form_Load's
    // own Refresh.
    if (!m_loading)
        Dv_D->Refresh(false, false);
}

bool Frm_KalaRaked_TaeenTaklifNew_NotStarter::rowEditable(const datalib::FieldValues &row)
{
    // A row without the key gives a null QVariant, and a null key makes the row read only.
    const QVariant key = row.contains(QStringLiteral("KalaRakedHaSn")) ? row.value(QStringLiteral("KalaRakedHaSn")) : QVariant();
    return !dbvalue::isNull(key) && !noticeIsFinal(key);
}

}  // namespace vemak::planning
