#pragma once
// What the windows of the document family share: the document screen (frmAsnad_New and its
// older form), the correction screens (frmkasri) and the money windows of valuation
// (frmAsnadMali, frmV_AsnadMali). Each shows a document header over its goods rows with the
// same boxes under the same names; the boxes are made here once, in the order the windows
// take them through Tab, the values they read follow one rule of what counts as empty, and a
// goods item repeated among the rows is counted one way.

#include "session/ScreenBase.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <utility>

class QLabel;
class QLineEdit;

namespace vemak::datalib {
class DataCombo;
class DataViewEngine;
class FlexGrid;
}  // namespace vemak::datalib

namespace vemak::documents {

// A value that stands for nothing: null, or text that is blank once trimmed.
bool blankValue(const QVariant &value);

// How many stored rows of a rows grid carry the goods code of `kala` in the column `codeCol`,
// the line `skipped` (the row being edited; -1: none) left out. The code is read from the
// goods table; a goods item without one repeats nothing.
int repeatedGoodsCount(const datalib::FlexGrid &grid, int codeCol, qint64 storedRows, const QVariant &kala, int skipped);

// Holds a document's rows, and the cards and draws standing on them (both card tables), to
// what the window read: a document's delete takes them all through the cascades, so it goes
// only while they stand so. The user's own cards and draws are his.
void holdRowsWithTheirCards(datalib::DataViewEngine &rows);

// The warehouse the session works in, as a value to bind.
QVariant sessionWarehouseKey();

// The first day of the working year moved by `yearOffset` years, in the date control's text.
QString workingYearStart(int yearOffset);

// The document header's boxes, named as the screens' descriptions name them.
struct DocumentHeaderBoxes {
    QLineEdit *txtSanadSN = nullptr;
    datalib::DataCombo *dcbTarakoneshID = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    datalib::DataCombo *dcbNoeVemakID = nullptr;
    QLineEdit *txtShomareh = nullptr;
    QLineEdit *txtDate = nullptr;
    datalib::DataCombo *dcbTarafeSanadID = nullptr;
    datalib::DataCombo *dcbBarnamehID = nullptr;
    datalib::DataCombo *dcbEDVemakID = nullptr;
    datalib::DataCombo *dcbEDNoeVemakID = nullptr;
    QLineEdit *txtMoaserDate = nullptr;
    // The request and permit boxes: only the document screen has them.
    datalib::DataCombo *dcbDarkhast = nullptr;
    datalib::DataCombo *dcbMojavez = nullptr;
    datalib::DataCombo *dcbMojavezTarafID = nullptr;
    datalib::DataCombo *dcbMarjaSanadID = nullptr;
    datalib::DataCombo *dcbESSanadID = nullptr;
    QLineEdit *txtShomareh1 = nullptr;
    QLineEdit *txtTozih = nullptr;
    QLineEdit *txtShomareh2 = nullptr;

protected:
    // Makes the boxes in `panel`, the document key's box in `keyPanel`; the request and permit
    // boxes only with `requestBoxes`.
    void makeHeaderBoxes(QWidget *panel, QWidget *keyPanel, bool requestBoxes);
};

// The goods row's boxes.
struct DocumentRowBoxes {
    QLineEdit *txtRadifeSanadSN = nullptr;
    QLineEdit *txtSanadID1 = nullptr;
    datalib::DataCombo *dcbKalaID1 = nullptr;
    datalib::DataCombo *dcbKalaID = nullptr;
    datalib::DataCombo *dcbKalaID2 = nullptr;
    datalib::DataCombo *dcbVahedeSanjeshID = nullptr;
    QLineEdit *txtMeghdareVaredeh = nullptr;
    QLineEdit *txtMeghdareDarkhasti = nullptr;
    QLineEdit *txtMeghdareSadereh = nullptr;
    datalib::DataCombo *dcbNoeZayeat = nullptr;
    datalib::DataCombo *dcbMarkazeArzeshID = nullptr;

    // The boxes a window has besides the common ones.
    enum RowPart : unsigned {
        GoodsBox = 1,        // dcbKalaID, beside the goods code (the document screen makes its own later)
        RequestedBox = 2,    // txtMeghdareDarkhasti
        WasteAndValue = 4,   // dcbNoeZayeat and dcbMarkazeArzeshID
    };

    // A box and its caption, as core::captionedPairs lays them out.
    using CaptionedBoxes = QList<std::pair<QString, QWidget *>>;

protected:
    // Makes the boxes in `panel`; the row key and the goods code are never typed (the server
    // numbers the row, the goods box chooses the code). Returns the boxes made with their
    // captions, in order, for the window to lay out with its own.
    CaptionedBoxes makeRowBoxes(QWidget *panel, unsigned parts);
};

// The boxes of the finance part and the money rows, named alike in the windows that have them;
// each window makes and lays them out its own way.
struct DocumentMoneyBoxes {
    QWidget *picGrid2 = nullptr;
    QWidget *picDetails2 = nullptr;
    datalib::DataCombo *dcbTarafeSanadID2 = nullptr;
    datalib::DataCombo *dcbTarakoneshID2 = nullptr;
    QWidget *picGrid11 = nullptr;
    QWidget *picDetails11 = nullptr;
    QLabel *lblGheymat = nullptr;
    QLineEdit *txtGheymat = nullptr;
    QLineEdit *txtGheymateDededizer = nullptr;
    QLineEdit *txtToziheMali = nullptr;
};

// The base of the family's windows: their views made into their boxes, and the audit fields
// those views end with.
class DocumentScreenBase : public session::ScreenBase {
protected:
    using ScreenBase::ScreenBase;

    // A new view of `table` built into a grid, a detail panel, a command bar and a navigator
    // (null where the window has none) under the view options `options`, its grid's settings
    // kept under `setting` (none when empty), with the rights `mask`.
    dataview::CXDataView &newDocumentView(const QString &table, QWidget *grid, QWidget *details, QWidget *commands,
                                          QWidget *navigation, int options, const QString &setting, qint32 mask);
    // Who entered and changed a record and when, under the field option `option`; the
    // stamps themselves are the server's.
    static void addAuditFields(dataview::CXDataView &dv, qint32 option);
};

// The base of the windows that fit themselves to the document's type (the document screen and
// the rial document screen): every write of the type lays the window out again, also when the
// value is the same.
class TypedDocumentScreen : public DocumentScreenBase {
public:
    // The family the main window handed over; it never changes.
    qint32 NoeTarakoneshID = 0;
    qint32 TarakoneshID() const { return m_tarakoneshID; }
    void setTarakoneshID(qint32 value);
    // Fits the window to the current type (applyTarakoneshLayout), once at a time.
    void SetTarakoneshLayout();

protected:
    using DocumentScreenBase::DocumentScreenBase;
    // The window's own fitting to the current type.
    virtual void applyTarakoneshLayout() = 0;

    qint32 m_tarakoneshID = 0;

private:
    bool m_applyingLayout = false;
};

}  // namespace vemak::documents
