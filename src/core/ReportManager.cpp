#include "core/ReportManager.h"

namespace vemak::core {

namespace {
ReportManagerFactory &factorySlot()
{
    static ReportManagerFactory factory;
    return factory;
}
}  // namespace

ReportManagerFactory setReportManagerFactory(ReportManagerFactory factory)
{
    ReportManagerFactory previous = std::move(factorySlot());
    factorySlot() = std::move(factory);
    return previous;
}

std::shared_ptr<ReportManager> newReportManager()
{
    const ReportManagerFactory &factory = factorySlot();
    return factory ? factory() : nullptr;
}

}  // namespace vemak::core
