#pragma once

#include <lcms2.h>

#include <cstddef>

namespace orvantix::imagelib {

/// A LittleCMS context of its own whose allocations together may not pass a budget: a profile
/// declares counts (the records of a text tag, the entries of a curve) that LittleCMS allocates
/// and clears before it finds the bytes missing, hundreds of megabytes for a few bytes of file.
/// Its errors go nowhere (they would reach stderr and other threads). Not movable: LittleCMS
/// keeps the budget's address.
class LcmsBudgetContext {
public:
    explicit LcmsBudgetContext(std::size_t bytes);
    ~LcmsBudgetContext();
    LcmsBudgetContext(const LcmsBudgetContext&) = delete;
    LcmsBudgetContext& operator=(const LcmsBudgetContext&) = delete;

    /// Null when LittleCMS could not start.
    cmsContext get() const { return m_context; }
    /// True once an allocation was refused for the budget.
    bool exhausted() const { return m_budget.refused; }

    struct Budget {
        std::size_t left = 0;
        bool refused = false;
    };

private:
    Budget m_budget;
    cmsContext m_context = nullptr;
};

}  // namespace orvantix::imagelib
