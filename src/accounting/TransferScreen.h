#pragma once
// What the two transfer screens (frmSanadMasraf and frmSanadMasrafII) have alike: the
// warehouse, its type, the goods kinds, the document date and the receiver of the choice;
// the command row under the choice (preview, send, export, close), the description line,
// the two viewer boxes and the progress bar; the viewers and the send. Each screen makes
// its own choice controls in the order its Tab walks; the command row is made last.

#include "accounting/TransferSender.h"
#include "dataview/CXViewer.h"
#include "session/ScreenBase.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::accounting {

class TransferScreen : public session::ScreenBase {
public:
    ~TransferScreen() override;

    // The importer of the last send; nullptr before one.
    const accimport::DocImporter *importer() const { return m_sender.importer(); }
    datalib::DateCtrl *documentDate() const { return m_documentDate.get(); }
    dataview::CXViewer *Viewer() const { return m_viewer.get(); }

    datalib::DataCombo *dcbVemak = nullptr;
    datalib::DataCombo *dcbNoeVemak = nullptr;
    datalib::DataCombo *dbcUsers = nullptr;
    QListWidget *lstNoeKala = nullptr;
    QLineEdit *txtDateSanad = nullptr;
    QPushButton *cmdTaeed = nullptr;
    QPushButton *cmdInsertAsnadMali = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdClose = nullptr;
    QLabel *lblSharh = nullptr;
    QWidget *Pic_sp_ShowAsnadMasraf = nullptr;
    QWidget *Pic_sp_ShowKalaInTolid = nullptr;
    QProgressBar *Pbar = nullptr;

protected:
    // `stopFlags` are the message box flags of the send's refusals.
    TransferScreen(const char *objectName, const QString &caption, qint32 stopFlags);

    // The choice column: each control with its caption on the left, a row each; the screen
    // adds its further rows below.
    QGridLayout *captionedChoice(const QList<std::pair<QString, QWidget *>> &rows);
    // The goods kinds list under its caption.
    QLayout *kindsColumn();
    // Makes the command row, the description line (captioned `sharh`), the two viewer boxes
    // and the progress bar, and lays them out under `top`; the boxes and the bar start hidden.
    // `scrolled`: on a scrolled form (core::scrolledForm), for a window whose choice and
    // preview together may be taller than the main window's area.
    void placeCommands(QLayout *top, const QString &sharh, bool scrolled = false);
    // At unload: the last send's importer and connection, then the viewers.
    void releaseSendAndViewers();

    std::unique_ptr<dataview::CXViewer> m_viewer;
    std::unique_ptr<dataview::CXViewer> m_secondViewer;
    std::unique_ptr<datalib::DateCtrl> m_documentDate;
    TransferSender m_sender;
};

}  // namespace vemak::accounting
