/*
 * Builds the parts both transfer screens share: a captioned choice grid, the goods-kind column,
 * and the command row with its description line, two viewer boxes and progress bar under the
 * screen's own choice. It also releases the send and the viewers at unload. placeCommands creates
 * the buttons and boxes, so the members it sets stay null until it is called.
 */
#include "accounting/TransferScreen.h"

#include "core/ui/FormBuilders.h"
#include "platform/datalib/ui/DateCtrl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::accounting {

// The sender is given this screen and the flags its refusal boxes use.
TransferScreen::TransferScreen(const char *objectName, const QString &caption, qint32 stopFlags)
    : ScreenBase(objectName, caption), m_sender(this, stopFlags)
{
}

TransferScreen::~TransferScreen() = default;

// Each caption label goes in column 0 and its control in column 1 of the same row, one row per
// pair in list order.
QGridLayout *TransferScreen::captionedChoice(const QList<std::pair<QString, QWidget *>> &rows)
{
    auto *choice = new QGridLayout;
    int row = 0;
    for (const auto &[caption, widget] : rows) {
        choice->addWidget(new QLabel(caption, this), row, 0);
        choice->addWidget(widget, row++, 1);
    }
    return choice;
}

QLayout *TransferScreen::kindsColumn()
{
    auto *kinds = new QVBoxLayout;
    kinds->addWidget(new QLabel(QStringLiteral("نوع كالا :"), this));
    kinds->addWidget(lstNoeKala);
    return kinds;
}

void TransferScreen::placeCommands(QLayout *top, const QString &sharh, bool scrolled)
{
    cmdTaeed = core::named<QPushButton>(this, "cmdTaeed", QStringLiteral("مشاهده"));
    cmdInsertAsnadMali = core::named<QPushButton>(this, "cmdInsertAsnadMali", QStringLiteral("ثبت اسناد در مالي"));
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("ارسال به EXCEL"));
    cmdClose = core::named<QPushButton>(this, "cmdClose", QStringLiteral("بازگشت"));
    lblSharh = core::named<QLabel>(this, "lblSharh", sharh);
    Pic_sp_ShowAsnadMasraf = box("Pic_sp_ShowAsnadMasraf");
    Pic_sp_ShowKalaInTolid = box("Pic_sp_ShowKalaInTolid");
    Pbar = core::named<QProgressBar>(this, "Pbar");

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdTaeed, cmdInsertAsnadMali, cmdExcel, cmdClose})
        buttons->addWidget(b);
    // When scrolled, the layout is installed on the scrolled form rather than directly on the
    // screen.
    auto *layout = new QVBoxLayout(scrolled ? core::scrolledForm(this) : this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(lblSharh);
    // Stretch 1 makes the first viewer box take the spare height; the others keep their natural
    // size.
    layout->addWidget(Pic_sp_ShowAsnadMasraf, 1);
    layout->addWidget(Pic_sp_ShowKalaInTolid);
    layout->addWidget(Pbar);
    Pic_sp_ShowAsnadMasraf->setVisible(false);
    Pic_sp_ShowKalaInTolid->setVisible(false);
    Pbar->setVisible(false);
}

// The sender is released before the viewers; each viewer that exists is finished with Done and
// then reset, and absent ones are skipped, so a second call does nothing more.
void TransferScreen::releaseSendAndViewers()
{
    m_sender.release();
    for (std::unique_ptr<dataview::CXViewer> *viewer : {&m_viewer, &m_secondViewer}) {
        if (*viewer) {
            (*viewer)->Done();
            viewer->reset();
        }
    }
}

}  // namespace vemak::accounting
