/*
 * Implements the document family's shared helpers: a blank test for values, the session's
 * warehouse key and year start, and a count of repeated goods in a rows grid. It also builds the
 * header and row boxes by looking up widgets by name in their panels. DocumentScreenBase creates
 * and configures views and appends the audit fields. TypedDocumentScreen stores the type and
 * refits the window, guarding against re-entry. holdRowsWithTheirCards sets a rows engine to hold
 * the rows it read together with the rows of both card tables, for the session user.
 */
#include "documents/DocumentParts.h"

#include "core/CardForms.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace vemak::documents {

bool blankValue(const QVariant &value)
{
    // Null is tested first, so the text conversion only runs on non-null values. Text made only of
    // whitespace counts as blank.
    return dbvalue::isNull(value) || dbvalue::toText(value).trimmed().isEmpty();
}

QVariant sessionWarehouseKey()
{
    return dbvalue::fromDecimal(core::session().gVemakSN);
}

QString workingYearStart(int yearOffset)
{
    const core::SessionState &s = core::session();
    // DateOf receives the working year plus the offset, month 1 and day 1. For example, an offset
    // of -1 gives the first day of the year before the working year, returned as text.
    return s.gTemplate->DateOf(qint16(s.gWorkYear + yearOffset), 1, 1, 0).toString();
}

