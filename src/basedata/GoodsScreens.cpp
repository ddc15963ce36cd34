/*
 * Implements the shared goods helpers. logImage feeds ViewAudit, which keeps the old image from
 * the start of an Edit or Delete and writes one audit line after a command whose write was noted.
 * keyNumber turns any key value into a Decimal and is the common reader for the link functions,
 * which call procedures or read tTKhadamatXKala on the given connection. The combo helpers show
 * and read the request type; the rest gate edits, export the grid and switch the keyboard.
 */
#include "basedata/GoodsScreens.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "dataview/CXDataView.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/KeyboardLayout.h"
#include "session/AuditLog.h"

#include <QApplication>
#include <QEvent>
#include <QTableView>

namespace vemak::basedata {

QString logImage(dataview::CXDataView &view, const QString &fieldList)
{
    QString image;
    // SkipEmptyParts drops the empty piece after the trailing separator; for example "A<~>B<~>"
    // with A = 3 and B empty gives "3<~><~>".
    for (const QString &name : fieldList.split(kImageSeparator.toString(), Qt::SkipEmptyParts))
        image += dbvalue::toText(view.Fields()(name).Value()) + kImageSeparator;
    return image;
}

void ViewAudit::commandStarting(dataview::CXDataView &view, int aCommand)
{
    // Only from browsing (state 0) and only for Edit or Delete; other commands leave the previous
    // old image in place.
    if (view.State() == 0 && (aCommand == datalib::CmdEdit || aCommand == datalib::CmdDelete))
        m_oldImage = logImage(view, m_fieldNames);
}

void ViewAudit::commandEnded(dataview::CXDataView &view)
{
    if (!m_written)
        return;
    // Lowered first: a line the server refuses is told now, not written by the next command.
    m_written = false;
    const QString newImage = logImage(view, m_fieldNames);
    session::InsertLog(view.TableName(), Decimal(), view.State(), m_fieldNames, m_oldImage, newImage);
}

void exportViewGrid(QWidget *owner, dataview::CXDataView &view)
{
    core::Hourglass hourglass;
    datalib::FlexGrid *grid = view.FlexGrid();
    // The row and column counts are narrowed to qint16 for the export call.
    core::ExportGridToExcel(owner, grid->tableView(), qint16(grid->Rows()), qint16(grid->Cols()), 1, QString());
}

Decimal keyNumber(const QVariant &value)
{
    // Order: null gives Decimal(), a value convertible to Decimal is used as it is, and only then
    // is its text scanned.
    if (dbvalue::isNull(value))
        return Decimal();
    if (const std::optional<Decimal> d = dbvalue::toDecimal(value))
        return *d;
    // A text the way the screens read a number from it: its leading number, else 0.
    const QString text = dbvalue::toText(value).trimmed();
    qsizetype end = 0;
    // The scan keeps digits and dots, and a minus only as the first character. So "-12.5kg" keeps
    // "-12.5", while "abc" keeps nothing and falls back to Decimal().
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == u'.' || (end == 0 && text.at(end) == u'-')))
        ++end;
    return Decimal::parse(text.left(end)).value_or(Decimal());
}

QVariant readTKhadamatID(datalib::Connection &connection, const QVariant &kalaSN, const QVariant &gorooheKalaID)
{
    Decimal type;
    // The out argument starts as Decimal(), so that value comes back unless the procedure sets it;
    // both keys pass through keyNumber first.
    connection.CallSP(QStringLiteral("sp_GetTKhadamatID"),
                      {datalib::SpArg::in(dbvalue::fromDecimal(keyNumber(kalaSN)), DbType::Decimal),
                       datalib::SpArg::in(dbvalue::fromDecimal(keyNumber(gorooheKalaID)), DbType::Decimal),
                       datalib::SpArg::out(type)});
    return dbvalue::fromDecimal(type);
}

