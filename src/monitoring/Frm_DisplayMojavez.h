#pragma once
// The open permits and requests of the current warehouse on three tabs, each a list over the
// goods rows of its selected record: approved movement permits with a row still open, open
// distribution requests (ticked in the grid to be handed to the transport dialog), and the
// issued requests of every warehouse that have no transport data yet. The screen reads views
// and writes nothing.
//
// - The ticks live in the grid only: a refresh of the requests clears them. A tick counts
//   when its text reads as true ("True", or a number other than 0); any other text does not.
// - The hand-over scans exactly the rows that hold requests (the grid's entry row is none),
//   so the last request can be handed over too.
// - The transport dialog is reached by its screen name, its RequestKeys property and its
//   stored() signal; after it stores, the list of tab 2 is read again, so a request just given
//   its transport data cannot be handed over twice.
// - Print on a goods list prints the selected record of its list with the state 4 (never the
//   mark "فاقد اعتبار"); with no record listed nothing is printed.

#include "session/ScreenBase.h"

#include <functional>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::monitoring {

class Frm_DisplayMojavez : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kNothingTicked;
    static const QString kNothingTickedTitle;

    Frm_DisplayMojavez();
    ~Frm_DisplayMojavez() override;

    void Form_Load() override;

    void CmdInsTransportation_Click();
    void CmdOpenRequestTotal_Click();
    void ChkOpenOrMojavez_Click();
    void SSTab1_Click();

    // Prints one distribution request through the request print.
    void SetMojavezDarkhast(const QVariant &MojavezSn, qint16 Status);
    // The ticked requests' keys as the grid shows them, top to bottom, joined by ","; with none
    // ticked, the selected request when the user answers Yes, else empty.
    QString CollectTickedRequests();

    dataview::CXDataView *DvOpenLicense = nullptr;
    dataview::CXDataView *DvLicenseDetail = nullptr;
    dataview::CXDataView *DvOpenRequest = nullptr;
    dataview::CXDataView *DV_D = nullptr;
    dataview::CXDataView *DvNotTransport = nullptr;
    dataview::CXDataView *DvTransportDetail = nullptr;

    QTabWidget *SSTab1 = nullptr;
    QPushButton *CmdInsTransportation = nullptr;
    QPushButton *CmdOpenRequestTotal = nullptr;
    QCheckBox *ChkOpenOrMojavez = nullptr;
    datalib::DataCombo *DcShomareDarkhast = nullptr;

private Q_SLOTS:
    void transportStored();

private:
    void buildRequestViews();
    void buildLicenseViews();
    void buildTransportViews();
    // A master list of a tab: view-only, newest first.
    dataview::CXDataView &newMaster(QWidget *grid, QWidget *commands, QWidget *navigation, const QString &view);
    // A goods list of a tab, view-only, joined to its master's view.
    dataview::CXDataView &newDetail(QWidget *grid, QWidget *commands, QWidget *navigation, const QString &view, int joinKind,
                                    const QString &masterView);
    // Once its fields are declared: the goods list follows its master and its Print prints
    // the master's selected record through `print`.
    void attachDetail(dataview::CXDataView &detail, dataview::CXDataView &master,
                      std::function<void(const QVariant &, qint16)> print);
    // One of the picture boxes the tabs were built with.
    QWidget *pic(const char *name) const;
    void applyRequestFilter();
    // Shows a window of another screen; a load the server refuses is told, and false.
    bool shownOrTold(QWidget *window);
};

}  // namespace vemak::monitoring
