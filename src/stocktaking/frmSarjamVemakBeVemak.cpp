/*
 * Adds the transfer summary's six key lists to the shared transfer report frame and passes their
 * chosen keys, with the common filters, to the procedure. The constructor places the lists in the
 * grid. loadFilters fills them on load for the session user. runProcedure reads each list's keys
 * when OK is clicked.
 */
#include "stocktaking/frmSarjamVemakBeVemak.h"

#include "core/SessionState.h"
#include "dataview/KeyList.h"
#include "platform/base/DbTypes.h"

#include <QGridLayout>
#include <QLabel>

namespace vemak::stocktaking {

const QString frmSarjamVemakBeVemak::kCaption = QStringLiteral("گزارش سرجمع انتقال بين وماکها");

frmSarjamVemakBeVemak::frmSarjamVemakBeVemak()
    : TransferReport("frmSarjamVemakBeVemak", kCaption, QStringLiteral("frmSarjamVemakBeVemak"),
                     QStringLiteral("Html\\Re Meghdari Sarjam Enteghal bien Vemak.htm"))
{
    // Each entry holds a list slot, an object name and a label, in the order the lists fill the
    // columns from 0.
    const struct {
        dataview::KeyList **list;
        const char *name;
        const char *label;
    } lists[] = {{&lstVemak, "lstVemak", "از وماک "},           {&lstNoeVemak, "lstNoeVemak", "نوع وماک "},
                 {&lstToVemak, "lstToVemak", "به وماک  "},      {&lstToNoeVemak, "lstToNoeVemak", "نوع وماک "},
                 {&lstTarakonesh1, "lstTarakonesh1", "تراكنش"}, {&lslTarafeHesab, "lslTarafeHesab", "طرف حساب"}};
    int column = 0;
    // Each list gets its label in grid row 0 and itself in row 1 of the same column, so the six
    // fill columns 0 to 5. The lists have no buttons and are at least 90 high.
    for (const auto &l : lists) {
        *l.list = new dataview::KeyList(fraFilters);
        (*l.list)->setObjectName(QString::fromLatin1(l.name));
        (*l.list)->setButtonsVisible(false);
        (*l.list)->setMinimumHeight(90);
        filters()->addWidget(new QLabel(QString::fromUtf8(l.label), fraFilters), 0, column);
        filters()->addWidget(*l.list, 1, column++);
    }
}

void frmSarjamVemakBeVemak::loadFilters(datalib::Connection &connection)
{
    const core::SessionState &s = core::session();
    // The user and the warehouse are the session's numbers, never typed text.
    lstVemak->fill(connection,
                   QStringLiteral("SELECT vemaksn,Dsc AS وماک From Vw_Avemak  WHERE VemakSN IN ( SELECT vemakid FROM "
                                  "auservemak WHERE userid = %1 And Enabled = 1  ) Order by VemakCode ")
                       .arg(s.gUserID),
                   QStringLiteral("VemakSn"), QStringLiteral("وماک"));
    // Sending types: those enabled for the user at the session's warehouse gVemakSN, not at the
    // warehouses chosen in lstVemak.
    lstNoeVemak->fill(connection,
                      QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak WHERE NoeVemakSN IN(SELECT NoeVemakID FROM "
                                     "aUserVemak  WHERE UserID = %1 AND VemakID = %2 And Enabled = 1 ) ")
                          .arg(s.gUserID)
                          .arg(s.gVemakSN.toString()),
                      QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
    // Receiving warehouses and receiving types are unrestricted and list every row of their
    // tables.
    lstToVemak->fill(connection, QStringLiteral("SELECT vemaksn,Dsc AS وماک From aVemak  Order by VemakCode "),
                     QStringLiteral("VemakSn"), QStringLiteral("وماک"));
    lstToNoeVemak->fill(connection, QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak"), QStringLiteral("NoeVemakSN"),
                        QStringLiteral("Dsc"));
    // Only transactions 105, 116 and 117 are offered, in their Tartib order.
    lstTarakonesh1->fill(connection,
                         QStringLiteral("SELECT TarakoneshID, Dsc, Tartib From aTarakonesh Where TarakoneshID IN "
                                        "(105,116,117) ORDER BY Tartib"),
                         QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    lslTarafeHesab->fill(connection, QStringLiteral("SELECT TarafeSanadSN , Dsc From VW_TarafeHesab  "),
                         QStringLiteral("TarafeSanadSN"), QStringLiteral("Dsc"));
    // Transactions and counterparties start fully chosen, while the four warehouse and type lists
    // start with nothing chosen.
    lstTarakonesh1->selectAll();
    lslTarafeHesab->selectAll();
}

datalib::Recordset frmSarjamVemakBeVemak::runProcedure(datalib::Connection &connection, const QString &from,
                                                       const QString &to, const QVariant &fromGoods,
                                                       const QVariant &toGoods)
{
    // Each list's keys are joined in the Spaced form and sent as one text argument.
    const auto keys = [](const dataview::KeyList *list) {
        return datalib::SpArg::in(list->joinedKeys(dataview::KeyListForm::Spaced), DbType::Text);
    };
    // The procedure reads its arguments in this order: sending warehouse, sending type, receiving
    // warehouse, receiving type, transactions and counterparties, then the from and to dates as
    // text, the goods range as 64-bit integers, and a fixed 4 as a 16-bit integer.
    return connection.SPRecordset(
        QStringLiteral("spr_SarjamVemakBeVemak3"),
        {keys(lstVemak), keys(lstNoeVemak), keys(lstToVemak), keys(lstToNoeVemak), keys(lstTarakonesh1),
         keys(lslTarafeHesab), datalib::SpArg::in(from, DbType::Text), datalib::SpArg::in(to, DbType::Text),
         datalib::SpArg::in(fromGoods, DbType::Int64), datalib::SpArg::in(toGoods, DbType::Int64),
         datalib::SpArg::in(4, DbType::Int16)});
}

}  // namespace vemak::stocktaking
