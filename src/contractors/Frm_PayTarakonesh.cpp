/*
 * Builds the contractor transaction-type screen from two linked views. The upper grid lists
 * aPayTarakonesh with view rights only. The lower grid edits aPayRadifeTarakonesh rows and is made
 * a child of the upper view, so it follows the selected type. Form_Load builds both views before
 * it refreshes the types and loads the row view's lists, and unloadLast drops both pointers.
 */
#include "contractors/Frm_PayTarakonesh.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::contractors {

Frm_PayTarakonesh::Frm_PayTarakonesh() : session::ScreenBase("Frm_PayTarakonesh", QString())
{
    setHelpTopic(QStringLiteral("Html\\Kardex Peimankaran1.htm"));
    PicG = box("PicG");
    PicDG = box("PicDG");
    PicDC = box("PicDC");
    PicDN = box("PicDN");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(PicDC, 1);
    bottom->addWidget(PicDN);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PicG, 1);
    layout->addWidget(PicDG, 1);
    layout->addLayout(bottom);
    resize(640, 520);
}

Frm_PayTarakonesh::~Frm_PayTarakonesh()
{
    Form_Unload();
}

void Frm_PayTarakonesh::Form_Load()
{
    core::CenterForm(this);
    BuildPayTransactionViews();
    BuildPayTransactionRowView();
    // Only the types view is refreshed here; the rows view is its child and follows the selected
    // type.
    m_types->Refresh(false, false);
    loadLists(*m_rows);
    setTahomaFonts();
    tuneFrames();
}

void Frm_PayTarakonesh::BuildPayTransactionViews()
{
    dataview::CXDataView &types = newView();
    m_types = &types;
    // The types view is given only a grid (no details, commands or navigation box) and only the
    // view right.
    types.Init(PicG, nullptr, nullptr, nullptr, 127);
    types.setTableName(QStringLiteral("aPayTarakonesh"));
    types.setAccessRight(session::RightView);
    datalib::DataViewFields &f = types.Fields();
    f.Add(QStringLiteral("payTarakoneshSn"), QString(), core::session().gSNOption);
    for (const char *column : {"dsc", "input", "output", "Olaviyat"})
        f.Add(QString::fromLatin1(column));
}

void Frm_PayTarakonesh::BuildPayTransactionRowView()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &rows = newView();
    m_rows = &rows;
    // The rows view also gets the commands box PicDC and the navigation box PicDN, and its rights
    // come from the user's access to aPayRadifeTarakonesh.
    rows.Init(PicDG, nullptr, PicDC, PicDN, 79);
    rows.setTableName(QStringLiteral("aPayRadifeTarakonesh"));
    rows.setAccessRight(session::GetAccessRight(QStringLiteral("aPayRadifeTarakonesh")));
    rows.setEditInGrid(true);
    datalib::DataViewFields &f = rows.Fields();
    f.Add(QStringLiteral("aPayRadifeTarakoneshSn"), QString(), s.gSNOption);
    f.Add(QStringLiteral("PayTarakoneshID"), QString(), s.gSNOption);
    f.Add(QStringLiteral("TarakoneshID"), QStringLiteral("DataCombo"));
    // Parenting the rows view to the types view ties the lower grid to the row chosen above.
    rows.setParent(m_types);
}

void Frm_PayTarakonesh::unloadLast()
{
    // Cleared at unload so that DvTypes and DvRows return null afterwards.
    m_rows = nullptr;
    m_types = nullptr;
}

}  // namespace vemak::contractors
