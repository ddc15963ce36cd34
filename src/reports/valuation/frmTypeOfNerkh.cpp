/*
 * Defines the detailed rate types report on the shared filter panel. It uses list filters and its
 * own layout, and adds a transaction list plus two buttons. loadOwnFilters marks the default
 * warehouse types and fills the transaction list. reportCall passes the three lists' spaced key
 * texts with the date and goods range. The two buttons read the current grid row and open the
 * financial documents at that row's highest or lowest rate for the same selections.
 */
#include "reports/valuation/frmTypeOfNerkh.h"

#include "core/ui/FormBuilders.h"
#include "dataview/KeyList.h"
#include "mainwindow/OneWindow.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <stdexcept>

namespace vemak::reports {

namespace {

// Grid positions of the highest and lowest rate columns. With the heading text's leading empty
// cell these are the fourth and fifth titles.
constexpr int kHighestRateColumn = 4;
constexpr int kLowestRateColumn = 5;

// Shows the list's select-all and clear buttons and names them with suffix 0 and 1, for example
// CmdSelTr0 and CmdSelTr1.
void nameListButtons(dataview::KeyList *list, const char *name)
{
    list->setButtonsVisible(true);
    list->cmdSelectAll()->setObjectName(QString::fromLatin1(name) + u'0');
    list->cmdClear()->setObjectName(QString::fromLatin1(name) + u'1');
}

}  // namespace

// No pre-run checks. The goods list is filled when the from goods box is left, and the heading
// text gives the grid titles.
frmTypeOfNerkh::frmTypeOfNerkh()
    : ReportFilterPanel({.objectName = "frmTypeOfNerkh",
                         .caption = QStringLiteral("انواع نرخ تفصيلي"),
                         .help = QStringLiteral("Html\\Re Riali Noe Nerkh Tafsili.htm"),
                         .filters = Filters::Lists,
                         .checks = Checks::Nothing,
                         .goodsFill = GoodsFill::OnFromLeave,
                         .layout = Layout::Own,
                         .goodsExtraColumn = false,
                         .fixAfterCommand = true,
                         .headings = QStringLiteral("|كد كالا |شرح كالا|واحد سنجش|بالاترين نرخ | پايين ترين نرخ |نرخ ميانگين |انحراف - نرخ |انحراف - درصد|")})
{
    cmdOK->setText(QStringLiteral("اجراي گزارش"));
    cmdExcel->setText(QStringLiteral(" اکسل"));
    lstTarakonesh1 = new dataview::KeyList(this);
    lstTarakonesh1->setObjectName(QStringLiteral("lstTarakonesh1"));
    nameListButtons(lstVemak, "CmdSelVemak");
    nameListButtons(lstNoeVemak, "CmdSelect");
    nameListButtons(lstTarakonesh1, "CmdSelTr");
    cmdResid = new QPushButton(QStringLiteral("اسناد بالاترين نرخ"), this);
    cmdResid->setObjectName(QStringLiteral("cmdResid"));
    Command1 = new QPushButton(QStringLiteral("اسناد پايين ترين نرخ"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ownFilters()->addWidget(new QLabel(QStringLiteral("تراكنش"), this), 0, 0);
    ownFilters()->addWidget(lstTarakonesh1, 1, 0);
    ownFilters()->addWidget(cmdResid, 0, 1);
    ownFilters()->addWidget(Command1, 1, 1);
    // Each button passes itself and its rate column, so one handler serves both the highest and
    // the lowest rate.
    connect(cmdResid, &QPushButton::clicked, this, [this] { openDocuments(cmdResid, kHighestRateColumn); });
    connect(Command1, &QPushButton::clicked, this, [this] { openDocuments(Command1, kLowestRateColumn); });
}

void frmTypeOfNerkh::loadOwnFilters(datalib::Connection &connection)
{
    for (int i = 0; i < lstNoeVemak->count(); ++i) {
        const Decimal key = lstNoeVemak->key(i);
        // Only the two warehouse types with these keys start marked; every other type is unmarked
        // on each load.
        lstNoeVemak->setSelected(i, key == Decimal::fromParts(1101, 3) || key == Decimal::fromParts(2101, 3));
    }
    // Only transactions with an ID below 81 are listed, in their Tartib order.
    lstTarakonesh1->fill(connection,
                         QStringLiteral("SELECT TarakoneshID, Dsc, Tartib From aTarakonesh Where TarakoneshID < 81 ORDER "
                                        "BY Tartib"),
                         QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
}

dataview::ReportCall frmTypeOfNerkh::reportCall(const QString &from, const QString &to)
{
    using dataview::ReportArg;
    dataview::ReportCall call(QStringLiteral("spr_TypeOfNerkh4"));
    // Argument order: warehouses, warehouse types, transactions, from, to, goods from, goods to.
    call << ReportArg::text(lstVemak->joinedKeys(dataview::KeyListForm::Spaced))
         << ReportArg::text(lstNoeVemak->joinedKeys(dataview::KeyListForm::Spaced))
         << ReportArg::text(lstTarakonesh1->joinedKeys(dataview::KeyListForm::Spaced)) << ReportArg::text(from)
         << ReportArg::text(to) << goodsArgument(dbcFKala) << goodsArgument(dbcTKala);
    return call;
}

QWidget *frmTypeOfNerkh::openDocuments(QPushButton *button, int rateColumn)
{
    core::Hourglass hourglass;
    // The selections are joined at the click, so changes made after the run take part in the
    // document search.
    const QString vemaks = lstVemak->joinedKeys(dataview::KeyListForm::Spaced);
    const QString noeVemaks = lstNoeVemak->joinedKeys(dataview::KeyListForm::Spaced);
    const QString tarakonesh = lstTarakonesh1->joinedKeys(dataview::KeyListForm::Spaced);
    if (!Viewer())
        return nullptr;
    datalib::FlexGrid &g = *Viewer()->FlexGrid();
    // Nothing opens when the grid holds only its heading row or the cursor is on a fixed row.
    if (g.Rows() <= 1 || g.Row() < g.FixedRows())
        return nullptr;
    // A cell that is no number opens nothing rather than every document at rate 0.
    bool codeOk = false;
    // The goods code is found by column name, while the rate is read from the fixed column
    // position.
    const double kalaCode = g.TextMatrix(g.Row(), g.ColIndex(QStringLiteral("KalaCode"))).trimmed().toDouble(&codeOk);
    const std::optional<Decimal> rate = Decimal::parse(g.TextMatrix(g.Row(), rateColumn).trimmed());
    if (!codeOk || !rate)
        return nullptr;
    Decimal nerkh;
    try {
        // The rate is rescaled to 4 places. A value too large for that throws overflow and opens
        // nothing.
        nerkh = rate->rescaled(4);
    } catch (const std::overflow_error &) {
        return nullptr;
    }
    // Returns the window ShowAsnadMali gives. The raw date values, the joined keys, the goods code
    // and the button's caption are passed along with the rate.
    return mainwindow::ShowAsnadMali(fromDate()->Value(), toDate()->Value(), vemaks, noeVemaks,
                                     dbvalue::fromDecimal(nerkh), tarakonesh, kalaCode, button->text());
}

}  // namespace vemak::reports
