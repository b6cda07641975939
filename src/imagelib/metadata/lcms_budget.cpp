#include "metadata/lcms_budget.h"

#include <lcms2_plugin.h>

#include <cstdlib>

namespace orvantix::imagelib {
namespace {

using Budget = LcmsBudgetContext::Budget;

// Every allocation draws on the budget and nothing is given back: what LittleCMS frees while it
// reads one profile is small beside what a hostile count asks for.
bool draw(cmsContext context, cmsUInt32Number size) {
    auto* budget = static_cast<Budget*>(cmsGetContextUserData(context));
    if (size > budget->left) {
        budget->refused = true;
        return false;
    }
    budget->left -= size;
    return true;
}

void* budgetMalloc(cmsContext context, cmsUInt32Number size) {
    return draw(context, size) ? std::malloc(size) : nullptr;
}

void budgetFree(cmsContext, void* pointer) { std::free(pointer); }

void* budgetRealloc(cmsContext context, void* pointer, cmsUInt32Number size) {
    return draw(context, size) ? std::realloc(pointer, size) : nullptr;
}

void ignoreError(cmsContext, cmsUInt32Number, const char*) {}

cmsPluginMemHandler g_budgetHandler = {
    {cmsPluginMagicNumber, LCMS_VERSION, cmsPluginMemHandlerSig, nullptr},
    budgetMalloc,
    budgetFree,
    budgetRealloc,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

LcmsBudgetContext::LcmsBudgetContext(std::size_t bytes) : m_budget{bytes} {
    m_context = cmsCreateContext(&g_budgetHandler, &m_budget);
    if (m_context != nullptr) cmsSetLogErrorHandlerTHR(m_context, ignoreError);
}

LcmsBudgetContext::~LcmsBudgetContext() {
    if (m_context != nullptr) cmsDeleteContext(m_context);
}

}  // namespace orvantix::imagelib