QVariant heldTKhadamatID(datalib::Connection &connection, const QVariant &kalaSN)
{
    connection.DefineDatabaseOfTables(QStringLiteral("Dededizer.."), QStringLiteral("tTKhadamatXKala"));
    // The links are read by KalaID only; the goods' group plays no part here.
    const datalib::Recordset links = connection.readForUpdate(
        QStringLiteral("tTKhadamatXKala"), QStringLiteral("TKhadamatXKalaSN, TKhadamatID"), QStringLiteral("KalaID = ?"),
        {dbvalue::fromDecimal(keyNumber(kalaSN))});
    // The link the screen shows is the goods item's first ("sp_GetTKhadamatID").
    const ResultSet &rows = links.rows();
    std::optional<Decimal> first;
    Decimal type;
    // Keeps the type of the row with the smallest TKhadamatXKalaSN: rows (9, 4) and (3, 7) give 7,
    // and no rows give Decimal().
    for (int i = 0; i < rows.rowCount(); ++i) {
        const Decimal sn = keyNumber(rows.value(i, 0));
        if (!first || sn < *first) {
            first = sn;
            type = keyNumber(rows.value(i, 1));
        }
    }
    return dbvalue::fromDecimal(type);
}

void deleteTKhadamatLink(datalib::Connection &connection, const QVariant &gorooheKalaID, const QVariant &kalaSN)
{
    // The keys are passed as given, group first and then goods, without keyNumber.
    connection.CallSP(QStringLiteral("_tTKhadamatXKala_Delete"),
                      {datalib::SpArg::in(gorooheKalaID, DbType::Decimal), datalib::SpArg::in(kalaSN, DbType::Decimal)});
}

void insertTKhadamatLink(datalib::Connection &connection, const QVariant &tKhadamatID, const QVariant &gorooheKalaID,
                         const QVariant &kalaSN)
{
    connection.CallSP(QStringLiteral("_tTKhadamatXKala_Insert"),
                      {datalib::SpArg::in(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.111"))), DbType::Decimal),
                       datalib::SpArg::in(tKhadamatID, DbType::Decimal), datalib::SpArg::in(gorooheKalaID, DbType::Decimal),
                       datalib::SpArg::in(kalaSN, DbType::Decimal)});
}

QVariant chosenRequestType(const datalib::DataCombo *combo)
{
    if (combo->MatchedWithList() && !dbvalue::isNull(combo->BoundText()))
        return combo->BoundText();
    return dbvalue::fromDecimal(Decimal());
}

void showRequestType(datalib::DataCombo *combo, const QVariant &tKhadamatID)
{
    // Through keyNumber, a null, empty or "0" key all clear the text.
    if (!keyNumber(tKhadamatID).isZero())
        combo->setBoundText(tKhadamatID);
    else
        combo->setText(QString());
}

QVariant showRequestTypeOf(datalib::DataCombo *combo, const QVariant &kalaSN, const QVariant &gorooheKalaID)
{
    // A hidden combo makes no database call and returns a null QVariant.
    if (combo->isHidden())
        return {};
    const QVariant type = readTKhadamatID(*core::session().gConnection, kalaSN, gorooheKalaID);
    showRequestType(combo, type);
    return type;
}

void allowEditOfGoods(dataview::CXDataView &view, const datalib::FieldValues &row)
{
    // Bit 2 of the rights grants edit: 15 & 2 is 2, so editing is allowed unless IsActive is 3,
    // while 13 & 2 is 0.
    view.setCommandEnabled(datalib::CmdEdit, (view.AccessRight() & 2) && row(QStringLiteral("IsActive")).toInt() != 3);
}

void switchNameKeyboard(QObject *watched, QEvent *event, QWidget *persianBox, QWidget *latinBox)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == persianBox)
            os::SetPersianKeyboard();
        else if (watched == latinBox)
            os::SetEnglishKeyboard();
    } else if (event->type() == QEvent::FocusOut && watched == latinBox) {
        // Only leaving the Latin box restores Persian; leaving the name box leaves the layout as
        // it is.
        os::SetPersianKeyboard();
    }
}

}  // namespace vemak::basedata
