#include "basedata/Screens.h"

#include "basedata/frmaKala.h"
#include "basedata/frmaKalaAmval.h"
#include "core/ui/ScreenRegistry.h"

namespace vemak::basedata {

void registerBaseDataScreens()
{
    core::registerScreen<frmaKala>(QStringLiteral("frmaKala"));
    core::registerScreen<frmaKalaAmval>(QStringLiteral("frmaKalaAmval"));
}

}  // namespace vemak::basedata
