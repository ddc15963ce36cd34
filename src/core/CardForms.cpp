#include "core/CardForms.h"

namespace vemak::core {

namespace {

CardForms &registeredCardForms()
{
    static CardForms forms;
    return forms;
}

}  // namespace

void registerCardForms(CardForms forms)
{
    registeredCardForms() = std::move(forms);
}

const CardForms &cardForms()
{
    return registeredCardForms();
}

}  // namespace vemak::core
