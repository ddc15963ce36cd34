/*
 * Runs the shared skeleton. The constructor lays out the boxes named in the settings, and
 * Form_Load builds master then detail, applying the settings before each subclass declaration. It
 * then links the detail under the master, wires the events and refreshes the master. Unload clears
 * the view pointers that the accessors return.
 */
#include "valuation/PriceScreen.h"

#include "core/ui/FormHelpers.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::valuation {

// Only a reference to the settings is kept, so they must outlive the screen; the three screens
// pass file-scope constants.
PriceScreen::PriceScreen(const PriceScreenSettings &settings)
    : session::ScreenBase(settings.name, QString::fromUtf8(settings.caption)), m_settings(settings)
{
    setHelpTopic(QString::fromUtf8(settings.helpTopic), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    auto *layout = new QVBoxLayout(this);
    for (const PriceViewSettings *view : {&settings.master, &settings.detail}) {
        // The master grid and detail grid share the height 3 to 2, and with no commands box a
        // stretch keeps the navigator at the right.
        layout->addWidget(box(view->grid), view == &settings.master ? 3 : 2);
        auto *bar = new QHBoxLayout;
        if (view->commands)
            bar->addWidget(box(view->commands), 1);
        else
            bar->addStretch(1);
        bar->addWidget(box(view->navigator));
        layout->addLayout(bar);
    }
    resize(900, 620);
}

PriceScreen::~PriceScreen()
{
    Form_Unload();
}

void PriceScreen::applySettings(dataview::CXDataView &view, const PriceViewSettings &settings)
{
    auto boxNamed = [this](const char *name) { return name ? findChild<QWidget *>(QString::fromLatin1(name)) : nullptr; };
    view.Init(boxNamed(settings.grid), nullptr, boxNamed(settings.commands), boxNamed(settings.navigator), settings.options);
    view.setTableName(QString::fromLatin1(settings.table));
    if (settings.where)
        view.setSQLWhere(QString::fromLatin1(settings.where));
    // A negative mask reads the user's right on the table, so a detail with -1 on akarmozd gets
    // GetAccessRight("akarmozd").
    view.setAccessRight(settings.mask >= 0 ? settings.mask : session::GetAccessRight(view.TableName()));
    if (settings.editInGrid)
        view.setEditInGrid(true);
}

void PriceScreen::Form_Load()
{
    core::CenterForm(this);
    dataview::CXDataView &master = newView();
    m_master = &master;
    applySettings(master, m_settings.master);
    declareMaster(master);

    dataview::CXDataView &detail = newView();
    m_detail = &detail;
    applySettings(detail, m_settings.detail);
    declareDetail(detail);
    detail.setParent(&master);
    connectEvents();

    master.Refresh(false, false);
    loadLists(detail);
    setTahomaFonts();
    tuneFrames();
}

void PriceScreen::unloadMore()
{
    m_master = m_detail = nullptr;
}

}  // namespace vemak::valuation
