/*
 * Builds the shared body of the two goods windows. The constructor makes the four areas and the
 * first nine boxes in tab order. layOutFirstBoxes creates the panel grid that place() and
 * layOutOptionFrames fill, makeOptionFrames makes the six option frames, and layOutWindow stacks
 * the grid, the panel and the bars. newGoodsView builds the view on those four areas and keeps its
 * address in m_dv, which the Excel button uses and unloadLast clears. A window must call
 * layOutFirstBoxes before any place(), and makeOptionFrames before layOutOptionFrames.
 */
#include "basedata/GoodsWindow.h"

#include "core/ui/FormBuilders.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::basedata {

GoodsWindow::GoodsWindow(const char *name, const QString &title, const QString &helpTopic) : ScreenBase(name, title)
{
    setHelpTopic(helpTopic, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The four areas come first because every detail box is parented to picDtl_aKala.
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
    // Each logical column takes two grid columns, caption then box. Column 2 uses grid columns 4
    // and 5, so three columns fill the six that the option frames' row spans.
    m_panel->addWidget(new QLabel(caption, picDtl_aKala), row, col * 2);
    m_panel->addWidget(control, row, col * 2 + 1);
}

void GoodsWindow::layOutFirstBoxes()
{
    // m_panel exists only from here on; place() and layOutOptionFrames dereference it.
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

QList<QRadioButton *> GoodsWindow::makeOptionFrames(const OptionFrameCaptions &captions)
{
    QWidget *d = picDtl_aKala;
    fraNoeAmaliat = core::optionFrame(d, "fraNoeAmaliat", captions.noeAmaliat);
    opnNoeAmaliat0 = core::addOption(fraNoeAmaliat, "opnNoeAmaliat0", QStringLiteral("عادي"));
    opnNoeAmaliat1 = core::addOption(fraNoeAmaliat, "opnNoeAmaliat1", QStringLiteral("براساس تاريخ مصرف"));
    FraManbaeTahiyeh = core::optionFrame(d, "FraManbaeTahiyeh", captions.manbaeTahiyeh);
    opnManbaeTahiyeh1 = core::addOption(FraManbaeTahiyeh, "opnManbaeTahiyeh1", QStringLiteral("داخلي"));
    opnManbaeTahiyeh2 = core::addOption(FraManbaeTahiyeh, "opnManbaeTahiyeh2", QStringLiteral("خارجي"));
    opnManbaeTahiyeh3 = core::addOption(FraManbaeTahiyeh, "opnManbaeTahiyeh3", QStringLiteral("هر دو"));
    fraVaziyat = core::optionFrame(d, "fraVaziyat", captions.vaziyat);
    opnVaziyat1 = core::addOption(fraVaziyat, "opnVaziyat1", QStringLiteral("فعال"));
    opnVaziyat2 = core::addOption(fraVaziyat, "opnVaziyat2", QStringLiteral("غير فعال موقت"));
    opnVaziyat3 = core::addOption(fraVaziyat, "opnVaziyat3", QStringLiteral("غير فعال نهايي"));
    frmSt3 = core::optionFrame(d, "frmSt3", captions.st3);
    // Option2 is made before Option1, so it comes first in the tab order.
    Option2 = core::addOption(frmSt3, "Option2", QStringLiteral("خير"));
    Option1 = core::addOption(frmSt3, "Option1", QStringLiteral("بله"));
    frmAzmayesh = core::optionFrame(d, "frmAzmayesh", captions.azmayesh);
    opnAzmayesh1 = core::addOption(frmAzmayesh, "opnAzmayesh1", QStringLiteral("اختياري"));
    QList<QRadioButton *> later;
    for (const QString &caption : captions.laterAzmayeshOptions) {
        // The names number on from 2: two captions give opnAzmayesh2 and opnAzmayesh3.
        const QByteArray name = "opnAzmayesh" + QByteArray::number(later.size() + 2);
        later.append(core::addOption(frmAzmayesh, name.constData(), caption));
    }
    // QList::value(0) yields nullptr when the window offers no later choices.
    opnAzmayesh2 = later.value(0);
    frmAmval = core::optionFrame(d, "frmAmval", captions.amval);
    OptNo = core::addOption(frmAmval, "OptNo", QStringLiteral("خير"));
    OptYes = core::addOption(frmAmval, "OptYes", QStringLiteral("بله"));
    return later;
}

void GoodsWindow::layOutOptionFrames(int row)
{
    auto *frames = new QHBoxLayout;
    for (QGroupBox *f : {fraNoeAmaliat, FraManbaeTahiyeh, fraVaziyat, frmSt3, frmAzmayesh, frmAmval})
        frames->addWidget(f);
    // The frames take one row spanning all six grid columns.
    m_panel->addLayout(frames, row, 0, 1, 6);
}

void GoodsWindow::layOutWindow(std::initializer_list<QWidget *> besideBars, int width, int height)
{
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picCommands, 1);
    bottom->addWidget(picNavigation);
    for (QWidget *w : besideBars)
        bottom->addWidget(w);
    auto *layout = new QVBoxLayout(this);
    // The grid gets the stretch, so extra height goes to it and the panel keeps its natural size.
    layout->addWidget(picGrd_aKala, 1);
    layout->addWidget(picDtl_aKala);
    layout->addLayout(bottom);
    resize(width, height);
}

dataview::CXDataView &GoodsWindow::newGoodsView(int options)
{
    dataview::CXDataView &dv = newView();
    // The address is kept so DV_aKala() and the Excel button reach the view.
    m_dv = &dv;
    dv.Init(picGrd_aKala, picDtl_aKala, picCommands, picNavigation, options);
    return dv;
}

void GoodsWindow::unloadLast()
{
    // Only the pointer is dropped; the Excel button then does nothing.
    m_dv = nullptr;
}

void GoodsWindow::cmdExcel_Click()
{
    // A null m_dv, before newGoodsView or after unloadLast, makes the click a no-op.
    if (m_dv)
        exportViewGrid(this, *m_dv);
}

}  // namespace vemak::basedata
