#pragma once
// What the menu tree's tests share: stand-in screens registered under the real class names
// of the screens the tree opens (the screens themselves come with their subsystems), a
// recording layer over the steps the commands take on screens, a recording report manager,
// and one trace in which the steps and the stand-ins' loads appear in the order they happen.

#include "core/ReportManager.h"
#include "core/ui/ScreenRegistry.h"
#include "mainwindow/OneWindow.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

namespace vemak::mainwindow {
class mdiMain;
}

namespace vemak::test {

// The captions of the two Rial document windows the one-window operations open.
inline const QString kRialIssuesTitle = QStringLiteral("ريالي حواله");
inline const QString kRialReceiptsTitle = QStringLiteral("ريالي رسيد");

// The steps and loads seen since the last clear.
QStringList &screenTrace();
// The trace without the stand-ins' loads.
QStringList stepsOnly();
// How many loads of the class the trace holds.
int loadsOf(const QString &className);

// A screen of any class: its load copies the hand-over values its class reads, as the real
// screen's does, and notes them in the trace ("Form_Load:frmAsnad_New gTarakoneshID=1
// gNoeTarakoneshID=1"); it then gives itself a design title of its own.
class StandInScreen : public QWidget, public core::LoadableScreen {
    Q_OBJECT
    Q_PROPERTY(qint32 NoeTarakoneshID MEMBER NoeTarakoneshID)
    Q_PROPERTY(qint32 MatlobSituation MEMBER MatlobSituation)
    Q_PROPERTY(qint32 aPayKardex MEMBER aPayKardex)
    Q_PROPERTY(qint32 AzmayeshOrKart MEMBER AzmayeshOrKart)
    Q_PROPERTY(qint16 ShomareshNo MEMBER ShomareshNo)
    Q_PROPERTY(QString V_SqlWhere MEMBER V_SqlWhere)
public:
    explicit StandInScreen(const QString &className);
    void Form_Load() override;

    static QString designTitle(const QString &className) { return className + QStringLiteral(" design title"); }

    // The contractor viewer's call when it is opened again for another counterparty.
    Q_INVOKABLE void filterOn(double aTarafeSanadID);

    QString className;
    qint32 TarakoneshID = 0;
    qint32 NoeTarakoneshID = 0;
    qint32 MatlobSituation = -1;
    qint32 aPayKardex = -1;
    qint32 AzmayeshOrKart = -1;
    qint16 ShomareshNo = -1;
    QString V_SqlWhere;
    double PeymankarInfoTarafeSanadID = -1;
};

// A modal stand-in (frmInitialize): it closes itself once it is shown.
class StandInDialog : public QDialog, public core::LoadableScreen {
    Q_OBJECT
public:
    explicit StandInDialog(const QString &className);
    void Form_Load() override;
    bool wasShown = false;

protected:
    void showEvent(QShowEvent *event) override;
};

// The screen classes the tree opens (ordinary, per-value and special items), and those of
// ShowKart and ShowPeymankarInfo.
QStringList menuTreeScreenClasses();
// Registers a stand-in for each of them that has no registration, with the key property and
// the placement the class has in the program.
void registerStandIns();

// Records every step in the trace, then takes it. Installs itself while it lives.
class RecordingSteps final : public mainwindow::ScreenSteps {
public:
    RecordingSteps();
    ~RecordingSteps() override;
    RecordingSteps(const RecordingSteps &) = delete;
    RecordingSteps &operator=(const RecordingSteps &) = delete;

    QWidget *findScreen(const QString &className, const QVariant &key) override;
    QWidget *createScreen(const QString &className) override;
    QWidget *sharedScreen(const QString &className) override;
    void loadScreen(QWidget *window) override;
    void showScreen(QWidget *window) override;
    void showModal(QWidget *window) override;
    void focusScreen(QWidget *window) override;
    void setTitle(QWidget *window, const QString &title) override;
    void setMember(QWidget *window, const char *name, const QVariant &value) override;
    void setFonts(QWidget *window) override;
    void setBusy(bool busy) override;
    void handOver(mainwindow::HandOver which, qint32 value) override;
    void handOverCounterparty(double aTarafeSanadID) override;
    void callMember(QWidget *window, const char *name, const QVariant &argument) override;

private:
    mainwindow::ScreenSteps *m_previous = nullptr;
};

class RecordingReportManager final : public core::ReportManager {
public:
    QStringList calls;

    void setTemplate(std::shared_ptr<datalib::SystemObject>) override {}
    void SetUserID(qint32, bool, const QString &, const QString &, const QString &) override {}
    void DefineConnection(std::shared_ptr<datalib::Connection>) override {}
    void InitBaseData(qint16 year, const Decimal &warehouse) override;
    void GetReport(const QVariant &key, const QString &name, const QString &description) override;
    void ShowReport(const QString &name, const QString &source, const QVariantList &arguments) override;
    // The print-outs it has a layout for (upper case).
    QStringList printOuts;
    bool hasPrintOut(const QString &name) const override { return printOuts.contains(name.toUpper()); }
    void setRpUserName(const QString &userName) override { m_userName = userName; }
    QString rpUserName() const override { return m_userName; }
    void Done() override {}

private:
    QString m_userName;
};

// Closes every loaded window of a registered screen class and the window's MDI children
// (the alerts window a login opens among them), and lets them go.
void closeRegisteredScreens(mainwindow::mdiMain *window);

// The usage lines written after `afterLogSN` (a LogSN, 0 for all), oldest first, each as
// "object|key|type|text|old|new".
QStringList usageLinesAfter(double afterLogSN);
double lastLogSN();

}  // namespace vemak::test