// Reads the goods code by key, then compares it with the trimmed text in codeCol over rows
// FixedRows to FixedRows + storedRows - 1. For example, with 1 fixed row and 3 stored rows it
// scans rows 1 to 3.
int repeatedGoodsCount(const datalib::FlexGrid &grid, int codeCol, qint64 storedRows, const QVariant &kala, int skipped)
{
    // The grid's entry line would match every save: only the stored lines count.
    const QString code = dbvalue::toText(core::session().gConnection->scalar(
                                             QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = ?"), {kala}))
                             .trimmed();
    // A goods item with no code, or with no record, returns 0 before any scanning.
    if (code.isEmpty())
        return 0;
    int repeats = 0;
    const int last = grid.FixedRows() + int(storedRows);
    // The loop also stops at Rows(), so a storedRows larger than the grid never reads past its
    // end.
    for (int r = grid.FixedRows(); r < last && r < grid.Rows(); ++r) {
        // A skipped value of -1 never equals a row index, so no row is left out.
        if (r != skipped && grid.TextMatrix(r, codeCol).trimmed() == code)
            ++repeats;
    }
    return repeats;
}

void DocumentHeaderBoxes::makeHeaderBoxes(QWidget *panel, QWidget *keyPanel, bool requestBoxes)
{
    using core::named;
    using datalib::DataCombo;
    // The key box is found in keyPanel and every other box in panel. Each pointer is filled by
    // looking up the widget of that name.
    txtSanadSN = named<QLineEdit>(keyPanel, "txtSanadSN");
    dcbTarakoneshID = named<DataCombo>(panel, "dcbTarakoneshID");
    dcbVemakID = named<DataCombo>(panel, "dcbVemakID");
    dcbNoeVemakID = named<DataCombo>(panel, "dcbNoeVemakID");
    txtShomareh = named<QLineEdit>(panel, "txtShomareh");
    txtDate = named<QLineEdit>(panel, "txtDate");
    dcbTarafeSanadID = named<DataCombo>(panel, "dcbTarafeSanadID");
    dcbBarnamehID = named<DataCombo>(panel, "dcbBarnamehID");
    dcbEDVemakID = named<DataCombo>(panel, "dcbEDVemakID");
    dcbEDNoeVemakID = named<DataCombo>(panel, "dcbEDNoeVemakID");
    txtMoaserDate = named<QLineEdit>(panel, "txtMoaserDate");
    // Without requestBoxes the three pointers keep their null default, so code that uses them must
    // check for null.
    if (requestBoxes) {
        dcbDarkhast = named<DataCombo>(panel, "dcbDarkhast");
        dcbMojavez = named<DataCombo>(panel, "dcbMojavez");
        dcbMojavezTarafID = named<DataCombo>(panel, "dcbMojavezTarafID");
    }
    dcbMarjaSanadID = named<DataCombo>(panel, "dcbMarjaSanadID");
    dcbESSanadID = named<DataCombo>(panel, "dcbESSanadID");
    txtShomareh1 = named<QLineEdit>(panel, "txtShomareh1");
    txtTozih = named<QLineEdit>(panel, "txtTozih");
    txtShomareh2 = named<QLineEdit>(panel, "txtShomareh2");
}

DocumentRowBoxes::CaptionedBoxes DocumentRowBoxes::makeRowBoxes(QWidget *panel, unsigned parts)
{
    using core::named;
    using datalib::DataCombo;
    CaptionedBoxes made;
    // add records the caption and box in call order and returns the box with its own type, so each
    // assignment keeps its QLineEdit or DataCombo pointer.
    const auto add = [&made](const char16_t *caption, auto *box) {
        made.append({QString::fromUtf16(caption), box});
        return box;
    };
    txtRadifeSanadSN = add(u"شماره رديف", named<QLineEdit>(panel, "txtRadifeSanadSN"));
    // The row key, document and goods-code boxes are each disabled right after they are made.
    txtRadifeSanadSN->setEnabled(false);
    txtSanadID1 = add(u"سند", named<QLineEdit>(panel, "txtSanadID1"));
    txtSanadID1->setEnabled(false);
    dcbKalaID1 = add(u"كد كالا", named<DataCombo>(panel, "dcbKalaID1"));
    dcbKalaID1->setEnabled(false);
    // Optional boxes are added only when their bit is set in parts. For example, parts = GoodsBox
    // | WasteAndValue (5) adds dcbKalaID and the two waste boxes, while txtMeghdareDarkhasti stays
    // null and is absent from the returned list.
    if (parts & GoodsBox)
        dcbKalaID = add(u"كالا", named<DataCombo>(panel, "dcbKalaID"));
    dcbKalaID2 = add(u"واحد كالا", named<DataCombo>(panel, "dcbKalaID2"));
    dcbVahedeSanjeshID = add(u"واحد سنجش", named<DataCombo>(panel, "dcbVahedeSanjeshID"));
    txtMeghdareVaredeh = add(u"مقدار وارده", named<QLineEdit>(panel, "txtMeghdareVaredeh"));
    if (parts & RequestedBox)
        txtMeghdareDarkhasti = add(u"مقدار درخواستي", named<QLineEdit>(panel, "txtMeghdareDarkhasti"));
    txtMeghdareSadereh = add(u"مقدار صادره", named<QLineEdit>(panel, "txtMeghdareSadereh"));
    if (parts & WasteAndValue) {
        dcbNoeZayeat = add(u"نوع ضايعات", named<DataCombo>(panel, "dcbNoeZayeat"));
        dcbMarkazeArzeshID = add(u"مركز ارزش", named<DataCombo>(panel, "dcbMarkazeArzeshID"));
    }
    return made;
}

dataview::CXDataView &DocumentScreenBase::newDocumentView(const QString &table, QWidget *grid, QWidget *details,
                                                        QWidget *commands, QWidget *navigation, int options,
                                                        const QString &setting, qint32 mask)
{
    dataview::CXDataView &dv = newView();
    // Init wires the new view into its widgets before the table, the settings and the rights are
    // set.
    dv.Init(grid, details, commands, navigation, options);
    dv.setTableName(table);
    // An empty setting leaves the view's setting ID unchanged.
    if (!setting.isEmpty())
        dv.setSettingID(setting);
    dv.setAccessRight(mask);
    return dv;
}

void DocumentScreenBase::addAuditFields(dataview::CXDataView &dv, qint32 option)
{
    const QString table = dv.TableName();
    datalib::DataViewFields &f = dv.Fields();
    // Each stamp appears twice. One is the display field stampField chooses for the table from the
    // two names, added under option. The other is the raw IDate or UDate, added under option 1
    // with a null default. The inserting user defaults to the session user; the updating user gets
    // no default.
    f.Add(QStringLiteral("IUserId"), QString(), option).setDefaultValue(core::session().gUserID);
    f.Add(stampField(table, "IDate", "IDate_2"), QString(), option).setCaption(QStringLiteral("تاريخ ثبت"));
    f.Add(QStringLiteral("IDate"), QString(), 1).setDefaultValue(QVariant());
    f.Add(QStringLiteral("UUserId"), QString(), option);
    f.Add(stampField(table, "UDate", "UDate_2"), QString(), option).setCaption(QStringLiteral("تاريخ اصلاح"));
    f.Add(QStringLiteral("UDate"), QString(), 1).setDefaultValue(QVariant());
}

void TypedDocumentScreen::setTarakoneshID(qint32 value)
{
    // Stores the value and then refits, even when the value is unchanged.
    m_tarakoneshID = value;
    SetTarakoneshLayout();
}

void TypedDocumentScreen::SetTarakoneshLayout()
{
    // Fitting hides and titles the rows grid's columns, and formatting that grid lays the
    // window out again; the layout in progress is the one that counts.
    if (m_applyingLayout)
        return;
    // The rollback clears the flag on every exit, including an exception from
    // applyTarakoneshLayout, so a failed fit does not block later ones.
    const QScopedValueRollback<bool> applying(m_applyingLayout, true);
    applyTarakoneshLayout();
}

void holdRowsWithTheirCards(datalib::DataViewEngine &rows)
{
    rows.setHoldsReadRows(true);
    // The older card table names no maker, nor do the allocation form's draws: of those the
    // window did not read, only the ones this program stored for the user logged in now are
    // his own.
    const auto storedHere = [](const QString &table) {
        return [table](const QVariant &key) { return core::cardStoredHereByUser(table, key); };
    };
    const QString cards = QStringLiteral("aKarteShenasaee1");
    const QString olderCards = QStringLiteral("aKarteShenasaee");
    // Each entry gives the table, its key, the column naming the row, the maker column (empty for
    // the older table) and its predicate. The session user is passed once for both entries.
    rows.holdReadRowsWith({{cards, QStringLiteral("KarteShenasaeeSN1"), QStringLiteral("RadifeSanadID"), QStringLiteral("IUserId"),
                            storedHere(cards)},
                           {olderCards, QStringLiteral("KarteShenasaeeSN"), QStringLiteral("RadifeSanadID"), QString(),
                            storedHere(olderCards)}},
                          core::session().gUserID);
}

}  // namespace vemak::documents
