#include "admin/AccessViews.h"

#include "core/SessionState.h"
#include "dataview/CXDataView.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::admin {

void setUpRulesView(dataview::CXDataView &rules, QWidget *grid, QWidget *commands, QWidget *navigator, const QString &orderBy,
                    bool withTransaction, bool withReplacement)
{
    rules.Init(grid, nullptr, commands, navigator, 207);
    rules.setTableName(QStringLiteral("aAccessVemak"));
    rules.setAccessRight(session::GetAccessRight(QStringLiteral("aAccessVemak")));
    rules.AddJoin(QStringLiteral("aAccessVemak"), 1, QStringLiteral("_vw_DarkhastType"), QStringLiteral("DarkhastForMojavez"),
                  QStringLiteral("DarkhastType"));
    rules.setEditInGrid(true);
    rules.setSQLOrderBy(orderBy);

    datalib::DataViewFields &f = rules.Fields();
    f.Add(QStringLiteral("AccessVemakSN"), QString(), core::session().gSNOption)
        .setDefaultValue(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.101"))));
    f.Add(QStringLiteral("VemakID"), QStringLiteral("DataCombo")).setComboWhereCondition(QStringLiteral(" Identifier Is Not Null"));
    f.Add(QStringLiteral("NoeVemakID"), QStringLiteral("DataCombo"));
    if (withTransaction)
        f.Add(QStringLiteral("TarakoneshID"), QStringLiteral("DataCombo"));
    else
        f.Add(QStringLiteral("TarakoneshID"), QString(), 1);
    // The table has no declared captions: each flag is titled with the document it requires.
    const struct {
        const char *flag;
        const char *caption;
    } flags[] = {{"Barnameh", "اطلاعيه ورود"}, {"Darkhast", "درخواست"}, {"Mojavez", "مجوز"}, {"Marja", "سند مرجع"}};
    for (const auto &flag : flags)
        f.Add(QString::fromLatin1(flag.flag), QStringLiteral("CheckBox")).setCaption(QString::fromUtf8(flag.caption));
    if (withReplacement)
        f.Add(QStringLiteral("VoroodKhorooj"), QStringLiteral("checkbox")).setCaption(QStringLiteral("تيک جايگزين"));
    f.Add(QStringLiteral("DarkhastForMojavez->darkhastTypeSharh"), QStringLiteral("DataCombo"))
        .setCaption(QStringLiteral("نوع درخواست مجوز"));
}


void setUpTransactionList(dataview::CXDataView &list, QWidget *grid)
{
    list.Init(grid, nullptr, nullptr, nullptr, 127);
    list.setTableName(QStringLiteral("aTarakonesh"));
    list.setAccessRight(8);
    list.setSQLOrderBy(QStringLiteral("tarakoneshID"));
    list.Fields().Add(QStringLiteral("TarakoneshID"));
    list.Fields().Add(QStringLiteral("Dsc"));
}

void placeGridAndBar(QWidget *screen, QWidget *grid, QWidget *commands, QWidget *navigator, int width, int height)
{
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(commands, 1);
    bottom->addWidget(navigator);
    auto *layout = new QVBoxLayout(screen);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    screen->resize(width, height);
}

}  // namespace vemak::admin
