#include "planning/SingleGridScreen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::planning {

SingleGridScreen::SingleGridScreen(const char *objectName, const QString &caption, QSize size)
    : session::ScreenBase(objectName, caption)
{
    Pic_Grid = box("Pic_Grid");
    Pic_Cmd = box("Pic_Cmd");
    Pic_Nav = box("Pic_Nav");
    auto *bar = new QHBoxLayout;
    bar->addWidget(Pic_Cmd, 1);
    bar->addWidget(Pic_Nav);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pic_Grid, 1);
    layout->addLayout(bar);
    resize(size);
}

}  // namespace vemak::planning
