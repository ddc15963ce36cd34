#include "basedata/GoodsWindow.h"

#include "core/ui/FormBuilders.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vemak::basedata {

GoodsWindow::GoodsWindow(const char *name, const QString &title, const QString &helpTopic) : ScreenBase(name, title)
{
    setHelpTopic(helpTopic, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    picGrd_aKala = core::named<QWidget>(this, "picGrd_aKala");
    picDtl_aKala = core::named<QWidget>(this, "picDtl_aKala");
    picCommands = core::named<QWidget>(this, "picCommands");
    picNavigation = core::named<QWidget>(this, "picNavigation");

    QWidget *d = picDtl_aKala;
    txtKalaCode = core::named<QLineEdit>(d, "txtKalaCode");
    txtDsc = core::named<QLineEdit>(d, "txtDsc");
    txtMoshakhasat = core::named<QLineEdit>(d, "txtMoshakhasat");
    dcbVahedeSanjeshID = core::named<datalib::DataCombo>(d, "dcbVahedeSanjeshID");
    dcbNoeKalaID = core::named<datalib::DataCombo>(d, "dcbNoeKalaID");
    dcbGorooheKalaID = core::named<datalib::DataCombo>(d, "dcbGorooheKalaID");
    dcbNoeMahsoolID = core::named<datalib::DataCombo>(d, "dcbNoeMahsoolID");
    txtvazn = core::named<QLineEdit>(d, "txtvazn");
    txthajm = core::named<QLineEdit>(d, "txthajm");
}

void GoodsWindow::place(int row, int col, const QString &caption, QWidget *control)
{
    m_panel->addWidget(new QLabel(caption, picDtl_aKala), row, col * 2);
    m_panel->addWidget(control, row, col * 2 + 1);
}

void GoodsWindow::layOutFirstBoxes()
{
    m_panel = new QGridLayout(picDtl_aKala);
    place(0, 0, QStringLiteral("کد کالا "), txtKalaCode);
    place(0, 1, QStringLiteral("نام كالا"), txtDsc);
    place(0, 2, QStringLiteral("نام لاتين"), txtMoshakhasat);
    place(1, 0, QStringLiteral("واحد سنجش"), dcbVahedeSanjeshID);
    place(1, 1, QStringLiteral("نوع كالا"), dcbNoeKalaID);
    place(1, 2, QStringLiteral("گروه كالا"), dcbGorooheKalaID);
    place(2, 0, QStringLiteral("نوع محصول"), dcbNoeMahsoolID);
    place(2, 1, QStringLiteral("وزن"), txtvazn);
    place(2, 2, QStringLiteral("حجم"), txthajm);
}

void GoodsWindow::layOutWindow(std::initializer_list<QWidget *> besideBars, int width, int height)
{
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picCommands, 1);
    bottom->addWidget(picNavigation);
    for (QWidget *w : besideBars)
        bottom->addWidget(w);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picGrd_aKala, 1);
    layout->addWidget(picDtl_aKala);
    layout->addLayout(bottom);
    resize(width, height);
}

dataview::CXDataView &GoodsWindow::newGoodsView(int options)
{
    dataview::CXDataView &dv = newView();
    m_dv = &dv;
    dv.Init(picGrd_aKala, picDtl_aKala, picCommands, picNavigation, options);
    return dv;
}

void GoodsWindow::unloadLast()
{
    m_dv = nullptr;
}

void GoodsWindow::cmdExcel_Click()
{
    if (m_dv)
        exportViewGrid(this, *m_dv);
}

}  // namespace vemak::basedata
