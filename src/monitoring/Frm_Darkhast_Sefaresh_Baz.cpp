/*
 * Shows two pairs of read-only server lists on two tabs, each pair a request list above the goods
 * rows of its current request. The constructor only makes the empty boxes and places them.
 * Form_Load then builds a view into each box: the list through buildRequests, and its rows through
 * buildRows, which links the rows to the list's current request and refreshes the list. The
 * external pair is on the first tab and the internal pair on the second.
 */
#include "monitoring/Frm_Darkhast_Sefaresh_Baz.h"

#include "core/ui/FormHelpers.h"
#include "session/Rights.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::monitoring {

namespace {

// A tab holding a request list above the rows of its current request, each with its command
// bar and navigator under it.
QWidget *pairTab(QWidget *parent, QWidget *listGrid, QWidget *listCommands, QWidget *listNavigator, QWidget *rowsGrid,
                 QWidget *rowsCommands, QWidget *rowsNavigator)
{
    // Reparents the six boxes into one new tab in argument order; the two grids get stretch 1 and
    // the bars 0, so extra height is shared by the grids only.
    auto *tab = new QWidget(parent);
    auto *layout = new QVBoxLayout(tab);
    for (QWidget *w : {listGrid, listCommands, listNavigator, rowsGrid, rowsCommands, rowsNavigator}) {
        w->setParent(tab);
        const bool grid = w == listGrid || w == rowsGrid;
        layout->addWidget(w, grid ? 1 : 0);
    }
    return tab;
}

}  // namespace

Frm_Darkhast_Sefaresh_Baz::Frm_Darkhast_Sefaresh_Baz()
    : session::ScreenBase("Frm_Darkhast_Sefaresh_Baz", QStringLiteral("نمايش درخواستهاي داخلي / خارجي باز"))
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Each Boxes is filled in field order: grid, command bar, navigator.
    m_externalBoxes = {box("Pic_Master_Khareji"), box("PicMC2"), box("PicMN2")};
    m_externalRowBoxes = {box("Pic_Detail_Khareji"), box("PicDC2"), box("PicDN2")};
    m_internalBoxes = {box("Pic_Master_Dakheli"), box("PicMC"), box("PicMN")};
    m_internalRowBoxes = {box("Pic_Detail_Dakheli"), box("PicDC"), box("PicDN")};
    SSTab1->addTab(pairTab(SSTab1, m_externalBoxes.grid, m_externalBoxes.commands, m_externalBoxes.navigator,
                           m_externalRowBoxes.grid, m_externalRowBoxes.commands, m_externalRowBoxes.navigator),
                   QStringLiteral("درخواست خارجي"));
    SSTab1->addTab(pairTab(SSTab1, m_internalBoxes.grid, m_internalBoxes.commands, m_internalBoxes.navigator,
                           m_internalRowBoxes.grid, m_internalRowBoxes.commands, m_internalRowBoxes.navigator),
                   QStringLiteral("درخواست داخلي"));
    // Index 1 is the internal tab, added second, so it is the one shown at opening.
    SSTab1->setCurrentIndex(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    resize(820, 620);
}

// Creates a view over the list table with the rights held on that table's name. It adds the key
// field without a control type and the number as a text box with its caption. It is not refreshed
// here; buildRows does that.
dataview::CXDataView &Frm_Darkhast_Sefaresh_Baz::buildRequests(const Boxes &boxes, const QString &table,
                                                              const QString &keyField, const QString &numberField,
                                                              const QString &numberCaption)
{
    dataview::CXDataView &dv = newView();
    dv.Init(boxes.grid, nullptr, boxes.commands, boxes.navigator, 200);
    dv.setTableName(table);
    dv.setAccessRight(session::GetAccessRight(table));
    datalib::DataViewFields &f = dv.Fields();
    f.Add(keyField, QString(), 1);
    f.Add(numberField, QStringLiteral("TextBox")).setCaption(numberCaption);
    return dv;
}

// Builds the rows view and joins its table to the list's table on linkField equal to requestKey.
// It then makes the view the child of the list on the same pair of fields.
dataview::CXDataView &Frm_Darkhast_Sefaresh_Baz::buildRows(const Boxes &boxes, dataview::CXDataView &requests,
                                                          const QString &table, const QString &linkField,
                                                          const QString &requestKey, const QString &remainderCaption)
{
    dataview::CXDataView &dv = newView();
    dv.Init(boxes.grid, nullptr, boxes.commands, boxes.navigator, 24);
    dv.setTableName(table);
    dv.setAccessRight(session::GetAccessRight(table));
    dv.AddJoin(table, 1, requests.TableName(), linkField, requestKey);
    datalib::DataViewFields &f = dv.Fields();
    f.Add(linkField, QString(), 1);
    f.Add(QStringLiteral("kalacode"), QStringLiteral("textbox")).setCaption(QStringLiteral("كد كالا"));
    f.Add(QStringLiteral("dsc"), QStringLiteral("textbox")).setCaption(QStringLiteral("نام كالا"));
    f.Add(QStringLiteral("tedadtasvib"), QStringLiteral("textbox")).setCaption(QStringLiteral("تعداد تصويبي"));
    f.Add(QStringLiteral("mandeh"), QStringLiteral("textbox")).setCaption(remainderCaption);
    // The list is a server view without a key of its own: the link is named.
    dv.setParent(&requests, requestKey, linkField);
    // The list is first refreshed here, after the rows view has been attached to it.
    requests.Refresh(false, false);
    return dv;
}

void Frm_Darkhast_Sefaresh_Baz::Form_Load()
{
    core::CenterForm(this);
    // Each list is built just before its rows view, since buildRows needs the list and refreshes
    // it. For the internal pair the rows' Darkhastid is matched to the list's darkhastsn; for the
    // external pair both sides are originreqid.
    m_internal = &buildRequests(m_internalBoxes, QStringLiteral("V_Darkhast_Baz_Shomareh"), QStringLiteral("Darkhastsn"),
                                QStringLiteral("darkhastno"), QStringLiteral("شماره درخواست داخلي"));
    m_internalRows = &buildRows(m_internalRowBoxes, *m_internal, QStringLiteral("V_Darkhast_Baz"), QStringLiteral("Darkhastid"),
                                QStringLiteral("darkhastsn"), QStringLiteral("مانده درخواست داخلي"));
    m_external = &buildRequests(m_externalBoxes, QStringLiteral("V_Darkhast_Baz_Khareji_Shomareh"),
                                QStringLiteral("originreqid"), QStringLiteral("originreqno"),
                                QStringLiteral("شماره درخواست خارجي"));
    m_externalRows = &buildRows(m_externalRowBoxes, *m_external, QStringLiteral("V_RadifeDarkhast_Khareji_Baz"),
                                QStringLiteral("originreqid"), QStringLiteral("originreqid"),
                                QStringLiteral("مانده درخواست خارجي"));
    setTahomaFonts();
    tuneFrames();
}

}  // namespace vemak::monitoring
