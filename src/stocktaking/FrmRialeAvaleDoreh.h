#pragma once
// The money values of the working year's opening documents (caption "ثبت ريال موجودي اول
// دوره"): the opening documents of the current warehouse dated in the working year, and for
// the selected one the server works out and stores the money values ("ثبت ريال"); the user
// types no amounts. The list keeps the filter made at load and is not refreshed after a run:
// "بازخواني" shows the valued total.

#include "dataview/CXViewer.h"
#include "session/ScreenBase.h"

#include <memory>

class QPushButton;

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::stocktaking {

class FrmRialeAvaleDoreh : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;

    FrmRialeAvaleDoreh();
    ~FrmRialeAvaleDoreh() override;

    void Form_Load() override;
    void Form_Activate();
    void cmdTaeed_Click();
    void cmdRefresh_Click();

    dataview::CXViewer *Vi_Asnad_80() const { return m_viewer.get(); }

    QWidget *picGrid = nullptr;
    QWidget *Picture2 = nullptr;
    QPushButton *CmdRefresh = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdTaeed = nullptr;
    QPushButton *cmdNext = nullptr;

protected:
    bool event(QEvent *e) override;
    void unloadLast() override;

private:
    QString cell(const QString &column) const;

    std::unique_ptr<dataview::CXViewer> m_viewer;
};

}  // namespace vemak::stocktaking
