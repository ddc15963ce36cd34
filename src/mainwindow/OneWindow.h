#pragma once
// One window per value: the screens that serve one transaction family, report kind, count
// round and the like exist once per value. Each operation looks through the loaded windows
// for one of its class whose key property equals the value and focuses it; otherwise it
// makes a new window, hands it the value (hand-over values of the session, read by the
// window's load, or public members set before the load) and shows it. The hand-over values
// are written just before the window is made and are not reset afterwards.
//
// Every step on a screen goes through ScreenSteps, which does it with the screen registry;
// tests put a recording layer in between to see the steps and their order. The busy pointer
// of the steps that show one comes back even when a load fails.

#include <QString>
#include <QVariant>
#include <QtGlobal>

class QWidget;

namespace vemak::mainwindow {

// The screen classes of the operations.
inline const QString kDocumentScreen = QStringLiteral("frmAsnad_New");
inline const QString kRialDocumentScreen = QStringLiteral("frmAsnadMali");
inline const QString kReportListScreen = QStringLiteral("frmReportSelect");
inline const QString kOrderParamsScreen = QStringLiteral("frmVemakSefaresh_Mahsol");
inline const QString kContractorKardexScreen = QStringLiteral("FrmKardexPay");
inline const QString kLaboratoryScreen = QStringLiteral("frmAzmayeshShenasaee");
inline const QString kCountScreen = QStringLiteral("frmShomaresh");
inline const QString kCardScreen = QStringLiteral("FrmaKarteShenasaee");
inline const QString kProcurementAccessScreen = QStringLiteral("frmPeymankarDededizer");
inline const QString kCounterpartyViewerScreen = QStringLiteral("frmPeymankarInfo");

// The filter the product ordering-parameter windows get before their load.
inline const QString kOrderParamsSqlWhere = QStringLiteral(" kalacode in(Select kalacode from Vw_FilterMahsol )");

// The hand-over values of the session (core::SessionState) the operations write.
enum class HandOver { TarakoneshID, NoeTarakoneshID, NoeReports, AzmayeshOrKart, ShomareshNo };

class ScreenSteps {
public:
    virtual ~ScreenSteps() = default;

    // The loaded window of the class whose key property equals the key (or, without a key,
    // the first of the class); nullptr when none.
    virtual QWidget *findScreen(const QString &className, const QVariant &key = {});
    virtual QWidget *createScreen(const QString &className);
    // The one shared window of the class (the open one, else a new one).
    virtual QWidget *sharedScreen(const QString &className);
    virtual void loadScreen(QWidget *window);
    virtual void showScreen(QWidget *window);
    // Shows the window and waits until it is closed.
    virtual void showModal(QWidget *window);
    virtual void focusScreen(QWidget *window);
    virtual void setTitle(QWidget *window, const QString &title);
    // A public member (a Q_PROPERTY of the screen); throws core::ScreenRegistryError for a
    // screen without it.
    virtual void setMember(QWidget *window, const char *name, const QVariant &value);
    // SetFormFonts with "Tahoma" for all three fonts.
    virtual void setFonts(QWidget *window);
    virtual void setBusy(bool busy);
    virtual void handOver(HandOver which, qint32 value);
    // gPeymankarInfoTarafeSanadID, the one hand-over value that is no whole number.
    virtual void handOverCounterparty(double aTarafeSanadID);
    // Calls a public method of the screen (a Q_INVOKABLE) with one argument converted to its
    // parameter's type; throws core::ScreenRegistryError for a screen without it.
    virtual void callMember(QWidget *window, const char *name, const QVariant &argument);
};

// The steps in force; the registry's own unless a test installed others.
ScreenSteps &screenSteps();
// Installs steps (not owned) and returns the ones they replace; nullptr restores the own.
ScreenSteps *setScreenSteps(ScreenSteps *steps);

// The message for a screen class the program does not have yet.
QString screenMissingMessage();

// --- the nine operations; each leaves one window of its class for the value active (a
// class not registered yet gives screenMissingMessage and nothing else).

// frmAsnad_New per family (1, 101, 80, 81, 181): gTarakoneshID and gNoeTarakoneshID.
void ShowDocumentForm(qint32 value);
// frmAsnadMali per family (1, 101): titled as the issues' window for 101, else as the receipts'.
void ShowRialDocumentForm(qint32 value);
// frmReportSelect per kind (1 quantity, 2 money): gNoeReports.
void ShowReportList(qint32 kind);
// frmVemakSefaresh_Mahsol per desired-level kind (1 fixed, 0 variable): V_SqlWhere and
// MatlobSituation set, then the title (which loads it).
void ShowOrderParamsProducts(const QString &title, qint32 kind);
// FrmKardexPay per kind (0 quantity, 1 money): aPayKardex set, then the title.
void ShowContractorKardex(qint32 kind, const QString &title);
// frmAzmayeshShenasaee per mode: gAzmayeshOrKart.
void ShowAzmayeshOrKart(qint32 mode);
// frmShomaresh per count round (0, 1, 2): gShomareshNo (narrowed to 16 bits).
void ShowSabteShomaresh(qint32 count);
// FrmaKarteShenasaee: one window in all; an open one is only focused.
void ShowKart();
// frmPeymankarInfo for a counterparty: gPeymankarInfoTarafeSanadID. One window in all: an open
// one is filtered again on the new counterparty (its filterOn) and brought to the front.
void ShowPeymankarInfo(double aTarafeSanadID);

// frmPeymankarDededizer for a counterparty: a new window each time, loaded, whose
// ShowByTarafeSanadSN finds the counterparty's contractor and shows its procurement links
// modally. Returns when that window is closed, or at once after its failure message.
void ShowPeymankarDededizer(double aTarafeSanadSN);

// The rate-types report's documents of one goods item at one rate: hand-over values 1 and 1,
// a new frmV_AsnadMali each time, loaded hidden, Show_Asnad with the seven values, shown,
// titled with " _ " and the button's caption, focused, in its normal state, the frame fix.
// Returns the window (nullptr when the class is not registered).
QWidget *ShowAsnadMali(const QString &fDate, const QString &tDate, const QString &vemaks, const QString &noeVemaks,
                       const QVariant &nerkh, const QString &tarakonesh, double kalaCode, const QString &buttonCaption);

}  // namespace vemak::mainwindow
