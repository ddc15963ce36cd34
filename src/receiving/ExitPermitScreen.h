#pragma once
// What the two gate exit-permit screens share: the permit's header panel and its rows
// beside the permit list, the exit-time rule and the keyboard switches of the text boxes,
// the duplicate test of a typed number, the date check against the server's today, the
// print of the shown permit through the report manager, and F1.
//
// - The exit time is checked whenever its box loses the focus to another box of the screen
//   (not when the window itself is left): a refused text keeps the focus in the box.
// - The number test runs only while a new permit is entered (the header view's state 1) and
//   the box holds a text; a taken number is said and the focus goes back, nothing else.
// - "Later than today" compares the typed date and the server's date as yyyymmdd, so a date
//   of 1400 or later compares right against either short form.

#include "session/ScreenBase.h"

#include <QString>
#include <QVariantList>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class QHBoxLayout;

namespace vemak::receiving {

class ExitPermitScreen : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kBadExitTime;
    static const QString kDuplicateNumber;
    static const QString kDateAfterToday;
    static const QString kFinalState;  // the state field's value of a final permit
    static const QString kNotTemporary;

    dataview::CXDataView *DV_MojavezKhorooj() const { return m_header; }
    dataview::CXDataView *DV_RadifeMojavez() const { return m_rows; }

    // The boxes' focus handlers, as the screen raises them.
    void txtTimeKhorooj_LostFocus();
    void txtShomareh_LostFocus();

    QTabWidget *sstParent = nullptr;
    QWidget *picDtl_aMojavezKhorooj = nullptr;
    QWidget *picGrd_aMojavezKhorooj = nullptr;
    QWidget *picCommandsPa = nullptr;
    QWidget *picNavigationPa = nullptr;
    QTabWidget *sstChild = nullptr;
    QWidget *picDtl_aRadifeMojavez = nullptr;
    QWidget *picGrd_aRadifeMojavez = nullptr;
    QWidget *picNavigationCh = nullptr;
    QLineEdit *txtShomareh = nullptr;
    QLineEdit *txtDate = nullptr;
    QGroupBox *fraVaziyat = nullptr;
    QRadioButton *opnVaziyat1 = nullptr;
    QRadioButton *opnVaziyat4 = nullptr;
    QLineEdit *txtNameRanandeh = nullptr;
    QLineEdit *txtShomarehGovahinameh = nullptr;
    QLineEdit *txtShomarehMashin = nullptr;
    QLineEdit *txtBongaheBarbari = nullptr;
    QLineEdit *txtMaghsad = nullptr;
    QLineEdit *txtTimeKhorooj = nullptr;
    QLabel *lblTimeHint = nullptr;
    QLineEdit *txtTozih = nullptr;
    QLineEdit *txtMojavezSN = nullptr;
    QLineEdit *txtRadifeMojavezSN = nullptr;

protected:
    ExitPermitScreen(const char *objectName, const QString &caption, const QString &helpTopic);

    // The detail panel's grid: a caption and its control at a row and column pair.
    void place(int row, int column, const QString &caption, QWidget *control);
    QVBoxLayout *listTabLayout() const { return m_listTab; }
    QHBoxLayout *commandRow() const { return m_commands; }

    // How many permits already carry the number where this kind numbers them.
    virtual int permitsWithNumber(const QString &number) = 0;

    // The header fields both kinds keep alike: the driver, the vehicle, the destination and
    // the carrier's text; then the exit time, the description (with its option) and the state.
    void addTravelFields(datalib::DataViewFields &fields);
    void addClosingFields(datalib::DataViewFields &fields, int descriptionOption);

    // Only a temporary permit changes, whoever made it final or void and when: the header's
    // state guard, and for rows the clerk writes, the permit's stored state read inside each
    // row write (insert, edit, delete).
    void holdToTemporaryPermits(dataview::CXDataView &header, dataview::CXDataView *rows);

    // The typed date of the header box is later than the server's today; false for an
    // empty text or one that is no date (the view's own check speaks of those).
    bool dateAfterServerToday() const;
    // The header view's state value, as text.
    QString stateText() const;
    // The permit shown, its key as the box holds it.
    QString shownKey() const;
    // Prints the shown permit with the statement, the permit's key bound to its one "?".
    void printPermit(const QString &report, const QString &statement);
    // A message of the screen: OK, the second button the default, the caption as title.
    void say(const QString &text);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void unloadMore() override;

    dataview::CXDataView *m_header = nullptr;
    dataview::CXDataView *m_rows = nullptr;

private:
    QGridLayout *m_detailGrid = nullptr;
    QVBoxLayout *m_listTab = nullptr;
    QHBoxLayout *m_commands = nullptr;
};

}  // namespace vemak::receiving
